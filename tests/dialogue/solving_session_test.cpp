// Whole sessions that solve figures: the refusals, the questions about the
// number of solutions, the reports and the display loop, compared byte for
// byte, pictures included.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "console_session.h"

namespace soma::testing_support {
namespace {

using namespace say;

const std::string kAllQuestion = question(
    "  Voulez-vous que l'algorithme DLX tente de trouver toutes les solutions de la structure, "
    "s'il y en a?");
const std::string kCapPrompt =
    "\n Combien de solutions souhaitez-vous que l'algorithme DLX calcule au maximum?  ";
// Printed once for each refused cap; the first prompt is not repeated.
const std::string kCapRetry = "\n  Veuillez entrer un entier > 0 :  ";
const std::string kShowOne = question("  Voulez-vous afficher la solution?");
const std::string kShowSome = question("  Voulez-vous afficher une solution?");
const std::string kNumberPrompt = "\n Qelle solution voulez-vous afficher?  ";
const std::string kParity = line(
    "  La structure n'a pas de solution car sa parite est differente de -5, -3, -1, 1, 3 et 5!");
const std::string kNoSolution = line("  La structure n'a pas de solution!");
const std::string kOneFound = line("  L'algorithme DLX a trouve la solution!");
// The solver's exception text as the console frames it, with a line break and two blanks before it
// and a line break after. It is expected on standard error, not in the transcript.
const std::string kInvalidMatrix =
    "\n  Argument data is not a valid SOMA exact cover problem matrix!\n";
const std::string kBye = kAnother + kFarewell;

// For two or more solutions; a single one is announced by kOneFound.
std::string found(std::uint32_t count) {
  return line("  L'algorithme DLX a trouve " + std::to_string(count) + " solutions!");
}
// The upper bound is the number of solutions found, which a cap can hold below the number the
// figure has.
std::string numberRetry(std::uint32_t count) {
  return "\n  Veuillez entrer un entier compris entre 1 et " + std::to_string(count) +
         " (bornes incluses) :  ";
}

// Gives one triple per line; figureText then drops the last line feed, without which the program
// would refuse the file as malformed.
std::string lines(const std::vector<std::string>& triples) {
  std::string text;
  for (const std::string& triple : triples) {
    text += triple + "\n";
  }
  return figureText(text);
}

// 27 cubes, none touching another: 14 black ones with even coordinates only
// and 13 white ones with odd coordinates only, so the parity (1) admits it.
std::string scatteredCubes() {
  std::vector<std::string> cells;
  for (int i = 0; i < 27; ++i) {
    const int odd = i < 14 ? 0 : 1;
    const int k = i < 14 ? i : i - 14;
    // Four cubes to a row, spaced two apart: i = 13 gives 2,6,0, i = 14 starts the white ones at
    // 1,1,1 and i = 26 ends them at 1,7,1. A black and a white cube differ by an odd amount in all
    // three coordinates, so they can't share a face.
    cells.push_back(std::to_string(2 * (k % 4) + odd) + "," + std::to_string(2 * (k / 4) + odd) +
                    "," + std::to_string(odd));
  }
  return lines(cells);
}

// A flat figure: a 15-cell region that pieces L, T, V and Z tile together, and
// twelve cubes that touch nothing. Pieces A, B and P fit nowhere in a plane,
// so the figure has no solution, although the four flat pieces fit.
std::string flatWithUnreachableCells() {
  // A cell is black when its coordinates add up to an even number. The region has 7 black and 8
  // white cells, the loose cubes 7 and 5, together 14 to 13. That parity of 1 is admitted, so the
  // session gets as far as the search and its answer.
  return lines({"0,0,3", "0,0,4", "0,0,5", "0,1,0", "0,1,1", "0,1,2", "0,1,3", "0,1,4", "0,1,5",
                "0,2,0", "0,2,1", "0,2,2", "0,2,3", "0,2,4", "0,2,5", "0,4,0", "0,4,2", "0,4,4",
                "0,4,6", "0,4,8", "0,5,1", "0,5,3", "0,6,5", "0,6,7", "0,6,9", "0,7,0", "0,7,2"});
}

// Parity 7 (17 black cells, 10 white): the 3 x 3 x 3 cube with three of its
// white cells moved to black places outside it.
std::string paritySeven() {
  std::string figure = fullCube();
  // The line feeds on both sides make a pattern match a whole line, and the replacement puts them
  // back for the next search. A pattern can't match the first or last line of the figure, which
  // lack one of the two.
  const std::pair<std::string, std::string> moves[] = {
      {"\n0,0,1\n", "\n0,0,4\n"}, {"\n0,1,0\n", "\n0,4,0\n"}, {"\n0,1,2\n", "\n0,4,2\n"}};
  for (const auto& [white, black] : moves) {
    // The pattern has to be present: find would otherwise return npos and replace would throw
    // std::out_of_range.
    figure.replace(figure.find(white), white.size(), black);
  }
  return figure;
}

// A figure with exactly three solutions.
std::string threeSolutions() {
  return lines({"0,0,0", "0,0,1", "0,0,2", "0,0,3", "0,0,4", "0,1,0", "0,1,1", "0,1,2", "0,2,0",
                "0,3,0", "0,4,0", "0,4,1", "1,0,0", "1,0,1", "1,0,2", "1,0,3", "1,0,4", "1,0,5",
                "1,1,0", "1,1,1", "1,1,2", "1,1,3", "1,2,0", "1,2,1", "2,0,0", "2,0,1", "2,1,1"});
}

std::string repeatedCube() {
  // The result still has 27 lines but only 26 different cells, 14 black and 12 white, a difference
  // of 2 that is refused. If the repeated line counted twice, it would be 15 to 12, and that
  // difference of 3 would be admitted.
  std::string cube = fullCube();
  return cube.replace(cube.find("\n0,0,1\n"), 7, "\n0,0,0\n");
}

// The pictures of the solutions the cases show, as the dialogue prints them.
// The order of solutions is the search's (checked against a reference search
// in tests/dlx); these pin what the console makes of them.
const std::string kThreeFirst =
    "\n  Couche 1 :\n\n  P  P  B  Z  Z  -\n  T  P  A  -  -  -\n  L  -  -  -  -  -\n"
    "  L  -  -  -  -  -\n  L  L  -  -  -  -\n"
    "\n  Couche 2 :\n\n  T  P  B  B  Z  Z\n  T  A  A  B  -  -\n  T  A  -  -  -  -\n"
    "  -  -  -  -  -  -\n  -  -  -  -  -  -\n"
    "\n  Couche 3 :\n\n  V  V  -  -  -  -\n  -  V  -  -  -  -\n  -  -  -  -  -  -\n"
    "  -  -  -  -  -  -\n  -  -  -  -  -  -\n";
// In these pictures the layer is the first coordinate plus one, the line is the second and the
// column the third; a dash marks a place outside the figure, such as 0,0,5. Compared with the
// first solution, V and P trade places in layers 1 and 3, while the P in layer 2 stays.
const std::string kThreeSecond =
    "\n  Couche 1 :\n\n  V  V  B  Z  Z  -\n  T  V  A  -  -  -\n  L  -  -  -  -  -\n"
    "  L  -  -  -  -  -\n  L  L  -  -  -  -\n"
    "\n  Couche 2 :\n\n  T  P  B  B  Z  Z\n  T  A  A  B  -  -\n  T  A  -  -  -  -\n"
    "  -  -  -  -  -  -\n  -  -  -  -  -  -\n"
    "\n  Couche 3 :\n\n  P  P  -  -  -  -\n  -  P  -  -  -  -\n  -  -  -  -  -  -\n"
    "  -  -  -  -  -  -\n  -  -  -  -  -  -\n";
// L, P and Z lie as in the first solution; A, B, T and V are arranged anew.
const std::string kThreeThird =
    "\n  Couche 1 :\n\n  P  P  V  Z  Z  -\n  A  P  T  -  -  -\n  L  -  -  -  -  -\n"
    "  L  -  -  -  -  -\n  L  L  -  -  -  -\n"
    "\n  Couche 2 :\n\n  B  P  V  V  Z  Z\n  A  T  T  T  -  -\n  A  A  -  -  -  -\n"
    "  -  -  -  -  -  -\n  -  -  -  -  -  -\n"
    "\n  Couche 3 :\n\n  B  B  -  -  -  -\n  -  B  -  -  -  -\n  -  -  -  -  -  -\n"
    "  -  -  -  -  -  -\n  -  -  -  -  -  -\n";
// Expected both when a cap of one shows its solution directly and when number 1 is chosen out of
// three.
const std::string kCubeFirst =
    "\n  Couche 1 :\n\n  A  A  Z\n  L  A  P\n  T  P  P\n"
    "\n  Couche 2 :\n\n  A  Z  Z\n  L  B  B\n  T  T  P\n"
    "\n  Couche 3 :\n\n  L  Z  B\n  L  V  B\n  T  V  V\n";
// Differs from the first only in how T and V share the same seven cells, so a wrong index could
// easily go unnoticed without the exact picture.
const std::string kCubeThird =
    "\n  Couche 1 :\n\n  A  A  Z\n  L  A  P\n  V  P  P\n"
    "\n  Couche 2 :\n\n  A  Z  Z\n  L  B  B\n  V  V  P\n"
    "\n  Couche 3 :\n\n  L  Z  B\n  L  T  B\n  T  T  T\n";

// There is no status field because the test expects 0 for each session, refusals included. The
// default for err lets cases without an error message leave it out.
struct SolvingCase {
  std::string name;
  std::string input;
  std::string out;
  std::string err = "";
};

void PrintTo(const SolvingCase& c, std::ostream* os) {
  *os << c.name;
}

// These are written afresh for each session, and a case picks one by typing its name.
const FigureFiles& figureFiles() {
  static const FigureFiles files = {
      {"cube.txt", fullCube()},
      {"scattered.txt", scatteredCubes()},
      {"flat.txt", flatWithUnreachableCells()},
      {"parity7.txt", paritySeven()},
      {"twentysix.txt", repeatedCube()},
      {"three.txt", threeSolutions()},
  };
  return files;
}

class SolvingSessionTest : public testing::TestWithParam<SolvingCase> {};

TEST_P(SolvingSessionTest, TranscriptMatches) {
  const SolvingCase& c = GetParam();
  const SessionResult result = runSession(figureFiles(), c.input);
  EXPECT_EQ(result.out, c.out);
  EXPECT_EQ(result.err, c.err);
  EXPECT_EQ(result.status, 0);
}

// A parity refusal comes before the question about all solutions, so those inputs need only the
// final n. An invalid matrix shows up after the questions, and the conversation still goes on to
// kAnother. With several solutions the display question returns after each picture until n; with
// exactly one, the picture leads straight to kAnother.
std::vector<SolvingCase> solvingCases() {
  // The start shared by sessions on the cube. Its 11520 solutions are the 240 known ones times the
  // 48 rotations and reflections of a cube. In the cap case 0, -3, abc, 5x and 2147483648, one
  // more than a 32-bit int holds, give five retries before +7 is taken as 7. In the case with a
  // cap of 3, the numbers 0, 4, 2a and -1 give four retries before 3 is shown.
  const std::string cube = kFileNamePrompt + kAllQuestion;
  return {
      {"ParityRefusal", "parity7.txt n", kFileNamePrompt + kParity + kBye},
      {"TwentySixCellsRefusedAsParity", "twentysix.txt n", kFileNamePrompt + kParity + kBye},
      {"NoPieceFitsAllSolutions", "scattered.txt o n", kFileNamePrompt + kAllQuestion + kBye,
       kInvalidMatrix},
      {"NoPieceFitsWithACap", "scattered.txt n 5 n",
       kFileNamePrompt + kAllQuestion + kCapPrompt + kBye, kInvalidMatrix},
      {"PiecesMissingMeansNoSolution", "flat.txt y n",
       kFileNamePrompt + kAllQuestion + kNoSolution + kBye},
      {"CapOfTwoOnAFigureWithThree", "three.txt n 0 2 o 3 2 n n",
       kFileNamePrompt + kAllQuestion + kCapPrompt + kCapRetry + found(2) + kShowSome +
           kNumberPrompt + numberRetry(2) + kThreeSecond + kShowSome + kBye},
      {"AllThreeSolutions", "three.txt y y 1 y 2 y 3 n n",
       kFileNamePrompt + kAllQuestion + found(3) + kShowSome + kNumberPrompt + kThreeFirst +
           kShowSome + kNumberPrompt + kThreeSecond + kShowSome + kNumberPrompt + kThreeThird +
           kShowSome + kBye},
      {"AllSolutionsOfTheCube", "cube.txt o n n", cube + found(11520) + kShowSome + kBye},
      {"CapAnswersRejectedUntilPositive", "cube.txt n 0 -3 abc 5x 2147483648 +7 n n",
       cube + kCapPrompt + kCapRetry + kCapRetry + kCapRetry + kCapRetry + kCapRetry + found(7) +
           kShowSome + kBye},
      {"CapWithLeadingZeros", "cube.txt n 007 n n",
       cube + kCapPrompt + found(7) + kShowSome + kBye},
      {"CapOfOneShowsTheSolutionOnce", "cube.txt n 1 o n",
       cube + kCapPrompt + kOneFound + kShowOne + kCubeFirst + kBye},
      {"CapOfOneDeclined", "cube.txt n 1 n n", cube + kCapPrompt + kOneFound + kShowOne + kBye},
      {"SolutionNumbersOutOfRangeAreRejected", "cube.txt n 3 o 0 4 2a -1 3 o 1 n n",
       cube + kCapPrompt + found(3) + kShowSome + kNumberPrompt + numberRetry(3) + numberRetry(3) +
           numberRetry(3) + numberRetry(3) + kCubeThird + kShowSome + kNumberPrompt + kCubeFirst +
           kShowSome + kBye},
      {"AnotherFigureAfterSolving", "cube.txt n 2 n y parity7.txt n",
       cube + kCapPrompt + found(2) + kShowSome + kAnother + kFileNamePrompt + kParity + kBye},
      {"EndOfInputAtAllSolutions", "cube.txt", cube + "\n"},
      {"EndOfInputAtCap", "cube.txt n", cube + kCapPrompt + "\n"},
      {"EndOfInputAfterWrongCap", "cube.txt n 0", cube + kCapPrompt + kCapRetry + "\n"},
      {"EndOfInputAtDisplay", "cube.txt n 2", cube + kCapPrompt + found(2) + kShowSome + "\n"},
      {"EndOfInputAtSolutionNumber", "cube.txt n 2 o",
       cube + kCapPrompt + found(2) + kShowSome + kNumberPrompt + "\n"},
      {"EndOfInputAfterWrongSolutionNumber", "cube.txt n 2 o 9",
       cube + kCapPrompt + found(2) + kShowSome + kNumberPrompt + numberRetry(2) + "\n"},
  };
}

// Evaluates the table once per registration and names each test after its case, so two cases with
// one name would clash.
INSTANTIATE_TEST_SUITE_P(Sessions, SolvingSessionTest, testing::ValuesIn(solvingCases()),
                         [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace soma::testing_support
