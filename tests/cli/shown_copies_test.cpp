// The copies of a piece in what `solve` shows of a set's solution, as a user meets it: the
// display writes the second of two copies in lower case, so that it reads back as a figure whose
// only solution is the one shown, each copy on its own cells; the JSON gives each copy its own
// list of cells; `convert` and `draw` take the display with the same cases.
#include <gtest/gtest.h>

#include <cctype>
#include <map>
#include <nlohmann/json.hpp>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/cli/program_run.h"

namespace soma::cli_testing {
namespace {

struct CopiesCase {
  std::vector<std::string> set;  // the options naming the set
  std::string file;
  std::vector<int> numbers;  // solutions to show and read back
  friend void PrintTo(const CopiesCase& test, std::ostream* out) {
    *out << test.set.front() << " " << test.set.back() << " " << test.file;
  }
};

std::vector<std::string> withSet(const CopiesCase& test, std::vector<std::string> arguments) {
  arguments.insert(arguments.begin() + 1, test.set.begin(), test.set.end());
  return arguments;
}

std::string numberList(const std::vector<int>& numbers) {
  std::string list;
  for (const int number : numbers) {
    list.append(list.empty() ? "" : ",").append(std::to_string(number));
  }
  return list;
}

// Each solution of solve's listing, from its "Solution K" line to the next one.
std::vector<std::string> shownSolutions(const std::string& out) {
  std::vector<std::string> solutions;
  for (std::size_t at = out.find("Solution "); at != std::string::npos;) {
    const std::size_t next = out.find("\nSolution ", at);
    solutions.push_back(
        out.substr(at, next == std::string::npos ? std::string::npos : next + 1 - at));
    at = next == std::string::npos ? next : next + 1;
  }
  return solutions;
}

// The letter on each cube of a display or a picture ('Couche k' opens layer x = k - 1, each row
// of cells is a line y, its cells, blanks left out, the z), empty cells left out.
std::map<std::vector<int>, char> lettersOnCubes(const std::string& text) {
  std::map<std::vector<int>, char> letters;
  int x = -1;
  int y = 0;
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);) {
    if (line.find("Couche") != std::string::npos) {
      ++x;
      y = 0;
      continue;
    }
    std::string cells = line;
    std::erase(cells, ' ');
    if (x < 0 || cells.empty()) {
      continue;
    }
    for (std::size_t z = 0; z < cells.size(); ++z) {
      if (cells[z] != '-' && cells[z] != '.') {
        letters[{x, y, static_cast<int>(z)}] = cells[z];
      }
    }
    ++y;
  }
  return letters;
}

// An SVG picture less its title, which names the file drawn.
std::string untitled(std::string svg) {
  const std::size_t start = svg.find("<title>");
  const std::size_t end = svg.find("</title>", start);
  if (start != std::string::npos && end != std::string::npos) {
    svg.erase(start, end + std::string("</title>").size() - start);
  }
  return svg;
}

nlohmann::json shownJson(const ProgramResult& result) {
  EXPECT_EQ(result.status, 0) << result.err;
  return nlohmann::json::parse(result.out)["shown"];
}

class ShownCopies : public testing::TestWithParam<CopiesCase> {};

// `solve --show K | solve -` finds solution K again: one solution, the same display, and the same
// cells for every copy of every piece.
TEST_P(ShownCopies, ReadBackIsTheSolutionShown) {
  const CopiesCase& test = GetParam();
  const nlohmann::json shown = shownJson(runProgram(
      withSet(test, {"solve", "--json", "--show", numberList(test.numbers), test.file})));
  ASSERT_EQ(shown.size(), test.numbers.size());
  for (std::size_t k = 0; k < test.numbers.size(); ++k) {
    const std::string number = std::to_string(test.numbers[k]);
    SCOPED_TRACE("solution " + number);
    const ProgramResult listed = runProgram(withSet(test, {"solve", "--show", number, test.file}));
    ASSERT_EQ(listed.status, 0) << listed.err;
    const std::string heading = "\nSolution " + number + "\n";
    const std::string display = listed.out.substr(listed.out.find(heading) + heading.size());
    EXPECT_EQ(runProgram(withSet(test, {"solve", "-"}), listed.out),
              (ProgramResult{"-: 1 solution\nSolution 1\n" + display, "", 0}));
    const nlohmann::json readBack =
        shownJson(runProgram(withSet(test, {"solve", "--json", "-"}), listed.out));
    ASSERT_EQ(readBack.size(), 1U);
    EXPECT_EQ(readBack[0]["pieces"], shown[k]["pieces"]);
  }
}

