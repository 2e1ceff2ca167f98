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

#include <algorithm>
#include <array>
#include <cassert>
#include <iterator>
#include <set>
#include <utility>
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

  // The cube seen over the triangle at (3U, V) + offset of `cube`, or -1
  // for the background (also beyond the box's projection).
  std::int32_t ownerNear(const PaintedCube& cube, const Triangle& offset) const {
    const std::int32_t column = 3 * (cube.z - cube.y) + offset.column + columnBase_;
    const std::int32_t row = cube.z + cube.y - 2 * cube.x + offset.row + rowBase_;
    if (column < 0 || column >= columns_ || row < 0 ||
        static_cast<std::size_t>(row) * static_cast<std::size_t>(columns_) >= owner_.size()) {
      return -1;
    }
    return owner_[static_cast<std::size_t>(row) * static_cast<std::size_t>(columns_) +
                  static_cast<std::size_t>(column)];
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

void openPath(std::string& out, const PaintedCube& cube, Shade shade, std::int32_t x,
              std::int32_t y) {
  out += "<path class=\"";
  out += shadeClass(cube.paint, shade, toneOfCopy(cube.copy));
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
      openPath(out, cube, Shade::Top, x, y - 2 * isoStepY);
      out += "l26 15-26 15-26-15z\"/>";
      break;
    case 1:
      openPath(out, cube, Shade::Left, x - isoStepX, y - isoStepY);
      out += "v30l26 15v-30z\"/>";
      break;
    default:
      openPath(out, cube, Shade::Right, x, y);
      out += "v30l26-15v-30z\"/>";
      break;
  }
}

bool samePiece(const PaintedCube& a, const PaintedCube& b) {
  return a.paint == b.paint && a.copy == b.copy;
}

// One edge of a face: the face's triangle that holds it, the triangle on the
// other side of it, both relative to (3U, V) as above, and its two ends as
// lattice steps (u, v) from (U, V).
struct FaceEdge {
  Triangle inside;
  Triangle across;
  std::array<std::int32_t, 4> ends;
};

// The edges of the top, left and right faces. A triangle with a vertical
// edge on its right (column 3k - 1) has its neighbours at column + 2 across
// that edge and at column - 1, row -+ 1 across its sloping edges; one with a
// vertical edge on its left (column 3k + 1) at column - 2 and column + 1.
constexpr std::array<std::array<FaceEdge, 4>, 3> faceEdges = {{
    {{{{-1, -1}, {-2, -2}, {0, -2, -1, -1}},
      {{-1, -1}, {-2, 0}, {-1, -1, 0, 0}},
      {{1, -1}, {2, -2}, {0, -2, 1, -1}},
      {{1, -1}, {2, 0}, {1, -1, 0, 0}}}},
    {{{{-2, 0}, {-4, 0}, {-1, -1, -1, 1}},
      {{-2, 0}, {-1, -1}, {-1, -1, 0, 0}},
      {{-1, 1}, {-2, 2}, {-1, 1, 0, 2}},
      {{-1, 1}, {1, 1}, {0, 0, 0, 2}}}},
    {{{{2, 0}, {1, -1}, {0, 0, 1, -1}},
      {{2, 0}, {4, 0}, {1, -1, 1, 1}},
      {{1, 1}, {-1, 1}, {0, 0, 0, 2}},
      {{1, 1}, {2, 2}, {0, 2, 1, 1}}}},
}};

