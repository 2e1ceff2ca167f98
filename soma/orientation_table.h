// The seven SOMA pieces as constant data: every rotation of every piece, in
// one fixed order.
//
// Pieces are numbered 0 to 6; the number is also the piece's column in the
// placement matrix. Pieces 0 and 1 are mirror images of each other and count
// as different pieces; every other piece is its own mirror image up to a
// rotation, so only rotations are listed and a symmetric figure gets every
// symmetric copy of a solution.
//
// Each entry is anchored at the low corner of its bounding box: on each axis
// some cube has offset 0 (the anchor itself need not be a cube), and no offset
// exceeds 2. The order of the entries decides the order of the matrix rows at
// one anchor, and with it which solution the solver meets first, so it is
// fixed entry by entry and never regenerated. The entries are grouped by
// bounding box: 0-31 span 2 x 2 x 2 (pieces 0, 1, 3), 32-51 are flat in x-y,
// 52-71 flat in x-z and 72-91 flat in y-z.
#pragma once

#include <array>
#include <cassert>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <span>

#include "soma/pieces.h"

namespace soma {

inline constexpr std::size_t orientationCount = 92;

// Position of one cube relative to the low corner of its orientation's box.
struct Offset {
  std::uint8_t dx = 0;
  std::uint8_t dy = 0;
  std::uint8_t dz = 0;

  friend constexpr bool operator==(const Offset&, const Offset&) = default;
};

// One rotation of one piece.
struct Orientation {
  std::uint8_t piece = 0;
  std::uint8_t cubeCount = 0;
  // The first cubeCount offsets are the cubes; their order carries no meaning.
  std::array<Offset, maxCubesPerPiece> offsets{};

  constexpr std::span<const Offset> cubes() const { return {offsets.data(), cubeCount}; }

