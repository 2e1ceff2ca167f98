/*
 * Rotates, mirrors and compares small sets of unit cubes in integer arithmetic. Shapes are plain
 * vectors compared element by element, so a result meant for comparison has to end in sorted
 * order. rotated() leaves its cubes in input order, and distinctRotations() passes its result
 * through normalized() before storing it. The rotations and the base pieces are built once, on
 * first call, and then shared by const reference.
 */
#include "shape_geometry.h"

#include <algorithm>
#include <cstdlib>

namespace soma::testkit {
namespace {

int determinant(const Rotation& m) {
  return m[0][0] * (m[1][1] * m[2][2] - m[1][2] * m[2][1]) -
         m[0][1] * (m[1][0] * m[2][2] - m[1][2] * m[2][0]) +
         m[0][2] * (m[1][0] * m[2][1] - m[1][1] * m[2][0]);
}

// A cube is at distance 0 from itself, so neighbourCount() need not leave out the cube it is asked
// about.
bool adjacent(const Cube& a, const Cube& b) {
  return std::abs(a.x - b.x) + std::abs(a.y - b.y) + std::abs(a.z - b.z) == 1;
}

int neighbourCount(const Shape& shape, const Cube& cube) {
  return static_cast<int>(
      std::count_if(shape.begin(), shape.end(), [&](const Cube& c) { return adjacent(c, cube); }));
}

}  // namespace

const std::vector<Rotation>& cubeRotations() {
  static const std::vector<Rotation> rotations = [] {
    std::vector<Rotation> found;
    // Must start in ascending order: next_permutation returns false on wrapping round to it, so
    // any other start would skip permutations.
    std::array<int, 3> axes{0, 1, 2};
    do {
      for (int signs = 0; signs < 8; ++signs) {
        Rotation m{};
        for (int row = 0; row < 3; ++row) {
          // Bit `row` of signs negates that row. Axes {1, 0, 2} with signs 4 give rows (0,1,0),
          // (1,0,0), (0,0,-1), determinant 1, so it is kept. Of the 6 * 8 = 48 candidates half
          // pass.
          m[row][axes[row]] = (signs >> row & 1) != 0 ? -1 : 1;
        }
        if (determinant(m) == 1) {
          found.push_back(m);
        }
      }
    } while (std::next_permutation(axes.begin(), axes.end()));
    return found;
  }();
  return rotations;
}

Shape sorted(Shape shape) {
  std::sort(shape.begin(), shape.end());
  return shape;
}

// The shape must not be empty, because front() seeds the minimum.
Shape normalized(Shape shape) {
  Cube low = shape.front();
  for (const Cube& c : shape) {
    low = {std::min(low.x, c.x), std::min(low.y, c.y), std::min(low.z, c.z)};
  }
  for (Cube& c : shape) {
    c = {c.x - low.x, c.y - low.y, c.z - low.z};
  }
  return sorted(std::move(shape));
}

Shape rotated(const Shape& shape, const Rotation& m) {
  Shape turned;
  for (const Cube& c : shape) {
    turned.push_back({m[0][0] * c.x + m[0][1] * c.y + m[0][2] * c.z,
                      m[1][0] * c.x + m[1][1] * c.y + m[1][2] * c.z,
                      m[2][0] * c.x + m[2][1] * c.y + m[2][2] * c.z});
  }
  return turned;
}

Shape mirrored(const Shape& shape) {
  Shape image;
  for (const Cube& c : shape) {
    image.push_back({-c.x, c.y, c.z});
  }
  return normalized(std::move(image));
}

std::set<Shape> distinctRotations(const Shape& shape) {
  // Rotations that land on the same cubes merge here: the V piece has a half turn onto itself, so
  // 24 rotations leave 12 shapes.
  std::set<Shape> result;
  for (const Rotation& m : cubeRotations()) {
    result.insert(normalized(rotated(shape, m)));
  }
  return result;
}

Shape shapeOf(const Orientation& entry) {
  Shape shape;
  for (const Offset& o : entry.cubes()) {
    shape.push_back({o.dx, o.dy, o.dz});
  }
  // Offsets are sorted but not shifted, so an entry whose low corner is off the origin stays
  // different from its normalized shape.
  return sorted(std::move(shape));
}

bool isFaceConnected(const Shape& shape) {
  if (shape.empty()) {
    return false;
  }
  std::vector<bool> reached(shape.size(), false);
  std::vector<std::size_t> pending{0};
  reached[0] = true;
  while (!pending.empty()) {
    const Cube here = shape[pending.back()];
    pending.pop_back();
    for (std::size_t i = 0; i < shape.size(); ++i) {
      if (!reached[i] && adjacent(shape[i], here)) {
        // Marked when queued, not when visited, so no cube enters pending twice.
        reached[i] = true;
        pending.push_back(i);
      }
    }
  }
  return std::all_of(reached.begin(), reached.end(), [](bool r) { return r; });
}

Cube boxOf(const Shape& shape) {
  Cube low = shape.front();
  Cube high = shape.front();
  for (const Cube& c : shape) {
    low = {std::min(low.x, c.x), std::min(low.y, c.y), std::min(low.z, c.z)};
    high = {std::max(high.x, c.x), std::max(high.y, c.y), std::max(high.z, c.z)};
  }
  // Both end cells count: x from 0 to 2 is an extent of 3.
  return {high.x - low.x + 1, high.y - low.y + 1, high.z - low.z + 1};
}

int pathHandedness(const Shape& shape) {
  if (shape.size() != 4 || !isFaceConnected(shape)) {
    return 0;
  }
  auto end = std::find_if(shape.begin(), shape.end(),
                          [&](const Cube& c) { return neighbourCount(shape, c) == 1; });
  // A 2 x 2 square is connected, but each cube has two neighbours, so there is no end to start
  // from.
  if (end == shape.end()) {
    return 0;
  }
  std::vector<Cube> path{*end};
  while (path.size() < shape.size()) {
    const auto next = std::find_if(shape.begin(), shape.end(), [&](const Cube& c) {
      return adjacent(c, path.back()) && std::find(path.begin(), path.end(), c) == path.end();
    });
    // A branching shape gets stuck here: from one tip of the T the walk crosses the centre to a
    // second tip and finds no unvisited neighbour.
    if (next == shape.end()) {
      return 0;
    }
    path.push_back(*next);
  }
  Rotation steps{};
  for (int i = 0; i < 3; ++i) {
    steps[i] = {path[i + 1].x - path[i].x, path[i + 1].y - path[i].y, path[i + 1].z - path[i].z};
  }
  const int det = determinant(steps);
  // Flat paths have dependent steps and give 0. Walking from the other end negates three steps and
  // reverses their order, and the two sign changes cancel.
  return det > 0 ? 1 : det < 0 ? -1 : 0;
}

const std::array<Shape, pieceCount>& basePieces() {
  // Each piece is written with its low corner at the origin, so sorting alone leaves it in
  // normalized form.
  static const std::array<Shape, pieceCount> pieces = {
      sorted({{1, 0, 0}, {0, 0, 0}, {0, 0, 1}, {0, 1, 1}}),  // 0: three steps, right-handed
      sorted({{0, 0, 0}, {0, 0, 1}, {0, 1, 1}, {1, 1, 1}}),  // 1: three steps, left-handed
      sorted({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {2, 1, 0}}),  // 2: L
      sorted({{0, 0, 1}, {0, 0, 0}, {1, 0, 1}, {0, 1, 1}}),  // 3: corner of three axes
      sorted({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {2, 0, 0}}),  // 4: T
      sorted({{0, 0, 0}, {0, 1, 0}, {1, 0, 0}}),             // 5: V
      sorted({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {2, 1, 0}}),  // 6: Z
  };
  return pieces;
}

}  // namespace soma::testkit
