// The command line's sets of pieces, as a user meets them: --pieces and
// --sets on count, solve and draw, the figure's size against the pieces',
// the parity refusal for a set, and one full set named as such changing
// nothing.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "tests/cli/program_run.h"

namespace soma::cli_testing {
namespace {

// The cube holds 27 cubes, as six L's and one V do.
const std::string kCube = "figures/cube.txt";

// The lines of `text` that start with `start`, without their line breaks.
std::vector<std::string> linesStartingWith(const std::string& text, const std::string& start) {
  std::vector<std::string> lines = linesOf(text);
  std::erase_if(lines, [&start](const std::string& line) { return !line.starts_with(start); });
  return lines;
}
TEST(PieceSets, CountAgreesWhicheverWayItCounts) {
  const ProgramResult searched =
      runProgram({"count", "--pieces", "LLLLLLV", "--method", "search", kCube});
  const ProgramResult frontier =
      runProgram({"count", "--pieces", "LLLLLLV", "--method", "frontier", kCube});
  EXPECT_EQ(searched, (ProgramResult{kCube + ": 3120 solutions\n", "", 0}));
  EXPECT_EQ(frontier, searched);
  EXPECT_EQ(
      runProgram({"count", "--json", "--pieces", "vllllll", kCube}).out,
      "{\"file\":{\"text\":\"figures/cube.txt\"},\"method\":\"frontier\",\"parity\":1,\"pieces\":"
      "\"LLLLLLV\",\"placements\":216,\"solutions\":3120,\"status\":\"solved\"}\n");
}

TEST(PieceSets, OneFullSetNamedChangesNothing) {
  for (const std::vector<std::string>& arguments :
       {std::vector<std::string>{"count", "--json", "figures/tower.txt", kCube},
        std::vector<std::string>{"solve", "--show", "1,2,7", "figures/staircase.txt"},
        std::vector<std::string>{"solve", "--json", "--show", "1,2", kCube}}) {
    std::vector<std::string> named = arguments;
    named.insert(named.begin() + 1, {"--pieces", "ZVTPLBA"});
    std::vector<std::string> sets = arguments;
    sets.insert(sets.begin() + 1, {"--sets", "1"});
    const ProgramResult plain = runProgram(arguments);
    EXPECT_EQ(plain.status, 0);
    EXPECT_EQ(runProgram(named), plain);
    EXPECT_EQ(runProgram(sets), plain);
  }
}

TEST(PieceSets, FigureMustHaveThePiecesCubes) {
  EXPECT_EQ(
      runProgram({"count", "--pieces", "VLTZ", kCube}),
      (ProgramResult{"", kCube + ": 27 cubes: 12 too many for the pieces LTVZ (15 cubes)\n", 1}));
  EXPECT_EQ(
      runProgram({"count", "--sets", "2", "--json", kCube}).out,
      "{\"error\":\"27 cubes: 27 to add for the pieces AABBLLPPTTVVZZ (54 cubes)\",\"file\":"
      "{\"text\":\"figures/cube.txt\"},\"parity\":null,\"placements\":null,\"solutions\":null,"
      "\"status\":\"error\"}\n");
  EXPECT_EQ(runProgram({"solve", "--pieces", "VLT", kCube}).status, 1);
  EXPECT_EQ(
      runProgram({"draw", "--pieces", "VLT", kCube}),
      (ProgramResult{"", kCube + ": 27 cubes: 16 too many for the pieces LTV (11 cubes)\n", 1}));
}

TEST(PieceSets, RefusalNamesTheBalancesTheSetMakes) {
  // A, B and L always balance; the V makes +-1.
  EXPECT_EQ(runProgram({"count", "--pieces", "AABBLLV", "figures/step-pyramid.txt"}).out,
            "figures/step-pyramid.txt: 0 solutions (refused: parity 3, not -1 or 1)\n");
}

TEST(PieceSets, PlacedPieceMustBeInTheSet) {
  ScratchDirectory scratch;
  const auto file = scratch.write("placed.txt",
                                  "Couche 1 :\nTTT\n#T#\n###\n\nCouche 2 :\n###\n###\n###\n\n"
                                  "Couche 3 :\n###\n###\n###\n");
  const ProgramResult result = runProgram({"count", "--pieces", "LLLLLLV", file.string()});
  EXPECT_EQ(result.err,
            file.string() + ": the file places a T, which is not among the pieces LLLLLLV\n");
  EXPECT_EQ(result.status, 1);
}

TEST(PieceSets, SolveShowsLettersOfTypesInTheSearchsOrder) {
  const ProgramResult result = runProgram({"solve", "--pieces", "LLLLLLV", "--max", "1", kCube});
  EXPECT_EQ(result, (ProgramResult{kCube + ": 1 solution\nSolution 1\n\n  Couche 1 :\n\n  L  L  L\n"
                                           "  L  L  L\n  L  L  L\n\n  Couche 2 :\n\n  L  L  L\n"
                                           "  L  L  L\n  V  V  L\n\n  Couche 3 :\n\n  L  L  L\n"
                                           "  L  L  L\n  V  L  L\n",
                                   "", 0}));
}

// Without --max, solve keeps only the solutions it shows: the count line has the whole count
// (two sets' billions, counted, not held), and the solutions are those a capped search lists.
TEST(PieceSets, SolveCountsAllButKeepsOnlyWhatItShows) {
  const std::string box = "figures/sets/box-2x3x9.txt";
  const ProgramResult shown = runProgram({"solve", "--sets", "2", "--show", "3,1", box});
  const ProgramResult capped =
      runProgram({"solve", "--sets", "2", "--max", "3", "--show", "3,1", box});
  ASSERT_EQ(shown.status, 0) << shown.err;
  ASSERT_EQ(capped.status, 0) << capped.err;
  EXPECT_EQ(shown.out.substr(0, shown.out.find('\n')), box + ": 6490644296 solutions");
  EXPECT_EQ(shown.out.substr(shown.out.find('\n')), capped.out.substr(capped.out.find('\n')));
  const std::string block = "figures/sets/block-2x2x4.txt";
  const std::string all = runProgram({"solve", "--pieces", "AABB", "--show", "all", block}).out;
  EXPECT_EQ(runProgram({"solve", "--pieces", "AABB", "--show", "72", block}).out,
            all.substr(0, all.find('\n') + 1) + all.substr(all.find("Solution 72\n")));
  EXPECT_EQ(runProgram({"solve", "--pieces", "AABB", "--show", "73", block}),
            (ProgramResult{block + ": 72 solutions\n",
                           "soma solve: --show asks for solution 73, but " + block +
                               " has only 72 solutions\n",
                           2}));
}

TEST(PieceSets, LibraryOfSetsCountsAlikeByBothMethods) {
  const std::vector<std::vector<std::string>> figures = {
      {"figures/sets/bar-1x3x5.txt", "VLTZ", "16"},
      {"figures/sets/block-2x2x4.txt", "AABB", "72"},
      {"figures/sets/box-2x3x6.txt", "AABBLLPTZ", "81504"},
  };
  for (const auto& figure : figures) {
    const ProgramResult frontier = runProgram({"count", "--pieces", figure[1], figure[0]});
    EXPECT_EQ(frontier, (ProgramResult{figure[0] + ": " + figure[2] + " solutions\n", "", 0}));
    EXPECT_EQ(runProgram({"count", "--method", "search", "--pieces", figure[1], figure[0]}),
              frontier);
  }
}

// A picture of `layers` layers of `rows` rows of `cells` cubes each.
std::string boxPicture(int layers, int rows, int cells) {
  std::string picture;
  for (int layer = 0; layer < layers; ++layer) {
    picture += "Couche " + std::to_string(layer + 1) + " :\n";
    for (int row = 0; row < rows; ++row) {
      picture += std::string(static_cast<std::size_t>(cells), '#') + "\n";
    }
    picture += "\n";
  }
  return picture;
}

TEST(PieceSets, ReadersTakeFiguresUpToSixtyFourCubes) {
  ScratchDirectory scratch;
  // The 54-long bar is read (no piece lies in a line); one full set still reads 27.
  EXPECT_EQ(runProgram({"count", "--sets", "2", "figures/sets/bar-54.txt"}).out,
            "figures/sets/bar-54.txt: 0 solutions (piece A fits nowhere)\n");
  EXPECT_EQ(runProgram({"count", "figures/sets/bar-54.txt"}).err,
            "figures/sets/bar-54.txt:3:28: a 28th cell in this line; a line has at most 27\n");
  // A 6 x 6 x 6 box: a 3 x 3 x 6 block with one corner cube moved to the far corner.
  std::string spread = boxPicture(6, 3, 3);
  spread[spread.find('#')] = '.';
  spread += "Couche 7 :\n......\n......\n......\n......\n......\n.....#\n";
  const auto wide = scratch.write("wide.txt", spread);
  EXPECT_EQ(runProgram({"count", "--sets", "2", wide.string()}).status, 0);
  const auto tooMany = scratch.write("too-many.txt", boxPicture(5, 13, 1));
  EXPECT_EQ(runProgram({"count", "--sets", "2", tooMany.string()}).err,
            tooMany.string() + ":74:1: a 65th cube; a figure has at most 64\n");
}

// The programme asked for by name counts one full set too, and must agree
// with the search on every figure of the library, zeros and refusals included.
TEST(PieceSets, FrontierCountOfOneFullSetAgreesWithTheSearch) {
  for (const std::string& name : filesIn(sourceDir() / "figures")) {
    if (!name.ends_with(".txt")) {
      continue;
    }
    const std::string file = "figures/" + name;
    const ProgramResult searched = runProgram({"count", "--json", file});
    ProgramResult counted = runProgram({"count", "--json", "--method", "frontier", file});
    ASSERT_EQ(counted.status, searched.status) << file;
    const bool solvedByCount = searched.out.find("\"method\":\"search\"") != std::string::npos;
    if (solvedByCount) {
      const std::size_t at = counted.out.find("\"method\":\"frontier\"");
      ASSERT_NE(at, std::string::npos) << counted.out;
      counted.out.replace(at, 19, "\"method\":\"search\"");
    }
    EXPECT_EQ(counted.out, searched.out) << file;
  }
}

// The classes of a set's solutions under the figure's symmetries, as for one full set: the
// flat bar's solutions each lie in its plane, so the mirror in that plane fixes them all.
TEST(PieceSets, DistinctCountsTheClassesOfAnySet) {
  EXPECT_EQ(runProgram({"count", "--distinct", "--pieces", "VLTZ", "figures/sets/bar-1x3x5.txt"}),
            (ProgramResult{"figures/sets/bar-1x3x5.txt: 16 solutions, 4 distinct\n", "", 0}));
  EXPECT_EQ(runProgram({"count", "--distinct", "--pieces", "AABBLLV", "figures/step-pyramid.txt"}),
            (ProgramResult{"figures/step-pyramid.txt: 0 solutions, 0 distinct (refused: parity 3, "
                           "not -1 or 1)\n",
                           "", 0}));
  EXPECT_EQ(
      runProgram({"count", "--distinct", "--json", "--sets", "2", "figures/sets/box-2x3x9.txt",
                  "figures/sets/bar-54.txt"}),
      (ProgramResult{
          "{\"distinct\":811344499,\"file\":{\"text\":\"figures/sets/box-2x3x9.txt\"},"
          "\"method\":\"frontier\",\"parity\":0,\"pieces\":\"AABBLLPPTTVVZZ\","
          "\"placements\":1400,\"solutions\":6490644296,\"status\":\"solved\","
          "\"symmetries\":8}\n"
          "{\"distinct\":0,\"file\":{\"text\":\"figures/sets/bar-54.txt\"},\"fits_nowhere\":"
          "\"A\",\"parity\":0,\"pieces\":\"AABBLLPPTTVVZZ\",\"placements\":0,\"reason\":"
          "\"piece A fits nowhere\",\"solutions\":0,\"status\":\"solved\",\"symmetries\":16}\n",
          "", 0}));
}

// solve classes the solutions it finds by least images, where count averages over the
// symmetries: the same number of classes, and solve shows the first of each.
TEST(PieceSets, SolveFindsTheClassesCountCounts) {
  const std::vector<std::vector<std::string>> figures = {
      {"--pieces", "VLTZ", "figures/sets/bar-1x3x5.txt"},
      {"--pieces", "AABB", "figures/sets/block-2x2x4.txt"},
      {"--pieces", "AABBLLPTZ", "figures/sets/box-2x3x6.txt"},
      {"--pieces", "AABBLLV", "figures/chair.txt"},
      {"--pieces", "LLLLLLV", kCube},
  };
  for (const std::vector<std::string>& figure : figures) {
    std::vector<std::string> count{"count", "--distinct"};
    count.insert(count.end(), figure.begin(), figure.end());
    std::vector<std::string> solve{"solve", "--distinct", "--show", "none"};
    solve.insert(solve.end(), figure.begin(), figure.end());
    const ProgramResult counted = runProgram(count);
    EXPECT_EQ(counted.status, 0);
    EXPECT_EQ(runProgram(solve), counted) << figure.back();
  }
  const std::string shown =
      "figures/sets/bar-1x3x5.txt: 16 solutions, 4 distinct\nDistinct solution 2 (solution 3)\n";
  EXPECT_EQ(runProgram({"solve", "--distinct", "--show", "2", "--pieces", "VLTZ",
                        "figures/sets/bar-1x3x5.txt"})
                .out.substr(0, shown.size()),
            shown);
}

// Two full sets on the 2 x 3 x 9 box with copies placed in pairs, so that few solutions are
// left: a mirror swapping the two L's, and a half turn swapping the two T's and the two L's
// that flips every colour of the box. Both ways of finding the classes agree.
TEST(PieceSets, TwoSetsWithPlacedPairsHaveTheClassesOfTheirSolutions) {
  ScratchDirectory scratch;
  const auto mirrored = scratch.write("mirrored.txt",
                                      "Couche 1 :\nLLL###lll\nL#######l\n####T####\n\n"
                                      "Couche 2 :\n#########\n#########\n###TTT###\n");
  const auto turned = scratch.write("turned.txt",
                                    "Couche 1 :\nL###T####\nL##TT####\nLL##T####\n\n"
                                    "Couche 2 :\n####t###l\n####tt##l\n####t##ll\n");
  const std::vector<std::pair<std::string, std::string>> cases = {
      {mirrored.string(), ": 6540 solutions, 3270 distinct\n"},
      {turned.string(), ": 49 solutions, 28 distinct\n"},
  };
  for (const auto& [file, line] : cases) {
    const ProgramResult expected{file + line, "", 0};
    EXPECT_EQ(runProgram({"count", "--distinct", "--sets", "2", file}), expected);
    EXPECT_EQ(runProgram({"solve", "--distinct", "--show", "none", "--sets", "2", file}), expected);
  }
  EXPECT_NE(runProgram({"count", "--distinct", "--json", "--sets", "2", turned.string()})
                .out.find("\"symmetries\":2}"),
            std::string::npos);
}

struct UsageCase {
  std::vector<std::string> arguments;
  std::string firstLine;
};

// Classing a set's solutions keeps them all, and a listing of all of them or a gallery keeps
// every solution it shows: billions, or tens of millions, are refused, counted first, rather
// than held until the memory runs out.
TEST(PieceSets, ListingsOfBillionsAreRefusedBeforeTheyAreKept) {
  const std::string box = "figures/sets/box-2x3x9.txt";
  const std::string words = " would keep all 6490644296 solutions of " + box +
                            " to class them; count --distinct counts the classes";
  const std::string kept = " solutions of " + box + "; at most 10000000 are kept at once";
  const std::vector<UsageCase> cases = {
      {{"solve", "--distinct", "--show", "all", "--sets", "2", box},
       "soma solve: --distinct:" + words},
      {{"draw", "--distinct", "--sets", "2", "-o", "-", box}, "soma draw: --distinct:" + words},
      // Listings that would keep tens of millions of solutions. (A list by increasing numbers
      // is printed as found, keeping none; out of order, or as one JSON object, only the
      // solutions asked for are kept.)
      {{"solve", "--show", "all", "--json", "--sets", "2", box},
       "soma solve: --show: would keep the first 6490644296" + kept},
      {{"draw", "--all", "--max", "20000000", "--sets", "2", "-o", "-", box},
       "soma draw: --max: would keep the first 20000000" + kept},
  };
  for (const UsageCase& c : cases) {
    const ProgramResult result = runProgram(c.arguments);
    EXPECT_EQ(result.status, 2) << c.arguments.front();
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.err.substr(0, result.err.find('\n')), c.firstLine);
  }
}

// The first classes asked for are found without classing every solution, and are the classes
// that classing every solution finds first; past a million solutions they are still found.
TEST(PieceSets, TheFirstDistinctSolutionsAreFoundWithoutClassingThemAll) {
  const std::vector<std::string> box = {"--pieces", "AABBLLPTZ", "figures/sets/box-2x3x6.txt"};
  const auto run = [&box](std::vector<std::string> arguments) {
    arguments.insert(arguments.end(), box.begin(), box.end());
    return runProgram(arguments);
  };
  const ProgramResult all = run({"solve", "--distinct", "--show", "all"});
  const ProgramResult first = run({"solve", "--distinct", "--show", "1-4"});
  ASSERT_EQ(first.status, 0) << first.err;
  EXPECT_EQ(all.out.substr(0, all.out.find("Distinct solution 5 ")), first.out);
  const ProgramResult gallery = run({"draw", "--distinct", "--max", "4"});
  ASSERT_EQ(gallery.status, 0) << gallery.err;
  for (const std::string& caption : linesStartingWith(first.out, "Distinct solution ")) {
    EXPECT_NE(gallery.out.find(caption), std::string::npos) << caption;
  }
  const std::string twoSets = "figures/sets/box-2x3x9.txt";
  const ProgramResult far =
      runProgram({"solve", "--distinct", "--show", "2", "--sets", "2", twoSets});
  ASSERT_EQ(far.status, 0) << far.err;
  EXPECT_EQ(far.out.substr(0, far.out.find('\n') + 1),
            runProgram({"count", "--distinct", "--sets", "2", twoSets}).out);
  EXPECT_EQ(linesStartingWith(far.out, "Distinct solution ").size(), 1U);
}

// Past the bound on solutions kept, one solution asked for is walked to and kept alone: the
// same solution as the listing printed as found shows.
TEST(PieceSets, ASolutionFarDownTheListIsWalkedToNotKept) {
  const std::string box = "figures/sets/box-2x3x9.txt";
  const std::string far = "10000001";
  const ProgramResult streamed =
      runProgram({"solve", "--jobs", "1", "--show", far, "--sets", "2", box});
  ASSERT_EQ(streamed.status, 0) << streamed.err;
  const std::size_t display = streamed.out.find("Solution " + far + "\n");
  ASSERT_NE(display, std::string::npos);
  const ProgramResult kept =
      runProgram({"solve", "--jobs", "1", "--show", far + ",1", "--sets", "2", box});
  ASSERT_EQ(kept.status, 0) << kept.err;
  EXPECT_EQ(kept.err, "");
  const std::size_t keptDisplay = kept.out.find("Solution " + far + "\n");
  const std::size_t first = kept.out.find("Solution 1\n");
  ASSERT_NE(keptDisplay, std::string::npos);
  ASSERT_NE(first, std::string::npos);
  EXPECT_EQ(kept.out.substr(keptDisplay, first - keptDisplay), streamed.out.substr(display));
}

TEST(PieceSets, UsageErrorsSayWhatIsWrong) {
  const std::vector<UsageCase> cases = {
      {{"count", "--pieces", "VLX", kCube},
       "soma count: --pieces: 'X' is not a piece; the pieces are A, B, L, P, T, V and Z"},
      {{"count", "--pieces", "VLT", "--sets", "2", kCube},
       "soma count: --pieces and --sets cannot be given together; give one of them"},
      {{"count", "--sets", "0", kCube},
       "soma count: --sets: '0' is too small: give a whole number from 1 to 2"},
      // No figure file holds more than 64 cubes, so a larger set could build nothing.
      {{"count", "--sets", "3", kCube},
       "soma count: --sets: '3' is too large: give a whole number from 1 to 2"},
      {{"draw", "--sets", "15", kCube},
       "soma draw: --sets: '15' is too large: give a whole number from 1 to 2"},
      {{"solve", "--pieces", "AABBLLPPTTVVZZLLV", kCube},
       "soma solve: --pieces: the pieces AABBLLLLPPTTVVVZZ have 65 cubes; a figure has at most "
       "64"},
      {{"draw", "--pieces", "VLLLLLLLLLLLLLLLV", kCube},
       "soma draw: --pieces: the pieces LLLLLLLLLLLLLLLVV have 66 cubes; a figure has at most 64"},
      {{"count", "--method", "guess", kCube},
       "soma count: --method: 'guess' is not a method: give auto, search or frontier"},
      {{"count", "--method=Search", kCube},
       "soma count: --method: 'Search' is not a method: give auto, search or frontier"},
  };
  for (const UsageCase& c : cases) {
    const ProgramResult result = runProgram(c.arguments);
    EXPECT_EQ(result.status, 2) << c.arguments.back();
    EXPECT_EQ(result.out, "");
    if (!c.firstLine.empty()) {
      EXPECT_EQ(result.err.substr(0, result.err.find('\n')), c.firstLine);
    }
  }
}

}  // namespace
}  // namespace soma::cli_testing