  // The largest offset along each axis: the entry needs that much room beyond
  // its anchor, which is what the placement enumeration tests before it reads
  // any cell.
  constexpr Offset reach() const {
    Offset far;
    for (const Offset& cube : cubes()) {
      far.dx = cube.dx > far.dx ? cube.dx : far.dx;
      far.dy = cube.dy > far.dy ? cube.dy : far.dy;
      far.dz = cube.dz > far.dz ? cube.dz : far.dz;
    }
    return far;
  }
};

namespace detail {

constexpr Orientation orientation(std::uint8_t piece, std::initializer_list<Offset> cubes) {
  assert(cubes.size() <= maxCubesPerPiece);
  Orientation entry;
  entry.piece = piece;
  entry.cubeCount = static_cast<std::uint8_t>(cubes.size());
  std::size_t i = 0;
  for (const Offset& cube : cubes) {
    entry.offsets[i++] = cube;
  }
  return entry;
}

}  // namespace detail

// clang-format off
inline constexpr std::array<Orientation, orientationCount> orientationTable = [] {
  using detail::orientation;
  return std::array<Orientation, orientationCount>{
    orientation(0, {{0, 0, 0}, {0, 0, 1}, {0, 1, 1}, {1, 0, 0}}),  // 0: box 2 x 2 x 2
    orientation(0, {{0, 0, 0}, {0, 0, 1}, {0, 1, 0}, {1, 1, 0}}),  // 1: box 2 x 2 x 2
    orientation(0, {{0, 0, 0}, {0, 1, 0}, {0, 1, 1}, {1, 1, 1}}),  // 2: box 2 x 2 x 2
    orientation(0, {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {1, 1, 1}}),  // 3: box 2 x 2 x 2
    orientation(0, {{0, 0, 0}, {0, 0, 1}, {1, 0, 1}, {1, 1, 1}}),  // 4: box 2 x 2 x 2
    orientation(0, {{0, 0, 0}, {0, 1, 0}, {1, 0, 0}, {1, 0, 1}}),  // 5: box 2 x 2 x 2
    orientation(0, {{0, 0, 1}, {0, 1, 0}, {0, 1, 1}, {1, 0, 1}}),  // 6: box 2 x 2 x 2
    orientation(0, {{0, 0, 1}, {0, 1, 1}, {1, 1, 0}, {1, 1, 1}}),  // 7: box 2 x 2 x 2
    orientation(0, {{0, 1, 1}, {1, 0, 0}, {1, 0, 1}, {1, 1, 1}}),  // 8: box 2 x 2 x 2
    orientation(0, {{0, 0, 1}, {1, 0, 0}, {1, 0, 1}, {1, 1, 0}}),  // 9: box 2 x 2 x 2
    orientation(0, {{0, 1, 0}, {1, 0, 1}, {1, 1, 0}, {1, 1, 1}}),  // 10: box 2 x 2 x 2
    orientation(0, {{0, 1, 0}, {0, 1, 1}, {1, 0, 0}, {1, 1, 0}}),  // 11: box 2 x 2 x 2
    orientation(1, {{0, 0, 0}, {0, 0, 1}, {0, 1, 1}, {1, 1, 1}}),  // 12: box 2 x 2 x 2
    orientation(1, {{0, 0, 0}, {0, 0, 1}, {0, 1, 0}, {1, 0, 1}}),  // 13: box 2 x 2 x 2
    orientation(1, {{0, 0, 0}, {0, 1, 0}, {0, 1, 1}, {1, 0, 0}}),  // 14: box 2 x 2 x 2
    orientation(1, {{0, 0, 0}, {1, 0, 0}, {1, 0, 1}, {1, 1, 1}}),  // 15: box 2 x 2 x 2
    orientation(1, {{0, 0, 0}, {0, 0, 1}, {1, 0, 0}, {1, 1, 0}}),  // 16: box 2 x 2 x 2
    orientation(1, {{0, 0, 0}, {0, 1, 0}, {1, 1, 0}, {1, 1, 1}}),  // 17: box 2 x 2 x 2
    orientation(1, {{0, 0, 1}, {0, 1, 0}, {0, 1, 1}, {1, 1, 0}}),  // 18: box 2 x 2 x 2
    orientation(1, {{0, 0, 1}, {1, 0, 1}, {1, 1, 0}, {1, 1, 1}}),  // 19: box 2 x 2 x 2
    orientation(1, {{0, 1, 0}, {1, 0, 0}, {1, 0, 1}, {1, 1, 0}}),  // 20: box 2 x 2 x 2
    orientation(1, {{0, 1, 1}, {1, 0, 0}, {1, 1, 0}, {1, 1, 1}}),  // 21: box 2 x 2 x 2
    orientation(1, {{0, 0, 1}, {0, 1, 1}, {1, 0, 0}, {1, 0, 1}}),  // 22: box 2 x 2 x 2
    orientation(1, {{0, 1, 0}, {0, 1, 1}, {1, 0, 1}, {1, 1, 1}}),  // 23: box 2 x 2 x 2
    orientation(3, {{0, 0, 0}, {0, 0, 1}, {0, 1, 1}, {1, 0, 1}}),  // 24: box 2 x 2 x 2
    orientation(3, {{0, 0, 0}, {0, 0, 1}, {0, 1, 0}, {1, 0, 0}}),  // 25: box 2 x 2 x 2
    orientation(3, {{0, 0, 0}, {0, 1, 0}, {0, 1, 1}, {1, 1, 0}}),  // 26: box 2 x 2 x 2
    orientation(3, {{0, 0, 0}, {1, 0, 0}, {1, 0, 1}, {1, 1, 0}}),  // 27: box 2 x 2 x 2
    orientation(3, {{0, 0, 1}, {0, 1, 0}, {0, 1, 1}, {1, 1, 1}}),  // 28: box 2 x 2 x 2
    orientation(3, {{0, 0, 1}, {1, 0, 0}, {1, 0, 1}, {1, 1, 1}}),  // 29: box 2 x 2 x 2
    orientation(3, {{0, 1, 0}, {1, 0, 0}, {1, 1, 0}, {1, 1, 1}}),  // 30: box 2 x 2 x 2
    orientation(3, {{0, 1, 1}, {1, 0, 1}, {1, 1, 0}, {1, 1, 1}}),  // 31: box 2 x 2 x 2
    orientation(2, {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {2, 1, 0}}),  // 32: box 3 x 2 x 1
    orientation(2, {{0, 0, 0}, {0, 1, 0}, {1, 0, 0}, {2, 0, 0}}),  // 33: box 3 x 2 x 1
    orientation(2, {{0, 0, 0}, {0, 1, 0}, {1, 1, 0}, {2, 1, 0}}),  // 34: box 3 x 2 x 1
    orientation(2, {{0, 1, 0}, {1, 1, 0}, {2, 0, 0}, {2, 1, 0}}),  // 35: box 3 x 2 x 1
    orientation(4, {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {2, 0, 0}}),  // 36: box 3 x 2 x 1
    orientation(4, {{0, 1, 0}, {1, 0, 0}, {1, 1, 0}, {2, 1, 0}}),  // 37: box 3 x 2 x 1
    orientation(6, {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {2, 1, 0}}),  // 38: box 3 x 2 x 1
    orientation(6, {{0, 1, 0}, {1, 0, 0}, {1, 1, 0}, {2, 0, 0}}),  // 39: box 3 x 2 x 1
    orientation(2, {{0, 0, 0}, {0, 1, 0}, {0, 2, 0}, {1, 0, 0}}),  // 40: box 2 x 3 x 1
    orientation(2, {{0, 0, 0}, {0, 1, 0}, {0, 2, 0}, {1, 2, 0}}),  // 41: box 2 x 3 x 1
    orientation(2, {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {1, 2, 0}}),  // 42: box 2 x 3 x 1
    orientation(2, {{0, 2, 0}, {1, 0, 0}, {1, 1, 0}, {1, 2, 0}}),  // 43: box 2 x 3 x 1
    orientation(4, {{0, 0, 0}, {0, 1, 0}, {0, 2, 0}, {1, 1, 0}}),  // 44: box 2 x 3 x 1
    orientation(4, {{0, 1, 0}, {1, 0, 0}, {1, 1, 0}, {1, 2, 0}}),  // 45: box 2 x 3 x 1
    orientation(6, {{0, 0, 0}, {0, 1, 0}, {1, 1, 0}, {1, 2, 0}}),  // 46: box 2 x 3 x 1
    orientation(6, {{0, 1, 0}, {0, 2, 0}, {1, 0, 0}, {1, 1, 0}}),  // 47: box 2 x 3 x 1
    orientation(5, {{0, 0, 0}, {0, 1, 0}, {1, 0, 0}}),  // 48: box 2 x 2 x 1
    orientation(5, {{0, 0, 0}, {0, 1, 0}, {1, 1, 0}}),  // 49: box 2 x 2 x 1
    orientation(5, {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}}),  // 50: box 2 x 2 x 1
    orientation(5, {{0, 1, 0}, {1, 0, 0}, {1, 1, 0}}),  // 51: box 2 x 2 x 1
    orientation(2, {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {2, 0, 1}}),  // 52: box 3 x 1 x 2
    orientation(2, {{0, 0, 0}, {0, 0, 1}, {1, 0, 0}, {2, 0, 0}}),  // 53: box 3 x 1 x 2
    orientation(2, {{0, 0, 0}, {0, 0, 1}, {1, 0, 1}, {2, 0, 1}}),  // 54: box 3 x 1 x 2
    orientation(2, {{0, 0, 1}, {1, 0, 1}, {2, 0, 0}, {2, 0, 1}}),  // 55: box 3 x 1 x 2
    orientation(4, {{0, 0, 0}, {1, 0, 0}, {1, 0, 1}, {2, 0, 0}}),  // 56: box 3 x 1 x 2
    orientation(4, {{0, 0, 1}, {1, 0, 0}, {1, 0, 1}, {2, 0, 1}}),  // 57: box 3 x 1 x 2
    orientation(6, {{0, 0, 0}, {1, 0, 0}, {1, 0, 1}, {2, 0, 1}}),  // 58: box 3 x 1 x 2
    orientation(6, {{0, 0, 1}, {1, 0, 0}, {1, 0, 1}, {2, 0, 0}}),  // 59: box 3 x 1 x 2
    orientation(2, {{0, 0, 0}, {0, 0, 1}, {0, 0, 2}, {1, 0, 2}}),  // 60: box 2 x 1 x 3
    orientation(2, {{0, 0, 0}, {0, 0, 1}, {0, 0, 2}, {1, 0, 0}}),  // 61: box 2 x 1 x 3
    orientation(2, {{0, 0, 0}, {1, 0, 0}, {1, 0, 1}, {1, 0, 2}}),  // 62: box 2 x 1 x 3
    orientation(2, {{0, 0, 2}, {1, 0, 0}, {1, 0, 1}, {1, 0, 2}}),  // 63: box 2 x 1 x 3
    orientation(4, {{0, 0, 0}, {0, 0, 1}, {0, 0, 2}, {1, 0, 1}}),  // 64: box 2 x 1 x 3
    orientation(4, {{0, 0, 1}, {1, 0, 0}, {1, 0, 1}, {1, 0, 2}}),  // 65: box 2 x 1 x 3
    orientation(6, {{0, 0, 0}, {0, 0, 1}, {1, 0, 1}, {1, 0, 2}}),  // 66: box 2 x 1 x 3
    orientation(6, {{0, 0, 1}, {0, 0, 2}, {1, 0, 0}, {1, 0, 1}}),  // 67: box 2 x 1 x 3
    orientation(5, {{0, 0, 0}, {0, 0, 1}, {1, 0, 1}}),  // 68: box 2 x 1 x 2
    orientation(5, {{0, 0, 0}, {0, 0, 1}, {1, 0, 0}}),  // 69: box 2 x 1 x 2
    orientation(5, {{0, 0, 0}, {1, 0, 0}, {1, 0, 1}}),  // 70: box 2 x 1 x 2
    orientation(5, {{0, 0, 1}, {1, 0, 0}, {1, 0, 1}}),  // 71: box 2 x 1 x 2
    orientation(2, {{0, 0, 0}, {0, 0, 1}, {0, 1, 0}, {0, 2, 0}}),  // 72: box 1 x 3 x 2
    orientation(2, {{0, 0, 0}, {0, 0, 1}, {0, 1, 1}, {0, 2, 1}}),  // 73: box 1 x 3 x 2
    orientation(2, {{0, 0, 0}, {0, 1, 0}, {0, 2, 0}, {0, 2, 1}}),  // 74: box 1 x 3 x 2
    orientation(2, {{0, 0, 1}, {0, 1, 1}, {0, 2, 0}, {0, 2, 1}}),  // 75: box 1 x 3 x 2
    orientation(4, {{0, 0, 0}, {0, 1, 0}, {0, 1, 1}, {0, 2, 0}}),  // 76: box 1 x 3 x 2
    orientation(4, {{0, 0, 1}, {0, 1, 0}, {0, 1, 1}, {0, 2, 1}}),  // 77: box 1 x 3 x 2
    orientation(6, {{0, 0, 0}, {0, 1, 0}, {0, 1, 1}, {0, 2, 1}}),  // 78: box 1 x 3 x 2
    orientation(6, {{0, 0, 1}, {0, 1, 0}, {0, 1, 1}, {0, 2, 0}}),  // 79: box 1 x 3 x 2
    orientation(2, {{0, 0, 0}, {0, 0, 1}, {0, 0, 2}, {0, 1, 2}}),  // 80: box 1 x 2 x 3
    orientation(2, {{0, 0, 0}, {0, 1, 0}, {0, 1, 1}, {0, 1, 2}}),  // 81: box 1 x 2 x 3
    orientation(2, {{0, 0, 0}, {0, 0, 1}, {0, 0, 2}, {0, 1, 0}}),  // 82: box 1 x 2 x 3
    orientation(2, {{0, 0, 2}, {0, 1, 0}, {0, 1, 1}, {0, 1, 2}}),  // 83: box 1 x 2 x 3
    orientation(4, {{0, 0, 0}, {0, 0, 1}, {0, 0, 2}, {0, 1, 1}}),  // 84: box 1 x 2 x 3
    orientation(4, {{0, 0, 1}, {0, 1, 0}, {0, 1, 1}, {0, 1, 2}}),  // 85: box 1 x 2 x 3
    orientation(6, {{0, 0, 0}, {0, 0, 1}, {0, 1, 1}, {0, 1, 2}}),  // 86: box 1 x 2 x 3
    orientation(6, {{0, 0, 1}, {0, 0, 2}, {0, 1, 0}, {0, 1, 1}}),  // 87: box 1 x 2 x 3
    orientation(5, {{0, 0, 0}, {0, 0, 1}, {0, 1, 1}}),  // 88: box 1 x 2 x 2
    orientation(5, {{0, 0, 0}, {0, 0, 1}, {0, 1, 0}}),  // 89: box 1 x 2 x 2
    orientation(5, {{0, 0, 0}, {0, 1, 0}, {0, 1, 1}}),  // 90: box 1 x 2 x 2
    orientation(5, {{0, 0, 1}, {0, 1, 0}, {0, 1, 1}}),  // 91: box 1 x 2 x 2
  };
}();
// clang-format on

}  // namespace soma
