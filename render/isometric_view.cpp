// The visibility of faces, worked out on the triangle tiling of the screen.
//
// With U = z - y and V = z + y - 2x for a cube's low corner, the six
// triangles of its hexagon are, as (3 * centroid u, centroid v):
//   top    (3U - 1, V - 1) and (3U + 1, V - 1)
//   left   (3U - 2, V)     and (3U - 1, V + 1)
//   right  (3U + 2, V)     and (3U + 1, V + 1)
// Two cubes that share a triangle lie on one line of sight, along which
// x + y + z grows towards the viewer; so over each triangle the cube with the
// largest x + y + z is the one seen, and cubes with equal sums never overlap.
#include "render/isometric_view.h"

#include <array>
#include <cassert>
#include <vector>

namespace soma {
namespace {

struct Triangle {
  std::int32_t column = 0;
  std::int32_t row = 0;
};

// Per face (top, left, right): its two triangles relative to (3U, V).
constexpr std::array<std::array<Triangle, 2>, 3> faceTriangles = {{
    {{{-1, -1}, {1, -1}}},
    {{{-2, 0}, {-1, 1}}},
    {{{2, 0}, {1, 1}}},
}};

// The nearest cube over each triangle of the box's projection.
class TriangleOwners {
 public:
  TriangleOwners(std::span<const PaintedCube> cubes, const BoxSize& box)
      : columnBase_(3 * (box.dimY - 1) + 2),
        rowBase_(2 * (box.dimX - 1) + 1),
        columns_(3 * (box.dimY + box.dimZ - 2) + 5),
        owner_(static_cast<std::size_t>(columns_) *
                   static_cast<std::size_t>(box.dimY + box.dimZ + 2 * box.dimX - 1),
               -1),
        cubes_(cubes) {
    for (std::size_t i = 0; i < cubes.size(); ++i) {
      for (const auto& face : faceTriangles) {
        for (const Triangle& triangle : face) {
          claim(slot(cubes[i], triangle), static_cast<std::int32_t>(i));
        }
      }
    }
  }

  bool faceSeen(std::size_t cube, std::size_t face) const {
    for (const Triangle& triangle : faceTriangles[face]) {
      if (owner_[slot(cubes_[cube], triangle)] == static_cast<std::int32_t>(cube)) {
        return true;
      }
    }
    return false;
  }

 private:
  static std::int32_t depth(const PaintedCube& cube) { return cube.x + cube.y + cube.z; }

  std::size_t slot(const PaintedCube& cube, const Triangle& triangle) const {
    const std::int32_t column = 3 * (cube.z - cube.y) + triangle.column + columnBase_;
    const std::int32_t row = cube.z + cube.y - 2 * cube.x + triangle.row + rowBase_;
    assert(column >= 0 && column < columns_ && row >= 0);
    return static_cast<std::size_t>(row) * static_cast<std::size_t>(columns_) +
           static_cast<std::size_t>(column);
  }

  void claim(std::size_t at, std::int32_t cube) {
    std::int32_t& owner = owner_[at];
    if (owner < 0 || depth(cubes_[static_cast<std::size_t>(owner)]) <
                         depth(cubes_[static_cast<std::size_t>(cube)])) {
      owner = cube;
    }
  }

  std::int32_t columnBase_;
  std::int32_t rowBase_;
  std::int32_t columns_;
  std::vector<std::int32_t> owner_;
  std::span<const PaintedCube> cubes_;
};

// The cubes' positions in painting order, farthest first: a counting sort on
// x + y + z, stable so that the picture does not depend on more than the
// cubes' order.
std::vector<std::size_t> paintingOrder(std::span<const PaintedCube> cubes, const BoxSize& box) {
  std::vector<std::size_t> start(static_cast<std::size_t>(box.dimX + box.dimY + box.dimZ) + 1, 0);
  for (const PaintedCube& cube : cubes) {
    ++start[static_cast<std::size_t>(cube.x + cube.y + cube.z) + 1];
  }
  for (std::size_t i = 1; i < start.size(); ++i) {
    start[i] += start[i - 1];
  }
  std::vector<std::size_t> order(cubes.size());
  for (std::size_t i = 0; i < cubes.size(); ++i) {
    order[start[static_cast<std::size_t>(cubes[i].x + cubes[i].y + cubes[i].z)]++] = i;
  }
  return order;
}

void openPath(std::string& out, Paint paint, Shade shade, std::int32_t x, std::int32_t y) {
  out += "<path class=\"";
  out += paint;
  out += static_cast<char>('0' + static_cast<int>(shade));
  out += "\" d=\"M";
  appendNumber(out, x);
  out += ' ';
  appendNumber(out, y);
}

// One face as a path: its first corner, then relative steps along the
// lattice.
void drawFace(std::string& out, const PaintedCube& cube, std::size_t face, std::int32_t originX,
              std::int32_t originY) {
  const std::int32_t x = originX + isoStepX * (cube.z - cube.y);
  const std::int32_t y = originY + isoStepY * (cube.z + cube.y - 2 * cube.x);
  switch (face) {
    case 0:
      openPath(out, cube.paint, Shade::top, x, y - 2 * isoStepY);
      out += "l26 15-26 15-26-15z\"/>";
      break;
    case 1:
      openPath(out, cube.paint, Shade::left, x - isoStepX, y - isoStepY);
      out += "v30l26 15v-30z\"/>";
      break;
    default:
      openPath(out, cube.paint, Shade::right, x, y);
      out += "v30l26-15v-30z\"/>";
      break;
  }
}

// The paint of every cell of the box, 0 for an empty one, so that a face can
// ask what lies around it.
class PaintGrid {
 public:
  PaintGrid(std::span<const PaintedCube> cubes, const BoxSize& box)
      : box_(box), paints_(static_cast<std::size_t>(box.dimX * box.dimY * box.dimZ), 0) {
    for (const PaintedCube& cube : cubes) {
      paints_[index({cube.x, cube.y, cube.z})] = cube.paint;
    }
  }

