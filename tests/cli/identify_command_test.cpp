// `soma identify` and `soma convert CODE` as a user meets them: the built program on files
// written here (turned, moved and mirrored copies of the library's figures), both streams and
// the exit status compared. The copies are made with the test kit's rotation matrices, apart
// from the program's own isometries.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <map>
#include <random>
#include <string>
#include <vector>

#include "soma/figure_code.h"
#include "tests/cli/program_run.h"
#include "tests/soma/figures.h"
#include "tests/soma/shape_geometry.h"
#include "tests/support/sample_figures.h"

namespace soma::cli_testing {
namespace {

using testkit::Cube;
using testkit::Shape;

// The dog's two codes and the cube's are spelled out as text, so the expectations that use them do
// not depend on the library's own codeOf. The dog needs two, since it is chiral: a mirrored copy
// carries the second code, and the report on either one names the other as its mirror image.
constexpr const char* kDogCode = "v1-c-2x4x5-rzf9szf9";
constexpr const char* kDogMirrorCode = "v1-c-2x4x5-szf9rzf9";
constexpr const char* kCubeCode = "v1-a-3x3x3-zzzzzr";

// Coordinate lines, the shape moved by `by` (every coordinate stays within 0 to 9).
std::string coordinates(const Shape& shape, Cube by = {}) {
  // Gives one "x,y,z" line per cube, joined by newlines with none at the end. The shape is
  // normalized first, so `by` counts from its normalized place, wherever the caller's cubes lay:
  // the normalized cube 0,0,0 moved by {1, 2, 3} is written "1,2,3".
  std::string text;
  for (const Cube& cube : testkit::normalized(shape)) {
    text.append(text.empty() ? "" : "\n").append(std::to_string(cube.x + by.x));
    text.append(",").append(std::to_string(cube.y + by.y));
    text.append(",").append(std::to_string(cube.z + by.z));
  }
  return text;
}

// The shape turned by a random rotation and moved at random within the coordinates' range.
std::string turnedAtRandom(const Shape& shape, std::mt19937& random) {
  // Both bounds of the distribution are included, hence size() - 1. The unturned placing can be
  // drawn too, so callers must not count on the result differing from the original.
  const auto& rotations = testkit::cubeRotations();
  const Shape turned = testkit::normalized(testkit::rotated(
      shape,
      rotations[std::uniform_int_distribution<std::size_t>(0, rotations.size() - 1)(random)]));
  // Measured after the turn, because a turn can exchange the extents: a 2x4x5 shape may now be
  // 4x2x5, and the room left along each axis changes with it.
  const Cube box = testkit::boxOf(turned);
  // Leaves the highest coordinate at 9 or below: an extent of 3 gives shifts 0 to 7, and 2 + 7 =
  // 9. An extent of 10 leaves just 0, and a larger one would give the distribution an invalid
  // range, so shapes must fit in 10 cubes each way.
  auto shift = [&random](int extent) {
    return std::uniform_int_distribution<int>(0, 10 - extent)(random);
  };
  // A braced list is evaluated from left to right, so the x, y and z shifts are drawn in a fixed
  // order. As function arguments their order would be open, and one seed could give different
  // files.
  return coordinates(turned, {shift(box.x), shift(box.y), shift(box.z)});
}

// Expects one complete JSON value per line of output. A line that does not parse throws, which
// fails the calling test instead of dropping the line and shifting the indices the tests rely on.
std::vector<nlohmann::json> jsonLines(const std::string& out) {
  std::vector<nlohmann::json> objects;
  for (const std::string& line : linesOf(out)) {
    objects.push_back(nlohmann::json::parse(line));
  }
  return objects;
}

// Compares the whole report for four cases in one run: a library figure by absolute path, one by
// relative path, a mirrored copy, and a figure the catalogue lacks. The last leaves the exit
// status at 0, since not being known is an answer and not an error.
TEST(IdentifyCommand, SaysTheCodeSymmetriesAndNameOfEachFile) {
  const ScratchDirectory scratch;
  const Shape dog = testkit::cubesOf(samples::libraryFigure("dog"));
  Shape unknown = testkit::cubesOf(samples::fullCube());
  unknown.back() = {3, 2, 2};  // a cube of the far corner moved out of the box
  scratch.write("mirror.txt", coordinates(testkit::mirrored(dog)));
  scratch.write("mine.txt", coordinates(unknown));
  // The program runs in the scratch directory, so the link lets "figures/dog.txt" be named beside
  // the files written there and be echoed in the output just as it was given.
  std::filesystem::create_directory_symlink(sourceDir() / "figures", scratch.path() / "figures");
  // The expected code of the unknown figure is computed in the test, not written as a literal. The
  // grid is 4x3x3 because the moved cube sits at x = 3. Exchanging y and z leaves both the missing
  // corner (2,2,2) and the added cube (3,2,2) in place, which is the one mirror plane the report
  // must find.
  const CanonicalForm mine = canonicalForm([&] {
    Structure figure(4, 3, 3);
    for (const Cube& cube : unknown) {
      figure.cell(cube.x, cube.y, cube.z) = true;
    }
    return figure;
  }());
  // The box is that of the file, 4x2x5, while the code is written for 2x4x5. That difference in
  // placing is why the library's own dog file is reported as turned.
  const std::string dogLine = std::string("known as dog (turned), 71 solutions, 71 distinct; ") +
                              kDogCode + "; box 4x2x5; 1 turn, no mirror (C1: no symmetry); " +
                              "chiral, its mirror image " + kDogMirrorCode;
  EXPECT_EQ(
      runProgram({"identify", (sourceDir() / "figures/cube.txt").string(), "figures/dog.txt",
                  "mirror.txt", "mine.txt"},
                 "", scratch.path()),
      (ProgramResult{
          (sourceDir() / "figures/cube.txt").string() +
              ": known as cube, 11520 solutions, 240 distinct; v1-a-3x3x3-zzzzzr; box 3x3x3; 24 "
              "turns, 24 mirrors (Oh: the symmetries of a cube); its own mirror image\n"
              "figures/dog.txt: " +
              dogLine + "\nmirror.txt: known as dog (mirrored), 71 solutions, 71 distinct; " +
              kDogMirrorCode + "; box 4x2x5; 1 turn, no mirror (C1: no symmetry); chiral, its " +
              "mirror image " + kDogCode + "\nmine.txt: not in the catalogue; " + codeOf(mine) +
              "; box 4x3x3; 1 turn, 1 mirror (Cs: one mirror plane); its own mirror image\n",
          "", 0}));
}

// Every library figure, turned and moved at random, and its mirror image turned at random, all
// in one run: each is found under its name, the mirror image as mirrored unless the figure is
// its own mirror image.
TEST(IdentifyCommand, FindsEveryLibraryFigureTurnedAndMirroredAtRandomUnderItsName) {
  const ScratchDirectory scratch;
  // A fixed seed repeats the same draws on each run with a given standard library, so a failure
  // can be reproduced. The distributions may draw differently under another library, so no
  // expectation may rest on a particular turn or shift.
  std::mt19937 random(2027);
  const std::vector<std::string> names = samples::libraryFigureNames();
  std::vector<std::string> arguments = {"identify", "--json"};
  for (const std::string& name : names) {
    const Shape shape = testkit::cubesOf(samples::libraryFigure(name));
    scratch.write(name + "-turned.txt", turnedAtRandom(shape, random));
    scratch.write(name + "-mirrored.txt", turnedAtRandom(testkit::mirrored(shape), random));
    arguments.push_back(name + "-turned.txt");
    arguments.push_back(name + "-mirrored.txt");
  }
  const ProgramResult run = runProgram(arguments, "", scratch.path());
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(run.status, 0);
  const std::vector<nlohmann::json> objects = jsonLines(run.out);
  // Must stop the test if it fails: the loop below reads objects 2i and 2i + 1 for name i, and a
  // short list would be read past its end.
  ASSERT_EQ(objects.size(), 2 * names.size());
  for (std::size_t i = 0; i < names.size(); ++i) {
    const nlohmann::json& turned = objects[2 * i];
    const nlohmann::json& mirrored = objects[2 * i + 1];
    EXPECT_EQ(turned["name"], names[i]);
    EXPECT_EQ(mirrored["name"], names[i]);
    // Excludes "mirrored" without asking for "turned", because the random rotation may happen to
    // land on the catalogue's own placing.
    EXPECT_NE(turned["match"], "mirrored") << names[i];
    // For a figure that is its own mirror image, the mirrored file is also a turned copy, so it
    // must not be called mirrored. For a chiral one no turn gives the mirror image, so it must be.
    EXPECT_EQ(mirrored["match"] == "mirrored", turned["chiral"].get<bool>()) << names[i];
    // Holds for both kinds of figure: one that is its own mirror image has its own code as mirror
    // code, so the two files then share one code.
    EXPECT_EQ(mirrored["code"], turned["mirror_code"]) << names[i];
    EXPECT_EQ(turned["code"], codeOf(canonicalForm(samples::libraryFigure(names[i]))));
  }
}

// The figure lines of the built program's census of a box, in their order: line i is the
// figure of rank i + 1.
std::vector<nlohmann::json> censusFigures(const std::string& box) {
  // Four jobs are used although callers take ranks from line positions, so the census must write
  // its figures in rank order however the work is shared out.
  const ProgramResult census = runProgram({"census", box, "--jobs", "4"});
  EXPECT_EQ(census.status, 0) << census.err;
  std::vector<nlohmann::json> figures = jsonLines(census.out);
  // The last line is told from a figure line by its lack of "cells". It is removed so that the
  // vector holds figures alone and its size is the highest rank.
  EXPECT_FALSE(figures.empty() || figures.back().contains("cells")) << "no summary last";
  figures.pop_back();
  return figures;
}

// Turns the census's [x, y, z] triples into the test kit's shape, so that turning and mirroring
// them goes through the kit's matrices and not through the program.
Shape shapeOfCells(const nlohmann::json& cells) {
  Shape shape;
  for (const nlohmann::json& cell : cells) {
    shape.push_back({cell[0].get<int>(), cell[1].get<int>(), cell[2].get<int>()});
  }
  return shape;
}

// Figures of the 2x3x5 and 2x4x4 censuses drawn at random, turned and mirrored: each is found
// under BOX-RANK, its rank its line in the census's output, and its mirror image under the
// rank of the census line with the mirror code (its own for a figure that is its own mirror
// image). The bathtub, also a 2x3x5 figure, is named by the library first.
TEST(IdentifyCommand, FindsCensusFiguresTurnedAndMirroredUnderTheirBoxAndRank) {
  // Expected names are gathered while the files are written, in step with the arguments: draw i
  // owns objects 2i and 2i + 1. Two boxes with 8 draws each give 32 files, and the bathtub added
  // at the end makes 33 objects.
  const ScratchDirectory scratch;
  std::mt19937 random(27);
  std::vector<std::string> arguments = {"identify", "--json"};
  std::vector<std::string> turnedNames;
  std::vector<std::string> mirroredNames;
  const std::string bathtubCode = codeOf(canonicalForm(samples::libraryFigure("bathtub")));
  std::string bathtubInCensus;
  for (const std::string box : {"2x3x5", "2x4x4"}) {
    const std::vector<nlohmann::json> figures = censusFigures(box);
    ASSERT_FALSE(figures.empty()) << box;
    std::map<std::string, std::size_t> rankOfCode;
    for (std::size_t i = 0; i < figures.size(); ++i) {
      // Ranks start at 1 and vector indices at 0, so line i is stored as i + 1, and a drawn rank
      // is turned back with rank - 1 below.
      rankOfCode[figures[i]["code"].get<std::string>()] = i + 1;
    }
    // The bathtub is in one of the two boxes. Asking count first matters, because operator[] would
    // add a missing code with rank 0 and yield a name such as "2x4x4-0".
    if (rankOfCode.count(bathtubCode) == 1) {
      bathtubInCensus = box + "-" + std::to_string(rankOfCode[bathtubCode]);
    }
    // Draws may repeat a rank. The files are then overwritten with a new turn and named twice in
    // the arguments, but both mentions still hold the same figure, so the expected names stay
    // right.
    for (int drawn = 0; drawn < 8; ++drawn) {
      const std::size_t rank =
          std::uniform_int_distribution<std::size_t>(1, figures.size())(random);
      const nlohmann::json& figure = figures[rank - 1];
      const Shape shape = shapeOfCells(figure["cells"]);
      const std::string file = box + "-" + std::to_string(rank);
      scratch.write(file + "-turned.txt", turnedAtRandom(shape, random));
      scratch.write(file + "-mirrored.txt", turnedAtRandom(testkit::mirrored(shape), random));
      arguments.push_back(file + "-turned.txt");
      arguments.push_back(file + "-mirrored.txt");
      // The mirror code is worked out from the census's code text, by reading it back into a
      // figure. For a figure that is its own mirror image this gives the same code, and so the
      // same rank.
      const std::string mirrorCode =
          mirrorCodeOf(canonicalForm(figureOfCode(figure["code"].get<std::string>())));
      // A mirror image fills a box of the same size, so its code must be in the same census.
      // Stopping here also keeps the lookup below from inventing rank 0.
      ASSERT_EQ(rankOfCode.count(mirrorCode), 1U) << mirrorCode;
      turnedNames.push_back(file);
      mirroredNames.push_back(box + "-" + std::to_string(rankOfCode[mirrorCode]));
    }
  }
  std::filesystem::create_directory_symlink(sourceDir() / "figures", scratch.path() / "figures");
  // Added after the draws so that its object is the last one and does not disturb the pairing by
  // 2i.
  arguments.push_back("figures/bathtub.txt");
  const ProgramResult run = runProgram(arguments, "", scratch.path());
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(run.status, 0);
  const std::vector<nlohmann::json> objects = jsonLines(run.out);
  ASSERT_EQ(objects.size(), 2 * turnedNames.size() + 1);
  for (std::size_t i = 0; i < turnedNames.size(); ++i) {
    EXPECT_EQ(objects[2 * i]["name"], turnedNames[i]);
    EXPECT_EQ(objects[2 * i + 1]["name"], mirroredNames[i]) << turnedNames[i];
  }
  // Guards the next check: an empty string would mean that neither census listed the bathtub's
  // code, and there would be no census name to compare.
  ASSERT_NE(bathtubInCensus, "");
  // The order inside the array counts: the library's name comes first, then the box and rank.
  EXPECT_EQ(objects.back()["names"], nlohmann::json::array({"bathtub", bathtubInCensus}));
}

// A missing file does not end the run. It is reported on the error stream and also gets an object
// with a null code, so the output still has one object per argument, while the status becomes 1.
TEST(IdentifyCommand, GivesTheFieldsOfEachFigureInJson) {
  const ProgramResult run = runProgram({"identify", "--json", "figures/dog.txt", "nowhere.txt"});
  EXPECT_EQ(run.err, "nowhere.txt: cannot open: No such file or directory\n");
  EXPECT_EQ(run.status, 1);
  const std::vector<nlohmann::json> objects = jsonLines(run.out);
  ASSERT_EQ(objects.size(), 2U);
  // Whole objects are compared, so an added or missing field fails the test, but the order of the
  // keys does not matter. The box is the file's own, [4, 2, 5], and not the 2x4x5 of the code.
  EXPECT_EQ(objects[0], nlohmann::json::parse(std::string(R"({"file": {"text": "figures/dog.txt"},
      "code": ")") + kDogCode + R"(", "box": [4, 2, 5], "cubes": 27, "turns": 1, "mirrors": 0,
      "symmetry": "C1", "chiral": true, "mirror_code": ")" +
                                              kDogMirrorCode +
                                              R"(", "name": "dog", "names": ["dog"],
      "match": "turned", "solutions": 71, "distinct": 71})"));
  EXPECT_EQ(objects[1], nlohmann::json::parse(R"({"file": {"text": "nowhere.txt"}, "code": null,
      "error": "cannot open: No such file or directory"})"));
  const ProgramResult cube = runProgram({"identify", "--json", "figures/cube.txt"});
  const nlohmann::json object = nlohmann::json::parse(cube.out);
  EXPECT_EQ(object["turns"], 24);
  EXPECT_EQ(object["mirrors"], 24);
  EXPECT_EQ(object["chiral"], false);
  // A figure that is its own mirror image still has the field, holding its own code and not null.
  EXPECT_EQ(object["mirror_code"], kCubeCode);
  EXPECT_EQ(object["match"], "same");
}

// The dog as its file has it, moved, turned, mirrored and copied, the cube, and a file that is
// missing: one line per figure file, in the order of the arguments.
TEST(IdentifyGroup, GroupsTheFilesOfOneFigureAndSaysHowEachStandsToTheFirst) {
  const ScratchDirectory scratch;
  const Shape dog = testkit::cubesOf(samples::libraryFigure("dog"));
  scratch.write("dog.txt", coordinates(dog));
  // Moved without a turn, which must be told apart both from an exact copy ("the same as") and
  // from a turned one.
  scratch.write("moved.txt", coordinates(dog, {1, 2, 3}));
  // The dog has a single turn that maps it to itself, so a rotation other than the identity gives
  // a truly different placing; a cube would come out unchanged.
  scratch.write("turned.txt", coordinates(testkit::rotated(dog, testkit::cubeRotations()[5])));
  scratch.write("mirrored.txt", coordinates(testkit::mirrored(dog)));
  scratch.write("copy.txt", coordinates(dog));
  // The order is part of the test. Groups are numbered as they first appear, so the cube opens
  // group 2, and the dog's copy at the end must still join group 1, across both the cube and the
  // missing file.
  const std::vector<std::string> files = {"dog.txt",      "moved.txt",        "turned.txt",
                                          "mirrored.txt", "figures/cube.txt", "missing.txt",
                                          "copy.txt"};
  std::vector<std::string> arguments = {"identify", "--group"};
  arguments.insert(arguments.end(), files.begin(), files.end());
  std::filesystem::create_directory_symlink(sourceDir() / "figures", scratch.path() / "figures");
  // The plain output has six lines for seven files, because the missing one is named on the error
  // stream alone and takes no group number.
  EXPECT_EQ(runProgram(arguments, "", scratch.path()),
            (ProgramResult{std::string("dog.txt: group 1, ") + kDogCode +
                               "\n"
                               "moved.txt: group 1, moved from dog.txt\n"
                               "turned.txt: group 1, turned from dog.txt\n"
                               "mirrored.txt: group 1, mirrored from dog.txt\n"
                               "figures/cube.txt: group 2, v1-a-3x3x3-zzzzzr\n"
                               "copy.txt: group 1, the same as dog.txt\n",
                           "missing.txt: cannot open: No such file or directory\n", 1}));

  // Inserted right after the command's name, so the rest of the arguments is reused unchanged for
  // the JSON form.
  arguments.insert(arguments.begin() + 1, "--json");
  const ProgramResult json = runProgram(arguments, "", scratch.path());
  const std::vector<nlohmann::json> objects = jsonLines(json.out);
  ASSERT_EQ(objects.size(), files.size());
  // One entry per file, in argument order. Group 0 is this table's own mark for the missing file,
  // whose object is checked for its error instead.
  const std::vector<std::pair<int, std::string>> groups = {
      {1, "first"}, {1, "moved"}, {1, "turned"}, {1, "mirrored"},
      {2, "first"}, {0, ""},      {1, "same"}};
  for (std::size_t i = 0; i < files.size(); ++i) {
    if (groups[i].first == 0) {
      EXPECT_EQ(objects[i]["error"], "cannot open: No such file or directory");
      continue;
    }
    EXPECT_EQ(objects[i]["group"], groups[i].first) << files[i];
    EXPECT_EQ(objects[i]["relation"], groups[i].second) << files[i];
    // The reference is the first file of the group. The opening file of a group refers to itself,
    // so the cube's reference is its own name.
    EXPECT_EQ(objects[i]["reference"]["text"], groups[i].first == 1 ? "dog.txt" : files[i]);
  }
}

// A code where a file would be: known, refused with its reason, or beaten by a file of that
// name.
TEST(IdentifyCommand, ReadsACodeThatNamesNoFile) {
  const ScratchDirectory scratch;
  // One good code and two bad ones in a single run: the good one is still answered, each bad one
  // gets its own reason, and the status is 1.
  EXPECT_EQ(
      runProgram({"identify", kCubeCode, "v1-a-3x3x3-zzzzzz", "v9-a-1x1x1-g"}, "", scratch.path()),
      (ProgramResult{std::string(kCubeCode) +
                         ": known as cube, 11520 solutions, 240 distinct; v1-a-3x3x3-zzzzzr; "
                         "box 3x3x3; 24 turns, 24 mirrors (Oh: the symmetries of a cube); "
                         "its own mirror image\n",
                     "v1-a-3x3x3-zzzzzz: no such file, and not a figure's code: the last "
                     "character of the cells sets a bit past the box's last cell\n"
                     "v9-a-1x1x1-g: no such file, and not a figure's code: version 9 is not "
                     "a version this program reads (it reads v1)\n",
                     1}));
  // The file bears the cube's code as its name but holds the dog, so the answer shows which was
  // read. Both the code and the file would be valid input, and the file must win.
  scratch.write(kCubeCode, coordinates(testkit::cubesOf(samples::libraryFigure("dog"))));
  const ProgramResult file = runProgram({"identify", kCubeCode}, "", scratch.path());
  EXPECT_EQ(file.out.substr(0, file.out.find(';')),
            std::string(kCubeCode) + ": known as dog (turned), 71 solutions, 71 distinct");
}

// Standard input is read once, by the first '-', as by every command.
TEST(IdentifyCommand, ReadsStandardInputOnce) {
  // The second '-' is an error of its own and does not repeat the first answer or read an empty
  // figure; the first is still answered in full.
  EXPECT_EQ(runProgram({"identify", "-", "-"}, samples::cubeCoordinates()),
            (ProgramResult{"-: known as cube, 11520 solutions, 240 distinct; v1-a-3x3x3-zzzzzr; "
                           "box 3x3x3; 24 turns, 24 mirrors (Oh: the symmetries of a cube); its "
                           "own mirror image\n",
                           "-: standard input was named already; it is read once, by the first "
                           "'-'\n",
                           1}));
}

// Pre-placed letters are read as elsewhere and leave the identity alone; a set of two has its
// own cube count, and the default set refuses a figure of another size as count does.
TEST(IdentifyCommand, ReadsPicturesWithPlacedPiecesAndOtherSets) {
  const ScratchDirectory scratch;
  // Four of the 27 cubes are written as the letter L. The counts expected are still those of the
  // whole cube, 11520 and 240, and not of the solutions that keep this piece where it is placed.
  scratch.write("placed.txt",
                "Couche 1 :\nLLL\nL##\n###\n\nCouche 2 :\n###\n###\n###\n\n"
                "Couche 3 :\n###\n###\n###\n");
  const ProgramResult placed = runProgram({"identify", "placed.txt"}, "", scratch.path());
  EXPECT_EQ(placed.out.substr(0, placed.out.find(';')),
            "placed.txt: known as cube, 11520 solutions, 240 distinct");
  EXPECT_EQ(placed.status, 0);
  // Two sets make 2 x 27 = 54 cubes, which is just what a 2x3x9 box holds.
  EXPECT_EQ(runProgram({"identify", "--sets", "2", "figures/sets/box-2x3x9.txt"}),
            (ProgramResult{"figures/sets/box-2x3x9.txt: not in the catalogue; "
                           "v1-a-2x3x9-zzzzzzzzzzy; box 2x3x9; 4 turns, 4 mirrors (D2h: three "
                           "half-turn axes, three mirror planes and a centre); its own mirror "
                           "image\n",
                           "", 0}));
  // Without --sets the same file is refused while it is being read, at the line and column of the
  // first cube too many, so nothing reaches the output.
  EXPECT_EQ(runProgram({"identify", "figures/sets/box-2x3x9.txt"}),
            (ProgramResult{
                "", "figures/sets/box-2x3x9.txt:8:1: a 28th cube; a figure has exactly 27\n", 1}));
}

TEST(IdentifyCommand, RefusesACatalogueItCannotReadOrThatIsOutOfOrder) {
  const ScratchDirectory scratch;
  scratch.write("unsorted.txt", "# known\nv1-a-3x3x3-zzzzzr cube 1 1 x\nv1-a-1x1x1-g one 1 1 x\n");
  EXPECT_EQ(
      runProgram({"identify", "--catalogue", "unsorted.txt", "figures/cube.txt"}, "",
                 scratch.path()),
      (ProgramResult{"",
                     "unsorted.txt:3: the lines are not in order of code, then name, each once: "
                     "v1-a-1x1x1-g one comes after v1-a-3x3x3-zzzzzr cube\n",
                     1}));
  EXPECT_EQ(runProgram({"identify", "--catalogue", "nowhere.txt", "figures/cube.txt"}, "",
                       scratch.path()),
            (ProgramResult{"", "nowhere.txt: cannot open: No such file or directory\n", 1}));
  // The given catalogue replaces the usual one and is not added to it: the cube goes by its new
  // name, and the dog, which it does not list, becomes unknown.
  scratch.write("mine.txt", std::string(kCubeCode) + " my-cube 11520 240 mine\n");
  std::filesystem::create_directory_symlink(sourceDir() / "figures", scratch.path() / "figures");
  const ProgramResult mine =
      runProgram({"identify", "--catalogue", "mine.txt", "figures/cube.txt", "figures/dog.txt"}, "",
                 scratch.path());
  EXPECT_EQ(linesOf(mine.out).size(), 2U);
  // rfind with position 0 can match at the very start alone, so this checks a prefix.
  EXPECT_EQ(mine.out.rfind("figures/cube.txt: known as my-cube, 11520 solutions", 0), 0U);
  EXPECT_NE(mine.out.find("figures/dog.txt: not in the catalogue; "), std::string::npos);
}

// Every library figure's code written out by convert, in either format, reads back to the
// same code, in the code's own placing.
TEST(ConvertCommand, WritesTheFigureOfACodeThatReadsBackToThatCode) {
  const ScratchDirectory scratch;
  for (const std::string& name : samples::libraryFigureNames()) {
    const std::string code = codeOf(canonicalForm(samples::libraryFigure(name)));
    for (const std::string format : {"picture", "coordinates"}) {
      const ProgramResult written =
          runProgram({"convert", "--to", format, "-o", "back.txt", code}, "", scratch.path());
      // Stops on failure because back.txt is reused in each round: after a failed write, the next
      // step could read the figure left by the round before.
      ASSERT_EQ(written, (ProgramResult{"", "", 0})) << name;
      const ProgramResult back = runProgram({"identify", "--json", "back.txt"}, "", scratch.path());
      const nlohmann::json object = nlohmann::json::parse(back.out);
      EXPECT_EQ(object["code"], code) << name;
      // Asks for more than the equal code above. A turned copy has the same code too, so "same" is
      // what shows that convert kept the code's own placing.
      EXPECT_EQ(object["match"], "same") << name;
    }
  }
  // A code may be well formed and still not describe a full figure: 3 cubes leave 27 - 3 = 24 to
  // add, so convert refuses it and writes nothing to the output.
  EXPECT_EQ(runProgram({"convert", "v1-a-1x1x3-w"}, "", scratch.path()),
            (ProgramResult{
                "", "v1-a-1x1x3-w: 3 cubes: 24 to add for the pieces ABLPTVZ (27 cubes)\n", 1}));
}

}  // namespace
}  // namespace soma::cli_testing
