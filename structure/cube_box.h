// From a list of cubes at any positions to the figure's smallest box.
//
// Every reader ends the same way: the box spans, on each axis, the smallest to
// the largest coordinate of the cubes, and the figure is shifted so that the
// box starts at (0, 0, 0). Repeated positions simply set a cell again.
#pragma once

#include <cstdint>
#include <span>

#include "structure/structure.h"

namespace soma {

struct CubePosition {
  std::int32_t x = 0;
  std::int32_t y = 0;
  std::int32_t z = 0;

  friend bool operator==(const CubePosition&, const CubePosition&) = default;
};

// The smallest coordinate on each axis; `cubes` must not be empty.
CubePosition lowCorner(std::span<const CubePosition> cubes);

// The smallest box that holds `cubes` (not empty), each cube set in it.
Structure boxAround(std::span<const CubePosition> cubes);

// The index in boxAround(cubes) of the cell of `cube`, given lowCorner(cubes).
std::int32_t shiftedIndex(const Structure& box, CubePosition low, CubePosition cube);

}  // namespace soma