  // 0 outside the box as well.
  Paint at(const std::array<std::int32_t, 3>& cell) const {
    if (cell[0] < 0 || cell[1] < 0 || cell[2] < 0 || cell[0] >= box_.dimX || cell[1] >= box_.dimY ||
        cell[2] >= box_.dimZ) {
      return 0;
    }
    return paints_[index(cell)];
  }

 private:
  std::size_t index(const std::array<std::int32_t, 3>& cell) const {
    return static_cast<std::size_t>((cell[0] * box_.dimY + cell[1]) * box_.dimZ + cell[2]);
  }

  BoxSize box_;
  std::vector<Paint> paints_;
};

// The edges of a face that bound its piece: what meets the face across an
// edge is, in this order, the face of the cube diagonally beyond it (a
// concave corner), the same face of the neighbour in its plane, or the
// cube's own face round the corner when that one faces the viewer; across
// any other edge lies the background. An edge is a piece's outline unless
// what meets it has the same paint. Face 0 is the top (normal along x),
// 1 the left (along y), 2 the right (along z).
void drawOutline(std::string& out, const PaintedCube& cube, std::size_t face, const PaintGrid& grid,
                 std::int32_t originX, std::int32_t originY) {
  const std::array<std::int32_t, 3> cell = {cube.x, cube.y, cube.z};
  const std::size_t normal = face;
  bool opened = false;
  for (std::size_t along = 0; along < 3; ++along) {
    if (along == normal) {
      continue;
    }
    const std::size_t third = 3 - normal - along;
    for (const std::int32_t side : {-1, 1}) {
      std::array<std::int32_t, 3> beside = cell;
      beside[along] += side;
      std::array<std::int32_t, 3> beyond = beside;
      beyond[normal] += 1;
      Paint across = grid.at(beyond);
      if (across == 0) {
        across = grid.at(beside);
      }
      if (across == 0 && side > 0) {
        across = cube.paint;
      }
      if (across == cube.paint) {
        continue;
      }
      std::array<std::int32_t, 3> from = cell;
      from[normal] += 1;
      from[along] += side > 0 ? 1 : 0;
      if (!opened) {
        out += "<path class=\"o\" d=\"";
        opened = true;
      }
      out += 'M';
      appendNumber(out, originX + isoStepX * (from[2] - from[1]));
      out += ' ';
      appendNumber(out, originY + isoStepY * (from[2] + from[1] - 2 * from[0]));
      // One lattice step along the third axis.
      static constexpr std::array<const char*, 3> step = {"v-30", "l-26 15", "l26 15"};
      out += step[third];
    }
  }
  if (opened) {
    out += "\"/>";
  }
}

[[maybe_unused]] bool fitsInBox(std::span<const PaintedCube> cubes, const BoxSize& box) {
  for (const PaintedCube& cube : cubes) {
    if (cube.x < 0 || cube.y < 0 || cube.z < 0 || cube.x >= box.dimX || cube.y >= box.dimY ||
        cube.z >= box.dimZ) {
      return false;
    }
  }
  return true;
}

}  // namespace

Bounds projectedBox(const BoxSize& box, std::int32_t originX, std::int32_t originY) {
  return {originX - isoStepX * box.dimY, originY - 2 * isoStepY * box.dimX,
          originX + isoStepX * box.dimZ, originY + isoStepY * (box.dimY + box.dimZ)};
}

void drawCubes(std::span<const PaintedCube> cubes, const BoxSize& box, std::int32_t originX,
               std::int32_t originY, SvgCanvas& canvas) {
  assert(fitsInBox(cubes, box));
  canvas.include(projectedBox(box, originX, originY));
  if (cubes.empty()) {
    return;
  }
  const TriangleOwners owners(cubes, box);
  const PaintGrid grid(cubes, box);
  std::string& out = canvas.body();
  for (const std::size_t cube : paintingOrder(cubes, box)) {
    for (std::size_t face = 0; face < faceTriangles.size(); ++face) {
      if (owners.faceSeen(cube, face)) {
        drawFace(out, cubes[cube], face, originX, originY);
        drawOutline(out, cubes[cube], face, grid, originX, originY);
      }
    }
  }
}

std::int32_t visibleFaceCount(std::span<const PaintedCube> cubes, const BoxSize& box) {
  assert(fitsInBox(cubes, box));
  if (cubes.empty()) {
    return 0;
  }
  const TriangleOwners owners(cubes, box);
  std::int32_t faces = 0;
  for (std::size_t cube = 0; cube < cubes.size(); ++cube) {
    for (std::size_t face = 0; face < faceTriangles.size(); ++face) {
      faces += owners.faceSeen(cube, face) ? 1 : 0;
    }
  }
  return faces;
}

}  // namespace soma
