// What --checkpoint does to the method of a count, as a user meets it: a checkpoint keeps the
// split search's parts, so one that exists is taken up by that search, whatever the set (one
// full set and a set the frontier programme would count alike), and the command answers from
// the parts kept instead of counting again; a count that needs no search in parts answers as
// it would without, and leaves none; --method frontier, which has no parts, is refused with it.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "tests/cli/program_run.h"

namespace soma::cli_testing {
namespace {

// The checkpoint with the first part's solutions raised by `more`: a count that then rises as
// much was read from the checkpoint, not made again.
std::string withMoreInFirstPart(const std::string& checkpoint, std::uint64_t more) {
  std::istringstream lines(checkpoint);
  std::string result;
  std::string line;
  for (int header = 0; header < 3 && std::getline(lines, line); ++header) {
    result += line + "\n";
  }
  std::uint64_t index = 0;
  std::uint64_t solutions = 0;
  std::uint64_t nodes = 0;
  std::getline(lines, line);
  std::istringstream(line) >> index >> solutions >> nodes;
  // Each solution is a node of the search: the part's nodes rise with it, as a checkpoint's
  // reader asks.
  result += std::to_string(index) + " " + std::to_string(solutions + more) + " " +
            std::to_string(nodes + more) + "\n";
  for (; std::getline(lines, line);) {
    result += line + "\n";
  }
  return result;
}

struct CheckpointCase {
  const char* name;
  std::vector<std::string> arguments;  // before --checkpoint FILE
  std::vector<std::string> searched;   // added to them, a search in parts that writes it
  std::string line;                    // the count line, checkpoint or not
  std::uint64_t solutions = 0;         // its count
  // Added to the first part's count in the checkpoint: with classes, a multiple of the
  // figure's symmetries, for Burnside's average to stay whole.
  std::uint64_t more = 1000;
  std::string how = "by frontiers";  // how it is counted without a checkpoint
};

void PrintTo(const CheckpointCase& c, std::ostream* out) {
  *out << c.name;
}

class CountWithCheckpoint : public ::testing::TestWithParam<CheckpointCase> {};

// A count that needs no search in parts answers as it always has and leaves no checkpoint; a
// checkpoint a search left (one full set's one share of all the parts, --part 1/1, or a set's
// --method search) is then taken up by the plain command, whatever the set: before, the checkpoint
// was ignored and the two-set boxes counted by frontiers again, seconds and gigabytes every time.
TEST_P(CountWithCheckpoint, IsTakenUpWhereverItExists) {
  const CheckpointCase& c = GetParam();
  const ScratchDirectory scratch;
  const std::filesystem::path checkpoint = scratch.path() / "parts";
  std::vector<std::string> arguments = c.arguments;
  arguments.insert(arguments.end() - 1, {"--checkpoint", checkpoint.string()});
  EXPECT_EQ(runProgram(c.arguments), (ProgramResult{c.line + "\n", "", 0}));
  const ProgramResult plain = runProgram(arguments);
  EXPECT_EQ(plain.status, 0);
  EXPECT_EQ(plain.out, c.line + "\n");
  // Said, so that nobody waits for a file that will not come.
  EXPECT_EQ(plain.err, "soma: " + c.arguments.back() + ": counted " + c.how +
                           ", without a search in parts: " + checkpoint.string() +
                           " has nothing to keep\n");
  EXPECT_FALSE(std::filesystem::exists(checkpoint));
  std::vector<std::string> searched = arguments;
  searched.insert(searched.begin() + 1, c.searched.begin(), c.searched.end());
  const ProgramResult search = runProgram(searched);
  EXPECT_EQ(search.status, 0) << search.err;
  EXPECT_EQ(search.out.rfind(c.line, 0), 0U) << search.out;
  const std::string kept = readFile(checkpoint);
  ASSERT_EQ(kept.rfind("soma checkpoint 1\nsearch ", 0), 0U) << kept;
  scratch.write("parts", withMoreInFirstPart(kept, c.more));
  arguments.insert(arguments.begin() + 1, "--json");
  const ProgramResult resumed = runProgram(arguments);
  EXPECT_EQ(resumed.status, 0) << resumed.err;
  EXPECT_NE(resumed.out.find("\"method\":\"search\""), std::string::npos) << resumed.out;
  EXPECT_NE(resumed.out.find("\"solutions\":" + std::to_string(c.solutions + c.more) + ","),
            std::string::npos)
      << resumed.out;
}

INSTANTIATE_TEST_SUITE_P(
    EverySet, CountWithCheckpoint,
    ::testing::Values(CheckpointCase{"OneFullSet",
                                     {"count", "figures/cube.txt"},
                                     {"--part", "1/1"},
                                     "figures/cube.txt: 11520 solutions",
                                     11520,
                                     1000,
                                     "whole"},
                      CheckpointCase{"CountedByFrontiersWithout",
                                     {"count", "--pieces", "VLLPPTT", "figures/cube.txt"},
                                     {"--method", "search"},
                                     "figures/cube.txt: 3216 solutions",
                                     3216},
                      CheckpointCase{"ClassesToo",
                                     {"count", "--distinct", "--pieces", "AABB",
                                      "figures/sets/block-2x2x4.txt"},
                                     {"--method", "search"},
                                     "figures/sets/block-2x2x4.txt: 72 solutions, 7 distinct",
                                     72,
                                     1600}),
    [](const ::testing::TestParamInfo<CheckpointCase>& info) {
      return std::string(info.param.name);
    });

// The search the frontier programme leaves a count to keeps its parts in the checkpoint.
TEST(CountWithCheckpoint, KeepsTheSearchTheFrontierLeavesTheCountTo) {
  const ScratchDirectory scratch;
  const std::filesystem::path checkpoint = scratch.path() / "parts";
  const ProgramResult result =
      runProgram({"count", "--memory", "64K", "--pieces", "VLLPPTT", "--checkpoint",
                  checkpoint.string(), "figures/cube.txt"});
  EXPECT_EQ(result.status, 0) << result.err;
  EXPECT_EQ(result.out, "figures/cube.txt: 3216 solutions\n");
  EXPECT_NE(result.err.find("searching instead"), std::string::npos) << result.err;
  EXPECT_EQ(readFile(checkpoint).rfind("soma checkpoint 1\nsearch ", 0), 0U);
}

TEST(CountWithCheckpoint, RefusesTheMethodThatHasNoParts) {
  EXPECT_EQ(
      runProgram({"count", "--method", "frontier", "--checkpoint", "parts", "figures/cube.txt"}),
      (ProgramResult{"",
                     "soma count: --checkpoint: keeps the parts of a search, and the count "
                     "by frontiers (--method frontier) has none; give one or the other\n"
                     "Run 'soma count --help' for usage.\n",
                     2}));
}

}  // namespace
}  // namespace soma::cli_testing
