// Decoding stored solutions into the cells of each piece, and the range of solution indices.
#include <gtest/gtest.h>

#include <limits>
#include <stdexcept>

#include "dlx/dlx_solver.h"
#include "dlx_test_support.h"

namespace soma::testing {
namespace {

// GoogleTest builds a new fixture for each test, so each one gets its own solver, searched once by
// SetUp.
class ThreeSolutionDecoding : public ::testing::Test {
 protected:
  void SetUp() override { solver.search(); }
  DlxSolver solver{threeSolutionRows(), kAllSolutions};
};

TEST_F(ThreeSolutionDecoding, GivesTheCellsOfEachPieceAndNothingForCellLessRows) {
  ASSERT_EQ(3U, solver.solutionCount());
  // Solution 0 is rows 6 to 10, 0 and 2. Row 0 puts A on 0 1 and row 2 puts B on 2 3; rows 6 to 10
  // have no cells, so L to Z get no entry.
  EXPECT_EQ((PieceCells{{'A', {0, 1}}, {'B', {2, 3}}}), solver.decodeSolution(0));
  EXPECT_EQ((PieceCells{{'A', {2, 3}}, {'B', {0, 1}}}), solver.decodeSolution(1));
  // B is placed here by row 5, which has no cells, so only A appears.
  EXPECT_EQ((PieceCells{{'A', {0, 1, 2, 3}}}), solver.decodeSolution(2));
}

TEST_F(ThreeSolutionDecoding, DoesNotDependOnWhatWasDecodedBefore) {
  EXPECT_EQ((PieceCells{{'A', {0, 1, 2, 3}}}), solver.decodeSolution(2));
  EXPECT_EQ((PieceCells{{'A', {2, 3}}, {'B', {0, 1}}}), solver.decodeSolution(1));
  // The B entry decoded for index 1 must not linger when index 2 is decoded again.
  EXPECT_EQ((PieceCells{{'A', {0, 1, 2, 3}}}), solver.decodeSolution(2));
  EXPECT_EQ((PieceCells{{'A', {0, 1}}, {'B', {2, 3}}}), solver.decodeSolution(0));
}

void expectOutOfRange(const DlxSolver& solver, std::int32_t index) {
  try {
    solver.decodeSolution(index);
    ADD_FAILURE() << "decoded index " << index;
  } catch (const std::out_of_range& error) {
    // The text is compared too, since an out_of_range from a container's at() would satisfy a
    // check of the type alone.
    EXPECT_STREQ("Solution index not in range", error.what());
  }
}

TEST_F(ThreeSolutionDecoding, AcceptsExactlyTheStoredIndices) {
  EXPECT_NO_THROW(solver.decodeSolution(0));
  EXPECT_NO_THROW(solver.decodeSolution(2));
  for (const std::int32_t index : {-1, 3, 4, std::numeric_limits<std::int32_t>::min(),
                                   std::numeric_limits<std::int32_t>::max()}) {
    expectOutOfRange(solver, index);
  }
  EXPECT_THROW(solver.solution(3), std::out_of_range);
}

TEST(DecodingWithoutSolutions, RejectsEveryIndex) {
  // Only A has a row. The other six pieces cannot be placed, so nothing is stored and even index 0
  // is out of range.
  DlxSolver solver({pieceRow(0, {0})}, kAllSolutions);
  solver.search();
  ASSERT_EQ(0U, solver.solutionCount());
  for (const std::int32_t index : {-1, 0, 1}) {
    expectOutOfRange(solver, index);
  }
  EXPECT_THROW(solver.solution(0), std::out_of_range);
}

TEST(DecodingBeforeSearch, HasNothingToDecode) {
  const DlxSolver solver(threeSolutionRows(), kAllSolutions);
  expectOutOfRange(solver, 0);
}

TEST(DecodingWideBox, UsesCellIndicesOfTheBoxInIncreasingOrder) {
  const std::size_t width = 7 + 1000;
  Rows rows;
  const std::initializer_list<std::uint32_t> cells[] = {{999, 3, 40}, {0}, {1},  {2},
                                                        {4},          {5}, {998}};
  // The seven rows use nine of the 1000 cells. The single solution expected below requires that
  // the 991 cells without a row do not block it.
  for (std::uint32_t piece = 0; piece < 7; ++piece) {
    rows.push_back(pieceRow(piece, cells[piece], width));
  }
  DlxSolver solver(rows, 1);
  solver.search();
  ASSERT_EQ(1U, solver.solutionCount());
  const PieceCells expected{{'A', {3, 40, 999}}, {'B', {0}}, {'L', {1}},  {'P', {2}},
                            {'T', {4}},          {'V', {5}}, {'Z', {998}}};
  EXPECT_EQ(expected, solver.decodeSolution(0));
}

}  // namespace
}  // namespace soma::testing
