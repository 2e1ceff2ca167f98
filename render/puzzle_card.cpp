/*
 * Builds the whole page as one SVG string, from the top words down to the task. The figure is
 * drawn on a canvas of its own, and the rectangle this canvas ends up covering becomes the viewBox
 * of a nested svg element, which fits it into a fixed area of the page. Only the canvas body is
 * nested, so the outer page must supply the style sheet, with each paint and tone the figure uses.
 */
#include "render/puzzle_card.h"

#include <string_view>
#include <vector>

#include "render/svg_canvas.h"
#include "render/svg_picture.h"
#include "soma/pieces.h"

namespace soma {
namespace {

// The page in tenths of a millimetre, and where the figure goes on it.
constexpr std::int32_t pageWidth = 2100;
constexpr std::int32_t pageHeight = 2970;
constexpr std::int32_t pageMargin = 150;
// The lines of text stand outside these two limits, at fixed baselines (330 and 480 above, 2640
// and 2760 below): move them together.
constexpr std::int32_t figureTop = 600;
constexpr std::int32_t figureBottom = 2500;
// This gap and figureMargin are in the figure's own units, not the page's, and are scaled with it.
constexpr std::int32_t legendGap = 30;
constexpr std::int32_t figureMargin = 10;

// One centred line with its baseline at y. The content is escaped; the weight goes in as it is.
void appendText(std::string& svg, std::int32_t y, std::int32_t size, std::string_view weight,
                std::string_view content) {
  svg += "<text x=\"";
  appendNumber(svg, pageWidth / 2);
  svg += "\" y=\"";
  appendNumber(svg, y);
  svg += "\" font-size=\"";
  appendNumber(svg, size);
  svg += "\" font-weight=\"";
  svg += weight;
  svg += "\" text-anchor=\"middle\">";
  svg += escapeXml(content);
  svg += "</text>";
}

std::string lettersOf(const PieceCopies& given) {
  std::string letters;
  for (const PieceCopy& piece : given) {
    // The separator is chosen while the string is still as the last round left it, so the first
    // letter gets none. A piece given twice has its letter twice.
    letters.append(letters.empty() ? "" : ", ").push_back(piece.letter);
  }
  return letters;
}

std::string piecesText(std::size_t count) {
  return std::to_string(count) + (count == 1 ? " piece" : " pieces");
}

// The legend: each given piece in its colour, then the grey cubes that the others fill.
std::vector<LegendEntry> cardLegend(const PieceCopies& given, std::size_t others) {
  std::vector<LegendEntry> legend;
  // Follows the order of pieceLetters, not that of the given pieces, and merges copies: two copies
  // of one letter make one entry with two tones.
  for (const char letter : pieceLetters) {
    Tone copies = 0;
    for (const PieceCopy& piece : given) {
      copies += piece.letter == letter ? 1 : 0;
    }
    if (copies > 0) {
      legend.push_back({letter, std::string(1, letter), copies});
    }
  }
  legend.push_back({neutralPaint, "the other " + piecesText(others) + " go here", 1});
  return legend;
}

// The figure and its legend as a picture of its own, placed in the page's figure area.
std::string figureInset(const Structure& figure, const PieceCopies& given, std::size_t others) {
  const std::vector<PaintedCube> cubes = paintCubes(figure, given);
  SvgCanvas canvas;
  drawFigureViews(cubes, boxOf(figure), true, 0, 0, canvas);
  // The legend hangs below what is drawn so far, so the views must come first; drawing it widens
  // the bounds that the viewBox is made from below.
  drawLegend(cardLegend(given, others), canvas.bounds().left, canvas.bounds().bottom + legendGap,
             canvas);
  const Bounds& b = canvas.bounds();
  std::string svg = "<svg x=\"";
  appendNumber(svg, pageMargin);
  svg += "\" y=\"";
  appendNumber(svg, figureTop);
  svg += "\" width=\"";
  // The area is 1800 by 1900 units. SVG's default fitting keeps the proportions and centres the
  // picture in it.
  appendNumber(svg, pageWidth - 2 * pageMargin);
  svg += "\" height=\"";
  appendNumber(svg, figureBottom - figureTop);
  svg += "\" viewBox=\"";
  for (const std::int32_t value : {b.left - figureMargin, b.top - figureMargin,
                                   b.width() + 2 * figureMargin, b.height() + 2 * figureMargin}) {
    appendNumber(svg, value);
    svg += ' ';
  }
  // Each of the four numbers left a space behind it; the last space becomes the closing quote.
  svg.back() = '"';
  svg += ">";
  svg += canvas.body();
  svg += "</svg>";
  return svg;
}

}  // namespace

std::string puzzleCard(const Structure& figure, const PieceCopies& given,
                       const PuzzleCardText& text) {
  // An unsigned subtraction: given must not hold more pieces than pieceCount, or the result wraps
  // round to a huge number. With 7 pieces and 2 given, 5 are left.
  const std::size_t others = text.pieceCount - given.size();
  const std::string heading = text.name.empty() ? text.code : text.name;
  std::string paints = "N";
  for (const PieceCopy& piece : given) {
    paints.push_back(piece.letter);
  }
  Tone tones = 1;
  for (const PieceCopy& piece : given) {
    // A tone index counts from 0, so a copy in tone 1 needs two tones in the style sheet.
    tones = std::max<Tone>(tones, static_cast<Tone>(toneOfCopy(piece.copy) + 1));
  }
  std::string svg =
      "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"210mm\" height=\"297mm\" viewBox=\"0 0 ";
  appendNumber(svg, pageWidth);
  svg += ' ';
  appendNumber(svg, pageHeight);
  svg += "\" role=\"img\" font-family=\"sans-serif\" fill=\"#222\"><title>";
  svg += escapeXml("Puzzle: " + heading + ", one solution");
  svg += "</title><style>";
  svg += styleSheet(paints, tones);
  svg += "</style><rect width=\"100%\" height=\"100%\" fill=\"#fff\"/>";
  appendText(svg, 330, 120, "bold", heading);
  appendText(svg, 480, 80, "normal", "one solution");
  svg += figureInset(figure, given, others);
  const std::string task = given.empty() ? "Build the figure with the " + piecesText(others) + "."
                                         : "Given: " + lettersOf(given) + ". Place the other " +
                                               piecesText(others) + " to fill the grey cubes.";
  appendText(svg, 2640, 60, "normal", task);
  // Without a name the code is already the heading, and is not said twice.
  if (!text.name.empty()) {
    appendText(svg, 2760, 42, "normal", text.code);
  }
  svg += "</svg>\n";
  return svg;
}

}  // namespace soma
