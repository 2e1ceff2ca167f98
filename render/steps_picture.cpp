/*
 * Draws a grid of panels on one canvas, a panel for each step and one more for the finished
 * figure. Every panel takes its cubes from the same painted solution, filtered by the steps
 * reached so far, and its caption from the same functions that give the words to other callers.
 * Cubes are matched to steps by letter and copy, so the steps must have been made for the solution
 * passed with them.
 */
#include "render/steps_picture.h"

#include <algorithm>

namespace soma {
namespace {

// Used both between columns and between rows.
constexpr std::int32_t panelGap = 30;
constexpr std::int32_t captionGap = 22;
constexpr std::int32_t lineHeight = 17;
// Serves to choose the number of columns; the document's real width follows from what is drawn.
constexpr std::int32_t pictureWidth = 1000;
constexpr std::int32_t maxColumns = 4;
constexpr std::int32_t margin = 10;

// The cubes of the pieces placed up to step `last`, the last one in its own
// colour and the others in the neutral one.
std::vector<PaintedCube> cubesUpTo(const std::vector<PaintedCube>& solved,
                                   const std::vector<BuildingStep>& steps, std::size_t last) {
  std::vector<PaintedCube> cubes;
  for (const PaintedCube& cube : solved) {
    // The search stops just after step `last`, so its result has three meanings: the step itself
    // is the new piece, an earlier one is a piece already there, and the end of the range is a
    // piece still to come, whose cubes are left out. `last` must be a valid index into steps.
    const auto placed =
        std::find_if(steps.begin(), steps.begin() + static_cast<std::ptrdiff_t>(last) + 1,
                     [&](const BuildingStep& step) {
                       // The letter alone would not do: two copies of one piece are placed in
                       // different steps.
                       return step.letter == cube.paint && step.copy == cube.copy;
                     });
    if (placed == steps.begin() + static_cast<std::ptrdiff_t>(last)) {
      cubes.push_back(cube);
    } else if (placed != steps.begin() + static_cast<std::ptrdiff_t>(last) + 1) {
      cubes.push_back({cube.x, cube.y, cube.z, neutralPaint});
    }
  }
  return cubes;
}

std::string joinLetters(const std::vector<char>& letters) {
  std::string text;
  for (std::size_t i = 0; i < letters.size(); ++i) {
    if (i > 0) {
      // Only the last letter gets "and": "A", "A and B", "A, B and C". An empty list gives an
      // empty text.
      text += i + 1 == letters.size() ? " and " : ", ";
    }
    text += letters[i];
  }
  return text;
}

}  // namespace

std::string moveText(const BuildingStep& step) {
  if (!step.from) {
    return "no straight move brings it in";
  }
  const AxisStep from = *step.from;
  if (from == fromAbove) {
    return "";
  }
  // "back" is what remains after the other directions, so a direction added later needs a case of
  // its own or it will be called the back.
  const char* side = from == fromFront   ? "front"
                     : from == fromRight ? "right"
                     : from == fromLeft  ? "left"
                                         : "back";
  return std::string("slide it in from the ") + side;
}

std::string restText(const BuildingStep& step) {
  if (!step.rests()) {
    return "hold it: it rests on nothing yet";
  }
  // From here on a piece off the table is taken to have a piece under it; an empty restsOn would
  // leave a bare "on ".
  if (!step.onTable) {
    return "on " + joinLetters(step.restsOn);
  }
  return step.restsOn.empty() ? "on the table" : "on the table and " + joinLetters(step.restsOn);
}

// For callers that want one line; the picture puts the two parts on separate lines instead.
std::string supportText(const BuildingStep& step) {
  const std::string move = moveText(step);
  return move.empty() ? restText(step) : move + "; " + restText(step);
}

std::string stepsPicture(const Structure& figure, const PieceCells& solution,
                         const std::vector<BuildingStep>& steps, const PictureOptions& options) {
  return stepsPicture(figure, asPieceCopies(solution), steps, options);
}

std::string stepsPicture(const Structure& figure, const PieceCopies& solution,
                         const std::vector<BuildingStep>& steps, const PictureOptions& options) {
  const BoxSize box = boxOf(figure);
  const std::vector<PaintedCube> solved = paintCubes(figure, solution);
  // Measured on the whole box, not on the cubes placed so far, so the figure keeps its place and
  // size from panel to panel.
  const Bounds panel = projectedBox(box, 0, 0);
  // Wide enough for the longest caption as well as for the figure.
  const std::int32_t panelWidth = std::max(panel.width(), 200);
  // A line more under every picture when some step says its move.
  const bool movesSaid = std::any_of(steps.begin(), steps.end(),
                                     [](const BuildingStep& step) { return !step.lowered(); });
  // Step, move and rest, or step and rest alone. All panels get the same room, 73 or 56 units with
  // the gap, so that the rows stay level.
  const std::int32_t captionLines = movesSaid ? 3 : 2;
  const std::int32_t panelHeight = panel.height() + captionGap + captionLines * lineHeight;
  // Panels 200 wide give 1000 / 230 = 4 columns, and 300 wide give 3. Above 970 the division gives
  // 0, which the clamp raises to 1.
  const std::int32_t columns =
      std::clamp(pictureWidth / (panelWidth + panelGap), std::int32_t{1}, maxColumns);
  SvgCanvas canvas;
  std::string paints;
  // One panel per step, and a last one with the finished figure in colour.
  for (std::size_t i = 0; i <= steps.size(); ++i) {
    // Panels fill a row before the next begins: with 4 columns, step 5 (i = 4) opens the second
    // row.
    const auto column = static_cast<std::int32_t>(i) % columns;
    const auto row = static_cast<std::int32_t>(i) / columns;
    const std::int32_t left = column * (panelWidth + panelGap);
    const std::int32_t top = row * (panelHeight + panelGap);
    // The figure centred in its panel.
    const std::int32_t originX = left + (panelWidth - panel.width()) / 2 - panel.left;
    // The box's top edge need not be at 0: with panel.top at -20 and top at 300 the origin is 320,
    // and the drawing starts at 300.
    const std::int32_t originY = top - panel.top;
    const bool finished = i == steps.size();
    const std::vector<PaintedCube> cubes = finished ? solved : cubesUpTo(solved, steps, i);
    if (finished) {
      drawCubes(cubes, box, originX, originY, canvas);
    } else {
      drawCubesRevealing(cubes, steps[i].letter, box, originX, originY, canvas);
    }
    // Gathered from every panel, because the neutral paint of earlier pieces may be missing from
    // the finished figure. Letters may repeat.
    paints += paintsOf(cubes);
    const std::int32_t captionY = top + panel.height() + captionGap;
    const std::int32_t centre = left + panelWidth / 2;
    // The last panel must leave the loop body here, as steps[i] would be past the end.
    if (finished) {
      canvas.text(centre, captionY, "Finished", TextAnchor::Middle, 15);
      continue;
    }
    canvas.text(centre, captionY, "Step " + std::to_string(i + 1) + ": " + steps[i].letter,
                TextAnchor::Middle, 15);
    std::int32_t lineY = captionY + lineHeight;
    if (const std::string move = moveText(steps[i]); !move.empty()) {
      canvas.text(centre, lineY, move, TextAnchor::Middle, 13);
      // Without a move the rest text takes the second line, and the third, if there is one, stays
      // blank.
      lineY += lineHeight;
    }
    canvas.text(centre, lineY, restText(steps[i]), TextAnchor::Middle, 13);
  }
  // The solved figure holds every copy that any panel shows, so its tones are enough. Without
  // embedStyle the surrounding page has to bring the style sheet.
  const std::string style =
      options.embedStyle ? styleSheet(paints, tonesOf(solved)) : std::string();
  return canvas.document(options.title, style, margin);
}

}  // namespace soma
