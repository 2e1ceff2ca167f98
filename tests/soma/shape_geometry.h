// Polycube geometry for the soma tests, worked out from first principles
// (integer rotation matrices, mirror images, face adjacency) so that the
// tests can check the orientation table and the matrix against an
// independent derivation instead of restating them.
#pragma once

#include <array>
#include <compare>
#include <set>
#include <vector>

#include "soma/orientation_table.h"

namespace soma::testkit {

struct Cube {
  int x = 0;
  int y = 0;
  int z = 0;

  friend auto operator<=>(const Cube&, const Cube&) = default;
};

// A set of cubes, kept sorted so that equal sets compare equal.
using Shape = std::vector<Cube>;
using Rotation = std::array<std::array<int, 3>, 3>;

// The 24 proper rotations of the cube: signed permutation matrices with
// determinant +1.
const std::vector<Rotation>& cubeRotations();

Shape sorted(Shape shape);
// Moved so that the low corner of its bounding box is (0, 0, 0), and sorted.
Shape normalized(Shape shape);
Shape rotated(const Shape& shape, const Rotation& rotation);
// x -> -x, normalized.
Shape mirrored(const Shape& shape);
// Every distinct rotation of `shape`, each normalized.
std::set<Shape> distinctRotations(const Shape& shape);

Shape shapeOf(const Orientation& entry);
bool isFaceConnected(const Shape& shape);
// Extent of the bounding box along each axis.
Cube boxOf(const Shape& shape);

// For a shape that is a path of unit steps: the sign of the determinant of
// its three steps taken in path order (the same from either end and for
// every rotation; a mirror image flips it). 0 for any other shape.
int pathHandedness(const Shape& shape);

// The seven pieces written out from their description, independently of the
// orientation table: piece p is basePieces()[p].
const std::array<Shape, pieceCount>& basePieces();

}  // namespace soma::testkit
