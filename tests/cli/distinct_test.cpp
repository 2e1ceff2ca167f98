// `soma count --distinct` and `soma solve --distinct` from outside: the count lines, the JSON
// fields, the distinct solutions shown as the solutions they stand for, and the usage error of
// a distinct solution that does not exist.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <ostream>
#include <string>
#include <vector>

#include "program_run.h"

namespace soma::cli_testing {
namespace {

// Runs the program as a child process and compares its output and exit status with fixed text. One
// parameterised test checks the count line of several figures through both commands, and the JSON
// test checks the fields added for two files. The solve tests use a second run without
// `--distinct` as their reference, so the displays themselves are not written out here. Figure
// paths appear in the expected lines exactly as they are passed.
const std::string kCube = "figures/cube.txt";

struct DistinctCase {
  std::string file;
  std::string line;
};

// GoogleTest finds this by argument-dependent lookup when it prints a parameter, so it must stay
// in the namespace of DistinctCase. Without it, a failure would show the struct as raw bytes.
void PrintTo(const DistinctCase& c, std::ostream* out) {
  *out << c.file;
}

class DistinctCountLine : public testing::TestWithParam<DistinctCase> {};

TEST_P(DistinctCountLine, IsTheOnlyOutputOfCountAndTheFirstOfSolve) {
  const std::string expected = GetParam().line + "\n";
  EXPECT_EQ(runProgram({"count", "--distinct", GetParam().file}), (ProgramResult{expected, "", 0}));
  // `--show none` leaves solve with nothing but its count line, so one expected string serves both
  // commands.
  EXPECT_EQ(runProgram({"solve", "--distinct", "--show", "none", GetParam().file}),
            (ProgramResult{expected, "", 0}));
}

// The cases cover symmetric figures (11520 / 240 = 48 and 156 / 39 = 4), a single solution with
// the singular wording, and three different reasons for having none.
INSTANTIATE_TEST_SUITE_P(
    FigureLibrary, DistinctCountLine,
    testing::Values(
        DistinctCase{kCube, kCube + ": 11520 solutions, 240 distinct"},
        DistinctCase{"figures/camel.txt", "figures/camel.txt: 1 solution, 1 distinct"},
        DistinctCase{"figures/well.txt", "figures/well.txt: 156 solutions, 39 distinct"},
        DistinctCase{
            "figures/bridge.txt",
            "figures/bridge.txt: 0 solutions, 0 distinct (no arrangement of the pieces fills it)"},
        DistinctCase{"figures/pegboard.txt",
                     "figures/pegboard.txt: 0 solutions, 0 distinct (refused: parity 9, not -5, "
                     "-3, -1, 1, 3 or 5)"},
        DistinctCase{"figures/exploded-cube.txt",
                     "figures/exploded-cube.txt: 0 solutions, 0 distinct (piece A fits nowhere)"}),
    [](const auto& info) {
      // GoogleTest accepts only letters, digits and underscores in a parameter name, and names
      // must be unique within the suite: "figures/exploded-cube.txt" becomes "explodedcube".
      std::string name = info.param.file.substr(info.param.file.find('/') + 1);
      name.resize(name.size() - 4);  // ".txt"
      std::erase(name, '-');
      return name;
    });

TEST(DistinctCount, JsonAddsDistinctAndSymmetries) {
  const ProgramResult result =
      runProgram({"count", "--distinct", "--json", "--jobs", "2", kCube, "figures/tower.txt"});
  // Comparing the whole text also fixes the key order, one object per line, and the files in
  // argument order despite two jobs. The numbers agree with each other: 240 * 48 = 11520 and 760 *
  // 2 = 1520.
  EXPECT_EQ(result.out,
            "{\"distinct\":240,\"file\":{\"text\":\"figures/"
            "cube.txt\"},\"method\":\"search\",\"parity\":1,\"placements\":616,"
            "\"solutions\":11520,\"status\":\"solved\",\"symmetries\":48}\n"
            "{\"distinct\":760,\"file\":{\"text\":\"figures/"
            "tower.txt\"},\"method\":\"search\",\"parity\":-1,\"placements\":385,"
            "\"solutions\":1520,\"status\":\"solved\",\"symmetries\":2}\n");
  EXPECT_EQ(result.status, 0);
}

TEST(DistinctCount, WithoutTheOptionTheLineIsUnchanged) {
  EXPECT_EQ(runProgram({"count", kCube}).out, kCube + ": 11520 solutions\n");
  const nlohmann::json object = nlohmann::json::parse(runProgram({"count", "--json", kCube}).out);
  EXPECT_FALSE(object.contains("distinct"));
  EXPECT_FALSE(object.contains("symmetries"));
}

// The text after a solution's header line, up to the next header or the end.
std::string displayAfter(const std::string& out, const std::string& header) {
  // The newline is part of the search, so "Solution 1" does not stop at "Solution 11".
  const std::size_t start = out.find(header + "\n");
  if (start == std::string::npos) {
    // The result names the header, so two lookups that both fail under different headers still
    // compare unequal.
    return "(no " + header + ")";
  }
  const std::size_t from = start + header.size() + 1;
  // "olution " matches both "Solution" and "Distinct solution" headers. Searching back for the
  // newline then ends the text before the whole header line.
  const std::size_t next = out.find("olution ", from);
  const std::size_t end = next == std::string::npos ? out.size() : out.rfind('\n', next) + 1;
  return out.substr(from, end - from);
}

TEST(DistinctSolve, ShowsEachDistinctSolutionAsTheSolutionItStandsFor) {
  const ProgramResult result =
      runProgram({"solve", "--distinct", "--show", "1,2,240", "--json", kCube});
  ASSERT_EQ(result.status, 0) << result.err;
  const nlohmann::json object = nlohmann::json::parse(result.out);
  ASSERT_EQ(object["shown"].size(), 3U);
  std::vector<std::uint64_t> standsFor;
  for (const nlohmann::json& shown : object["shown"]) {
    // "number" is the solution's place in the plain numbering, while "distinct" is its K.
    standsFor.push_back(shown["number"].get<std::uint64_t>());
  }
  EXPECT_EQ(object["shown"][2]["distinct"], 240);
  // Classes are numbered by their first members, so these grow with K.
  EXPECT_LT(standsFor[0], standsFor[1]);
  EXPECT_LT(standsFor[1], standsFor[2]);
  EXPECT_EQ(standsFor[0], 1U);

  const std::string text = runProgram({"solve", "--distinct", "--show", "1,2,240", kCube}).out;
  EXPECT_EQ(text.substr(0, text.find('\n') + 1), kCube + ": 11520 solutions, 240 distinct\n");
  // Index 0, 1 and 2 stand for K = 1, 2 and 240. Solution m is then fetched by a plain run, and
  // its display must match the one under the distinct header.
  for (std::size_t i = 0; i < standsFor.size(); ++i) {
    const std::string k = std::to_string(i == 2 ? 240 : i + 1);
    const std::string m = std::to_string(standsFor[i]);
    const std::string plain = runProgram({"solve", "--show", m, kCube}).out;
    EXPECT_EQ(displayAfter(text, "Distinct solution " + k + " (solution " + m + ")"),
              displayAfter(plain, "Solution " + m));
  }
}

TEST(DistinctSolve, TheFirstMembersOfAFigureWithoutSymmetryAreAllItsSolutions) {
  const std::string distinct =
      runProgram({"solve", "--distinct", "--show", "all", "figures/dog.txt"}).out;
  std::string expected = runProgram({"solve", "--show", "all", "figures/dog.txt"}).out;
  // Each "Solution K" header becomes "Distinct solution K (solution K)".
  std::string rewritten;
  // `from` marks the end of what has been copied. Each round copies the text up to the next
  // header, then writes the new header.
  std::size_t from = 0;
  for (std::size_t at = expected.find("Solution "); at != std::string::npos;
       at = expected.find("Solution ", from)) {
    const std::size_t end = expected.find('\n', at);
    // 9 is the length of "Solution ", so the number runs from there to the end of the line.
    const std::string number = expected.substr(at + 9, end - at - 9);
    rewritten += expected.substr(from, at - from) + "Distinct solution " + number + " (solution " +
                 number + ")";
    // Resuming at the newline leaves it to be copied with the following text.
    from = end;
  }
  rewritten += expected.substr(from);
  const std::string countLine = "figures/dog.txt: 71 solutions";
  rewritten.replace(0, countLine.size(), countLine + ", 71 distinct");
  EXPECT_EQ(distinct, rewritten);
}

TEST(DistinctSolve, ADistinctSolutionBeyondTheCountIsAUsageError) {
  // The range starts inside the count and ends one past it. Even so, 239 and 240 are not shown:
  // only the count line comes out, with status 2.
  EXPECT_EQ(runProgram({"solve", "--distinct", "--show", "239-241", kCube}),
            (ProgramResult{kCube + ": 11520 solutions, 240 distinct\n",
                           "soma solve: --show asks for distinct solution 241, but " + kCube +
                               " has only 240 distinct solutions\n",
                           2}));
  // A figure without solutions gets its own wording instead of "has only 0".
  EXPECT_EQ(
      runProgram({"solve", "--distinct", "--show", "1", "figures/bridge.txt"}),
      (ProgramResult{
          "figures/bridge.txt: 0 solutions, 0 distinct (no arrangement of the pieces fills it)\n",
          "soma solve: --show asks for distinct solution 1, but "
          "figures/bridge.txt has no solution\n",
          2}));
}

}  // namespace
}  // namespace soma::cli_testing
