// The building order's choices on small figures whose answer can be seen by
// hand: which piece comes next, by which move, and what it rests on. The
// order looks at cells only, so the fixtures' pieces need not have their
// letters' shapes.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "assembly/building_order.h"
#include "tests/support/figure_solutions.h"
#include "tests/support/sample_figures.h"

namespace soma {
namespace {

// The figure the pieces fill, in a box of the given size.
Structure figureOf(std::int32_t dimX, std::int32_t dimY, std::int32_t dimZ,
                   const PieceCopies& pieces) {
  Structure figure(dimX, dimY, dimZ);
  for (const PieceCopy& piece : pieces) {
    for (const std::uint32_t cell : piece.cells) {
      const auto [x, y, z] = figure.cellCoordinates(static_cast<std::int32_t>(cell));
      figure.cell(x, y, z) = true;
    }
  }
  return figure;
}

std::string lettersOf(const std::vector<BuildingStep>& steps) {
  std::string letters;
  for (const BuildingStep& step : steps) {
    letters += step.letter;
  }
  return letters;
}

TEST(BuildingOrder, PutsALyingPieceBeforeOneStandingOnTheSameFloor) {
  // In a 3 x 1 x 4 slab (cell x * 4 + z): A stands at z = 0, Z lies along the bottom.
  const PieceCopies pieces = {{'A', 0, {0, 4, 8}}, {'Z', 0, {1, 2, 3}}};
  const std::vector<BuildingStep> steps = buildingOrder(figureOf(3, 1, 4, pieces), pieces);
  EXPECT_EQ(lettersOf(steps), "ZA");
  EXPECT_TRUE(std::all_of(steps.begin(), steps.end(),
                          [](const BuildingStep& step) { return step.lowered(); }));
}

TEST(BuildingOrder, NamesWhatEachPieceRestsOn) {
  // Layers from the bottom (cell x * 3 + z):  A A B | A B B | L L . | . T T
  // A on the table; B on the table and on A; L on A and B; T on L alone, its other cube over
  // an empty cell.
  const PieceCopies pieces = {
      {'A', 0, {0, 1, 3}}, {'B', 0, {2, 4, 5}}, {'L', 0, {6, 7}}, {'T', 0, {10, 11}}};
  const std::vector<BuildingStep> steps = buildingOrder(figureOf(4, 1, 3, pieces), pieces);
  ASSERT_EQ(lettersOf(steps), "ABLT");
  EXPECT_TRUE(steps[0].onTable);
  EXPECT_EQ(steps[0].restsOn, std::vector<char>());
  EXPECT_TRUE(steps[1].onTable);
  EXPECT_EQ(steps[1].restsOn, std::vector<char>({'A'}));
  EXPECT_FALSE(steps[2].onTable);
  EXPECT_EQ(steps[2].restsOn, std::vector<char>({'A', 'B'}));
  EXPECT_FALSE(steps[3].onTable);
  EXPECT_EQ(steps[3].restsOn, std::vector<char>({'L'}));
}

TEST(BuildingOrder, LowersAPieceBeforeTheOneAboveItWhateverTheirHeights) {
  // The cube's solution 60: L (layers 1 to 3) stands lower than Z (layers 2 and 3), but L's
  // top cube is over Z; putting L first, as the lowest, would drop Z through it.
  const Structure cube = samples::libraryFigure("cube");
  const PieceCells solution = samples::solutionsOf(cube, 60).at(59);
  const std::string order = lettersOf(buildingOrder(cube, solution));
  EXPECT_LT(order.find('Z'), order.find('L')) << order;
}

TEST(BuildingOrder, PutsRestingPiecesBeforeOneThatMustBeHeld) {
  // V, in layer 2 over nothing, is lower than L, but it rests on nothing; L rests on A's top
  // and comes first. Layers (cell x * 4 + z):  A . . . | A . . V | A . . . | L L L .
  const PieceCopies pieces = {{'A', 0, {0, 4, 8}}, {'L', 0, {12, 13, 14}}, {'V', 0, {7}}};
  const std::vector<BuildingStep> steps = buildingOrder(figureOf(4, 1, 4, pieces), pieces);
  ASSERT_EQ(lettersOf(steps), "ALV");
  EXPECT_TRUE(steps[1].rests());
  EXPECT_FALSE(steps[2].rests());
}

TEST(BuildingOrder, SlidesInAPieceWhenTwoEachLieUnderTheOther) {
  // A 2 x 1 x 3 slab (cell x * 3 + z):  A A B below, B B A above. Each has a cube above the
  // other, so one of them cannot be lowered: A, the lower, goes first, and B slides in from
  // the front, the first side that is clear (the back is clear too).
  const PieceCopies pieces = {{'A', 0, {0, 1, 5}}, {'B', 0, {2, 3, 4}}};
  const std::vector<BuildingStep> steps = buildingOrder(figureOf(2, 1, 3, pieces), pieces);
  ASSERT_EQ(lettersOf(steps), "AB");
  EXPECT_EQ(steps[0].from, fromAbove);
  EXPECT_EQ(steps[1].from, fromFront);
  EXPECT_EQ(steps[1].restsOn, std::vector<char>({'A'}));
}

TEST(BuildingOrder, SaysWhenNoStraightMoveBringsAPieceIn) {
  // Two pieces locked together in a 2 x 2 x 3 box (cell x * 6 + y * 3 + z): each lies partly
  // over the other and holds it on every side, in both lines. The first goes in from above;
  // the second can come in by no straight move. C, on top of both, is lowered last.
  //   line 0: A A B / B B A / C C C    line 1: B B A / A A B / . . .
  const PieceCopies pieces = {
      {'A', 0, {0, 1, 5, 8, 9, 10}}, {'B', 0, {2, 3, 4, 6, 7, 11}}, {'C', 0, {12, 13, 14}}};
  const std::vector<BuildingStep> steps = buildingOrder(figureOf(3, 2, 3, pieces), pieces);
  ASSERT_EQ(lettersOf(steps), "ABC");
  EXPECT_EQ(steps[0].from, fromAbove);
  EXPECT_FALSE(steps[1].from.has_value());
  EXPECT_EQ(steps[2].from, fromAbove);
}

TEST(BuildingOrder, PutsEachCopyOfAPieceInOnItsOwn) {
  // Two V's fill an upright slab (cell x * 3 + z):  V V W | V W W, V the first copy and W the
  // second; both stand on the table, the second also on the first.
  const Structure slab(2, 1, 3, true);
  const PieceCopies copies = {{'V', 1, {2, 4, 5}}, {'V', 0, {0, 1, 3}}};
  const std::vector<BuildingStep> steps = buildingOrder(slab, copies);
  ASSERT_EQ(steps.size(), 2U);
  EXPECT_EQ(steps[0].copy, 0U);
  EXPECT_EQ(steps[1].copy, 1U);
  EXPECT_EQ(steps[1].cells, std::vector<std::uint32_t>({2, 4, 5}));
  EXPECT_EQ(steps[1].restsOn, std::vector<char>({'V'}));
}

}  // namespace
}  // namespace soma
