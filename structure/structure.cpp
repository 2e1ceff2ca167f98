#include "structure/structure.h"

#include <bit>

namespace soma {

Structure::Structure(std::int32_t dimX, std::int32_t dimY, std::int32_t dimZ, bool fill)
    : dimX_(dimX), dimY_(dimY), dimZ_(dimZ) {
  const auto count = static_cast<std::uint32_t>(cellCount());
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
