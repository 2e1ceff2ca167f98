#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "figures.h"
#include "soma/parity_test.h"

namespace soma {
namespace {

using testkit::Cube;
using testkit::ParityCase;

TEST(ParityTestTest, ColouringIsACheckerboardOfTheFiguresBox) {
  Structure figure(3, 4, 5);
  figure.cell(2, 3, 4) = true;  // the figure's content plays no part
  const ParityTest parity(figure);
  const Structure& colouring = parity.colouring();
  ASSERT_EQ(colouring.dimX(), 3);
  ASSERT_EQ(colouring.dimY(), 4);
  ASSERT_EQ(colouring.dimZ(), 5);
  for (int x = 0; x < 3; ++x) {
    for (int y = 0; y < 4; ++y) {
      for (int z = 0; z < 5; ++z) {
        EXPECT_EQ(colouring.isFilled(x, y, z), (x + y + z) % 2 == 0) << x << y << z;
      }
    }
  }
}

class ParityVerdictTest : public ::testing::TestWithParam<ParityCase> {};

TEST_P(ParityVerdictTest, CountsVerdictAndTargets) {
  const ParityCase& c = GetParam();
  const ParityTest parity(c.figure);
  EXPECT_EQ(parity.filledCells(), c.filled);
  EXPECT_EQ(parity.filledBlackCells(), c.black);
  EXPECT_EQ(parity.figureParity(), c.figureParity);
  EXPECT_EQ(parity.rejected(), c.rejected);
  if (c.rejected) {
    return;
  }
  EXPECT_EQ(parity.targetParity34(), c.targetParity34);
  EXPECT_EQ(parity.targetParity5(), c.targetParity5);
  // The pieces' balances must add up to the figure's.
  EXPECT_EQ(2 * parity.targetParity34() + parity.targetParity5(), parity.figureParity());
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
      bool expected = true;
      if (piece == 3 || piece == 4) {
        expected = c.targetParity34 == 0 || balance == c.targetParity34;
      } else if (piece == 5) {
        expected = balance == c.targetParity5;
      }
      EXPECT_EQ(parity.admits(piece, cells), expected)
          << "piece " << int{piece} << " with " << black << " black of " << size;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(AdmittedFigures, ParityFilterTest, ::testing::ValuesIn(admittedCases()),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ParityTestTest, EmptyCellsAreColouredButNotCounted) {
  // Two black filled cells in a box of 8 cells, 4 of them black.
  const Structure figure = testkit::figureOf({2, 2, 2}, {Cube{0, 0, 0}, Cube{1, 1, 0}});
  const ParityTest parity(figure);
  EXPECT_EQ(parity.colouring().filledCount(), 4);
  EXPECT_EQ(parity.filledCells(), 2);
  EXPECT_EQ(parity.filledBlackCells(), 2);
  EXPECT_EQ(parity.figureParity(), 2 * 2 - 27);
  EXPECT_TRUE(parity.rejected());
}

}  // namespace
}  // namespace soma
