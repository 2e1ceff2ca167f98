/*
 * Finds the smallest coordinate on each axis of a cube list and uses it as the offset between the
 * list's coordinates and the cells of a box sized to fit.
 */
#include "structure/cube_box.h"

#include <algorithm>
#include <cassert>

namespace soma {

CubePosition lowCorner(std::span<const CubePosition> cubes) {
  assert(!cubes.empty());
  CubePosition low = cubes.front();
  for (const CubePosition& cube : cubes) {
    low = {std::min(low.x, cube.x), std::min(low.y, cube.y), std::min(low.z, cube.z)};
  }
  return low;
}

Structure boxAround(std::span<const CubePosition> cubes) {
  assert(!cubes.empty());
  const CubePosition low = lowCorner(cubes);
  CubePosition high = cubes.front();
  for (const CubePosition& cube : cubes) {
    high = {std::max(high.x, cube.x), std::max(high.y, cube.y), std::max(high.z, cube.z)};
  }
  // Both ends count, hence the + 1: x from 2 to 4 gives a width of 3, and cubes that share one x
  // still get a width of 1.
  Structure box(high.x - low.x + 1, high.y - low.y + 1, high.z - low.z + 1);
  for (const CubePosition& cube : cubes) {
    box.cell(cube.x - low.x, cube.y - low.y, cube.z - low.z) = true;
  }
  return box;
}

std::int32_t shiftedIndex(const Structure& box, CubePosition low, CubePosition cube) {
  return box.cellIndex(cube.x - low.x, cube.y - low.y, cube.z - low.z);
}

}  // namespace soma