// The JSON's first copy of a letter is where the display shows it in upper case, the second where
// it shows it in lower case: each copy is one piece of the set (3 cubes for a V, 4 for the others)
// and together they cover every cube once.
TEST_P(ShownCopies, JsonCopiesAreTheDisplaysCases) {
  const CopiesCase& test = GetParam();
  const std::string list = numberList(test.numbers);
  const std::vector<std::string> solutions =
      shownSolutions(runProgram(withSet(test, {"solve", "--show", list, test.file})).out);
  const nlohmann::json shown =
      shownJson(runProgram(withSet(test, {"solve", "--json", "--show", list, test.file})));
  ASSERT_EQ(solutions.size(), shown.size());
  for (std::size_t k = 0; k < solutions.size(); ++k) {
    SCOPED_TRACE("solution " + std::to_string(test.numbers[k]));
    const std::map<std::vector<int>, char> letters = lettersOnCubes(solutions[k]);
    std::size_t cubes = 0;
    for (const auto& [letter, copies] : shown[k]["pieces"].items()) {
      ASSERT_TRUE(copies.is_array() && copies.size() <= 2) << letter << ": " << copies;
      for (std::size_t copy = 0; copy < copies.size(); ++copy) {
        EXPECT_EQ(copies[copy].size(), letter == "V" ? 3U : 4U) << letter << ": " << copies;
        const char written =
            copy == 0 ? letter.front() : static_cast<char>(std::tolower(letter.front()));
        for (const auto& cube : copies[copy]) {
          EXPECT_EQ(letters.at(cube.get<std::vector<int>>()), written) << cube;
          ++cubes;
        }
      }
    }
    EXPECT_EQ(cubes, letters.size());
  }
}

// A display of a set read by `convert` keeps its cases in the picture, and `draw` of it is the
// picture of that solution, `draw --solution K`, but for the title.
TEST_P(ShownCopies, ConvertAndDrawReadTheDisplaysCopies) {
  const CopiesCase& test = GetParam();
  for (const int number : test.numbers) {
    SCOPED_TRACE("solution " + std::to_string(number));
    const std::string shown =
        runProgram(withSet(test, {"solve", "--show", std::to_string(number), test.file})).out;
    const ProgramResult picture =
        runProgram(withSet(test, {"convert", "--to", "picture", "-"}), shown);
    ASSERT_EQ(picture.status, 0) << picture.err;
    EXPECT_EQ(lettersOnCubes(picture.out), lettersOnCubes(shown));
    const ProgramResult drawn = runProgram(withSet(test, {"draw", "-"}), shown);
    const ProgramResult drawnSolution =
        runProgram(withSet(test, {"draw", "--solution", std::to_string(number), test.file}));
    ASSERT_EQ(drawn.status, 0) << drawn.err;
    ASSERT_EQ(drawnSolution.status, 0) << drawnSolution.err;
    EXPECT_NE(drawn.out.find("<title>The figure -</title>"), std::string::npos);
    EXPECT_EQ(untitled(drawn.out), untitled(drawnSolution.out));
  }
}

// Two copies of A and of B in the 2 x 2 x 4 block, whose 72 solutions the copies alone tell
// apart; two full sets in the 2 x 3 x 9 box; pieces held once beside pieces held twice in the
// 2 x 3 x 6 box, up to its last solution.
INSTANTIATE_TEST_SUITE_P(
    Sets, ShownCopies,
    testing::Values(
        CopiesCase{{"--pieces", "AABB"}, "figures/sets/block-2x2x4.txt", {1, 2, 17, 72}},
        CopiesCase{{"--sets", "2"}, "figures/sets/box-2x3x9.txt", {1, 7, 5000}},
        CopiesCase{{"--pieces", "AABBLLPTZ"}, "figures/sets/box-2x3x6.txt", {1, 40000, 81504}}));

// The bytes that were the same for solutions 1 and 2 of the block now tell them apart.
TEST(ShownCopiesJson, TwoSolutionsOfTheSameLettersDiffer) {
  const nlohmann::json shown = shownJson(runProgram(
      {"solve", "--json", "--pieces", "AABB", "--show", "1,2", "figures/sets/block-2x2x4.txt"}));
  ASSERT_EQ(shown.size(), 2U);
  EXPECT_NE(shown[0]["pieces"], shown[1]["pieces"]);
}

// A set other than one full set lists a piece held once as one copy too, so that a program reads
// every set's pieces the same way.
TEST(ShownCopiesJson, PieceHeldOnceIsAListOfOneCopy) {
  const nlohmann::json shown =
      shownJson(runProgram({"solve", "--json", "--pieces", "VLTZ", "figures/sets/bar-1x3x5.txt"}));
  ASSERT_EQ(shown.size(), 1U);
  for (const char* letter : {"L", "T", "V", "Z"}) {
    const nlohmann::json& copies = shown[0]["pieces"][letter];
    ASSERT_EQ(copies.size(), 1U) << letter << ": " << copies;
    EXPECT_EQ(copies[0].size(), letter == std::string("V") ? 3U : 4U) << letter << ": " << copies;
    EXPECT_EQ(copies[0][0].size(), 3U) << letter << ": " << copies;
  }
}

}  // namespace
}  // namespace soma::cli_testing
