#include <gtest/gtest.h>

#include <array>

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
  for (std::int32_t index = 0; index < box.cellCount(); ++index) {
    const auto [x, y, z] = box.cellCoordinates(index);
    EXPECT_EQ(box.cellIndex(x, y, z), index);
  }
}

TEST(StructureGridTest, SettingACellTouchesNoOther) {
  // 4 x 4 x 4 = 64 cells: two whole words, with the boundary between 31 and 32.
  for (const int target : {0, 30, 31, 32, 33, 63}) {
    Structure box(4, 4, 4);
    const int x = target / 16, y = target / 4 % 4, z = target % 4;
    box.cell(x, y, z) = true;
    for (int i = 0; i < box.cellCount(); ++i) {
      EXPECT_EQ(box.isFilled(i), i == target) << "set " << target << ", read " << i;
    }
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

TEST(StructureGridTest, CopiesAreIndependent) {
  Structure source(3, 3, 3);
  source.cell(1, 1, 1) = true;
  Structure copy = source;
  copy.cell(2, 2, 2) = true;
  EXPECT_FALSE(source.isFilled(2, 2, 2));
  EXPECT_TRUE(copy.isFilled(1, 1, 1));

  copy = Structure(1, 2, 5, true);
  EXPECT_EQ(copy.dimX(), 1);
  EXPECT_EQ(copy.dimY(), 2);
  EXPECT_EQ(copy.dimZ(), 5);
  EXPECT_EQ(copy.filledCount(), 10);
  EXPECT_EQ(source.filledCount(), 1);
}

TEST(StructureGridTest, ZeroExtentHasNoCells) {
  EXPECT_EQ(Structure(0, 3, 3, true).cellCount(), 0);
  EXPECT_EQ(Structure(0, 3, 3, true).filledCount(), 0);
  EXPECT_EQ(Structure().cellCount(), 0);
}

}  // namespace
}  // namespace soma
