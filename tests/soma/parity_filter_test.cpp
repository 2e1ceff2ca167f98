#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <random>
#include <set>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

#include "bitcover/bitcover_solver.h"
#include "figures.h"
#include "soma/parity.h"

namespace soma {
namespace {

using testkit::Cube;
using testkit::ParityCase;

TEST(ParityColouringTest, ColouringIsACheckerboardOfTheFiguresBox) {
  Structure figure(3, 2, 5);
  figure.cell(2, 1, 4) = true;  // the figure's content plays no part
  const ParityTest parity(figure);
  const Structure& colouring = parity.colouring();
  ASSERT_EQ(colouring.dimX(), 3);
  ASSERT_EQ(colouring.dimY(), 2);
  ASSERT_EQ(colouring.dimZ(), 5);
  // Layer after layer, line after line: # black, . white; the corner is black
  // and every step along an axis changes the colour.
  const std::string expected =
      "#.#.# .#.#. "
      ".#.#. #.#.# "
      "#.#.# .#.#. ";
  std::string drawn;
  for (int x = 0; x < 3; ++x) {
    for (int y = 0; y < 2; ++y) {
      for (int z = 0; z < 5; ++z) {
        drawn += colouring.isFilled(x, y, z) ? '#' : '.';
      }
      drawn += ' ';
    }
  }
  EXPECT_EQ(drawn, expected);
}

class ParityVerdictTest : public ::testing::TestWithParam<ParityCase> {};

TEST_P(ParityVerdictTest, CountsVerdictAndTargets) {
  const ParityCase& c = GetParam();
  const ParityTest parity(c.figure);
  EXPECT_EQ(parity.filledCells(), c.filled);
  EXPECT_EQ(parity.filledBlackCells(), c.black);
  EXPECT_EQ(parity.figureBalance(), c.figureBalance);
  EXPECT_EQ(parity.rejected(), c.rejected);
  if (c.rejected) {
    return;
  }
  EXPECT_EQ(parity.targetParity34(), c.targetParity34);
  EXPECT_EQ(parity.targetParity5(), c.targetParity5);
}

INSTANTIATE_TEST_SUITE_P(Figures, ParityVerdictTest, ::testing::ValuesIn(testkit::parityCases()),
                         [](const auto& info) { return std::string(info.param.name); });

// The filter is only consulted for admitted figures.
std::vector<ParityCase> admittedCases() {
  std::vector<ParityCase> admitted;
  for (const ParityCase& c : testkit::parityCases()) {
    if (!c.rejected) {
      admitted.push_back(c);
    }
  }
  return admitted;
}

// Which balances (black minus white cells) of pieces 3 and 4, and of piece 5,
// a figure of each parity admits: the table of the pieces' colour rules,
// written out rather than derived. At parity +-1 pieces 3 and 4 are not
// filtered at all, whatever cells they are given.
struct AdmittedBalances {
  std::int32_t figureBalance;
  std::set<int> pieces34;
  std::set<int> piece5;
};
const AdmittedBalances kAdmittedBalances[] = {
    {-5, {-2}, {-1}}, {-3, {-2}, {1}}, {-1, {-4, -2, 0, 2, 4}, {-1}}, {1, {-4, -2, 0, 2, 4}, {1}},
    {3, {2}, {-1}},   {5, {2}, {1}},
};

const AdmittedBalances& admittedFor(std::int32_t figureBalance) {
  for (const AdmittedBalances& rule : kAdmittedBalances) {
    if (rule.figureBalance == figureBalance) {
      return rule;
    }
  }
  throw std::logic_error("no rule for parity " + std::to_string(figureBalance));
}

class ParityFilterTest : public ::testing::TestWithParam<ParityCase> {};

TEST_P(ParityFilterTest, LetsThroughExactlyTheDemandedBalances) {
  const ParityCase& c = GetParam();
  const ParityTest parity(c.figure);
  // admits() only looks at colours, so any cells of the right colours will do.
  std::vector<std::int32_t> blackCells;
  std::vector<std::int32_t> whiteCells;
  for (std::int32_t i = 0; i < c.figure.cellCount(); ++i) {
    (testkit::isBlack(testkit::cubeAt(c.figure, i)) ? blackCells : whiteCells).push_back(i);
  }
  ASSERT_GE(blackCells.size(), 4U);
  ASSERT_GE(whiteCells.size(), 4U);
  for (std::uint8_t piece = 0; piece < pieceCount; ++piece) {
    const int size = piece == smallPiece ? 3 : 4;
    for (int black = 0; black <= size; ++black) {
      std::vector<std::int32_t> cells(blackCells.begin(), blackCells.begin() + black);
      cells.insert(cells.end(), whiteCells.begin(), whiteCells.begin() + (size - black));
      const int balance = 2 * black - size;
      const AdmittedBalances& rule = admittedFor(c.figureBalance);
      bool expected = true;  // pieces 0, 1, 2 and 6 always balance out
      if (piece == 3 || piece == 4) {
        expected = rule.pieces34.count(balance) == 1;
      } else if (piece == 5) {
        expected = rule.piece5.count(balance) == 1;
      }
      EXPECT_EQ(parity.admits(piece, cells), expected)
          << "piece " << int{piece} << " with " << black << " black of " << size;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(AdmittedFigures, ParityFilterTest, ::testing::ValuesIn(admittedCases()),
                         [](const auto& info) { return std::string(info.param.name); });

// A solution as its placements, whatever the matrix that found it.
using SolutionPieces = std::set<testkit::PlacedPiece>;

// Every exact cover of the figure by one placement of each piece, from the given placements.
std::set<SolutionPieces> solutionsFrom(const Structure& figure,
                                       const std::vector<testkit::PlacedPiece>& placements) {
  // Columns: the seven pieces, then one per filled cell.
  std::vector<std::int32_t> columnOfCell(static_cast<std::size_t>(figure.cellCount()), -1);
  std::int32_t columns = pieceCount;
  for (std::int32_t cell = 0; cell < figure.cellCount(); ++cell) {
    if (figure.isFilled(cell)) {
      columnOfCell[static_cast<std::size_t>(cell)] = columns++;
    }
  }
  std::vector<std::uint64_t> rows;
  for (const testkit::PlacedPiece& placement : placements) {
    std::uint64_t row = std::uint64_t{1} << placement.piece;
    for (const std::int32_t cell : placement.cells) {
      row |= std::uint64_t{1} << columnOfCell[static_cast<std::size_t>(cell)];
    }
    rows.push_back(row);
  }
  BitcoverSolver solver(std::move(rows), static_cast<std::uint32_t>(columns));
  std::set<SolutionPieces> solutions;
  solver.search(kAllSolutions, [&](std::span<const std::uint32_t> chosen) {
    SolutionPieces pieces;
    for (const std::uint32_t row : chosen) {
      pieces.insert(placements[row]);
    }
    solutions.insert(pieces);
  });
  return solutions;
}

// Figures of every admitted parity that have solutions, grown at random: the seed picks the
// figure, and the test checks its parity and that it has solutions.
struct LossCase {
  const char* name;
  unsigned seed;
  int figureBalance;
};

class ParityFilterLossTest : public ::testing::TestWithParam<LossCase> {};

TEST_P(ParityFilterLossTest, UnfilteredPlacementsGiveExactlyTheFilteredSolutions) {
  std::mt19937 random(GetParam().seed);
  const Structure figure = testkit::randomFigure(random, 0.5);
  const SomaMatrix matrix(figure);
  ASSERT_FALSE(matrix.parityRejected());
  ASSERT_EQ(matrix.figureBalance(), GetParam().figureBalance);
  const testkit::ReferenceMatrix reference = testkit::referenceMatrix(figure);
  const std::vector<testkit::PlacedPiece> unfiltered(reference.unfiltered.begin(),
                                                     reference.unfiltered.end());
  const std::vector<testkit::PlacedPiece> filtered = testkit::decodeRows(matrix);
  ASSERT_LT(filtered.size(), unfiltered.size()) << "the filter took nothing out";
  const std::set<SolutionPieces> all = solutionsFrom(figure, unfiltered);
  ASSERT_FALSE(all.empty()) << "a figure without solutions proves nothing";
  EXPECT_EQ(solutionsFrom(figure, filtered), all);
}

INSTANTIATE_TEST_SUITE_P(SolvableFigures, ParityFilterLossTest,
                         ::testing::Values(LossCase{"Minus5", 58, -5}, LossCase{"Minus3", 3, -3},
                                           LossCase{"Minus1", 2, -1}, LossCase{"Plus1", 5, 1},
                                           LossCase{"Plus3", 4, 3}, LossCase{"Plus5", 361, 5}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ParityColouringTest, EmptyCellsAreColouredButNotCounted) {
  // Two black filled cells in a box of 8 cells, 4 of them black.
  const Structure figure = testkit::figureOf({2, 2, 2}, {Cube{0, 0, 0}, Cube{1, 1, 0}});
  const ParityTest parity(figure);
  EXPECT_EQ(parity.colouring().filledCount(), 4);
  EXPECT_EQ(parity.filledCells(), 2);
  EXPECT_EQ(parity.filledBlackCells(), 2);
  EXPECT_EQ(parity.figureBalance(), 2 * 2 - 27);
  EXPECT_TRUE(parity.rejected());
}

}  // namespace
}  // namespace soma
