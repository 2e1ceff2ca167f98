// Standard input named more than once on one command line: it holds one
// figure, so the first `-` in the order of the arguments reads it, whatever
// thread gets there first, and every later `-` is reported in its place.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "program_run.h"

namespace soma::cli_testing {
namespace {

const std::string kRepeated =
    "-: standard input was named already; it is read once, by the first '-'\n";

struct RepeatCase {
  std::vector<std::string> arguments;
  ProgramResult expected;
};

void PrintTo(const RepeatCase& test, std::ostream* out) {
  for (const std::string& argument : test.arguments) {
    *out << argument << " ";
  }
}

class RepeatedStandardInput : public testing::TestWithParam<RepeatCase> {};

// Several runs, for the threads to come in every order.
TEST_P(RepeatedStandardInput, IsReadByTheFirstDashOnly) {
  const std::string cube = readFile(sourceDir() / "figures/cube.txt");
  for (int round = 0; round < 4; ++round) {
    EXPECT_EQ(runProgram(GetParam().arguments, cube), GetParam().expected);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Count, RepeatedStandardInput,
    testing::Values(
        RepeatCase{{"count", "-", "-", "-"}, {"-: 11520 solutions\n", kRepeated + kRepeated, 1}},
        RepeatCase{{"count", "--jobs", "1", "-", "-"}, {"-: 11520 solutions\n", kRepeated, 1}},
        RepeatCase{{"count", "figures/camel.txt", "-", "figures/camel.txt", "-"},
                   {"figures/camel.txt: 1 solution\n-: 11520 solutions\n"
                    "figures/camel.txt: 1 solution\n",
                    kRepeated, 1}},
        // The system's names for standard input read the same pipe: they count as '-'.
        RepeatCase{{"count", "/dev/stdin", "-", "/proc/self/fd/0"},
                   {"/dev/stdin: 11520 solutions\n",
                    "-: standard input was named already, as '/dev/stdin'; it is read once\n"
                    "/proc/self/fd/0: standard input was named already, as '/dev/stdin'; it is "
                    "read once\n",
                    1}},
        RepeatCase{{"count", "-", "/dev/fd/0"},
                   {"-: 11520 solutions\n",
                    "/dev/fd/0: standard input was named already; it is read once, by the first "
                    "'-'\n",
                    1}}));

// In JSON the later `-` is an error object with the same words.
TEST(RepeatedStandardInput, IsAnErrorObjectInJson) {
  const ProgramResult result =
      runProgram({"count", "--json", "-", "-"}, readFile(sourceDir() / "figures/cube.txt"));
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(result.err, kRepeated);
  const std::size_t lineEnd = result.out.find('\n');
  ASSERT_NE(lineEnd, std::string::npos) << result.out;
  const nlohmann::json first = nlohmann::json::parse(result.out.substr(0, lineEnd));
  const nlohmann::json second = nlohmann::json::parse(result.out.substr(lineEnd + 1));
  EXPECT_EQ(first["status"], "solved");
  EXPECT_EQ(first["solutions"], 11520);
  EXPECT_EQ(second["status"], "error");
  EXPECT_EQ(second["error"].get<std::string>() + "\n", kRepeated.substr(3));
}

}  // namespace
}  // namespace soma::cli_testing
