/*
 * Checks Structure as a grid in memory: how cells are numbered, written, counted and compared, and
 * which extents the constructor refuses. Cells are packed as bits into words, so several tests
 * pick sizes and positions on both sides of a word's end, where a wrong shift or mask would show.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <stdexcept>
#include <string>

#include "structure/structure.h"

namespace soma {
namespace {

TEST(StructureGridTest, FillSetsEveryCell) {
  for (const bool fill : {false, true}) {
    const Structure box(2, 3, 4, fill);
    ASSERT_EQ(box.cellCount(), 24);
    for (int x = 0; x < 2; ++x) {
      for (int y = 0; y < 3; ++y) {
        for (int z = 0; z < 4; ++z) {
          EXPECT_EQ(box.isFilled(x, y, z), fill);
        }
      }
    }
    EXPECT_EQ(box.filledCount(), fill ? 24 : 0);
  }
  EXPECT_EQ(Structure(2, 3, 4), Structure(2, 3, 4, false));
}

// The index is (x * dimY + y) * dimZ + z. In this box (1, 2, 3) gives (1*3 + 2)*4 + 3 = 23, the
// last of 24 cells.
TEST(StructureGridTest, CellIndexIsRowMajorWithZFastest) {
  const Structure box(2, 3, 4);
  EXPECT_EQ(box.cellIndex(0, 0, 0), 0);
  EXPECT_EQ(box.cellIndex(0, 0, 1), 1);
  EXPECT_EQ(box.cellIndex(0, 1, 0), 4);
  EXPECT_EQ(box.cellIndex(1, 0, 0), 12);
  EXPECT_EQ(box.cellIndex(1, 2, 3), 23);
  // dimX takes no part in the index.
  const Structure deeper(7, 3, 4);
  EXPECT_EQ(deeper.cellIndex(1, 2, 3), 23);
}

TEST(StructureGridTest, CellCoordinatesUndoCellIndex) {
  const Structure box(2, 3, 4);
  EXPECT_EQ(box.cellCoordinates(0), (std::array<std::int32_t, 3>{0, 0, 0}));
  EXPECT_EQ(box.cellCoordinates(4), (std::array<std::int32_t, 3>{0, 1, 0}));
  EXPECT_EQ(box.cellCoordinates(23), (std::array<std::int32_t, 3>{1, 2, 3}));
  // Going through every index shows that each cell has coordinates of its own.
  for (std::int32_t index = 0; index < box.cellCount(); ++index) {
    const auto [x, y, z] = box.cellCoordinates(index);
    EXPECT_EQ(box.cellIndex(x, y, z), index);
  }
}

TEST(StructureGridTest, SettingACellTouchesNoOther) {
  // 4 x 4 x 4 = 64 cells: two whole words, with the boundary between 31 and 32.
  for (const int target : {0, 30, 31, 32, 33, 63}) {
    Structure box(4, 4, 4);
    // Splits the index back into coordinates for extents of 4: 33 gives x 2, y 0, z 1.
    const int x = target / 16, y = target / 4 % 4, z = target % 4;
    box.cell(x, y, z) = true;
    for (int i = 0; i < box.cellCount(); ++i) {
      EXPECT_EQ(box.isFilled(i), i == target) << "set " << target << ", read " << i;
    }
    // Or-ing in false must leave a set cell set, whereas the plain assignment below clears it.
    box.cell(x, y, z) |= false;
    EXPECT_TRUE(box.isFilled(x, y, z));
    box.cell(x, y, z) = false;
    EXPECT_EQ(box.filledCount(), 0);
  }
}

TEST(StructureGridTest, OrAssignmentOnlyAddsCells) {
  Structure box(1, 1, 3);
  box.cell(0, 0, 1) |= true;
  box.cell(0, 0, 2) |= false;
  EXPECT_FALSE(box.isFilled(0, 0, 0));
  EXPECT_TRUE(box.isFilled(0, 0, 1));
  EXPECT_FALSE(box.isFilled(0, 0, 2));
}

// A filled box keeps the bits past its last cell clear, so that it equals the same box filled
// cell by cell and counts only its cells; sizes on both sides of a word's end.
TEST(StructureGridTest, FilledBoxEqualsTheBoxFilledCellByCell) {
  for (const std::int32_t length : {1, 31, 32, 33, 64, 65}) {
    const Structure filled(1, 1, length, true);
    Structure byCells(1, 1, length);
    for (std::int32_t z = 0; z < length; ++z) {
      byCells.cell(0, 0, z) = true;
    }
    EXPECT_EQ(filled, byCells) << length << " cells";
    EXPECT_EQ(filled.filledCount(), length);
  }
}

struct ExtentCase {
  std::int32_t dimX, dimY, dimZ;
  std::string refusal;  // empty: accepted
};

class StructureExtentTest : public ::testing::TestWithParam<ExtentCase> {};

TEST_P(StructureExtentTest, RefusesExtentsNoBoxCanHave) {
  const ExtentCase& c = GetParam();
  if (c.refusal.empty()) {
    const Structure box(c.dimX, c.dimY, c.dimZ);
    // The product is taken in 32 bits, so accepted cases must have a cell count that fits.
    EXPECT_EQ(box.cellCount(), c.dimX * c.dimY * c.dimZ);
    return;
  }
  try {
    const Structure box(c.dimX, c.dimY, c.dimZ, true);
    ADD_FAILURE() << "built a box of " << box.cellCount() << " cells";
  } catch (const std::invalid_argument& error) {
    EXPECT_EQ(std::string(error.what()), c.refusal);
  }
}

// 2000 x 2000 x 1000 is 4,000,000,000 cells, above the largest 32-bit index, 2147483647. The
// smallest extent is written as a subtraction because 2147483648 does not fit an int literal.
// Empty boxes are accepted, but a zero extent does not excuse the other two from the size check.
INSTANTIATE_TEST_SUITE_P(
    Extents, StructureExtentTest,
    ::testing::Values(
        ExtentCase{10, 10, 10, ""}, ExtentCase{1024, 1, 1, ""}, ExtentCase{0, 0, 0, ""},
        ExtentCase{-1, 3, 3, "a box has no negative extent, not -1"},
        ExtentCase{3, 3, -2147483647 - 1, "a box has no negative extent, not -2147483648"},
        ExtentCase{2000, 2000, 1000,
                   "a box of 2000 x 2000 x 1000 cells is too large to number its cells"},
        // No cell, but a layer of 2^32 cells would overflow the index arithmetic.
        ExtentCase{0, 65536, 65536,
                   "a box of 0 x 65536 x 65536 cells is too large to number its cells"}));

// One zero extent is enough to leave no cells, even when a fill is asked for, and a default-built
// Structure is just as empty.
TEST(StructureGridTest, ZeroExtentHasNoCells) {
  EXPECT_EQ(Structure(0, 3, 3, true).cellCount(), 0);
  EXPECT_EQ(Structure(0, 3, 3, true).filledCount(), 0);
  EXPECT_EQ(Structure().cellCount(), 0);
}

}  // namespace
}  // namespace soma
