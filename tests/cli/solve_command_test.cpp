// `soma solve` from outside: the solutions it shows are the dialogue's own
// display of the same solution numbers, byte for byte; its --show lists,
// --max, its JSON and its errors.
#include <gtest/gtest.h>

#include <map>
#include <nlohmann/json.hpp>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "program_run.h"

namespace soma::cli_testing {
namespace {

// These texts cut the transcript into displays, so they have to match what the dialogue prints
// byte for byte.
const std::string kNumberPrompt = " Qelle solution voulez-vous afficher?  ";
const std::string kShowAgain = "\n  Voulez-vous afficher une solution?\n";
// The leading line break makes this match only at the start of a line.
const std::string kNextHeading = "\nSolution ";

// The displays of the dialogue, in the order asked: each runs from the
// answer to the number prompt to the next offer of a solution.
std::vector<std::string> dialogueDisplays(const std::string& transcript) {
  std::vector<std::string> displays;
  for (std::size_t at = transcript.find(kNumberPrompt); at != std::string::npos;
       at = transcript.find(kNumberPrompt, at)) {
    // Moves past the prompt, which both starts the display and lets the loop's next search find a
    // later prompt.
    at += kNumberPrompt.size();
    const std::size_t end = transcript.find(kShowAgain, at);
    // The line break that opens the next offer is not part of the display. Should no offer follow,
    // `end` is npos and the display takes the rest of the transcript.
    displays.push_back(transcript.substr(at, end - at));
  }
  return displays;
}

// Drives the dialogue on `file`: all solutions or a cap, then each number.
std::vector<std::string> displaysOfTheDialogue(const std::string& file, const std::string& cap,
                                               const std::vector<int>& numbers) {
  // The script answers the questions in order. For the cube with a cap of 10 it starts
  // "figures/cube.txt", "n", "10"; without a cap it is the file and "o". Each number then adds an
  // "o" to accept the offer, and the number itself.
  std::string input = file + (cap.empty() ? "\no\n" : "\nn\n" + cap + "\n");
  for (const int number : numbers) {
    input += "o\n" + std::to_string(number) + "\n";
  }
  // The first "n" declines another solution, the second answers the question that follows.
  input += "n\nn\n";
  return dialogueDisplays(runProgram({}, input).out);
}

// What solve prints after its count line: "Solution K" and the display.
std::map<int, std::string> displaysOfSolve(const std::string& out) {
  std::map<int, std::string> displays;
  const std::string heading = "Solution ";
  // Skips the count line; from here on `at` stands on the first letter of a heading at each turn
  // of the loop.
  std::size_t at = out.find('\n') + 1;
  while (at < out.size()) {
    // EXPECT and not ASSERT, because ASSERT returns without a value and this function has one to
    // return.
    EXPECT_EQ(out.compare(at, heading.size(), heading), 0) << out.substr(at, 40);
    const std::size_t numberEnd = out.find('\n', at);
    const int number = std::stoi(out.substr(at + heading.size(), numberEnd - at));
    const std::size_t next = out.find(kNextHeading, numberEnd + 1);
    // The line break found before the next heading still belongs to this display, hence the + 1.
    // In "Solution 1", "abc", "Solution 2" on three lines, the first display is "abc" with its
    // line break, and `at` moves to the S of the second heading.
    const std::size_t end = next == std::string::npos ? out.size() : next + 1;
    // The map sorts by number and keeps one display for each, so the order of printing is lost
    // here.
    displays[number] = out.substr(numberEnd + 1, end - numberEnd - 1);
    at = end;
  }
  return displays;
}

struct DisplayCase {
  std::string file;
  std::string cap;  // empty: all solutions
  // Asked for in this order in both the command and the dialogue.
  std::vector<int> numbers;
  friend void PrintTo(const DisplayCase& test, std::ostream* out) {
    *out << test.file << (test.cap.empty() ? "" : " --max " + test.cap);
  }
};

class SolveDisplay : public testing::TestWithParam<DisplayCase> {};

// Gives the same file, cap and numbers to the command and to the dialogue, then compares the
// displays one by one.
TEST_P(SolveDisplay, IsTheDialoguesDisplayOfTheSameSolution) {
  const DisplayCase& test = GetParam();
  std::string list;
  for (const int number : test.numbers) {
    // The comma goes before each number but the first: 1, 2, 5000 becomes "1,2,5000".
    list.append(list.empty() ? "" : ",").append(std::to_string(number));
  }
  std::vector<std::string> arguments = {"solve", "--show=" + list};
  if (!test.cap.empty()) {
    arguments.insert(arguments.end(), {"--max", test.cap});
  }
  arguments.push_back(test.file);
  const ProgramResult result = runProgram(arguments);
  // Stops here on an error, whose output displaysOfSolve could not take apart.
  ASSERT_EQ(result.status, 0) << result.err;
  const std::map<int, std::string> shown = displaysOfSolve(result.out);
  const std::vector<std::string> dialogue =
      displaysOfTheDialogue(test.file, test.cap, test.numbers);
  // Needed before indexing: the dialogue's displays are matched by position, those of solve by
  // solution number.
  ASSERT_EQ(dialogue.size(), test.numbers.size());
  for (std::size_t k = 0; k < test.numbers.size(); ++k) {
    ASSERT_TRUE(shown.count(test.numbers[k])) << test.numbers[k];
    EXPECT_EQ(shown.at(test.numbers[k]), dialogue[k]) << "solution " << test.numbers[k];
  }
}

// The numbers include the ends of the range: 11520 and 2346 are the last solutions of the cube and
// the staircase, and 10 is the last that a cap of 10 leaves.
INSTANTIATE_TEST_SUITE_P(FigureLibrary, SolveDisplay,
                         testing::Values(DisplayCase{"figures/cube.txt", "", {1, 2, 5000, 11520}},
                                         DisplayCase{"figures/cube.txt", "10", {3, 10}},
                                         DisplayCase{"figures/staircase.txt", "", {1, 1173, 2346}},
                                         DisplayCase{"figures/tower.txt", "", {7, 1520}},
                                         DisplayCase{"figures/dog.txt", "", {71}}));

struct CopiedCase {
  std::string file;
  std::vector<int> numbers;
  friend void PrintTo(const CopiedCase& test, std::ostream* out) { *out << test.file; }
};

class CopiedDisplay : public testing::TestWithParam<CopiedCase> {};

// A solution copied from the dialogue's display is a figure with every piece
// pre-placed; solving it finds that solution and no other.
TEST_P(CopiedDisplay, SolvesToExactlyThatSolution) {
  const std::vector<std::string> displays =
      displaysOfTheDialogue(GetParam().file, "", GetParam().numbers);
  // An empty list of displays would let the loop below pass without testing anything.
  ASSERT_EQ(displays.size(), GetParam().numbers.size());
  const ScratchDirectory dir;
  for (const std::string& display : displays) {
    // Overwrites the same file for each display. The run has this directory as its working
    // directory, so the bare name is what the count line shows.
    dir.write("copied.txt", display);
    // Comparing the whole result also checks that the error stream is empty, the status is 0 and
    // the display comes back unchanged.
    EXPECT_EQ(runProgram({"solve", "--show", "all", "copied.txt"}, "", dir.path()),
              (ProgramResult{"copied.txt: 1 solution\nSolution 1\n" + display, "", 0}));
  }
}

INSTANTIATE_TEST_SUITE_P(FigureLibrary, CopiedDisplay,
                         testing::Values(CopiedCase{"figures/cube.txt", {1, 300, 11520}},
                                         CopiedCase{"figures/snake.txt", {2, 4}},
                                         CopiedCase{"figures/tower.txt", {1000}}));

// The numbers of the solutions shown, in rising order whatever the order of printing.
std::vector<std::string> headings(const std::string& out) {
  std::vector<std::string> found;
  for (const auto& [number, display] : displaysOfSolve(out)) {
    found.push_back(std::to_string(number));
  }
  return found;
}

TEST(SolveCommand, PrintsTheCountLineThenTheFirstSolution) {
  const ProgramResult result = runProgram({"solve", "figures/camel.txt"});
  EXPECT_EQ(result.out.substr(0, result.out.find('\n')), "figures/camel.txt: 1 solution");
  EXPECT_EQ(headings(result.out), std::vector<std::string>{"1"});
  EXPECT_EQ(result.status, 0);
}

// Reads the headings from the raw output, since headings() would sort them and hide the order
// under test.
TEST(SolveCommand, ShowsListsAndRangesInTheOrderGiven) {
  const ProgramResult result = runProgram({"solve", "--show", "9,1,3-5", "figures/tower.txt"});
  std::vector<std::string> order;
  for (std::size_t at = result.out.find("Solution "); at != std::string::npos;
       at = result.out.find("Solution ", at + 1)) {
    order.push_back(result.out.substr(at, result.out.find('\n', at) - at));
  }
  EXPECT_EQ(order, (std::vector<std::string>{"Solution 9", "Solution 1", "Solution 3", "Solution 4",
                                             "Solution 5"}));
}

TEST(SolveCommand, ShowsAllOrNone) {
  EXPECT_EQ(headings(runProgram({"solve", "--show", "all", "figures/lighthouse.txt"}).out),
            (std::vector<std::string>{"1", "2", "3", "4"}));
  EXPECT_EQ(runProgram({"solve", "--show=none", "figures/lighthouse.txt"}),
            (ProgramResult{"figures/lighthouse.txt: 4 solutions\n", "", 0}));
}

// The full cube has 11520 solutions; with the cap the count line gives the 7 found, and finding no
// more is not an error.
TEST(SolveCommand, CountsWhatTheCapLetItFind) {
  EXPECT_EQ(runProgram({"solve", "--max=7", "--show", "none", "figures/cube.txt"}),
            (ProgramResult{"figures/cube.txt: 7 solutions\n", "", 0}));
}

struct MissingCase {
  std::vector<std::string> arguments;
  // The count line, which goes to standard output even though the run fails.
  std::string out;
  // Without its final line break, which the test adds.
  std::string err;
  friend void PrintTo(const MissingCase& test, std::ostream* out) {
    for (const std::string& argument : test.arguments) {
      *out << '[' << argument << "] ";
    }
  }
};

class SolveMissingSolution : public testing::TestWithParam<MissingCase> {};

// Status 2 marks a request that cannot be met, as against 1 for a file that cannot be read.
TEST_P(SolveMissingSolution, IsAUsageErrorAfterTheCountLine) {
  EXPECT_EQ(runProgram(GetParam().arguments),
            (ProgramResult{GetParam().out, GetParam().err + "\n", 2}));
}

// The first missing number is the one reported: of "1,3-6" with 4 solutions, 5. Solution 1 exists
// but is not shown, so the list is checked before any display is printed. With --max 3 the message
// speaks of the search and its cap, because the cube may have more solutions than were looked for.
INSTANTIATE_TEST_SUITE_P(
    BeyondTheCount, SolveMissingSolution,
    testing::Values(
        MissingCase{{"solve", "--show", "2", "figures/camel.txt"},
                    "figures/camel.txt: 1 solution\n",
                    "soma solve: --show asks for solution 2, but figures/camel.txt has only 1 "
                    "solution"},
        MissingCase{{"solve", "--show", "1,3-6", "figures/lighthouse.txt"},
                    "figures/lighthouse.txt: 4 solutions\n",
                    "soma solve: --show asks for solution 5, but figures/lighthouse.txt has only "
                    "4 solutions"},
        MissingCase{{"solve", "--show", "1", "figures/bridge.txt"},
                    "figures/bridge.txt: 0 solutions (no arrangement of the pieces fills it)\n",
                    "soma solve: --show asks for solution 1, but figures/bridge.txt has no "
                    "solution"},
        MissingCase{{"solve", "--max", "3", "--show", "4", "figures/cube.txt"},
                    "figures/cube.txt: 3 solutions\n",
                    "soma solve: --show asks for solution 4, but figures/cube.txt was searched "
                    "only up to 3 solutions (--max 3)"}));

// Without --show a figure that has no solution is a valid answer with status 0, while an explicit
// --show 1 on such a figure is a usage error.
TEST(SolveCommand, ShowsNothingByDefaultWhenThereIsNoSolution) {
  EXPECT_EQ(
      runProgram({"solve", "figures/pegboard.txt"}),
      (ProgramResult{
          "figures/pegboard.txt: 0 solutions (refused: parity 9, not -5, -3, -1, 1, 3 or 5)\n", "",
          0}));
}

TEST(SolveCommand, ReportsAFileItCannotRead) {
  EXPECT_EQ(runProgram({"solve", "missing.txt"}),
            (ProgramResult{"", "missing.txt: cannot open: No such file or directory\n", 1}));
}

// The JSON cells of each piece are where the text display puts its letter.
TEST(SolveCommand, JsonCellsMatchTheDisplay) {
  const std::string file = "figures/staircase.txt";
  const ProgramResult result = runProgram({"solve", "--json", "--show", "2,40", file});
  ASSERT_EQ(result.status, 0) << result.err;
  const auto object = nlohmann::json::parse(result.out);
  EXPECT_EQ(object["file"]["text"], file);
  EXPECT_EQ(object["solutions"], 2346);
  // Two entries are needed for the loop below to test both solutions.
  ASSERT_EQ(object["shown"].size(), 2U);
  // A second run, in text form, gives the displays to compare with.
  const std::map<int, std::string> text =
      displaysOfSolve(runProgram({"solve", "--show", "2,40", file}).out);
  for (const auto& solution : object["shown"]) {
    // Rows of the display: layer x, line y, the letters of the cells z.
    std::map<std::vector<int>, char> letterAt;
    // Starts before the first layer; the heading of layer 0 raises it to 0.
    int x = -1;
    int y = 0;
    std::istringstream lines(text.at(solution["number"].get<int>()));
    for (std::string line; std::getline(lines, line);) {
      // A layer heading starts a new x and sets y back to 0. Blank lines fall through both
      // branches, so they do not count as a row.
      if (line.find("Couche") != std::string::npos) {
        ++x;
        y = 0;
      } else if (!line.empty()) {
        // Each cell takes three columns with its letter in a fixed place: z = 0, 1, 2 are read at
        // columns 2, 5 and 8, and a shorter line ends the row early.
        for (std::size_t z = 0; 2 + 3 * z < line.size(); ++z) {
          letterAt[{x, y, static_cast<int>(z)}] = line[2 + 3 * z];
        }
        ++y;
      }
    }
    std::size_t cells = 0;
    for (const auto& [letter, cubes] : solution["pieces"].items()) {
      for (const auto& cube : cubes) {
        // at() throws when the JSON names a cell that the display does not have.
        EXPECT_EQ(letterAt.at(cube.get<std::vector<int>>()), letter.front());
        ++cells;
      }
    }
    // Six pieces of 4 cubes and one of 3 make 27. Without this count, a JSON object with missing
    // pieces would pass.
    EXPECT_EQ(cells, 27U);
  }
}

// The captions of `soma draw --steps` for solution K: each step's piece, and whether it says
// to hold it.
std::vector<std::pair<char, bool>> drawnSteps(const std::string& file, int number) {
  const ProgramResult drawn =
      runProgram({"draw", "--steps", "--solution", std::to_string(number), "-o", "-", file});
  std::vector<std::pair<char, bool>> steps;
  const std::string title = ">Step ";
  for (std::size_t at = drawn.out.find(title); at != std::string::npos;
       at = drawn.out.find(title, at + 1)) {
    const std::size_t letter = drawn.out.find(": ", at) + 2;
    const std::size_t next = drawn.out.find(title, at + 1);
    const std::size_t held = drawn.out.find(">hold it: it rests on nothing yet<", at);
    steps.emplace_back(drawn.out[letter], held < next);
  }
  return steps;
}

// Each shown solution's steps are the order the steps picture draws, each step a piece with
// its own cells, coming from straight above in the dog (every one of its solutions can be
// built so), resting as the picture says.
TEST(SolveCommand, JsonStepsAreTheDrawnBuildingOrder) {
  const std::string file = "figures/dog.txt";
  const ProgramResult result = runProgram({"solve", "--json", "--steps", "--show", "1-71", file});
  ASSERT_EQ(result.status, 0) << result.err;
  const auto object = nlohmann::json::parse(result.out);
  ASSERT_EQ(object["shown"].size(), 71U);
  std::size_t held = 0;
  for (const auto& solution : object["shown"]) {
    const int number = solution["number"].get<int>();
    const auto& steps = solution["steps"];
    ASSERT_EQ(steps.size(), 7U) << number;
    std::vector<std::pair<char, bool>> order;
    for (const auto& step : steps) {
      const std::string piece = step["piece"].get<std::string>();
      EXPECT_EQ(step["cells"], solution["pieces"][piece]) << number;
      EXPECT_EQ(step["from"], nlohmann::json::array({1, 0, 0})) << number;
      order.emplace_back(piece.front(), !step["rests"].get<bool>());
      held += step["rests"].get<bool>() ? 0 : 1;
    }
    // Drawing every solution takes a while; a few show that both say the same.
    if (number % 10 == 1) {
      EXPECT_EQ(order, drawnSteps(file, number)) << number;
    }
  }
  EXPECT_GT(held, 0U);
}

// Two sets of the pieces, every one placed (upper case one copy, lower case the other). In
// the middle of layers 2 and 3, a lies under A in one column and over it in another, so no
// order lowers both: A goes first, and a slides in from the front (the last line), onto V, v
// and A; every other piece is lowered.
const std::string kTwoSetsWithASlide =
    "Layer 1\n"
    "llzzZ\n"
    ".lTzz\n"
    "Pl.VV\n"
    ".LLvv\n"
    "\n"
    "Layer 2\n"
    "tttZZ\n"
    "PBTTp\n"
    "PPAaV\n"
    "bLAav\n"
    "\n"
    "Layer 3\n"
    "Bt.Z.\n"
    "BBTpp\n"
    "bbAAp\n"
    "bLaa.\n";

TEST(SolveCommand, JsonStepsSayWhereAPieceSlidesInAndTheStepsPictureSaysSo) {
  const ProgramResult result =
      runProgram({"solve", "--sets", "2", "--json", "--steps", "-"}, kTwoSetsWithASlide);
  ASSERT_EQ(result.status, 0) << result.err;
  const auto steps = nlohmann::json::parse(result.out)["shown"][0]["steps"];
  ASSERT_EQ(steps.size(), 14U);
  std::vector<std::string> slid;
  for (const auto& step : steps) {
    if (step["from"] != nlohmann::json::array({1, 0, 0})) {
      EXPECT_EQ(step["from"], nlohmann::json::array({0, 1, 0}));
      slid.push_back(step["piece"].get<std::string>());
    }
  }
  EXPECT_EQ(slid, std::vector<std::string>({"A"}));
  const ProgramResult drawn = runProgram(
      {"draw", "--sets", "2", "--steps", "--solution", "1", "-o", "-", "-"}, kTwoSetsWithASlide);
  ASSERT_EQ(drawn.status, 0) << drawn.err;
  EXPECT_NE(drawn.out.find(">Step 11: A</text>"), std::string::npos);
  EXPECT_NE(drawn.out.find(">slide it in from the front</text>"), std::string::npos);
}

TEST(SolveCommand, JsonWithoutStepsHasNone) {
  const ProgramResult result = runProgram({"solve", "--json", "figures/dog.txt"});
  ASSERT_EQ(result.status, 0) << result.err;
  EXPECT_FALSE(nlohmann::json::parse(result.out)["shown"][0].contains("steps"));
}

}  // namespace
}  // namespace soma::cli_testing
