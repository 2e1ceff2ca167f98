#include "soma/set_parity.h"

#include <algorithm>

#include "soma/orientation_table.h"
#include "soma/parity.h"

namespace soma {
namespace {

constexpr std::int32_t kBalanceBias = static_cast<std::int32_t>(maxCubesPerPiece);

// The balances a multiset of pieces can make, as a flag per balance from
// -bound to +bound (index balance + bound).
struct Sumset {
  std::int32_t bound = 0;
  std::vector<bool> reachable{true};  // the empty set makes 0

  void add(std::uint32_t balances) {
    const std::int32_t grown = bound + kBalanceBias;
    std::vector<bool> next(static_cast<std::size_t>(2 * grown + 1), false);
    for (std::int32_t sum = -bound; sum <= bound; ++sum) {
      if (!reachable[static_cast<std::size_t>(sum + bound)]) {
        continue;
      }
      for (std::int32_t b = -kBalanceBias; b <= kBalanceBias; ++b) {
        if ((balances >> (b + kBalanceBias) & 1U) != 0) {
          next[static_cast<std::size_t>(sum + b + grown)] = true;
        }
      }
    }
    bound = grown;
    reachable = std::move(next);
  }

  bool holds(std::int32_t sum) const {
    return sum >= -bound && sum <= bound && reachable[static_cast<std::size_t>(sum + bound)];
  }
};

Sumset sumsetOf(const PieceSet& pieces, std::size_t leftOut) {
  Sumset sums;
  for (std::size_t piece = 0; piece < pieceCount; ++piece) {
    const std::uint32_t copies = pieces.copies(piece) - (piece == leftOut ? 1 : 0);
    for (std::uint32_t copy = 0; copy < copies; ++copy) {
      sums.add(pieceBalances(static_cast<std::uint8_t>(piece)));
    }
  }
  return sums;
}

}  // namespace

std::uint32_t pieceBalances(std::uint8_t piece) {
  // An orientation anchored on a black cell has the balance of its offsets'
  // colours; anchored on a white one, the opposite.
  std::uint32_t balances = 0;
  for (const Orientation& entry : orientationTable) {
    if (entry.piece != piece) {
      continue;
    }
    std::int32_t balance = 0;
    for (const Offset& cube : entry.cubes()) {
      balance += cellBalance(cube.dx, cube.dy, cube.dz);
    }
    balances |= 1U << (balance + kBalanceBias);
    balances |= 1U << (-balance + kBalanceBias);
  }
  return balances;
}

SetParity::SetParity(const Structure& figure, const PieceSet& pieces)
    : dimY_(figure.dimY()), dimZ_(figure.dimZ()) {
  std::int32_t index = 0;
  for (std::int32_t x = 0; x < figure.dimX(); ++x) {
    for (std::int32_t y = 0; y < figure.dimY(); ++y) {
      for (std::int32_t z = 0; z < figure.dimZ(); ++z, ++index) {
        if (figure.isFilled(index)) {
          ++filledCells_;
          figureBalance_ += cellBalance(x, y, z);
        }
      }
    }
  }
  cubesMatch_ = filledCells_ == static_cast<std::int32_t>(pieces.cubeCount());
  const Sumset all = sumsetOf(pieces, pieceCount);
  for (std::int32_t sum = -all.bound; sum <= all.bound; ++sum) {
    if (all.holds(sum)) {
      reachable_.push_back(sum);
    }
  }
  balanceReachable_ = all.holds(figureBalance_);
  for (std::size_t piece = 0; piece < pieceCount; ++piece) {
    if (pieces.copies(piece) == 0) {
      continue;
    }
    const Sumset others = sumsetOf(pieces, piece);
    const std::uint32_t balances = pieceBalances(static_cast<std::uint8_t>(piece));
    for (std::int32_t b = -kBalanceBias; b <= kBalanceBias; ++b) {
      if ((balances >> (b + kBalanceBias) & 1U) != 0 && others.holds(figureBalance_ - b)) {
        admitted_[piece] |= 1U << (b + kBalanceBias);
      }
    }
  }
}

std::int32_t SetParity::balanceOf(std::span<const std::int32_t> cells) const {
  std::int32_t balance = 0;
  for (const std::int32_t cell : cells) {
    const std::int32_t x = cell / (dimY_ * dimZ_);
    const std::int32_t y = cell / dimZ_ % dimY_;
    const std::int32_t z = cell % dimZ_;
    balance += cellBalance(x, y, z);
  }
  return balance;
}

bool SetParity::admits(std::uint8_t piece, std::span<const std::int32_t> cells) const {
  return (admitted_[piece] >> (balanceOf(cells) + kBalanceBias) & 1U) != 0;
}

}  // namespace soma
