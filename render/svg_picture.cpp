#include "render/svg_picture.h"

#include <algorithm>

#include "render/pieces_picture.h"
#include "soma/pieces.h"

namespace soma {
namespace {

// Room between the whole and the exploded view, for the layer captions.
constexpr std::int32_t viewGap = 40;
constexpr std::int32_t layerCaptionWidth = 52;
// From a layer's caption to the left corner of its plate, where the numbers
// of the cells begin.
constexpr std::int32_t layerCaptionGap = 20;
constexpr std::int32_t captionSize = 13;
constexpr std::int32_t legendGap = 22;
constexpr std::int32_t margin = 10;
// Lifts of the exploded view, in lattice steps of isoStepY: at least two
// cube heights from one layer to the next, so that no lifted layer passes
// for the next layer of the figure, and one step of white between a layer
// and the layers below it.
constexpr std::int32_t leastLift = 4;
constexpr std::int32_t liftGap = 1;

// The screen rows, in lattice steps, that one layer covers: its cubes (V - 2
// to V + 2 for a cube with V = z + y) and the plate under them, which spans
// the box's footprint (rows 0 to dimY + dimZ). An empty layer has only its
// plate.
struct LayerExtent {
  std::int32_t top = 0;
  std::int32_t bottom = 0;
};

LayerExtent extentOf(const std::vector<PaintedCube>& layer, const BoxSize& box) {
  LayerExtent extent{0, box.dimY + box.dimZ};
  for (const PaintedCube& cube : layer) {
    extent.top = std::min(extent.top, cube.z + cube.y - 2);
  }
  return extent;
}

// The footprint of the box under a lifted layer, so that the cubes of one
// layer read as standing on one plate: two cubes of a layer that touch at a
// corner only would otherwise pass for a stack.
void drawPlate(const BoxSize& box, std::int32_t originX, std::int32_t originY, SvgCanvas& canvas) {
  std::string& out = canvas.body();
  out += "<path class=\"f\" d=\"M";
  appendNumber(out, originX);
  out += ' ';
  appendNumber(out, originY);
  out += 'l';
  appendNumber(out, isoStepX * box.dimZ);
  out += ' ';
  appendNumber(out, isoStepY * box.dimZ);
  out += 'l';
  appendNumber(out, -isoStepX * box.dimY);
  out += ' ';
  appendNumber(out, isoStepY * box.dimY);
  out += 'l';
  appendNumber(out, -isoStepX * box.dimZ);
  out += ' ';
  appendNumber(out, -isoStepY * box.dimZ);
  out += "z\"/>";
}

constexpr std::int32_t rulerSize = 12;

// The numbers of the lines and cells of a layer along the two front edges of
// its footprint, whose lattice origin is at originX, originY, as the layered
// text counts them: cell k (z = k - 1) under the front end of its column,
// line k (y = k - 1) beside the right end of its line, so that line 1, cell 1
// is the back corner and the numbers grow the way the axes run. A word in
// front of each row of numbers says which they are.
void drawRulers(const BoxSize& box, std::int32_t originX, std::int32_t originY, SvgCanvas& canvas) {
  // A point half a cell out from the front-left edge (y = dimY) at z = zTwice / 2, and from the
  // front-right edge (z = dimZ) at y = yTwice / 2, in half lattice steps.
  const auto leftEdge = [&](std::int32_t zTwice, std::int32_t out) {
    const std::int32_t yTwice = 2 * box.dimY + out;
    return std::pair{originX + isoStepX * (zTwice - yTwice) / 2,
                     originY + isoStepY * (zTwice + yTwice) / 2};
  };
  const auto rightEdge = [&](std::int32_t yTwice, std::int32_t out) {
    const std::int32_t zTwice = 2 * box.dimZ + out;
    return std::pair{originX + isoStepX * (zTwice - yTwice) / 2,
                     originY + isoStepY * (zTwice + yTwice) / 2};
  };
  const std::int32_t lift = rulerSize / 3;  // from the middle of a digit to its baseline
  for (std::int32_t z = 0; z < box.dimZ; ++z) {
    const auto [x, y] = leftEdge(2 * z + 1, 1);
    canvas.text(x, y + lift, std::to_string(z + 1), TextAnchor::Middle, rulerSize);
  }
  for (std::int32_t y = 0; y < box.dimY; ++y) {
    const auto [x, at] = rightEdge(2 * y + 1, 1);
    canvas.text(x, at + lift, std::to_string(y + 1), TextAnchor::Middle, rulerSize);
  }
  const auto [cellX, cellY] = leftEdge(box.dimZ, 3);
  canvas.text(cellX, cellY + lift, "cell", TextAnchor::Middle, rulerSize);
  const auto [lineX, lineY] = rightEdge(box.dimY, 3);
  canvas.text(lineX, lineY + lift, "line", TextAnchor::Middle, rulerSize);
}

// How far each layer is lifted, in lattice rows: each wholly above every
// layer below it, so that the eye takes a layer for one band of cubes (a
// layer that only kept clear of the cubes under it could slip down beside
// a lower one and pass for part of it), yet measured on the cubes rather than
// the box, so a tower of small layers stays short.
std::vector<std::int32_t> layerLifts(const std::vector<LayerExtent>& extents) {
  std::vector<std::int32_t> lifts(extents.size(), 0);
  for (std::size_t upper = 1; upper < extents.size(); ++upper) {
    std::int32_t lift = lifts[upper - 1] + leastLift;
    for (std::size_t lower = 0; lower < upper; ++lower) {
      lift = std::max(lift, lifts[lower] + extents[upper].bottom - extents[lower].top + liftGap);
    }
    lifts[upper] = lift;
  }
  return lifts;
}

void drawExploded(std::span<const PaintedCube> cubes, const BoxSize& box, std::int32_t originX,
                  std::int32_t originY, SvgCanvas& canvas) {
  const BoxSize slab = {1, box.dimY, box.dimZ};
  std::vector<std::vector<PaintedCube>> layers(static_cast<std::size_t>(box.dimX));
  for (const PaintedCube& cube : cubes) {
    PaintedCube flat = cube;
    flat.x = 0;
    layers[static_cast<std::size_t>(cube.x)].push_back(flat);
  }
  std::vector<LayerExtent> extents;
  for (const std::vector<PaintedCube>& layer : layers) {
    extents.push_back(extentOf(layer, slab));
  }
  const std::vector<std::int32_t> lifts = layerLifts(extents);
  drawRulers(slab, originX, originY, canvas);
  for (std::size_t layer = 0; layer < layers.size(); ++layer) {
    const std::int32_t layerY = originY - isoStepY * lifts[layer];
    drawPlate(slab, originX, layerY, canvas);
    drawCubes(layers[layer], slab, originX, layerY, canvas);
    // Left of the box, at the height of the middle of the layer and its
    // plate.
    const LayerExtent& extent = extents[layer];
    const std::int32_t twiceMiddle = extent.top + extent.bottom;
    canvas.text(originX - isoStepX * box.dimY - layerCaptionGap,
                layerY + isoStepY * twiceMiddle / 2 + 4, "layer " + std::to_string(layer + 1),
                TextAnchor::End, captionSize);
  }
}

std::string pictureOf(const Structure& figure, std::span<const PaintedCube> cubes,
                      const std::vector<LegendEntry>& legend, const PictureOptions& options) {
  const BoxSize box = boxOf(figure);
  SvgCanvas canvas;
  drawFigureViews(cubes, box, options.exploded, 0, 0, canvas);
  if (options.legend && !legend.empty()) {
    drawLegend(legend, canvas.bounds().left, canvas.bounds().bottom + legendGap, canvas);
  }
  const std::string style =
      options.embedStyle ? styleSheet(paintsOf(cubes), tonesOf(cubes)) : std::string();
  return canvas.document(options.title, style, margin);
}

}  // namespace

void drawFigureViews(std::span<const PaintedCube> cubes, const BoxSize& box, bool exploded,
                     std::int32_t originX, std::int32_t originY, SvgCanvas& canvas) {
  drawCubes(cubes, box, originX, originY, canvas);
  // A figure of one layer hides no cube: it has nothing to lift apart.
  if (!exploded || box.dimX == 1) {
    drawRulers(box, originX, originY, canvas);
  } else {
    const std::int32_t explodedX = originX + isoStepX * box.dimZ + viewGap + layerCaptionWidth +
                                   layerCaptionGap + isoStepX * box.dimY;
    drawExploded(cubes, box, explodedX, originY, canvas);
  }
}

BoxSize boxOf(const Structure& figure) {
  return {figure.dimX(), figure.dimY(), figure.dimZ()};
}

std::vector<PaintedCube> paintCubes(const Structure& figure, const PieceCopies& solution) {
  // The paint and copy of each cell; the x, y, z are filled in below.
  std::vector<PaintedCube> paintOfCell(static_cast<std::size_t>(figure.cellCount()));
  for (const PieceCopy& piece : solution) {
    for (const std::uint32_t cell : piece.cells) {
      if (cell < paintOfCell.size() && pieceOfLetter(piece.letter).has_value()) {
        paintOfCell[cell].paint = piece.letter;
        paintOfCell[cell].copy = piece.copy;
      }
    }
  }
  std::vector<PaintedCube> cubes;
  cubes.reserve(static_cast<std::size_t>(figureCubeCount));
  for (std::int32_t x = 0; x < figure.dimX(); ++x) {
    for (std::int32_t y = 0; y < figure.dimY(); ++y) {
      for (std::int32_t z = 0; z < figure.dimZ(); ++z) {
        if (figure.isFilled(x, y, z)) {
          const PaintedCube& painted =
              paintOfCell[static_cast<std::size_t>(figure.cellIndex(x, y, z))];
          cubes.push_back({x, y, z, painted.paint, painted.copy});
        }
      }
    }
  }
  return cubes;
}

std::vector<PaintedCube> paintCubes(const Structure& figure, const PieceCells* solution) {
  return paintCubes(figure, solution != nullptr ? asPieceCopies(*solution) : PieceCopies());
}

// One legend shape at half size, its bottom left corner at (x, baseline).
void drawLegendShape(std::span<const PaintedCube> cubes, const BoxSize& box, const Bounds& area,
                     std::int32_t x, std::int32_t baseline, SvgCanvas& canvas) {
  std::string& out = canvas.body();
  out += "<g transform=\"translate(";
  appendNumber(out, x);
  out += ' ';
  appendNumber(out, baseline);
  out += ") scale(.5)\">";
  SvgCanvas shapeCanvas;
  drawCubes(cubes, box, -area.left, -area.bottom, shapeCanvas);
  out += shapeCanvas.body();
  out += "</g>";
  canvas.include({x, baseline - area.height() / 2, x + area.width() / 2, baseline});
}

void drawLegend(const std::vector<LegendEntry>& entries, std::int32_t left, std::int32_t top,
                SvgCanvas& canvas) {
  // Each entry's shape: a piece as the pieces picture shows it, any other
  // paint as one cube; all at half size, standing on one line.
  struct Shape {
    std::vector<PaintedCube> cubes;
    BoxSize box;
    Bounds area;
  };
  std::vector<Shape> shapes;
  std::int32_t tallest = 0;
  for (const LegendEntry& entry : entries) {
    Shape shape{{{0, 0, 0, entry.paint}}, {1, 1, 1}, {}};
    if (const auto piece = pieceOfLetter(entry.paint)) {
      shape.cubes = pieceShown(*piece, shape.box);
    }
    shape.area = projectedBox(shape.box, 0, 0);
    tallest = std::max(tallest, shape.area.height());
    shapes.push_back(std::move(shape));
  }
  const std::int32_t baseline = top + tallest / 2;
  std::int32_t x = left;
  for (std::size_t i = 0; i < entries.size(); ++i) {
    Shape shape = shapes[i];
    const std::int32_t width = shape.area.width() / 2;
    for (Tone tone = 0; tone < std::clamp<Tone>(entries[i].tones, 1, toneCount); ++tone) {
      for (PaintedCube& cube : shape.cubes) {
        cube.copy = tone;
      }
      if (tone > 0) {
        x += width + 4;
      }
      drawLegendShape(shape.cubes, shape.box, shape.area, x, baseline, canvas);
    }
    canvas.text(x + width + 6, baseline - shape.area.height() / 4 + 5, entries[i].caption,
                TextAnchor::Start, 15);
    x += width + 6 + static_cast<std::int32_t>(entries[i].caption.size()) * 10 + 18;
  }
}

std::string paintsOf(std::span<const PaintedCube> cubes) {
  std::string paints;
  for (const PaintedCube& cube : cubes) {
    if (paints.find(cube.paint) == std::string::npos) {
      paints += cube.paint;
    }
  }
  return paints;
}

Tone tonesOf(std::span<const PaintedCube> cubes) {
  std::uint32_t copies = 1;
  for (const PaintedCube& cube : cubes) {
    copies = std::max<std::uint32_t>(copies, cube.copy + 1U);
  }
  return static_cast<Tone>(std::min<std::uint32_t>(copies, toneCount));
}

std::string figurePicture(const Structure& figure, const PictureOptions& options) {
  return pictureOf(figure, paintCubes(figure, nullptr), {}, options);
}

std::string solutionPicture(const Structure& figure, const PieceCells& solution,
                            const PictureOptions& options) {
  return solutionPicture(figure, asPieceCopies(solution), options);
}

std::string solutionPicture(const Structure& figure, const PieceCopies& solution,
                            const PictureOptions& options) {
  std::vector<LegendEntry> legend;
  for (const char letter : pieceLetters) {
    std::uint32_t copies = 0;
    for (const PieceCopy& piece : solution) {
      copies += piece.letter == letter ? 1 : 0;
    }
    if (copies > 0) {
      legend.push_back({letter, std::string(1, letter),
                        static_cast<Tone>(std::min<std::uint32_t>(copies, toneCount))});
    }
  }
  return pictureOf(figure, paintCubes(figure, solution), legend, options);
}

std::string markedFigurePicture(const Structure& figure, const FigureMarks& marks,
                                const PictureOptions& options) {
  if (marks.empty()) {
    return figurePicture(figure, options);
  }
  PieceCells pieces;
  for (const auto& [letter, cells] : marks) {
    pieces[letter].assign(cells.begin(), cells.end());
  }
  return solutionPicture(figure, pieces, options);
}

}  // namespace soma
