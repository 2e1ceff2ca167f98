// `soma count` from outside: its lines, their order under parallel solving,
// its diagnostics and exit statuses, and its JSON read back.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "program_run.h"

namespace soma::cli_testing {
namespace {

const std::string kCube = "figures/cube.txt";

std::vector<std::string> libraryFiles() {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(sourceDir() / "figures")) {
    if (entry.path().extension() == ".txt") {
      names.push_back("figures/" + entry.path().filename().string());
    }
  }
  std::sort(names.begin(), names.end());
  return names;
}

struct CountCase {
  std::string file;
  std::string line;
  friend void PrintTo(const CountCase& test, std::ostream* out) { *out << test.file; }
};

class CountLine : public testing::TestWithParam<CountCase> {};

TEST_P(CountLine, IsTheOnlyOutput) {
  const ProgramResult result = runProgram({"count", GetParam().file});
  EXPECT_EQ(result, (ProgramResult{GetParam().line + "\n", "", 0}));
}

INSTANTIATE_TEST_SUITE_P(
    FigureLibrary, CountLine,
    testing::Values(
        CountCase{kCube, kCube + ": 11520 solutions"},
        CountCase{"figures/camel.txt", "figures/camel.txt: 1 solution"},
        CountCase{"figures/staircase.txt", "figures/staircase.txt: 2346 solutions"},
        CountCase{"figures/bridge.txt",
                  "figures/bridge.txt: 0 solutions (no arrangement of the pieces fills it)"},
        CountCase{
            "figures/pegboard.txt",
            "figures/pegboard.txt: 0 solutions (refused: parity 9, not -5, -3, -1, 1, 3 or 5)"},
        CountCase{"figures/exploded-cube.txt",
                  "figures/exploded-cube.txt: 0 solutions (piece A fits nowhere)"}));

// The step pyramid has parity 3: its T must cover three black cubes and one
// white one. Placed one cell along, it covers the other way round.
TEST(CountCommand, SaysWhenAPrePlacedPieceBreaksTheParity) {
  const std::string layers23 = "\nCouche 2 :\n.###.\n.###.\n.###.\n\nCouche 3 :\n.....\n.###.\n";
  const ScratchDirectory dir;
  dir.write("kept.txt", "Couche 1 :\nTTT##\n#T###\n#####\n" + layers23);
  dir.write("moved.txt", "Couche 1 :\n#TTT#\n##T##\n#####\n" + layers23);
  EXPECT_EQ(runProgram({"count", "kept.txt", "moved.txt"}, "", dir.path()),
            (ProgramResult{"kept.txt: 9 solutions\nmoved.txt: 0 solutions (the T placed in the "
                           "file lies on the wrong colours for parity 3)\n",
                           "", 0}));
  // JSON draws the same line: the T did fit, where the file put it.
  const auto moved =
      nlohmann::json::parse(runProgram({"count", "--json", "moved.txt"}, "", dir.path()).out);
  EXPECT_EQ(moved["placed_on_wrong_colours"], "T");
  EXPECT_FALSE(moved.contains("fits_nowhere"));
}

// Every zero says why; JSON gives the same words and the obstacle's own field.
TEST(CountCommand, SaysWhyAFigureHasNoSolution) {
  const ScratchDirectory dir;
  // The cube at y 3 to 5 and z 2 to 4, its corner cube moved to 9,9,9. The
  // box starts at 0,3,2: the message names the cube as the file has it.
  std::string far = "9,9,9\n";
  for (int cell = 1; cell < 27; ++cell) {
    far += std::to_string(cell / 9) + "," + std::to_string(cell / 3 % 3 + 3) + "," +
           std::to_string(cell % 3 + 2) + "\n";
  }
  dir.write("far.txt", far);
  // An L and a Z wall in a corner of the cube, drawn one line and one cell in
  // from the picture's edges: the cube is at line 3, cell 1 of layer 1.
  dir.write("walled.txt",
            "Couche 1 :\n.....\n.LLL.\n.L##.\n.#ZZ.\n\nCouche 2 :\n.....\n.###\n.###\n.ZZ#\n\n"
            "Couche 3 :\n.....\n.###\n.###\n.###\n");
  const std::string bridge = (sourceDir() / "figures/bridge.txt").string();
  EXPECT_EQ(runProgram({"count", "far.txt", "walled.txt", bridge}, "", dir.path()),
            (ProgramResult{"far.txt: 0 solutions (no piece can cover the cube 9,9,9)\n"
                           "walled.txt: 0 solutions (the cube 0,3,1 stands apart, and no set of "
                           "the pieces not placed has 1 cube)\n" +
                               bridge + ": 0 solutions (no arrangement of the pieces fills it)\n",
                           "", 0}));
  const auto farJson =
      nlohmann::json::parse(runProgram({"count", "--json", "far.txt"}, "", dir.path()).out);
  EXPECT_EQ(farJson["reason"], "no piece can cover the cube 9,9,9");
  EXPECT_EQ(farJson["uncovered_cube"], nlohmann::json::parse("[9, 9, 9]"));
  EXPECT_FALSE(farJson.contains("uncovered_by_colours"));
  const auto walled =
      nlohmann::json::parse(runProgram({"count", "--json", "walled.txt"}, "", dir.path()).out);
  EXPECT_EQ(walled["unfillable_part"], nlohmann::json::parse(R"({"cubes": 1, "from": [0, 3, 1]})"));
}

TEST(CountCommand, SaysWhenTheColoursLeaveACubeUncovered) {
  // Only a V reaches the corner cube 0,0,0 of the first figure, and only an
  // L, a T or a V the cube 1,0,3 of the second; the parity filter takes out
  // every such placement, for the colours it would leave the other pieces.
  const ScratchDirectory dir;
  dir.write("corner.txt",
            "Couche 1 :\n##.#\n..##\n####\n####\n\nCouche 2 :\n#.##\n.###\n####\n####\n");
  dir.write("ledge.txt", "Couche 1 :\n###.\n####\n...#\n\nCouche 2 :\n..##\n....\n...#\n");
  EXPECT_EQ(runProgram({"count", "corner.txt"}, "", dir.path()),
            (ProgramResult{"corner.txt: 0 solutions (no piece can cover the cube 0,0,0: those that "
                           "fit there lie on the wrong colours for parity -3)\n",
                           "", 0}));
  EXPECT_EQ(runProgram({"count", "--pieces", "VLT", "ledge.txt"}, "", dir.path()),
            (ProgramResult{"ledge.txt: 0 solutions (no piece can cover the cube 1,0,3: those that "
                           "fit there lie on the wrong colours for parity 1)\n",
                           "", 0}));
  const auto json =
      nlohmann::json::parse(runProgram({"count", "--json", "corner.txt"}, "", dir.path()).out);
  EXPECT_EQ(json["uncovered_cube"], nlohmann::json::parse("[0, 0, 0]"));
  EXPECT_EQ(json["uncovered_by_colours"], true);
}

TEST(CountCommand, FailsWhenItsOutputCannotBeWritten) {
  const ProgramResult result =
      runProgramAt("/bin/sh",
                   {"-c", std::string("'")
                              .append(programPath().string())
                              .append("' count figures/camel.txt > /dev/full")},
                   "", sourceDir());
  EXPECT_EQ(
      result,
      (ProgramResult{
          "", "soma: cannot write the results to standard output: No space left on device\n", 1}));
}

TEST(CountCommand, ReadsStandardInputForDash) {
  const std::string cube = readFile(sourceDir() / kCube);
  EXPECT_EQ(runProgram({"count", "-"}, cube), (ProgramResult{"-: 11520 solutions\n", "", 0}));
}

TEST(CountCommand, TakesNamesAfterDoubleDashAsFiles) {
  const ScratchDirectory dir;
  dir.write("-cube.txt", readFile(sourceDir() / kCube));
  EXPECT_EQ(runProgram({"count", "--", "-cube.txt"}, "", dir.path()),
            (ProgramResult{"-cube.txt: 11520 solutions\n", "", 0}));
}

TEST(CountCommand, ReportsBadFilesAndStillCountsTheOthers) {
  const ScratchDirectory dir;
  dir.write("cube.txt", readFile(sourceDir() / kCube));
  dir.write("long.txt", readFile(sourceDir() / kCube) + "\n0,0,0");
  dir.write("field.txt", "0,0,0\n0,1.5,0\n");
  const ProgramResult result = runProgram(
      {"count", "cube.txt", "missing.txt", "long.txt", "field.txt", "cube.txt"}, "", dir.path());
  EXPECT_EQ(result.out, "cube.txt: 11520 solutions\ncube.txt: 11520 solutions\n");
  EXPECT_EQ(result.err,
            "missing.txt: cannot open: No such file or directory\n"
            "long.txt:28: a 28th cube; a figure has exactly 27\n"
            "field.txt:2:3: '1.5' is not a whole number from 0 to 9\n");
  EXPECT_EQ(result.status, 1);
}

TEST(CountCommand, RefusesADirectoryAndAnEmptyStandardInput) {
  const ProgramResult result = runProgram({"count", "figures", "-"});
  EXPECT_EQ(result.out, "");
  EXPECT_EQ(linesOf(result.err).size(), 2U);
  EXPECT_EQ(linesOf(result.err).front(), "figures: cannot open: Is a directory");
  EXPECT_EQ(result.status, 1);
}

// Every line comes in argument order, whichever thread finishes first: the
// cube, the slowest figure of the library, leads, and small figures follow,
// each round with a refused file among them for standard error.
TEST(CountCommand, KeepsArgumentOrderOnEveryThreadCount) {
  std::vector<std::string> files = {kCube};
  for (int round = 0; round < 3; ++round) {
    const std::vector<std::string> library = libraryFiles();
    files.insert(files.end(), library.begin(), library.end());
    files.push_back("tests/figures/bad/repeated-cube.txt");
  }
  ProgramResult expected{"", "", 0};
  for (const std::string& file : files) {
    const ProgramResult alone = runProgram({"count", file});
    expected.out += alone.out;
    expected.err += alone.err;
    expected.status = std::max(expected.status, alone.status);
  }
  EXPECT_EQ(expected.status, 1) << "the file with a repeated cube";
  for (const std::string jobs : {"1", "3", "16"}) {
    std::vector<std::string> arguments = {"count", "--jobs", jobs};
    arguments.insert(arguments.end(), files.begin(), files.end());
    EXPECT_EQ(runProgram(arguments), expected) << "--jobs " << jobs;
  }
}

TEST(CountCommand, WritesOneJsonObjectPerFile) {
  const ScratchDirectory dir;
  const std::string oddName = "a \"quoted\"\tname.txt";
  dir.write(oddName, readFile(sourceDir() / "figures/camel.txt"));
  dir.write("pegboard.txt", readFile(sourceDir() / "figures/pegboard.txt"));
  dir.write("exploded.txt", readFile(sourceDir() / "figures/exploded-cube.txt"));
  const ProgramResult result = runProgram(
      {"count", "--json", oddName, "pegboard.txt", "exploded.txt", "missing.txt"}, "", dir.path());
  const std::vector<std::string> objects = linesOf(result.out);
  ASSERT_EQ(objects.size(), 4U);
  const auto camel = nlohmann::json::parse(objects[0]);
  EXPECT_EQ(camel["file"]["text"], oddName);
  EXPECT_EQ(camel["status"], "solved");
  EXPECT_EQ(camel["solutions"], 1);
  EXPECT_EQ(camel["parity"], -1);
  EXPECT_GT(camel["placements"].get<int>(), 7);

  const auto pegboard = nlohmann::json::parse(objects[1]);
  EXPECT_EQ(pegboard["status"], "refused");
  EXPECT_EQ(pegboard["parity"], 9);
  EXPECT_EQ(pegboard["placements"], 0);
  EXPECT_EQ(pegboard["solutions"], 0);

  const auto exploded = nlohmann::json::parse(objects[2]);
  EXPECT_EQ(exploded["status"], "solved");
  EXPECT_EQ(exploded["solutions"], 0);
  EXPECT_EQ(exploded["fits_nowhere"], "A");

  const auto missing = nlohmann::json::parse(objects[3]);
  EXPECT_EQ(missing["file"]["text"], "missing.txt");
  EXPECT_EQ(missing["status"], "error");
  EXPECT_EQ(missing["error"], "cannot open: No such file or directory");
  EXPECT_TRUE(missing["solutions"].is_null());

  EXPECT_EQ(result.err, "missing.txt: cannot open: No such file or directory\n");
  EXPECT_EQ(result.status, 1);
}

// A name with a line break, a control byte or bytes that are not UTF-8 keeps
// one line per file in text and comes back byte for byte from JSON.
TEST(CountCommand, KeepsEveryNameOnItsLineAndRecoverable) {
  const ScratchDirectory dir;
  const std::string camel = readFile(sourceDir() / "figures/camel.txt");
  const std::string twoLines = "two\nlines.txt";
  const std::string latin1 = "lat\xe9.txt";
  const std::string accented = "lat\xc3\xa9.txt";
  for (const std::string& name : {twoLines, latin1, accented}) {
    dir.write(name, camel);
  }
  const ProgramResult text =
      runProgram({"count", twoLines, latin1, accented, "gone\tname.txt"}, "", dir.path());
  EXPECT_EQ(text,
            (ProgramResult{"\"two\\nlines.txt\": 1 solution\n"
                           "\"lat\\351.txt\": 1 solution\n"
                           "lat\xc3\xa9.txt: 1 solution\n",
                           "\"gone\\tname.txt\": cannot open: No such file or directory\n", 1}));
  const ProgramResult json =
      runProgram({"count", "--json", twoLines, latin1, accented}, "", dir.path());
  const std::vector<std::string> objects = linesOf(json.out);
  ASSERT_EQ(objects.size(), 3U);
  EXPECT_EQ(nlohmann::json::parse(objects[0])["file"], nlohmann::json({{"text", twoLines}}));
  // "lat\xe9.txt" in base64.
  EXPECT_EQ(nlohmann::json::parse(objects[1])["file"], nlohmann::json({{"bytes", "bGF06S50eHQ="}}));
  EXPECT_EQ(nlohmann::json::parse(objects[2])["file"], nlohmann::json({{"text", accented}}));
}

TEST(CountCommand, GivesTheLineAndColumnOfAnErrorInJson) {
  const ScratchDirectory dir;
  dir.write("field.txt", "0,0,0\n0,1.5,0\n");
  const ProgramResult result = runProgram({"count", "--json", "field.txt"}, "", dir.path());
  const auto object = nlohmann::json::parse(result.out);
  EXPECT_EQ(object["error"], "'1.5' is not a whole number from 0 to 9");
  EXPECT_EQ(object["line"], 2);
  EXPECT_EQ(object["column"], 3);
}

}  // namespace
}  // namespace soma::cli_testing
