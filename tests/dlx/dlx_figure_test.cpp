// The solver on matrices of real figures, against the reference search.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <random>
#include <set>
#include <string>

#include "dlx/dlx_solver.h"
#include "dlx_test_support.h"
#include "soma/soma_matrix.h"
#include "structure/structure.h"
#include "tests/soma/figures.h"
#include "tests/support/sample_figures.h"

namespace soma::testing {
namespace {

using samples::fullCube;
using samples::spanningFigure;
using samples::tower;
using samples::wall;

// A flat figure (one cube thick, so A, B and P fit nowhere): a 3 x 5 patch that L, T, V and Z
// can tile, and twelve lone cubes that no piece reaches.
Structure flatTrap() {
  Structure figure(1, 10, 10, false);
  for (int y = 0; y < 3; ++y) {
    for (int z = 0; z < 5; ++z) {
      figure.cell(0, y, z) = true;
    }
  }
  // With the 15 cubes of the patch these make 27. Cubes with y + z even number 8 in the patch and
  // 7 here, odd ones 7 and 5: 15 - 12 = 3, a parity that SomaMatrix admits.
  const int lone[12][2] = {{4, 1}, {4, 3}, {4, 5}, {4, 7}, {4, 9}, {6, 0},
                           {6, 2}, {6, 4}, {6, 6}, {6, 8}, {8, 0}, {8, 2}};
  for (const auto& cube : lone) {
    figure.cell(0, cube[0], cube[1]) = true;
  }
  return figure;
}

Rows matrixRows(const Structure& figure) {
  const SomaMatrix matrix(figure);
  // ASSERT_FALSE would not compile here, because GoogleTest's fatal assertions need a function
  // returning void. After a failure the caller therefore goes on with whatever rows the matrix
  // holds.
  EXPECT_FALSE(matrix.parityRejected());
  return matrix.rows();
}

TEST(FullCube, FindsEverySolutionWithExactCounts) {
  DlxSolver solver(matrixRows(fullCube()), kAllSolutions);
  solver.search();
  EXPECT_EQ(11520U, solver.solutionCount());
  // Both counters depend on which column each level chooses, so a changed choice can keep all
  // 11520 solutions and still fail here.
  EXPECT_EQ(144649U, solver.searchCalls());
  EXPECT_EQ(15457602U, solver.plainLinkUpdates());
}

TEST(FullCube, DecodesEverySolutionIntoSevenPiecesFillingTheCube) {
  DlxSolver solver(matrixRows(fullCube()), kAllSolutions);
  solver.search();
  const std::map<char, std::size_t> cubes{{'A', 4}, {'B', 4}, {'L', 4}, {'P', 4},
                                          {'T', 4}, {'V', 3}, {'Z', 4}};
  for (std::uint32_t index = 0; index < solver.solutionCount(); ++index) {
    const PieceCells cells = solver.decodeSolution(static_cast<std::int32_t>(index));
    std::set<std::uint32_t> covered;
    ASSERT_EQ(7U, cells.size()) << index;
    for (const auto& [piece, list] : cells) {
      ASSERT_EQ(cubes.at(piece), list.size()) << index;
      EXPECT_TRUE(std::is_sorted(list.begin(), list.end())) << index;
      covered.insert(list.begin(), list.end());
    }
    // The sizes checked above add up to 6 * 4 + 3 = 27, so 27 distinct cells mean that no two
    // pieces overlap. With a largest index of 26 they are exactly cells 0 to 26.
    ASSERT_EQ(27U, covered.size()) << index;
    ASSERT_EQ(26U, *covered.rbegin()) << index;
  }
}

TEST(FlatTrap, HasNoSolutionAlthoughFourPiecesCoverEveryReachableCell) {
  const Rows rows = matrixRows(flatTrap());
  // Called with false, the reference must find solutions in these rows, while the solver must find
  // none: A, B and P have no row, and a solution needs all seven pieces.
  EXPECT_FALSE(referenceSearch(rows, false).solutions.empty());
  DlxSolver solver(rows, kAllSolutions);
  const MeshSnapshot built = snapshot(solver);
  solver.search();
  EXPECT_EQ(0U, solver.solutionCount());
  EXPECT_EQ(built, snapshot(solver));
  const std::string names = "ABLPTVZ";
  for (DlxLink header = 1; header <= 7; ++header) {
    EXPECT_EQ(names[header - 1], solver.column(header).name);
    EXPECT_EQ(header - 1, solver.column(header).id);
  }
  // Headers 1, 2 and 4 are A, B and P, as names[header - 1] shows above. Size 0 means that the
  // piece has no row to choose.
  EXPECT_EQ(0U, solver.column(1).size);
  EXPECT_EQ(0U, solver.column(2).size);
  EXPECT_EQ(0U, solver.column(4).size);
}

struct Figure {
  std::string name;
  // Holding a function instead of a Structure delays the building until the test body runs, rather
  // than when the suite is registered.
  std::function<Structure()> build;
};

// GoogleTest finds this through argument-dependent lookup, so it has to stay in the namespace of
// Figure.
void PrintTo(const Figure& figure, std::ostream* out) {
  *out << figure.name;
}

class FigureSearch : public ::testing::TestWithParam<Figure> {};

TEST_P(FigureSearch, StoresTheReferenceSolutionsInOrderWithItsCounts) {
  const Rows rows = matrixRows(GetParam().build());
  // One solution is enough to show that the comparison below is not between two empty lists.
  EXPECT_FALSE(referenceSearch(rows, true, 1).solutions.empty());
  EXPECT_TRUE(matchesReference(rows, kAllSolutions));
}

TEST_P(FigureSearch, StoresAPrefixOfTheFullListUnderACap) {
  const Rows rows = matrixRows(GetParam().build());
  DlxSolver all(rows, kAllSolutions);
  all.search();
  DlxSolver capped(rows, 5);
  const MeshSnapshot built = snapshot(capped);
  capped.search();
  Solutions expected = storedSolutions(all);
  // The minimum matters for a figure with fewer than five solutions: a plain resize to 5 would pad
  // the list with empty solutions.
  expected.resize(std::min<std::size_t>(5, expected.size()));
  EXPECT_EQ(expected, storedSolutions(capped));
  EXPECT_EQ(built, snapshot(capped));
  EXPECT_TRUE(matchesReference(rows, 5));
}

INSTANTIATE_TEST_SUITE_P(Figures, FigureSearch,
                         ::testing::Values(Figure{"FullCube", fullCube}, Figure{"Tower", tower},
                                           Figure{"Wall", wall},
                                           Figure{"Stairs", samples::staircase},
                                           Figure{"SpanningTheBox", spanningFigure}),
                         [](const ::testing::TestParamInfo<Figure>& info) {
                           // The name becomes part of the test's name, so it must be unique and
                           // made of letters, digits or underscores.
                           return info.param.name;
                         });

// Connected figures grown at random, loose and compact: each one whose matrix the solver takes
// is searched to the end and under caps, and must agree with the reference in everything.
TEST(RandomFigures, MatchTheReferenceSearchAndRestoreTheMesh) {
  std::mt19937 random(20261222);
  std::size_t searched = 0;
  std::size_t solved = 0;
  for (int trial = 0; trial < 200 && searched < 80; ++trial) {
    // The second argument runs through 0, 0.25, 0.5, 0.75 and 1 as the trials go by.
    const SomaMatrix matrix(testkit::randomFigure(random, (trial % 5) / 4.0));
    // Such a matrix gives the solver nothing to search, so the trial is skipped and not counted in
    // `searched`.
    if (matrix.parityRejected() || matrix.rows().empty()) {
      continue;
    }
    const Rows rows = matrix.rows();
    for (const std::uint32_t cap : {kAllSolutions, 1U, 3U}) {
      ASSERT_TRUE(matchesReference(rows, cap)) << "trial " << trial << ", cap " << cap;
    }
    ++searched;
    solved += referenceSearch(rows, true, 1).solutions.empty() ? 0 : 1;
  }
  // Fails if 200 trials run out before 80 figures were searched, so skipped trials cannot quietly
  // thin out the test.
  EXPECT_EQ(80U, searched);
  EXPECT_GT(solved, 10U);  // not only figures without a solution
}

}  // namespace
}  // namespace soma::testing
