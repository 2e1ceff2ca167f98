// The SVG text of the pictures: which faces are drawn, what the exploded view
// shows, the colours and the legend, and the size of a file.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <iterator>
#include <random>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "render/palette.h"
#include "render/pieces_picture.h"
#include "render/svg_picture.h"
#include "soma/orientation_table.h"
#include "soma/pieces.h"
#include "tests/support/figure_solutions.h"
#include "tests/support/sample_figures.h"
#include "text_occurrences.h"

namespace soma {
namespace {

using render_testing::occurrences;
using samples::libraryFigure;
using samples::solutionsOf;

// Faces of one shade: the paths of that class.
std::size_t facesOf(const std::string& svg, Paint paint, Shade shade) {
  return occurrences(svg, "class=\"" + shadeClass(paint, shade) + "\"");
}

// A caption's text element, as the pictures write it.
std::string textElement(const std::string& content) {
  std::string element(1, '>');
  element += content;
  element += "</text>";
  return element;
}

// Every path but the outlines of the pieces (class "o") is a face.
std::size_t allFaces(const std::string& svg) {
  return occurrences(svg, "<path ") - occurrences(svg, "<path class=\"o\"");
}

PictureOptions wholeOnly() {
  PictureOptions options;
  options.exploded = false;
  return options;
}

TEST(FigurePicture, DrawsOnlyTheOuterFacesOfTheCube) {
  const std::string svg = figurePicture(samples::fullCube(), wholeOnly());
  for (const Shade shade : {Shade::Top, Shade::Left, Shade::Right}) {
    EXPECT_EQ(facesOf(svg, neutralPaint, shade), 9U);
  }
  EXPECT_EQ(allFaces(svg), 27U);
}

TEST(FigurePicture, LeavesOutACubeHiddenRightBehindAnother) {
  // (0,0,0) is right behind (1,1,1) on the line of sight: only the near one
  // shows, and the third cube, beside them, shows all three faces.
  Structure figure(2, 2, 3);
  figure.cell(0, 0, 0) = true;
  figure.cell(1, 1, 1) = true;
  figure.cell(0, 0, 2) = true;
  EXPECT_EQ(allFaces(figurePicture(figure, wholeOnly())), 6U);
}

TEST(FigurePicture, DrawsAFaceThatIsOnlyPartlyHidden) {
  // The raised cube in front covers half of the top and of the left face of
  // the cube behind it; the other halves show, so those faces are drawn.
  Structure figure(2, 2, 1);
  figure.cell(0, 0, 0) = true;
  figure.cell(1, 1, 0) = true;
  const std::string svg = figurePicture(figure, wholeOnly());
  EXPECT_EQ(facesOf(svg, neutralPaint, Shade::Top), 2U);
  EXPECT_EQ(allFaces(svg), 6U);
}

// Beside the whole, the exploded view shows the top of every cube, the
// centre of the cube included: its top faces are those of the whole picture
// plus one per cube.
class ExplodedView : public testing::TestWithParam<std::string> {};

TEST_P(ExplodedView, ShowsTheTopOfEveryCube) {
  const Structure figure = libraryFigure(GetParam());
  const std::vector<PieceCells> solutions = solutionsOf(figure, 1);
  ASSERT_EQ(solutions.size(), 1U);
  const PictureOptions both;
  std::size_t tops = 0;
  std::size_t wholeTops = 0;
  for (const char letter : pieceLetters) {
    tops += facesOf(solutionPicture(figure, solutions[0], both), letter, Shade::Top);
    wholeTops += facesOf(solutionPicture(figure, solutions[0], wholeOnly()), letter, Shade::Top);
  }
  EXPECT_EQ(tops - wholeTops, static_cast<std::size_t>(figureCubeCount));
}

INSTANTIATE_TEST_SUITE_P(FigureLibrary, ExplodedView,
                         testing::Values("cube", "well", "lighthouse", "bathtub", "snake", "camel",
                                         "tower"));

TEST(ExplodedView, NamesEveryLayerFromTheBottomUp) {
  const std::string svg = figurePicture(libraryFigure("lighthouse"), PictureOptions());
  for (int layer = 1; layer <= 7; ++layer) {
    EXPECT_EQ(occurrences(svg, textElement("layer " + std::to_string(layer))), 1U) << layer;
  }
  // The captions are written bottom layer first, each higher than the last.
  std::int32_t previous = 1 << 30;
  for (int layer = 1; layer <= 7; ++layer) {
    const auto caption = svg.find(textElement("layer " + std::to_string(layer)));
    const auto y = svg.rfind(" y=\"", caption);
    const std::int32_t height = std::stoi(svg.substr(y + 4));
    EXPECT_LT(height, previous) << layer;
    previous = height;
  }
}

TEST(ExplodedView, IsLeftOutForASingleLayer) {
  const Structure flat(1, 3, 9, true);
  EXPECT_EQ(figurePicture(flat, PictureOptions()), figurePicture(flat, wholeOnly()));
  EXPECT_EQ(figurePicture(flat, PictureOptions()).find(">layer "), std::string::npos);
}

TEST(SolutionPicture, PaintsEachPieceInItsColourWithALegend) {
  const Structure cube = samples::fullCube();
  const std::vector<PieceCells> solutions = solutionsOf(cube, 2);
  for (const PieceCells& solution : solutions) {
    const std::string svg = solutionPicture(cube, solution, PictureOptions());
    EXPECT_EQ(facesOf(svg, neutralPaint, Shade::Top), 0U);
    for (const char letter : pieceLetters) {
      // The same colour for a letter in every picture.
      std::string rule(1, '.');
      rule += shadeClass(letter, Shade::Top);
      rule += "{fill:" + fillColour(letter, Shade::Top) + "}";
      EXPECT_NE(svg.find(rule), std::string::npos) << letter;
      EXPECT_GT(facesOf(svg, letter, Shade::Top), 0U) << letter;
      EXPECT_EQ(occurrences(svg, textElement(std::string(1, letter))), 1U) << letter;
    }
  }
}

TEST(SolutionPicture, IsAScalableDocumentUnderFiftyKilobytes) {
  const Structure cube = samples::fullCube();
  PictureOptions options;
  options.title = "Solution 1 of <cube> & co";
  const std::string svg = solutionPicture(cube, solutionsOf(cube, 1).at(0), options);
  EXPECT_LT(svg.size(), 50000U);
  EXPECT_EQ(svg.rfind("<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"", 0), 0U);
  EXPECT_EQ(svg.substr(svg.size() - 7), "</svg>\n");
  EXPECT_NE(svg.find("<title>Solution 1 of &lt;cube&gt; &amp; co</title>"), std::string::npos);
}

TEST(SolutionPicture, LeavesNeutralACellThatNoPieceHolds) {
  Structure figure(1, 1, 2, true);
  const PieceCells half = {{'L', {0}}};
  PictureOptions options = wholeOnly();
  options.legend = false;
  const std::string svg = solutionPicture(figure, half, options);
  EXPECT_EQ(facesOf(svg, 'L', Shade::Top), 1U);
  EXPECT_EQ(facesOf(svg, neutralPaint, Shade::Top), 1U);
}

TEST(SolutionPicture, ShowsEachPieceInTheLegendInItsShape) {
  const Structure cube = samples::fullCube();
  const PieceCells solution = solutionsOf(cube, 1).at(0);
  PictureOptions noLegend;
  noLegend.legend = false;
  const std::string with = solutionPicture(cube, solution, PictureOptions());
  const std::string without = solutionPicture(cube, solution, noLegend);
  for (std::size_t piece = 0; piece < pieceCount; ++piece) {
    const char letter = letterOfPiece(piece);
    std::size_t legendFaces = 0;
    for (const Shade shade : {Shade::Top, Shade::Left, Shade::Right}) {
      legendFaces += facesOf(with, letter, shade) - facesOf(without, letter, shade);
    }
    BoxSize box;
    const std::vector<PaintedCube> shape = pieceShown(piece, box);
    EXPECT_EQ(legendFaces, static_cast<std::size_t>(visibleFaceCount(shape, box))) << letter;
  }
}

struct PlacedText {
  std::string content;
  std::int32_t x = 0;
  std::int32_t y = 0;
};

std::vector<PlacedText> textsOf(const std::string& svg) {
  std::vector<PlacedText> texts;
  for (auto at = svg.find("<text x=\""); at != std::string::npos;
       at = svg.find("<text x=\"", at + 1)) {
    PlacedText text;
    text.x = std::stoi(svg.substr(at + 9));
    text.y = std::stoi(svg.substr(svg.find(" y=\"", at) + 4));
    const auto start = svg.find('>', at) + 1;
    text.content = svg.substr(start, svg.find('<', start) - start);
    texts.push_back(text);
  }
  return texts;
}

// The numbers along the front of layer 1 in the exploded view are those of
// the layered text: each number of a cell stands nearest the front end of
// that cell's column (z), each number of a line nearest the right end of
// that line (y), so line 1, cell 1 is the back corner. Told apart by their
// side: the cells' numbers run along the left edge, the lines' along the
// right.
TEST(ExplodedView, NumbersTheLinesAndCellsOfTheFirstLayer) {
  for (const auto& [dimY, dimZ] :
       std::vector<std::pair<std::int32_t, std::int32_t>>{{3, 5}, {4, 2}, {1, 3}}) {
    const Structure figure(2, dimY, dimZ, true);
    const std::string svg = figurePicture(figure, PictureOptions());
    // The first plate is layer 1's; it starts at the lattice origin of its
    // layer, the back corner of the footprint.
    const auto plate = svg.find("<path class=\"f\" d=\"M") + 20;
    const std::int32_t originX = std::stoi(svg.substr(plate));
    const std::int32_t originY = std::stoi(svg.substr(svg.find(' ', plate) + 1));
    // The middles of the front edges' segments, cells' then lines', doubled.
    std::vector<std::pair<std::int32_t, std::int32_t>> ends;
    for (std::int32_t z = 0; z < dimZ; ++z) {
      ends.emplace_back(2 * originX + 26 * (2 * z + 1 - 2 * dimY),
                        2 * originY + 15 * (2 * z + 1 + 2 * dimY));
    }
    for (std::int32_t y = 0; y < dimY; ++y) {
      ends.emplace_back(2 * originX + 26 * (2 * dimZ - 2 * y - 1),
                        2 * originY + 15 * (2 * dimZ + 2 * y + 1));
    }
    std::vector<std::string> seen(ends.size());
    for (const PlacedText& text : textsOf(svg)) {
      if (text.content.empty() || !std::isdigit(static_cast<unsigned char>(text.content[0]))) {
        continue;
      }
      std::size_t nearest = 0;
      std::int64_t best = INT64_MAX;
      for (std::size_t i = 0; i < ends.size(); ++i) {
        const std::int64_t dx = 2 * text.x - ends[i].first;
        const std::int64_t dy = 2 * (text.y - 4) - ends[i].second;
        if (dx * dx + dy * dy < best) {
          best = dx * dx + dy * dy;
          nearest = i;
        }
      }
      EXPECT_TRUE(seen[nearest].empty()) << text.content;
      seen[nearest] = text.content;
    }
    for (std::size_t i = 0; i < ends.size(); ++i) {
      const auto number = static_cast<std::int32_t>(i) < dimZ ? i + 1 : i + 1 - dimZ;
      EXPECT_EQ(seen[i], std::to_string(number)) << dimY << " x " << dimZ << ", end " << i;
    }
    EXPECT_EQ(occurrences(svg, textElement("cell")), 1U);
    EXPECT_EQ(occurrences(svg, textElement("line")), 1U);
  }
}

// The segments of the pieces' outlines: one move in an outline path each.
std::size_t outlineSegments(const std::string& svg) {
  const std::string opening = "<path class=\"o\" d=\"";
  std::size_t segments = 0;
  for (auto at = svg.find(opening); at != std::string::npos; at = svg.find(opening, at + 1)) {
    const auto start = at + opening.size();
    segments += occurrences(svg.substr(start, svg.find('"', start) - start), "M");
  }
  return segments;
}

TEST(SolutionPicture, OutlinesWherePiecesMeet) {
  // Two cubes side by side along z: as one piece, only the outline of the
  // pair; as two pieces, also the edge they share, on the top and on the
  // left face, drawn from either side.
  const Structure pair(1, 1, 2, true);
  PictureOptions options = wholeOnly();
  options.legend = false;
  const std::string one = solutionPicture(pair, PieceCells{{'L', {0, 1}}}, options);
  const std::string two = solutionPicture(pair, PieceCells{{'L', {0}}, {'T', {1}}}, options);
  EXPECT_EQ(outlineSegments(one), outlineSegments(figurePicture(pair, options)));
  EXPECT_EQ(outlineSegments(two), outlineSegments(one) + 4);
}

TEST(SolutionPicture, DrawsEachCopyOfAPieceAsAPieceOfItsOwn) {
  // Two V's filling a slab two cubes deep and three wide: each has its own
  // outline, so the three edges they share on top and the one on the front
  // are drawn from either side; the second copy is in its own tone, and the
  // legend shows both tones beside one letter.
  const Structure slab(1, 2, 3, true);
  const PieceCopies copies = {{'V', 0, {0, 1, 3}}, {'V', 1, {2, 4, 5}}};
  PictureOptions options = wholeOnly();
  options.legend = false;
  const std::string merged = solutionPicture(slab, PieceCells{{'V', {0, 1, 2, 3, 4, 5}}}, options);
  const std::string apart = solutionPicture(slab, copies, options);
  EXPECT_EQ(outlineSegments(apart), outlineSegments(merged) + 8);
  const auto secondCopyTops = [](const std::string& svg) {
    return occurrences(svg, "class=\"" + shadeClass('V', Shade::Top, 1) + "\"");
  };
  EXPECT_EQ(facesOf(apart, 'V', Shade::Top), 3U);
  EXPECT_EQ(secondCopyTops(apart), 3U);
  EXPECT_NE(apart.find('.' + shadeClass('V', Shade::Top, 1) +
                       "{fill:" + fillColour('V', Shade::Top, 1) + '}'),
            std::string::npos);
  const std::string withLegend = solutionPicture(slab, copies, wholeOnly());
  EXPECT_EQ(facesOf(withLegend, 'V', Shade::Top), 6U);
  EXPECT_EQ(secondCopyTops(withLegend), 6U);
  EXPECT_EQ(occurrences(withLegend, textElement("V")), 1U);
}

// The outline of cubes of a single paint is the outline of the shape they
// make on the screen: the edges of the union of their hexagons (six
// triangles each, per the header's lattice) that no other triangle of the
// union shares. Checked on random heaps of cubes.
std::size_t silhouetteEdges(const std::vector<PaintedCube>& cubes) {
  std::set<std::pair<std::int32_t, std::int32_t>> covered;
  for (const PaintedCube& cube : cubes) {
    const std::int32_t column = 3 * (cube.z - cube.y);
    const std::int32_t row = cube.z + cube.y - 2 * cube.x;
    for (const auto& [dc, dr] : std::vector<std::pair<std::int32_t, std::int32_t>>{
             {-1, -1}, {1, -1}, {-2, 0}, {-1, 1}, {2, 0}, {1, 1}}) {
      covered.insert({column + dc, row + dr});
    }
  }
  std::size_t edges = 0;
  for (const auto& [column, row] : covered) {
    // A triangle at column 3k - 1 has its vertical edge on its right.
    const bool edgeOnRight = ((column % 3) + 3) % 3 == 2;
    const std::int32_t across = edgeOnRight ? 2 : -2;
    const std::int32_t slope = edgeOnRight ? -1 : 1;
    for (const auto& neighbour :
         {std::pair{column + across, row}, std::pair{column + slope, row - 1},
          std::pair{column + slope, row + 1}}) {
      edges += covered.contains(neighbour) ? 0 : 1;
    }
  }
  return edges;
}

TEST(IsometricView, OutlinesOnePaintAlongItsSilhouetteOnly) {
  std::mt19937 random(20261224);
  const BoxSize box = {3, 3, 3};
  for (int heap = 0; heap < 300; ++heap) {
    std::vector<PaintedCube> cubes;
    for (std::int32_t x = 0; x < 3; ++x) {
      for (std::int32_t y = 0; y < 3; ++y) {
        for (std::int32_t z = 0; z < 3; ++z) {
          if (random() % 3 == 0) {
            cubes.push_back({x, y, z, neutralPaint});
          }
        }
      }
    }
    SvgCanvas canvas;
    drawCubes(cubes, box, 0, 0, canvas);
    ASSERT_EQ(outlineSegments(canvas.body()), silhouetteEdges(cubes)) << "heap " << heap;
  }
}

TEST(Palette, GivesSevenDistinctColoursLightestOnTop) {
  std::vector<std::string> tops;
  for (const char letter : std::string(allPaints())) {
    const auto brightness = [letter](Shade shade) {
      const std::string fill = fillColour(letter, shade);
      int sum = 0;
      for (int channel = 0; channel < 3; ++channel) {
        sum += std::stoi(fill.substr(1 + 2 * channel, 2), nullptr, 16);
      }
      return sum;
    };
    EXPECT_GT(brightness(Shade::Top), brightness(Shade::Left)) << letter;
    EXPECT_GT(brightness(Shade::Left), brightness(Shade::Right)) << letter;
    for (const std::string& other : tops) {
      EXPECT_NE(fillColour(letter, Shade::Top), other) << letter;
    }
    tops.push_back(fillColour(letter, Shade::Top));
  }
  EXPECT_EQ(tops.size(), pieceCount + 1);
}

int channelSum(const std::string& fill) {
  int sum = 0;
  for (int channel = 0; channel < 3; ++channel) {
    sum += std::stoi(fill.substr(1 + 2 * channel, 2), nullptr, 16);
  }
  return sum;
}

TEST(Palette, GivesEachCopyOfAPieceATone) {
  // Every tone of every paint a fill of its own, each still lightest on top.
  std::set<std::string> tops;
  for (const char letter : std::string(allPaints())) {
    for (Tone tone = 0; tone < toneCount; ++tone) {
      EXPECT_TRUE(tops.insert(fillColour(letter, Shade::Top, tone)).second) << letter << +tone;
      EXPECT_GT(channelSum(fillColour(letter, Shade::Top, tone)),
                channelSum(fillColour(letter, Shade::Left, tone)))
          << letter << +tone;
      EXPECT_GT(channelSum(fillColour(letter, Shade::Left, tone)),
                channelSum(fillColour(letter, Shade::Right, tone)))
          << letter << +tone;
    }
  }
  EXPECT_EQ(toneOfCopy(toneCount), toneOfCopy(0));
}

// A cube is in view when taking it away changes the drawing.
bool everyCubeInView(const std::vector<PaintedCube>& cubes, const BoxSize& box) {
  SvgCanvas whole;
  drawCubes(cubes, box, 0, 0, whole);
  for (std::size_t i = 0; i < cubes.size(); ++i) {
    std::vector<PaintedCube> others = cubes;
    others.erase(others.begin() + static_cast<std::ptrdiff_t>(i));
    SvgCanvas without;
    drawCubes(others, box, 0, 0, without);
    if (without.body() == whole.body()) {
      return false;
    }
  }
  return true;
}

TEST(PiecesPicture, ShowsEveryCubeOfEveryPieceWithItsLetter) {
  const std::string svg = piecesPicture(PictureOptions());
  for (std::size_t piece = 0; piece < pieceCount; ++piece) {
    const char letter = letterOfPiece(piece);
    BoxSize box;
    const std::vector<PaintedCube> cubes = pieceShown(piece, box);
    EXPECT_EQ(cubes.size(), cubesOfPiece(piece)) << letter;
    EXPECT_TRUE(everyCubeInView(cubes, box)) << letter;
    EXPECT_EQ(occurrences(svg, textElement(std::string(1, letter))), 1U) << letter;
  }
}

// A piece drawn so that it shows whole: painted again over what hides it,
// which is seen through; nothing changes when nothing hides it.
TEST(IsometricView, RevealsAPieceThroughTheCubesInFrontOfIt) {
  const BoxSize box = {1, 2, 2};
  // L at the back corner, the neutral cube right in front of it.
  const std::vector<PaintedCube> behind = {{0, 0, 0, 'L'}, {0, 0, 1, 'L'}, {0, 1, 1, 'N'}};
  // The same, the neutral cube moved behind.
  const std::vector<PaintedCube> before = {{0, 1, 0, 'L'}, {0, 1, 1, 'L'}, {0, 0, 0, 'N'}};
  const auto drawn = [&](const std::vector<PaintedCube>& cubes, bool revealing) {
    SvgCanvas canvas;
    if (revealing) {
      drawCubesRevealing(cubes, 'L', box, 0, 0, canvas);
    } else {
      drawCubes(cubes, box, 0, 0, canvas);
    }
    return canvas.body();
  };
  EXPECT_EQ(drawn(before, true), drawn(before, false));
  const std::string revealed = drawn(behind, true);
  const std::string plain = drawn(behind, false);
  EXPECT_EQ(revealed.rfind(plain, 0), 0U);
  // L again, whole: the five faces it shows alone; then, see-through, the
  // parts of the neutral cube over it: both halves of its top, one of its
  // right face.
  EXPECT_EQ(occurrences(revealed, "class=\"L"), occurrences(plain, "class=\"L") + 5);
  EXPECT_EQ(occurrences(revealed, " g\""), 3U);
  EXPECT_EQ(occurrences(revealed, "class=\"h\""), 1U);
}

// On random heaps with some cubes of one piece among neutral ones: the
// revealing picture is the plain one, then, when something hides the piece,
// the piece as it shows alone.
TEST(IsometricView, RevealsEveryHiddenPieceWhole) {
  std::mt19937 random(20261225);
  const BoxSize box = {3, 3, 3};
  std::size_t revealedHeaps = 0;
  for (int heap = 0; heap < 300; ++heap) {
    std::vector<PaintedCube> cubes;
    std::vector<PaintedCube> piece;
    for (std::int32_t x = 0; x < 3; ++x) {
      for (std::int32_t y = 0; y < 3; ++y) {
        for (std::int32_t z = 0; z < 3; ++z) {
          const auto draw = random() % 6;
          if (draw < 2) {
            cubes.push_back({x, y, z, draw == 0 ? 'L' : neutralPaint});
          }
        }
      }
    }
    std::copy_if(cubes.begin(), cubes.end(), std::back_inserter(piece),
                 [](const PaintedCube& cube) { return cube.paint == 'L'; });
    SvgCanvas plain;
    drawCubes(cubes, box, 0, 0, plain);
    SvgCanvas revealing;
    drawCubesRevealing(cubes, 'L', box, 0, 0, revealing);
    ASSERT_EQ(revealing.body().rfind(plain.body(), 0), 0U) << "heap " << heap;
    const std::string added = revealing.body().substr(plain.body().size());
    if (added.empty()) {
      // Nothing hides the piece: it already shows as it does alone.
      SvgCanvas whole;
      drawCubes(piece, box, 0, 0, whole);
      EXPECT_EQ(occurrences(plain.body(), "class=\"L"), occurrences(whole.body(), "class=\"L"))
          << "heap " << heap;
      continue;
    }
    ++revealedHeaps;
    EXPECT_EQ(occurrences(added, "class=\"L"),
              static_cast<std::size_t>(visibleFaceCount(piece, box)))
        << "heap " << heap;
    EXPECT_GT(occurrences(added, " g\""), 0U) << "heap " << heap;
  }
  // The heaps try both cases, most often a hidden piece.
  EXPECT_GT(revealedHeaps, 100U);
}

TEST(IsometricView, FindsACubeHiddenBehindAnother) {
  const std::vector<PaintedCube> hidden = {{0, 0, 0, 'N'}, {1, 1, 1, 'N'}};
  EXPECT_FALSE(everyCubeInView(hidden, {2, 2, 2}));
  const std::vector<PaintedCube> apart = {{0, 0, 0, 'N'}, {1, 1, 0, 'N'}};
  EXPECT_TRUE(everyCubeInView(apart, {2, 2, 2}));
}

// Each piece shown is one of the table's orientations of that piece, B (drawn
// as A's mirror image) included.
TEST(PiecesPicture, ShowsEachPieceInOneOfItsOrientations) {
  for (std::size_t piece = 0; piece < pieceCount; ++piece) {
    BoxSize box;
    std::vector<Offset> shown;
    for (const PaintedCube& cube : pieceShown(piece, box)) {
      shown.push_back({static_cast<std::uint8_t>(cube.x), static_cast<std::uint8_t>(cube.y),
                       static_cast<std::uint8_t>(cube.z)});
    }
    const auto sameCubes = [&shown](const Orientation& orientation) {
      return std::is_permutation(shown.begin(), shown.end(), orientation.cubes().begin(),
                                 orientation.cubes().end());
    };
    EXPECT_TRUE(std::any_of(orientationTable.begin(), orientationTable.end(),
                            [&](const Orientation& orientation) {
                              return orientation.piece == piece && sameCubes(orientation);
                            }))
        << letterOfPiece(piece);
  }
}

}  // namespace
}  // namespace soma
