#include "structure/structure.h"

#include <bit>
#include <cstdint>
#include <limits>
#include <stdexcept>
#include <string>

namespace soma {
namespace {

// The extents, checked before anything multiplies them.
std::int32_t checkedExtent(std::int32_t extent) {
  if (extent < 0) {
    throw std::invalid_argument("a box has no negative extent, not " + std::to_string(extent));
  }
  return extent;
}

// The cell count, and the products the index arithmetic forms on the way (x * dimY, the
// layer dimY * dimZ), must all fit a 32-bit index, even for a box with an extent of 0.
std::int32_t checkedCellCount(std::int32_t dimX, std::int32_t dimY, std::int32_t dimZ) {
  constexpr std::int64_t largest = std::numeric_limits<std::int32_t>::max();
  const std::int64_t x = checkedExtent(dimX);
  const std::int64_t y = checkedExtent(dimY);
  const std::int64_t z = checkedExtent(dimZ);
  if (x * y > largest || y * z > largest || x * y * z > largest) {
    throw std::invalid_argument("a box of " + std::to_string(dimX) + " x " + std::to_string(dimY) +
                                " x " + std::to_string(dimZ) +
                                " cells is too large to number its cells");
  }
  return static_cast<std::int32_t>(x * y * z);
}

}  // namespace

Structure::Structure(std::int32_t dimX, std::int32_t dimY, std::int32_t dimZ, bool fill)
    : dimX_(dimX), dimY_(dimY), dimZ_(dimZ) {
  const auto count = static_cast<std::uint32_t>(checkedCellCount(dimX, dimY, dimZ));
  cells_.assign((count + 31) / 32, fill ? ~0U : 0U);
  if (fill && count % 32 != 0) {
    cells_.back() = (1U << (count % 32)) - 1;
  }
}

std::int32_t Structure::filledCount() const {
  std::int32_t count = 0;
  for (const std::uint32_t word : cells_) {
    count += std::popcount(word);
  }
  return count;
}

bool operator==(const Structure& a, const Structure& b) {
  return a.dimX_ == b.dimX_ && a.dimY_ == b.dimY_ && a.dimZ_ == b.dimZ_ && a.cells_ == b.cells_;
}

}  // namespace soma
