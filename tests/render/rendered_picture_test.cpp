// Every kind of picture as rsvg-convert renders it, looked at pixel by pixel:
// the piece colours are there, each the same in every picture, and the
// background shows where there is no cube.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "render/building_order.h"
#include "render/palette.h"
#include "render/pieces_picture.h"
#include "render/steps_picture.h"
#include "render/svg_picture.h"
#include "rendered_image.h"
#include "soma/pieces.h"
#include "tests/support/figure_solutions.h"
#include "tests/support/sample_figures.h"

namespace soma {
namespace {

using render_testing::Image;
using render_testing::renderSvg;
using samples::libraryFigure;
using samples::solutionsOf;

// A top face is a rhombus of some 700 pixels; antialiased edges never make
// this many pixels of one exact colour.
constexpr std::int64_t manyPixels = 300;

std::int64_t pixelsOf(const Image& image, const std::string& colour) {
  const auto counts = image.colourCounts();
  const auto found = counts.find(colour);
  return found == counts.end() ? 0 : found->second;
}

void expectWhiteCorners(const Image& image) {
  const std::string white = "#ffffff";
  for (const auto& [x, y] : std::vector<std::pair<std::int32_t, std::int32_t>>{
           {0, 0},
           {image.width() - 1, 0},
           {0, image.height() - 1},
           {image.width() - 1, image.height() - 1}}) {
    EXPECT_EQ(hexColour(image.at(x, y)), white) << x << "," << y;
    EXPECT_EQ(image.at(x, y).alpha, 255) << x << "," << y;
  }
}

// Every piece shows some top (a side may be hidden in every view), and
// each of the three shades shows somewhere.
void expectEveryPieceColour(const Image& image) {
  for (const char letter : pieceLetters) {
    EXPECT_GT(pixelsOf(image, fillColour(letter, Shade::top)), manyPixels) << letter;
  }
  for (const Shade shade : {Shade::left, Shade::right}) {
    std::int64_t shaded = 0;
    for (const char letter : pieceLetters) {
      shaded += pixelsOf(image, fillColour(letter, shade));
    }
    EXPECT_GT(shaded, manyPixels) << "shade " << static_cast<int>(shade);
  }
}

TEST(RenderedPicture, ShowsTheSevenPieceColoursOfASolution) {
  const Structure cube = libraryFigure("cube");
  const Image image = renderSvg(solutionPicture(cube, solutionsOf(cube, 1).at(0), {}));
  expectEveryPieceColour(image);
  EXPECT_EQ(pixelsOf(image, fillColour(neutralPaint, Shade::top)), 0);
  // The pieces' outlines, drawn in the darkest colour of the picture.
  EXPECT_GT(pixelsOf(image, "#111111"), manyPixels);
  expectWhiteCorners(image);
}

TEST(RenderedPicture, ShowsABareFigureInTheNeutralColourOnly) {
  const Image image = renderSvg(figurePicture(libraryFigure("well"), {}));
  EXPECT_GT(pixelsOf(image, fillColour(neutralPaint, Shade::top)), manyPixels);
  for (const char letter : pieceLetters) {
    EXPECT_EQ(pixelsOf(image, fillColour(letter, Shade::top)), 0) << letter;
  }
  expectWhiteCorners(image);
}

// Where the header's projection puts points of a 1 x 1 x 2 box with only its
// first cell filled: the middle of the cube's top and of its sides, and a
// point of the empty cell's top beyond the cube's outline.
TEST(RenderedPicture, ShowsTheBackgroundWhereACellIsEmpty) {
  Structure figure(1, 1, 2);
  figure.cell(0, 0, 0) = true;
  PictureOptions wholeOnly;
  wholeOnly.exploded = false;
  const std::string svg = figurePicture(figure, wholeOnly);
  const auto box = svg.find("viewBox=\"") + 9;
  const std::int32_t left = std::stoi(svg.substr(box));
  const std::int32_t top = std::stoi(svg.substr(svg.find(' ', box) + 1));
  const Image image = renderSvg(svg);
  // Lattice (x, y, z) lands at (26 (z - y), 15 (z + y - 2 x)).
  EXPECT_EQ(hexColour(image.at(0 - left, -15 - top)), fillColour(neutralPaint, Shade::top));
  // (1, 0.2, 1.8)
  EXPECT_EQ(hexColour(image.at(42 - left, 0 - top)), "#ffffff");
  // The side faces are shaded, each in its own shade.
  EXPECT_EQ(hexColour(image.at(-13 - left, 8 - top)), fillColour(neutralPaint, Shade::left));
  EXPECT_EQ(hexColour(image.at(13 - left, 8 - top)), fillColour(neutralPaint, Shade::right));
}

TEST(RenderedPicture, ShowsEveryPieceInTheBuildingSteps) {
  const Structure figure = libraryFigure("lighthouse");
  const PieceCells solution = solutionsOf(figure, 1).at(0);
  const Image image =
      renderSvg(stepsPicture(figure, solution, buildingOrder(figure, solution), {}));
  expectEveryPieceColour(image);
  // The pieces placed before a step are shown in the neutral colour.
  EXPECT_GT(pixelsOf(image, fillColour(neutralPaint, Shade::top)), manyPixels);
  expectWhiteCorners(image);
}

TEST(RenderedPicture, ShowsTheSevenPiecesInTheirColours) {
  const Image image = renderSvg(piecesPicture({}));
  expectEveryPieceColour(image);
  expectWhiteCorners(image);
}

}  // namespace
}  // namespace soma