// The edges of a visible face where its piece ends: where what is seen
// across the edge is the background or a cube of another piece (another
// paint, or another copy of the same). An edge on a hidden half of the face
// is left out.
void drawOutline(std::string& out, std::size_t cube, std::span<const PaintedCube> cubes,
                 std::size_t face, const TriangleOwners& owners, std::int32_t originX,
                 std::int32_t originY) {
  const PaintedCube& own = cubes[cube];
  const std::int32_t x = originX + isoStepX * (own.z - own.y);
  const std::int32_t y = originY + isoStepY * (own.z + own.y - 2 * own.x);
  bool opened = false;
  for (const FaceEdge& edge : faceEdges[face]) {
    if (owners.ownerNear(own, edge.inside) != static_cast<std::int32_t>(cube)) {
      continue;
    }
    const std::int32_t seen = owners.ownerNear(own, edge.across);
    if (seen >= 0 && samePiece(cubes[static_cast<std::size_t>(seen)], own)) {
      continue;
    }
    if (!opened) {
      out += "<path class=\"o\" d=\"";
      opened = true;
    }
    out += 'M';
    appendNumber(out, x + isoStepX * edge.ends[0]);
    out += ' ';
    appendNumber(out, y + isoStepY * edge.ends[1]);
    out += 'l';
    appendNumber(out, isoStepX * (edge.ends[2] - edge.ends[0]));
    out += ' ';
    appendNumber(out, isoStepY * (edge.ends[3] - edge.ends[1]));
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

// The corners of the triangles of each face, in lattice steps (u, v) from
// (U, V), in the order of faceTriangles.
constexpr std::array<std::array<std::array<std::int32_t, 6>, 2>, 3> triangleCorners = {{
    {{{-1, -1, 0, -2, 0, 0}, {0, -2, 1, -1, 0, 0}}},
    {{{-1, -1, -1, 1, 0, 0}, {-1, 1, 0, 2, 0, 0}}},
    {{{0, 0, 1, 1, 1, -1}, {0, 0, 0, 2, 1, 1}}},
}};

// What stands in front of the cubes of one paint: the parts of faces of
// other cubes that the picture shows over a triangle where those cubes,
// drawn alone, would show, as (cube, face, triangle); and the edges of those
// faces that border such a triangle, each once, as (u, v, du, dv) in
// lattice steps.
struct Hiding {
  std::vector<std::array<std::size_t, 3>> glass;
  std::set<std::array<std::int32_t, 4>> edges;
};

Hiding hidingOf(std::span<const PaintedCube> cubes, Paint revealed,
                std::span<const PaintedCube> shown, const BoxSize& box) {
  const TriangleOwners all(cubes, box);
  const TriangleOwners alone(shown, box);
  Hiding hiding;
  for (std::size_t i = 0; i < cubes.size(); ++i) {
    const PaintedCube& cube = cubes[i];
    if (cube.paint == revealed) {
      continue;
    }
    const auto inFront = [&](const Triangle& triangle) {
      return all.ownerNear(cube, triangle) == static_cast<std::int32_t>(i) &&
             alone.ownerNear(cube, triangle) >= 0;
    };
    for (std::size_t face = 0; face < faceTriangles.size(); ++face) {
      for (std::size_t half = 0; half < 2; ++half) {
        if (inFront(faceTriangles[face][half])) {
          hiding.glass.push_back({i, face, half});
        }
      }
      for (const FaceEdge& edge : faceEdges[face]) {
        if (!inFront(edge.inside)) {
          continue;
        }
        const std::int32_t u = cube.z - cube.y;
        const std::int32_t v = cube.z + cube.y - 2 * cube.x;
        std::array<std::int32_t, 4> ends = {u + edge.ends[0], v + edge.ends[1], u + edge.ends[2],
                                            v + edge.ends[3]};
        // One direction per edge, so that the edge between two faces is
        // drawn once.
        if (std::make_pair(ends[2], ends[3]) < std::make_pair(ends[0], ends[1])) {
          ends = {ends[2], ends[3], ends[0], ends[1]};
        }
        hiding.edges.insert({ends[0], ends[1], ends[2] - ends[0], ends[3] - ends[1]});
      }
    }
  }
  return hiding;
}

// A face, or one of its triangles, again, in its shade but see-through
// (class "g"), without edges.
void drawGlass(std::string& out, const PaintedCube& cube, std::size_t face, std::size_t half,
               std::int32_t originX, std::int32_t originY) {
  const std::int32_t x = originX + isoStepX * (cube.z - cube.y);
  const std::int32_t y = originY + isoStepY * (cube.z + cube.y - 2 * cube.x);
  const auto& corners = triangleCorners[face][half];
  out += "<path class=\"";
  out += shadeClass(cube.paint, static_cast<Shade>(face), toneOfCopy(cube.copy));
  out += " g\" d=\"M";
  appendNumber(out, x + isoStepX * corners[0]);
  out += ' ';
  appendNumber(out, y + isoStepY * corners[1]);
  for (std::size_t corner = 2; corner < corners.size(); corner += 2) {
    out += 'L';
    appendNumber(out, x + isoStepX * corners[corner]);
    out += ' ';
    appendNumber(out, y + isoStepY * corners[corner + 1]);
  }
  out += "z\"/>";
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
  std::string& out = canvas.body();
  for (const std::size_t cube : paintingOrder(cubes, box)) {
    for (std::size_t face = 0; face < faceTriangles.size(); ++face) {
      if (owners.faceSeen(cube, face)) {
        drawFace(out, cubes[cube], face, originX, originY);
        drawOutline(out, cube, cubes, face, owners, originX, originY);
      }
    }
  }
}

void drawCubesRevealing(std::span<const PaintedCube> cubes, Paint revealed, const BoxSize& box,
                        std::int32_t originX, std::int32_t originY, SvgCanvas& canvas) {
  drawCubes(cubes, box, originX, originY, canvas);
  std::vector<PaintedCube> shown;
  std::copy_if(cubes.begin(), cubes.end(), std::back_inserter(shown),
               [&](const PaintedCube& cube) { return cube.paint == revealed; });
  const Hiding hiding = hidingOf(cubes, revealed, shown, box);
  if (hiding.glass.empty()) {
    return;
  }
  drawCubes(shown, box, originX, originY, canvas);
  std::string& out = canvas.body();
  for (const auto& [cube, face, half] : hiding.glass) {
    drawGlass(out, cubes[cube], face, half, originX, originY);
  }
  out += "<path class=\"h\" d=\"";
  for (const auto& [u, v, du, dv] : hiding.edges) {
    out += 'M';
    appendNumber(out, originX + isoStepX * u);
    out += ' ';
    appendNumber(out, originY + isoStepY * v);
    out += 'l';
    appendNumber(out, isoStepX * du);
    out += ' ';
    appendNumber(out, isoStepY * dv);
  }
  out += "\"/>";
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
