// The building order: every piece rests on the table or on a piece already
// placed, for every solution of the cube and of other library figures, and
// the steps picture shows one piece more at each step.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "dlx/dlx_solver.h"
#include "render/building_order.h"
#include "render/palette.h"
#include "render/steps_picture.h"
#include "soma/pieces.h"
#include "tests/support/figure_solutions.h"
#include "tests/support/sample_figures.h"

namespace soma {
namespace {

using samples::libraryFigure;
using samples::solutionsOf;

bool restsOn(const std::vector<std::uint32_t>& cells, char letter, const std::vector<char>& owner,
             std::uint32_t layerSize) {
  return std::any_of(cells.begin(), cells.end(), [&](std::uint32_t cell) {
    return cell < layerSize || (owner[cell - layerSize] != 0 && owner[cell - layerSize] != letter);
  });
}

// Checks the order against the rule itself, cell by cell: a piece rests when
// it has a cube in layer 1 or one right above a cube of an earlier piece; a
// step may say "hold it" only when no piece left at that point rests.
// `held` counts those steps.
testing::AssertionResult buildable(const Structure& figure, const PieceCells& solution,
                                   const std::vector<BuildingStep>& steps, std::size_t& held) {
  if (steps.size() != solution.size()) {
    return testing::AssertionFailure() << steps.size() << " steps for " << solution.size();
  }
  const auto layerSize = static_cast<std::uint32_t>(figure.dimY() * figure.dimZ());
  std::vector<char> owner(static_cast<std::size_t>(figure.cellCount()), 0);
  for (std::size_t step = 0; step < steps.size(); ++step) {
    const char letter = steps[step].letter;
    if (!solution.contains(letter) ||
        std::count_if(steps.begin(), steps.end(),
                      [letter](const BuildingStep& s) { return s.letter == letter; }) != 1) {
      return testing::AssertionFailure() << "step " << step + 1 << " places " << letter;
    }
    const bool rests = restsOn(solution.at(letter), letter, owner, layerSize);
    if (rests != steps[step].rests()) {
      return testing::AssertionFailure()
             << "step " << step + 1 << " (" << letter << ") misjudges its support";
    }
    for (std::size_t later = step; !rests && later < steps.size(); ++later) {
      const char other = steps[later].letter;
      if (restsOn(solution.at(other), other, owner, layerSize)) {
        return testing::AssertionFailure()
               << "step " << step + 1 << " holds " << letter << " while " << other << " rests";
      }
    }
    held += rests ? 0 : 1;
    for (const std::uint32_t cell : solution.at(letter)) {
      owner[cell] = letter;
    }
  }
  return testing::AssertionSuccess();
}

TEST(BuildingOrder, BuildsEverySolutionOfTheCube) {
  const Structure cube = libraryFigure("cube");
  const std::vector<PieceCells> solutions = solutionsOf(cube, kAllSolutions);
  ASSERT_EQ(solutions.size(), 11520U);
  std::size_t held = 0;
  for (std::size_t k = 0; k < solutions.size(); ++k) {
    ASSERT_TRUE(buildable(cube, solutions[k], buildingOrder(cube, solutions[k]), held))
        << "solution " << k + 1;
  }
  // Every piece of the cube finds a support, whatever the solution.
  EXPECT_EQ(held, 0U);
}

class LibraryBuildingOrder : public testing::TestWithParam<std::string> {};

TEST_P(LibraryBuildingOrder, BuildsEverySolution) {
  const Structure figure = libraryFigure(GetParam());
  const std::vector<PieceCells> solutions = solutionsOf(figure, kAllSolutions);
  ASSERT_FALSE(solutions.empty());
  std::size_t held = 0;
  for (std::size_t k = 0; k < solutions.size(); ++k) {
    const std::vector<BuildingStep> steps = buildingOrder(figure, solutions[k]);
    ASSERT_TRUE(buildable(figure, solutions[k], steps, held)) << "solution " << k + 1;
    // Lower pieces first: the first piece stands on the table.
    EXPECT_TRUE(steps.front().onTable);
  }
}

INSTANTIATE_TEST_SUITE_P(FigureLibrary, LibraryBuildingOrder,
                         testing::Values("lighthouse", "tower", "staircase", "well", "chair",
                                         "camel", "snake", "dog", "rampart", "buttressed-wall"));

TEST(BuildingOrder, PutsALyingPieceBeforeOneStandingOnTheSameFloor) {
  // Two pieces on the table, one flat and one standing: the flat one first,
  // whatever their letters.
  Structure figure(3, 1, 4);
  const PieceCells solution = {{'A', {0, 4, 8}}, {'Z', {1, 2, 3}}};
  for (const std::uint32_t cell : {0U, 4U, 8U, 1U, 2U, 3U}) {
    figure.cell(static_cast<std::int32_t>(cell / 4), 0, static_cast<std::int32_t>(cell % 4)) = true;
  }
  const std::vector<BuildingStep> steps = buildingOrder(figure, solution);
  ASSERT_EQ(steps.size(), 2U);
  EXPECT_EQ(steps[0].letter, 'Z');
  EXPECT_EQ(steps[1].letter, 'A');
}

TEST(BuildingOrder, SaysWhenAPieceMustBeHeld) {
  // T stands on the table at z = 0; V hangs from its top beside it, above
  // empty space, so nothing holds it from below.
  Structure figure(2, 1, 3);
  figure.cell(0, 0, 0) = true;
  figure.cell(1, 0, 0) = true;
  figure.cell(1, 0, 1) = true;
  figure.cell(1, 0, 2) = true;
  const PieceCells solution = {{'T', {0, 3}}, {'V', {4, 5}}};
  const std::vector<BuildingStep> steps = buildingOrder(figure, solution);
  ASSERT_EQ(steps.size(), 2U);
  EXPECT_EQ(steps[0].letter, 'T');
  EXPECT_FALSE(steps[1].rests());
  EXPECT_EQ(supportText(steps[1]), "hold it: it rests on nothing yet");
}

TEST(BuildingOrder, NamesWhatEachPieceRestsOn) {
  // Layers from the bottom (cell x * 3 + z):  A A B | A B B | L L .
  // A on the table; B on the table and on A; L on A and B only.
  Structure figure(3, 1, 3);
  const PieceCells solution = {{'A', {0, 1, 3}}, {'B', {2, 4, 5}}, {'L', {6, 7}}};
  for (const auto& [letter, cells] : solution) {
    for (const std::uint32_t cell : cells) {
      figure.cell(static_cast<std::int32_t>(cell / 3), 0, static_cast<std::int32_t>(cell % 3)) =
          true;
    }
  }
  const std::vector<BuildingStep> steps = buildingOrder(figure, solution);
  ASSERT_EQ(steps.size(), 3U);
  EXPECT_EQ(supportText(steps[0]), "on the table");
  EXPECT_EQ(supportText(steps[1]), "on the table and A");
  EXPECT_EQ(supportText(steps[2]), "on A and B");
}

TEST(BuildingOrder, PutsEachCopyOfAPieceDownOnItsOwn) {
  // Two V's fill an upright slab (cell x * 3 + z):  V V W | V W W, V the first copy and W
  // the second. Both stand on the table, the second also on the first, and each copy is a
  // step of its own, drawn in its own tone.
  const Structure slab(2, 1, 3, true);
  const PieceCopies copies = {{'V', 0, {0, 1, 3}}, {'V', 1, {2, 4, 5}}};
  const std::vector<BuildingStep> steps = buildingOrder(slab, copies);
  ASSERT_EQ(steps.size(), 2U);
  EXPECT_EQ(steps[0].copy, 0U);
  EXPECT_EQ(steps[1].copy, 1U);
  EXPECT_EQ(supportText(steps[0]), "on the table");
  EXPECT_EQ(supportText(steps[1]), "on the table and V");
  const std::string svg = stepsPicture(slab, copies, steps, {});
  const std::size_t second = svg.find(">Step 2: V<");
  ASSERT_NE(second, std::string::npos);
  const std::string secondTone = "class=\"" + shadeClass('V', Shade::Top, 1) + "\"";
  const std::size_t first = svg.find(">Step 1: V<");
  EXPECT_EQ(svg.substr(0, first).find(secondTone), std::string::npos);
  EXPECT_NE(svg.substr(first, second - first).find(secondTone), std::string::npos);
}

// In the steps picture, the paths of step k's panel come right before its
// caption; among them must be a face in the colour of the piece it adds,
// or the step would show nothing new.
testing::AssertionResult everyStepShowsItsPiece(const std::string& svg,
                                                const std::vector<BuildingStep>& steps) {
  std::size_t panelStart = 0;
  for (std::size_t step = 0; step < steps.size(); ++step) {
    const std::string caption = ">Step " + std::to_string(step + 1) + ": ";
    const std::size_t captionAt = svg.find(caption, panelStart);
    if (captionAt == std::string::npos) {
      return testing::AssertionFailure() << "no caption for step " << step + 1;
    }
    const std::string face = std::string("class=\"") + steps[step].letter;
    if (svg.substr(panelStart, captionAt - panelStart).find(face) == std::string::npos) {
      return testing::AssertionFailure() << "step " << step + 1 << " hides " << steps[step].letter;
    }
    panelStart = captionAt;
  }
  return testing::AssertionSuccess();
}

TEST(StepsPicture, ShowsThePieceEachStepAddsForEverySolutionOfTheCube) {
  const Structure cube = libraryFigure("cube");
  for (const PieceCells& solution : solutionsOf(cube, kAllSolutions)) {
    const std::vector<BuildingStep> steps = buildingOrder(cube, solution);
    ASSERT_TRUE(everyStepShowsItsPiece(stepsPicture(cube, solution, steps, {}), steps));
  }
}

TEST(StepsPicture, AddsOnePieceAtEachStepAndEndsWithTheWhole) {
  const Structure cube = libraryFigure("cube");
  const PieceCells solution = solutionsOf(cube, 1).at(0);
  const std::vector<BuildingStep> steps = buildingOrder(cube, solution);
  const std::string svg = stepsPicture(cube, solution, steps, PictureOptions());
  for (std::size_t step = 0; step < steps.size(); ++step) {
    EXPECT_NE(svg.find(">Step " + std::to_string(step + 1) + ": " + steps[step].letter + "<"),
              std::string::npos);
  }
  EXPECT_NE(svg.find(">Finished<"), std::string::npos);
  EXPECT_LT(svg.size(), 50000U);
}

}  // namespace
}  // namespace soma
