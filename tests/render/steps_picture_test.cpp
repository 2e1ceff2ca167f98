// The building steps: the words under each step, and a picture that shows
// one piece more at each step.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "assembly/building_order.h"
#include "render/palette.h"
#include "render/steps_picture.h"
#include "soma/index_limits.h"
#include "soma/pieces.h"
#include "tests/support/figure_solutions.h"
#include "tests/support/sample_figures.h"

namespace soma {
namespace {

using samples::libraryFigure;
using samples::solutionsOf;

BuildingStep stepWith(std::optional<AxisStep> from, bool onTable, std::vector<char> restsOn) {
  return {'T', 0, {}, from, onTable, std::move(restsOn)};
}

TEST(StepWords, SayTheMoveWhenItIsNotALoweringAndThenWhatThePieceRestsOn) {
  const struct {
    BuildingStep step;
    std::string move;
    std::string support;
  } cases[] = {
      {stepWith(fromAbove, true, {}), "", "on the table"},
      {stepWith(fromAbove, true, {'L'}), "", "on the table and L"},
      {stepWith(fromAbove, false, {'A', 'B', 'V'}), "", "on A, B and V"},
      {stepWith(fromAbove, false, {}), "", "hold it: it rests on nothing yet"},
      {stepWith(fromFront, true, {}), "slide it in from the front",
       "slide it in from the front; on the table"},
      {stepWith(fromRight, false, {'A'}), "slide it in from the right",
       "slide it in from the right; on A"},
      {stepWith(fromLeft, false, {}), "slide it in from the left",
       "slide it in from the left; hold it: it rests on nothing yet"},
      {stepWith(fromBack, true, {'Z'}), "slide it in from the back",
       "slide it in from the back; on the table and Z"},
      {stepWith(std::nullopt, false, {'P'}), "no straight move brings it in",
       "no straight move brings it in; on P"},
  };
  for (const auto& [step, move, support] : cases) {
    EXPECT_EQ(moveText(step), move);
    EXPECT_EQ(supportText(step), support);
  }
}

TEST(StepsPicture, DrawsEachCopyOfAPieceInItsOwnTone) {
  // Two V's fill an upright slab (cell x * 3 + z):  V V W | V W W, V the first copy and W
  // the second, each a step of its own, drawn in its own tone.
  const Structure slab(2, 1, 3, true);
  const PieceCopies copies = {{'V', 0, {0, 1, 3}}, {'V', 1, {2, 4, 5}}};
  const std::vector<BuildingStep> steps = buildingOrder(slab, copies);
  ASSERT_EQ(steps.size(), 2U);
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

TEST(StepsPicture, WritesASlideOnALineOfItsOwnAboveWhatThePieceRestsOn) {
  // A 2 x 1 x 3 slab (cell x * 3 + z):  A A B below, B B A above: B slides in from the front.
  Structure slab(2, 1, 3, true);
  const PieceCells solution = {{'A', {0, 1, 5}}, {'B', {2, 3, 4}}};
  const std::vector<BuildingStep> steps = buildingOrder(slab, solution);
  const std::string svg = stepsPicture(slab, solution, steps, {});
  const std::size_t title = svg.find(">Step 2: B<");
  const std::size_t move = svg.find(">slide it in from the front<");
  const std::size_t rest = svg.find(">on the table and A<");
  ASSERT_NE(title, std::string::npos);
  EXPECT_LT(title, move);
  EXPECT_LT(move, rest);
  EXPECT_NE(rest, std::string::npos);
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
