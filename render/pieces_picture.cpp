/*
 * Picks one orientation of each piece from the orientation table and draws it through the
 * isometric view. The chosen cubes and their box go together: the box gives the projected area,
 * which fixes where the piece stands and how much width it takes. The picture of the whole set
 * uses that width to place the next piece.
 */
#include "render/pieces_picture.h"

#include <algorithm>

#include "soma/orientation_table.h"

namespace soma {
namespace {

constexpr std::int32_t pieceGap = 34;
constexpr std::int32_t letterGap = 30;
constexpr std::int32_t letterSize = 22;
constexpr std::int32_t margin = 10;

std::vector<PaintedCube> cubesOf(const Orientation& orientation) {
  std::vector<PaintedCube> cubes;
  for (const Offset& offset : orientation.cubes()) {
    cubes.push_back({offset.dx, offset.dy, offset.dz, letterOfPiece(orientation.piece)});
  }
  return cubes;
}

BoxSize boxOf(const Orientation& orientation) {
  const Offset reach = orientation.reach();
  return {reach.dx + 1, reach.dy + 1, reach.dz + 1};
}

// Draws the piece from `left` on, standing on the table line y = 0; returns the width it takes.
std::int32_t drawPiece(std::size_t piece, std::int32_t left, SvgCanvas& canvas) {
  BoxSize box;
  const std::vector<PaintedCube> cubes = pieceShown(piece, box);
  // Measured with the origin at 0, 0, then shifted so that the area starts at `left` and ends at y
  // = 0. A 1 x 2 x 3 box spans -52 to 78 across and reaches down to 75, so its origin goes to left
  // + 52, -75.
  const Bounds area = projectedBox(box, 0, 0);
  drawCubes(cubes, box, left - area.left, -area.bottom, canvas);
  return area.width();
}

}  // namespace

std::vector<PaintedCube> pieceShown(std::size_t piece, BoxSize& box) {
  const auto mirror = static_cast<std::size_t>(mirrorPiece(static_cast<std::uint8_t>(piece)));
  // Only the higher-numbered twin recurses, and to a smaller number, so the recursion ends.
  if (mirror < piece) {
    // The mirror image of its twin's picture, reflected across the screen's
    // vertical (y and z swapped), so that the two read as mirror images.
    std::vector<PaintedCube> cubes = pieceShown(mirror, box);
    // Swapping y and z negates z - y and keeps z + y - 2x: corner (0, 2, 1) moves from (-26, 45)
    // to (26, 45). The box must swap with the cubes to go on enclosing them.
    std::swap(box.dimY, box.dimZ);
    for (PaintedCube& cube : cubes) {
      std::swap(cube.y, cube.z);
      cube.paint = letterOfPiece(piece);
    }
    return cubes;
  }
  const Orientation* best = nullptr;
  std::int32_t bestHeight = 0;
  std::int32_t bestFaces = 0;
  for (const Orientation& orientation : orientationTable) {
    if (orientation.piece != piece) {
      continue;
    }
    const std::vector<PaintedCube> cubes = cubesOf(orientation);
    std::int32_t height = 0;
    for (const PaintedCube& cube : cubes) {
      height += cube.x;
    }
    const std::int32_t faces = visibleFaceCount(cubes, boxOf(orientation));
    // Strict comparisons leave a full tie with the earlier table entry.
    if (best == nullptr || height < bestHeight || (height == bestHeight && faces > bestFaces)) {
      best = &orientation;
      bestHeight = height;
      bestFaces = faces;
    }
  }
  // Relies on the table holding at least one orientation of `piece`.
  box = boxOf(*best);
  return cubesOf(*best);
}

std::string piecesPicture(const PictureOptions& options) {
  SvgCanvas canvas;
  std::string paints;
  std::int32_t left = 0;
  for (std::size_t piece = 0; piece < pieceCount; ++piece) {
    // Every piece stands on the same table line, y = 0.
    const std::int32_t width = drawPiece(piece, left, canvas);
    paints += letterOfPiece(piece);
    canvas.text(left + width / 2, letterGap + letterSize / 2, std::string(1, letterOfPiece(piece)),
                TextAnchor::Middle, letterSize);
    left += width + pieceGap;
  }
  // The first tone is enough for the style sheet, since every cube here keeps copy 0.
  return canvas.document(options.title, options.embedStyle ? styleSheet(paints) : "", margin);
}

std::string piecePicture(std::size_t piece, const PictureOptions& options) {
  SvgCanvas canvas;
  drawPiece(piece, 0, canvas);
  const std::string paint(1, letterOfPiece(piece));
  return canvas.document(options.title, options.embedStyle ? styleSheet(paint) : "", margin);
}

}  // namespace soma
