// Order of the search, its cap and the restored mesh, on hand-made matrices.
#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <random>
#include <string>

#include "dlx/dlx_solver.h"
#include "dlx_test_support.h"

namespace soma::testing {
namespace {

struct KnownAnswer {
  std::string name;
  Rows rows;
  Solutions solutions;
};

Rows cellLessRows(std::initializer_list<std::uint32_t> pieces) {
  Rows rows;
  for (const std::uint32_t piece : pieces) {
    rows.push_back(pieceRow(piece, {}));
  }
  return rows;
}

Rows concat(Rows head, const Rows& tail) {
  head.insert(head.end(), tail.begin(), tail.end());
  return head;
}

// Every piece has one row of one cell, cells 0 to 5, except P, which has only a cell-less row
// or (when `withP` is false) no row at all.
Rows onePlacementEach(bool withP) {
  Rows rows{pieceRow(0, {0}), pieceRow(1, {1}), pieceRow(2, {2}),
            pieceRow(4, {3}), pieceRow(5, {4}), pieceRow(6, {5})};
  if (withP) {
    rows.push_back(pieceRow(3, {}));
  }
  return rows;
}

std::vector<KnownAnswer> knownAnswers() {
  return {
      {"ThreeSolutions", threeSolutionRows(), threeSolutions()},
      // Pieces A, B and cells 0 to 2 all have two rows when A is chosen: A is the lowest.
      // Choosing B or a cell instead would list the rows of one solution the other way round.
      //   row 0 A {0 1}, row 1 B {2}, row 2 B {0 1}, row 3 A {2}, rows 4..8 L P T V Z
      {"TieGoesToTheLowestColumn",
       concat({pieceRow(0, {0, 1}), pieceRow(1, {2}), pieceRow(1, {0, 1}), pieceRow(0, {2})},
              cellLessRows({2, 3, 4, 5, 6})),
       {{4, 5, 6, 7, 8, 0, 1}, {4, 5, 6, 7, 8, 3, 2}}},
      // A {0 1} or {2 3} leaves B no row: every branch ends on an empty column.
      {"OnlyDeadEnds",
       concat({pieceRow(0, {0, 1}), pieceRow(0, {2, 3}), pieceRow(1, {0, 2}), pieceRow(1, {1, 3})},
              cellLessRows({2, 3, 4, 5, 6})),
       {}},
      {"EveryPiecePlaced", onePlacementEach(true), {{0, 1, 2, 6, 3, 4, 5}}},
      // The same rows without P still cover every cell exactly once, but P must be placed.
      {"PieceWithoutPlacementMeansNoSolution", onePlacementEach(false), {}},
  };
}

class KnownSolutions : public ::testing::TestWithParam<KnownAnswer> {};

TEST_P(KnownSolutions, AreStoredInTheOrderFound) {
  DlxSolver solver(GetParam().rows, kAllSolutions);
  solver.search();
  EXPECT_EQ(GetParam().solutions, storedSolutions(solver));
  EXPECT_EQ(GetParam().solutions.size(), solver.solutionCount());
}

TEST_P(KnownSolutions, MatchTheReferenceSearchAndItsCounts) {
  DlxSolver solver(GetParam().rows, kAllSolutions);
  solver.search();
  const ReferenceResult reference = referenceSearch(GetParam().rows);
  EXPECT_EQ(reference.solutions, storedSolutions(solver));
  EXPECT_EQ(reference.searchCalls, solver.searchCalls());
  EXPECT_EQ(reference.plainLinkUpdates, solver.plainLinkUpdates());
}

TEST_P(KnownSolutions, LeaveTheMeshAsBuilt) {
  DlxSolver solver(GetParam().rows, kAllSolutions);
  const MeshSnapshot built = snapshot(solver);
  solver.search();
  EXPECT_EQ(built, snapshot(solver));
}

INSTANTIATE_TEST_SUITE_P(Matrices, KnownSolutions, ::testing::ValuesIn(knownAnswers()),
                         [](const ::testing::TestParamInfo<KnownAnswer>& info) {
                           return info.param.name;
                         });

class SearchCap : public ::testing::TestWithParam<std::uint32_t> {};

TEST_P(SearchCap, StoresTheFirstSolutionsUpToTheCapAndRestoresTheMesh) {
  const std::uint32_t cap = GetParam();
  DlxSolver solver(threeSolutionRows(), cap);
  const MeshSnapshot built = snapshot(solver);
  solver.search();
  Solutions expected = threeSolutions();
  expected.resize(std::min<std::size_t>(cap, expected.size()));
  EXPECT_EQ(expected, storedSolutions(solver));
  EXPECT_EQ(cap, solver.maxSolutions());
  EXPECT_EQ(built, snapshot(solver));
}

INSTANTIATE_TEST_SUITE_P(Caps, SearchCap, ::testing::Values(0U, 1U, 2U, 3U, 4U, kAllSolutions));

TEST(SearchCapZero, EntersOneLevelAndTouchesNothing) {
  DlxSolver solver(threeSolutionRows(), 0);
  solver.search();
  EXPECT_EQ(0U, solver.solutionCount());
  EXPECT_EQ(1U, solver.searchCalls());
  EXPECT_EQ(0U, solver.plainLinkUpdates());
}

TEST(SearchCapReached, OpenLevelsStillTryTheirRemainingRows) {
  DlxSolver capped(threeSolutionRows(), 1);
  capped.search();
  DlxSolver all(threeSolutionRows(), kAllSolutions);
  all.search();
  // After the first solution the level holding rows 1 and 4 of piece A still covers and enters
  // each of them (two more calls that return at once), which costs updates as well.
  EXPECT_LT(capped.searchCalls(), all.searchCalls());
  EXPECT_LT(capped.plainLinkUpdates(), all.plainLinkUpdates());
  EXPECT_EQ(8U + 2U, capped.searchCalls());
  EXPECT_EQ(referenceSearch(threeSolutionRows(), true, 1).plainLinkUpdates,
            capped.plainLinkUpdates());
}

// Random matrices beyond what figures give: a planted solution whose seven rows split a few
// crowded columns among the pieces, near copies of its rows (another piece, a cell more or
// less) and random rows of up to nine cells, all shuffled. The rows a level tries one after
// another then share columns in every arrangement, and rows have every length.
Rows randomMatrix(std::mt19937& random) {
  const auto pick = [&random](std::uint32_t low, std::uint32_t high) {
    return std::uniform_int_distribution<std::uint32_t>(low, high)(random);
  };
  const std::uint32_t width = pick(34, 40);
  const std::uint32_t crowded = pick(4, 16);
  const auto cellColumn = [](std::uint32_t cell) { return DlxSolver::kPieceCount + cell; };
  Rows rows(DlxSolver::kPieceCount, std::vector<bool>(width, false));
  for (std::uint32_t piece = 0; piece < DlxSolver::kPieceCount; ++piece) {
    rows[piece][piece] = true;
  }
  for (std::uint32_t cell = 0; cell < crowded; ++cell) {
    rows[pick(0, DlxSolver::kPieceCount - 1)][cellColumn(cell)] = true;
  }
  for (std::uint32_t copy = pick(0, 20); copy != 0; --copy) {
    std::vector<bool> row = rows[pick(0, DlxSolver::kPieceCount - 1)];
    std::fill(row.begin(), row.begin() + DlxSolver::kPieceCount, false);
    row[pick(0, DlxSolver::kPieceCount - 1)] = true;
    row[cellColumn(pick(0, crowded - 1))].flip();
    rows.push_back(row);
  }
  std::vector<std::uint32_t> cells(crowded);
  std::iota(cells.begin(), cells.end(), 0U);
  for (std::uint32_t extra = pick(0, 30); extra != 0; --extra) {
    std::vector<bool> row(width, false);
    row[pick(0, DlxSolver::kPieceCount - 1)] = true;
    std::shuffle(cells.begin(), cells.end(), random);
    for (std::uint32_t k = pick(0, std::min(9U, crowded)); k != 0; --k) {
      row[cellColumn(cells[k - 1])] = true;
    }
    rows.push_back(row);
  }
  std::shuffle(rows.begin(), rows.end(), random);
  return rows;
}

TEST(RandomMatrices, MatchTheReferenceSearchAndRestoreTheMesh) {
  std::mt19937 random(20261222);
  for (int trial = 0; trial < 400; ++trial) {
    const Rows rows = randomMatrix(random);
    ASSERT_FALSE(referenceSearch(rows).solutions.empty()) << trial;  // the planted one at least
    for (const std::uint32_t cap : {kAllSolutions, 1U, 2U}) {
      ASSERT_TRUE(matchesReference(rows, cap)) << "trial " << trial << ", cap " << cap;
    }
  }
}

}  // namespace
}  // namespace soma::testing
