// Known answers for every figure of figures/: its colours, the verdict of the
// program, the number of solutions with all solutions asked and, for a
// figure with a single solution, the picture of that solution.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <ostream>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "dlx/dlx_solver.h"
#include "render/layered_text.h"
#include "soma/parity.h"
#include "soma/soma_matrix.h"
#include "structure/structure.h"
#include "tests/cli/program_run.h"
#include "tests/support/sample_figures.h"

namespace soma {
namespace {

enum class Verdict {
  Refused,      // not 27 cubes, or a parity other than -5, -3, -1, 1, 3, 5
  NoPieceFits,  // admitted, but the matrix has no row: the solver refuses it
  Searched,     // admitted and searched
};

struct LibraryFigure {
  std::string_view name;  // file figures/<name>.txt
  int blackCells;         // filled cells with x + y + z even in the figure's box
  int whiteCells;
  Verdict verdict;
  std::uint32_t solutions;    // with all solutions asked
  std::string_view solution;  // the picture, for a figure with one solution
};

constexpr std::string_view kButtressedWall =
    "\n  Couche 1 :\n\n  P  P  Z  B  B  L  A  A\n  P  -  -  B  -  -  -  A\n"
    "\n  Couche 2 :\n\n  P  T  Z  Z  B  L  A  V\n  -  -  -  -  -  -  -  -\n"
    "\n  Couche 3 :\n\n  T  T  T  Z  L  L  V  V\n  -  -  -  -  -  -  -  -\n";

constexpr std::string_view kRampart =
    "\n  Couche 1 :\n\n  A  B  B  Z  P  P  L\n  A  B  -  -  -  P  -\n"
    "\n  Couche 2 :\n\n  A  A  B  Z  Z  P  L\n  -  -  -  -  -  -  -\n"
    "\n  Couche 3 :\n\n  V  T  T  T  Z  L  L\n  -  -  -  -  -  -  -\n"
    "\n  Couche 4 :\n\n  V  V  T  -  -  -  -\n  -  -  -  -  -  -  -\n";

constexpr std::string_view kCamel =
    "\n  Couche 1 :\n\n  L  -  -  V  -  -\n  L  -  -  V  -  -\n"
    "\n  Couche 2 :\n\n  L  -  -  B  -  -\n  Z  -  -  V  -  -\n"
    "\n  Couche 3 :\n\n  L  T  P  B  B  -\n  Z  Z  P  P  B  -\n"
    "\n  Couche 4 :\n\n  -  T  T  -  A  -\n  -  Z  P  -  A  -\n"
    "\n  Couche 5 :\n\n  -  T  -  -  A  A\n  -  -  -  -  -  -\n";

// Counts measured with the program. The cube's agrees with the published 240
// solutions up to symmetry, times its 48 symmetries.
const LibraryFigure kLibrary[] = {
    {"cube", 14, 13, Verdict::Searched, 11520, {}},
    {"staircase", 13, 14, Verdict::Searched, 2346, {}},
    {"podium", 14, 13, Verdict::Searched, 2442, {}},
    {"tower", 13, 14, Verdict::Searched, 1520, {}},
    {"lighthouse", 14, 13, Verdict::Searched, 4, {}},
    {"bathtub", 14, 13, Verdict::Searched, 316, {}},
    {"step-pyramid", 15, 12, Verdict::Searched, 348, {}},
    {"well", 13, 14, Verdict::Searched, 156, {}},
    {"sofa", 13, 14, Verdict::Searched, 52, {}},
    {"chair", 14, 13, Verdict::Searched, 260, {}},
    {"dog", 13, 14, Verdict::Searched, 71, {}},
    {"snake", 14, 13, Verdict::Searched, 4, {}},
    {"camel", 13, 14, Verdict::Searched, 1, kCamel},
    {"buttressed-wall", 14, 13, Verdict::Searched, 1, kButtressedWall},
    {"rampart", 14, 13, Verdict::Searched, 1, kRampart},
    {"flat-wall", 14, 13, Verdict::Searched, 0, {}},
    {"bridge", 14, 13, Verdict::Searched, 0, {}},
    {"pegboard", 18, 9, Verdict::Refused, 0, {}},
    {"exploded-cube", 14, 13, Verdict::NoPieceFits, 0, {}},
};

// Names the figure in test output instead of dumping its bytes.
void PrintTo(const LibraryFigure& figure, std::ostream* out) {
  *out << figure.name;
}

class FigureLibraryTest : public ::testing::TestWithParam<LibraryFigure> {};

TEST_P(FigureLibraryTest, KnownAnswer) {
  const LibraryFigure& expected = GetParam();
  const Structure figure = samples::libraryFigure(std::string(expected.name));

  const ParityTest colours(figure);
  EXPECT_EQ(colours.filledBlackCells(), expected.blackCells);
  EXPECT_EQ(colours.filledCells(), expected.blackCells + expected.whiteCells);

  const SomaMatrix matrix(figure);
  EXPECT_EQ(matrix.parityRejected(), expected.verdict == Verdict::Refused);
  if (expected.verdict == Verdict::Refused) {
    EXPECT_TRUE(matrix.rows().empty());
    return;
  }
  if (expected.verdict == Verdict::NoPieceFits) {
    EXPECT_TRUE(matrix.rows().empty());
    EXPECT_THROW(DlxSolver(matrix.rows(), kAllSolutions), std::invalid_argument);
    return;
  }

  DlxSolver solver(matrix.rows(), kAllSolutions);
  solver.search();
  ASSERT_EQ(solver.solutionCount(), expected.solutions);
  if (expected.solutions == 1) {
    EXPECT_EQ(solutionText(figure, solver.decodeSolution(0)), expected.solution);
  }
}

// "step-pyramid" becomes "StepPyramid".
std::string testName(const ::testing::TestParamInfo<LibraryFigure>& info) {
  std::string name;
  bool startWord = true;
  for (const char c : info.param.name) {
    if (c == '-') {
      startWord = true;
      continue;
    }
    name += startWord ? static_cast<char>(std::toupper(static_cast<unsigned char>(c))) : c;
    startWord = false;
  }
  return name;
}

INSTANTIATE_TEST_SUITE_P(Library, FigureLibraryTest, ::testing::ValuesIn(kLibrary), testName);

// A figure file without a row would go unguarded.
TEST(FigureLibraryFolderTest, EveryFileHasAKnownAnswer) {
  const std::vector<std::string> names = samples::libraryFigureNames();
  const std::set<std::string> files(names.begin(), names.end());
  std::set<std::string> known;
  for (const LibraryFigure& figure : kLibrary) {
    known.insert(std::string(figure.name));
  }
  EXPECT_EQ(files, known);
}

// The library holds figures only, so that `soma count figures/*.txt`, the
// first example of the manual, reads every file and succeeds.
TEST(FigureLibraryFolderTest, TheCommandLineReadsEveryFile) {
  std::vector<std::string> arguments = {"count"};
  for (const std::string& name : samples::libraryFigureNames()) {
    arguments.push_back("figures/" + name + ".txt");
  }
  const cli_testing::ProgramResult result = cli_testing::runProgram(arguments);
  EXPECT_EQ(result.err, "");
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(std::count(result.out.begin(), result.out.end(), '\n'),
            static_cast<std::ptrdiff_t>(arguments.size() - 1));
}

// A file made to be refused lives with the tests. This one lists the centre
// twice in place of a corner: the dialogue's reader sets the cell again, and
// the 26 cubes fail the parity test.
TEST(BadFigureFileTest, RepeatedCubeReadsAsTwentySixCubes) {
  const Structure figure(
      (std::filesystem::path(SOMA_SOURCE_DIR) / "tests/figures/bad/repeated-cube.txt").string());
  const ParityTest colours(figure);
  EXPECT_EQ(colours.filledBlackCells(), 13);
  EXPECT_EQ(colours.filledCells(), 26);
  EXPECT_TRUE(SomaMatrix(figure).parityRejected());
}

}  // namespace
}  // namespace soma
