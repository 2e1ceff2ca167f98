// Cubes drawn in an isometric view, the way a person looks at a model on a
// table from above and in front.
//
// A cube is a cell (x, y, z) of a box: x is the height (layer 1, x = 0, at
// the bottom), y runs towards the viewer and to the left, z to the right, so
// the first line of a printed layer is at the back and its first cell on the
// left, as on the page. Three faces of a cube can be seen: its top, its
// left face (towards +y) and its right face (towards +z).
//
// The lattice corner (x, y, z) lands on the screen at
//     (26 * (z - y), 15 * (z + y - 2 * x))
// (26 / 15 is tan 60 degrees to within a tenth of a percent), so every corner
// has whole coordinates and a cube's edges are 30 units long. Seen this way
// the screen is tiled by triangles, each face covering two of them; a face is
// drawn only when the nearest cube over one of its triangles is its own,
// and cubes are painted from the farthest to the nearest, so that a face
// that is partly hidden is covered where it must be. Right after a face come
// the edges where its piece ends (against another piece or the background),
// drawn heavier, so the painting order hides them where the face is hidden.
#pragma once

#include <cstdint>
#include <span>

#include "render/palette.h"
#include "render/svg_canvas.h"

namespace soma {

struct PaintedCube {
  std::int32_t x = 0;
  std::int32_t y = 0;
  std::int32_t z = 0;
  Paint paint = neutralPaint;
  // Which copy of its piece the cube belongs to: its tone, and where two
  // copies of one paint meet an outline is drawn between them.
  std::uint8_t copy = 0;
};

struct BoxSize {
  std::int32_t dimX = 0;
  std::int32_t dimY = 0;
  std::int32_t dimZ = 0;
};

inline constexpr std::int32_t isoStepX = 26;  // screen units per lattice step of z - y
inline constexpr std::int32_t isoStepY = 15;  // screen units per lattice step of z + y - 2x

// The screen rectangle that the projection of a whole box covers, with the
// lattice origin at `originX`, `originY`.
Bounds projectedBox(const BoxSize& box, std::int32_t originX, std::int32_t originY);

// Draws the visible faces of `cubes`, which all lie inside `box` and fill
// distinct cells, with the lattice origin at `originX`, `originY`, and
// includes the projected box in the canvas.
void drawCubes(std::span<const PaintedCube> cubes, const BoxSize& box, std::int32_t originX,
               std::int32_t originY, SvgCanvas& canvas);

// Draws the cubes as drawCubes does, then makes those of paint `revealed`
// (one piece) seen whole, even where others stand in front of them: they are
// painted again over the cubes that hide them, and the edges of the hiding
// faces are drawn across them dashed, as though those cubes were glass. The
// picture is drawCubes's when nothing hides them.
void drawCubesRevealing(std::span<const PaintedCube> cubes, Paint revealed, const BoxSize& box,
                        std::int32_t originX, std::int32_t originY, SvgCanvas& canvas);

// Counts the faces drawCubes would draw: what the picture of these cubes
// shows (a test and the pieces picture use it).
std::int32_t visibleFaceCount(std::span<const PaintedCube> cubes, const BoxSize& box);

}  // namespace soma
