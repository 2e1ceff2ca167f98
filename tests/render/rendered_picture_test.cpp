// Every kind of picture as rsvg-convert renders it, looked at pixel by pixel:
// the piece colours are there, each the same in every picture, and the
// background shows where there is no cube.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "assembly/building_order.h"
#include "render/layered_text.h"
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
    EXPECT_GT(pixelsOf(image, fillColour(letter, Shade::Top)), manyPixels) << letter;
  }
  for (const Shade shade : {Shade::Left, Shade::Right}) {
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
  EXPECT_EQ(pixelsOf(image, fillColour(neutralPaint, Shade::Top)), 0);
  // The pieces' outlines, drawn in the darkest colour of the picture.
  EXPECT_GT(pixelsOf(image, "#111111"), manyPixels);
  expectWhiteCorners(image);
}

TEST(RenderedPicture, ShowsABareFigureInTheNeutralColourOnly) {
  const Image image = renderSvg(figurePicture(libraryFigure("well"), {}));
  EXPECT_GT(pixelsOf(image, fillColour(neutralPaint, Shade::Top)), manyPixels);
  for (const char letter : pieceLetters) {
    EXPECT_EQ(pixelsOf(image, fillColour(letter, Shade::Top)), 0) << letter;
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
  EXPECT_EQ(hexColour(image.at(0 - left, -15 - top)), fillColour(neutralPaint, Shade::Top));
  // (1, 0.2, 1.8)
  EXPECT_EQ(hexColour(image.at(42 - left, 0 - top)), "#ffffff");
  // The side faces are shaded, each in its own shade.
  EXPECT_EQ(hexColour(image.at(-13 - left, 8 - top)), fillColour(neutralPaint, Shade::Left));
  EXPECT_EQ(hexColour(image.at(13 - left, 8 - top)), fillColour(neutralPaint, Shade::Right));
}

TEST(RenderedPicture, ShowsEveryPieceInTheBuildingSteps) {
  const Structure figure = libraryFigure("lighthouse");
  const PieceCells solution = solutionsOf(figure, 1).at(0);
  const Image image =
      renderSvg(stepsPicture(figure, solution, buildingOrder(figure, solution), {}));
  expectEveryPieceColour(image);
  // The pieces placed before a step are shown in the neutral colour.
  EXPECT_GT(pixelsOf(image, fillColour(neutralPaint, Shade::Top)), manyPixels);
  expectWhiteCorners(image);
}

TEST(RenderedPicture, ShowsTheSevenPiecesInTheirColours) {
  const Image image = renderSvg(piecesPicture({}));
  expectEveryPieceColour(image);
  expectWhiteCorners(image);
}

struct Rgb {
  int red = 0;
  int green = 0;
  int blue = 0;
};

Rgb rgbOf(const std::string& hex) {
  const auto channel = [&](std::size_t at) { return std::stoi(hex.substr(at, 2), nullptr, 16); };
  return {channel(1), channel(3), channel(5)};
}

// The colours in which a step may show its new piece: its three shades, and
// each of them seen through one shade of an earlier, neutral cube, which
// lets half of what is behind it show.
std::vector<Rgb> shownColours(char letter) {
  std::vector<Rgb> colours;
  for (const Shade shade : {Shade::Top, Shade::Left, Shade::Right}) {
    const Rgb piece = rgbOf(fillColour(letter, shade));
    colours.push_back(piece);
    for (const Shade glass : {Shade::Top, Shade::Left, Shade::Right}) {
      const Rgb front = rgbOf(fillColour(neutralPaint, glass));
      colours.push_back({(piece.red + front.red) / 2, (piece.green + front.green) / 2,
                         (piece.blue + front.blue) / 2});
    }
  }
  return colours;
}

using ColourCounts = std::map<std::string, std::int64_t>;

// The pixels of an image (its colour counts) in one of `colours`, to within
// the rounding of a blend.
std::int64_t pixelsNear(const ColourCounts& image, const std::vector<Rgb>& colours) {
  std::int64_t pixels = 0;
  for (const auto& [hex, count] : image) {
    const Rgb seen = rgbOf(hex);
    for (const Rgb& colour : colours) {
      if (std::abs(seen.red - colour.red) <= 2 && std::abs(seen.green - colour.green) <= 2 &&
          std::abs(seen.blue - colour.blue) <= 2) {
        pixels += count;
        break;
      }
    }
  }
  return pixels;
}

// The pieces of a solution drawn alone, side by side in the figure's box,
// each as a step shows it when nothing stands in front of it.
Image piecesAlone(const Structure& figure, const PieceCells& solution) {
  const BoxSize box = boxOf(figure);
  const std::vector<PaintedCube> cubes = paintCubes(figure, &solution);
  SvgCanvas canvas;
  std::int32_t left = 0;
  for (const auto& entry : solution) {
    std::vector<PaintedCube> piece;
    std::copy_if(cubes.begin(), cubes.end(), std::back_inserter(piece),
                 [&](const PaintedCube& cube) { return cube.paint == entry.first; });
    const Bounds area = projectedBox(box, 0, 0);
    drawCubes(piece, box, left - area.left, -area.top, canvas);
    left += area.width() + 20;
  }
  return renderSvg(canvas.document("", styleSheet(allPaints()), 10));
}

PictureOptions figureAlone() {
  PictureOptions options;
  options.exploded = false;
  options.legend = false;
  return options;
}

// How much of each step's new piece the building steps show, as a share of
// what the piece shows when drawn alone in the same view. A letter is in
// colour only in its own step and in the finished figure, whose picture is
// the solution's whole view, so its pixels in the steps picture less those
// of the solution's picture are those of its step.
std::map<char, double> shownShares(const Structure& figure, const PieceCells& solution) {
  const ColourCounts steps =
      renderSvg(stepsPicture(figure, solution, buildingOrder(figure, solution), {})).colourCounts();
  const ColourCounts finished =
      renderSvg(solutionPicture(figure, solution, figureAlone())).colourCounts();
  const ColourCounts alone = piecesAlone(figure, solution).colourCounts();
  std::map<char, double> shares;
  for (const auto& entry : solution) {
    const std::vector<Rgb> colours = shownColours(entry.first);
    const std::int64_t step = pixelsNear(steps, colours) - pixelsNear(finished, colours);
    shares[entry.first] =
        static_cast<double>(step) / static_cast<double>(pixelsNear(alone, colours));
  }
  return shares;
}

// A pyramid of a 4 x 4, a 3 x 3 and a 2 x 1 layer, all in one corner: the
// pieces of its back rise above those placed before them in front.
Structure cornerPyramid() {
  Structure figure(3, 4, 4);
  for (std::int32_t y = 0; y < 4; ++y) {
    for (std::int32_t z = 0; z < 4; ++z) {
      figure.cell(0, y, z) = true;
      figure.cell(1, y, z) = y < 3 && z < 3;
    }
  }
  figure.cell(2, 0, 0) = true;
  figure.cell(2, 0, 1) = true;
  return figure;
}

// Most of a piece: a step may lose a few pixels to the edges of the cubes
// in front of its new piece, never a large part of the piece.
constexpr double mostOfAPiece = 0.85;

void expectMostOfEachNewPiece(const Structure& figure, std::uint32_t solutions) {
  for (const PieceCells& solution : solutionsOf(figure, solutions)) {
    for (const auto& [letter, share] : shownShares(figure, solution)) {
      EXPECT_GT(share, mostOfAPiece) << letter << " in\n" << solutionText(figure, solution);
    }
  }
}

// In the first solutions of the pyramid, a P or a V is placed behind pieces
// that stand taller in front of it.
TEST(BuildingSteps, ShowMostOfEachNewPieceBehindTallerOnes) {
  expectMostOfEachNewPiece(cornerPyramid(), 12);
}

class LibraryBuildingSteps : public testing::TestWithParam<std::string> {};

TEST_P(LibraryBuildingSteps, ShowMostOfEachNewPiece) {
  expectMostOfEachNewPiece(libraryFigure(GetParam()), 1);
}

// The figures of the library that have solutions.
INSTANTIATE_TEST_SUITE_P(FigureLibrary, LibraryBuildingSteps,
                         testing::Values("bathtub", "buttressed-wall", "camel", "chair", "cube",
                                         "dog", "lighthouse", "podium", "rampart", "snake", "sofa",
                                         "staircase", "step-pyramid", "tower", "well"),
                         [](const auto& info) {
                           return samples::libraryFigureTestName(info.param);
                         });

}  // namespace
}  // namespace soma
