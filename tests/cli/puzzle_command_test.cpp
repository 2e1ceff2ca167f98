// `soma puzzle` as a user meets it: the built program on the library's figures, its picture read
// back by `soma count`, its JSON against `soma solve --json`, both streams and the exit status
// compared.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

#include "tests/cli/program_run.h"
#include "tests/support/sample_figures.h"

namespace soma::cli_testing {
namespace {

// What `soma count` says of a puzzle written to a file.
std::string countOfPuzzle(const std::string& picture) {
  // The program runs inside the scratch directory, so its count line opens with the bare name
  // puzzle.txt and callers can compare the whole line. No set options are passed, so this suits
  // only figures solved with the default set.
  const ScratchDirectory scratch;
  scratch.write("puzzle.txt", picture);
  return runProgram({"count", "puzzle.txt"}, {}, scratch.path()).out;
}

// Status 1 is accepted only together with the exact refusal and an empty output; any other status
// but 0 stops the loop at that figure.
TEST(PuzzleCommand, EveryLibraryFigureWithSolutionsReadsBackAsOneSolution) {
  for (const std::string& name : samples::libraryFigureNames()) {
    const std::string file = "figures/" + name + ".txt";
    const ProgramResult puzzle = runProgram({"puzzle", file});
    if (puzzle.status == 1) {
      // The count line of a figure without solutions, and why no puzzle comes of it.
      std::string count = runProgram({"count", file}).out;
      // Drops the newline that ends the count line so the refusal can follow it:
      // "figures/exploded-cube.txt: 0 solutions (piece A fits nowhere)" plus ": no puzzle can be
      // made of it".
      count.pop_back();
      EXPECT_EQ(puzzle.err, count + ": no puzzle can be made of it\n") << name;
      EXPECT_EQ(puzzle.out, "") << name;
      continue;
    }
    ASSERT_EQ(puzzle.status, 0) << name << puzzle.err;
    EXPECT_EQ(puzzle.err, "") << name;
    // rfind from position 0 can match only at the start, so this tests a prefix.
    EXPECT_EQ(puzzle.out.rfind("; a puzzle of " + file + ": ", 0), 0u) << name;
    EXPECT_EQ(countOfPuzzle(puzzle.out), "puzzle.txt: 1 solution\n") << name;
  }
}

TEST(PuzzleCommand, JsonGivesThePiecesOfTheSolutionPinnedInSolvesAxesAndTheProof) {
  const ProgramResult made = runProgram({"puzzle", "--json", "figures/cube.txt"});
  ASSERT_EQ(made.status, 0) << made.err;
  EXPECT_EQ(made.err, "");
  const nlohmann::json puzzle = nlohmann::json::parse(made.out);
  EXPECT_EQ(puzzle["solutions"], 11520);
  EXPECT_EQ(puzzle["code"], "v1-a-3x3x3-zzzzzr");
  ASSERT_EQ(puzzle["given"], puzzle["pieces"].size());
  // One entry for each size below the number given, from 0 up: with two pieces given, the entries
  // count the sets of size 0 and of size 1.
  ASSERT_EQ(puzzle["smaller_sets_by_size"].size(), puzzle["given"].get<std::size_t>());
  std::uint64_t smaller = 0;
  for (const auto& sets : puzzle["smaller_sets_by_size"]) {
    smaller += sets.get<std::uint64_t>();
  }
  EXPECT_EQ(puzzle["smaller_sets"], smaller);
  EXPECT_EQ(puzzle["smaller_sets_by_size"][0], 1) << "the empty set";
  EXPECT_GE(puzzle["tied_sets"].get<std::uint64_t>(), 1u);
  // Byte for byte the plain output, its opening ';' line included.
  EXPECT_EQ(puzzle["picture"], runProgram({"puzzle", "figures/cube.txt"}).out);
  EXPECT_EQ(countOfPuzzle(puzzle["picture"]), "puzzle.txt: 1 solution\n");

  // The puzzle names its solution by solve's own numbering, so asking solve for that number alone
  // puts it at shown[0].
  const std::string number = std::to_string(puzzle["solution"].get<std::uint64_t>());
  const nlohmann::json solved = nlohmann::json::parse(
      runProgram({"solve", "--json", "--show", number, "figures/cube.txt"}).out);
  const nlohmann::json& pieces = solved["shown"][0]["pieces"];
  std::uint32_t cubes = 0;
  for (const auto& piece : puzzle["pieces"]) {
    const std::string letter = piece["letter"];
    // The cube uses one full set, where solve lists a letter's cells directly rather than copy by
    // copy; the order of the cells must agree too.
    EXPECT_EQ(piece["cells"], pieces[letter]) << letter;
    cubes += static_cast<std::uint32_t>(piece["cells"].size());
  }
  EXPECT_EQ(puzzle["cubes_given"], cubes);
}

TEST(PuzzleCommand, OneSolutionNeedsNoPieceAndNoSolutionSaysSo) {
  const ProgramResult camel = runProgram({"puzzle", "--json", "figures/camel.txt"});
  EXPECT_EQ(camel.status, 0);
  const nlohmann::json one = nlohmann::json::parse(camel.out);
  EXPECT_EQ(one["solutions"], 1);
  EXPECT_EQ(one["given"], 0);
  // An empty list here, against null for a figure without solutions, tells a puzzle that needs no
  // piece from no puzzle at all.
  EXPECT_EQ(one["pieces"], nlohmann::json::array());
  EXPECT_EQ(one["smaller_sets"], 0);
  EXPECT_EQ(one["picture"].get<std::string>().rfind(
                "; a puzzle of figures/camel.txt: it has one solution already, no piece is given\n"
                "Couche 1 :\n",
                0),
            0u);

  const std::string why =
      "figures/exploded-cube.txt: 0 solutions (piece A fits nowhere): no puzzle can be made of "
      "it\n";
  EXPECT_EQ(runProgram({"puzzle", "figures/exploded-cube.txt"}), (ProgramResult{"", why, 1}));
  const ProgramResult json = runProgram({"puzzle", "--json", "figures/exploded-cube.txt"});
  EXPECT_EQ(json.err, why);
  EXPECT_EQ(json.status, 1);
  const nlohmann::json none = nlohmann::json::parse(json.out);
  EXPECT_EQ(none["solutions"], 0);
  EXPECT_EQ(none["pieces"], nullptr);
  // The JSON error leaves out the file name that opens the line on the error stream.
  EXPECT_EQ(none["error"], "0 solutions (piece A fits nowhere): no puzzle can be made of it");
}

TEST(PuzzleCommand, ExitStatusesAsTheOtherCommands) {
  const ProgramResult missing = runProgram({"puzzle", "no-such-figure.txt"});
  EXPECT_EQ(missing.status, 1);
  EXPECT_EQ(missing.out, "");
  // Only the start is compared, since the system's own reason follows it.
  EXPECT_EQ(missing.err.rfind("no-such-figure.txt: cannot open", 0), 0u) << missing.err;
  const ProgramResult json = runProgram({"puzzle", "--json", "no-such-figure.txt"});
  EXPECT_EQ(json.status, 1);
  EXPECT_EQ(json.err, missing.err);
  const nlohmann::json unread = nlohmann::json::parse(json.out);
  // Null, not 0: the figure was never read, so nothing is known of its solutions.
  EXPECT_EQ(unread["solutions"], nullptr);
  EXPECT_EQ(unread["pieces"], nullptr);
  EXPECT_EQ(unread["error"].get<std::string>().rfind("cannot open", 0), 0u);
  // A refused set is a usage error, status 2, where an unreadable file gives 1.
  const ProgramResult three = runProgram({"puzzle", "--pieces", "AAAVVV", "figures/cube.txt"});
  EXPECT_EQ(three.status, 2);
  EXPECT_EQ(three.out, "");
  EXPECT_EQ(runProgram({"puzzle"}).status, 2);
}

TEST(PuzzleCommand, TwoCopiesOfOnePieceAreGivenInUpperAndLowerCase) {
  const std::vector<std::string> set = {"--pieces", "AABBLLPTZ"};
  const ProgramResult made = runProgram({"puzzle", set[0], set[1], "figures/sets/box-2x3x6.txt"});
  ASSERT_EQ(made.status, 0) << made.err;
  // Two pieces of four cubes each make the 8 cubes.
  EXPECT_EQ(made.out.rfind("; a puzzle of figures/sets/box-2x3x6.txt: 2 pieces given (A, A), 8 "
                           "cubes; one solution of 81504\n",
                           0),
            0u)
      << made.out;
  // The opening line holds both 'A' and 'a' itself, in "a puzzle" and "(A, A)", so the search must
  // start at the first layer or it would succeed whatever the picture shows.
  const std::string picture = made.out.substr(made.out.find("Couche 1 :\n"));
  EXPECT_NE(picture.find('A'), std::string::npos) << "the first A in upper case";
  EXPECT_NE(picture.find('a'), std::string::npos) << "the second A in lower case";
  const ScratchDirectory scratch;
  // Counted here rather than by countOfPuzzle, because the count needs the same --pieces option as
  // the puzzle.
  scratch.write("puzzle.txt", made.out);
  EXPECT_EQ(runProgram({"count", set[0], set[1], "puzzle.txt"}, {}, scratch.path()).out,
            "puzzle.txt: 1 solution\n");
}

TEST(PuzzleCommand, WritesThePictureToOutAndReadsACode) {
  const ScratchDirectory scratch;
  // This run does not start in the scratch directory, so -o gets the path through it. The code is
  // the one the JSON test expects for the cube.
  const ProgramResult written =
      runProgram({"puzzle", "-o", (scratch.path() / "p.txt").string(), "v1-a-3x3x3-zzzzzr"});
  EXPECT_EQ(written, (ProgramResult{"", "", 0}));
  EXPECT_EQ(countOfPuzzle(readFile(scratch.path() / "p.txt")), "puzzle.txt: 1 solution\n");
}

}  // namespace
}  // namespace soma::cli_testing
