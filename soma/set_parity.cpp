/*
 * Balances are kept as bit sets offset by a bias, so trying one more copy is a matter of shifts. A
 * table of each piece's possible balances is built at compile time, and BalanceSums folds it in
 * copy by copy to get the sums a multiset can make. The SetParity constructor uses those sums
 * twice, for the whole set and for the set less one copy of each piece present, and stores the
 * outcome as masks. A later admits() call then only totals the colours of its cells and tests one
 * bit.
 */
#include "soma/set_parity.h"

#include <algorithm>
#include <bit>
#include <cassert>

#include "soma/orientation_table.h"
#include "soma/parity.h"

namespace soma {
namespace {

constexpr std::int32_t kBalanceBias = static_cast<std::int32_t>(maxCubesPerPiece);

// An orientation anchored on a black cell has the balance of its offsets'
// colours; anchored on a white one, the opposite.
constexpr std::uint32_t balancesOf(std::uint8_t piece) {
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

constexpr std::array<std::uint32_t, pieceCount> kPieceBalances = [] {
  std::array<std::uint32_t, pieceCount> balances{};
  for (std::size_t piece = 0; piece < pieceCount; ++piece) {
    balances[piece] = balancesOf(static_cast<std::uint8_t>(piece));
  }
  return balances;
}();

// The largest sum a set makes, every copy at its piece's largest balance:
// BalanceSums keeps no room beyond it, so no sum can fall off its ends.
constexpr std::int32_t largestSum() {
  std::int32_t sum = 0;
  for (const std::uint32_t balances : kPieceBalances) {
    // The highest set bit is the largest balance: for balances of +-2, bits 2 and 6 are set,
    // bit_width gives 7, and 7 - 1 - 4 = 2.
    sum += static_cast<std::int32_t>(PieceSet::kMaxCopies) *
           (std::bit_width(balances) - 1 - kBalanceBias);
  }
  return sum;
}
static_assert(largestSum() == BalanceSums::kBound);

// Passing pieceCount leaves nothing out. Otherwise the set must hold a copy of leftOut, or the
// unsigned count wraps round.
BalanceSums sumsWithout(const PieceSet& pieces, std::size_t leftOut) {
  std::array<std::uint32_t, pieceCount> copies{};
  for (std::size_t piece = 0; piece < pieceCount; ++piece) {
    copies[piece] = pieces.copies(piece) - (piece == leftOut ? 1 : 0);
  }
  return BalanceSums(copies);
}

}  // namespace

std::uint32_t pieceBalances(std::uint8_t piece) {
  return kPieceBalances[piece];
}

BalanceSums::BalanceSums(const std::array<std::uint32_t, pieceCount>& copies) : BalanceSums() {
  for (std::size_t piece = 0; piece < pieceCount; ++piece) {
    assert(copies[piece] <= PieceSet::kMaxCopies);
    for (std::uint32_t copy = 0; copy < copies[piece]; ++copy) {
      add(static_cast<std::uint8_t>(piece));
    }
  }
}

void BalanceSums::add(std::uint8_t piece) {
  const std::uint32_t balances = kPieceBalances[piece];
  decltype(sums_) next;
  for (std::int32_t b = -kBalanceBias; b <= kBalanceBias; ++b) {
    if ((balances >> (b + kBalanceBias) & 1U) != 0) {
      // Each balance shifts the whole set of old sums, and the results are united: from {0}, a
      // piece of +-1 gives {-1, 1}, and a second one {-2, 0, 2}.
      next |= b >= 0 ? sums_ << static_cast<std::size_t>(b) : sums_ >> static_cast<std::size_t>(-b);
    }
  }
  sums_ = next;
}

std::optional<Count128> BalanceSums::asWord() const {
  constexpr std::size_t kFirst = kBound - kWordBias;  // the bit of sum -64
  // Keeps just bits 0 to 10, the sums -75 to -65 that the right shift below drops.
  const decltype(sums_) below = sums_ << (sums_.size() - kFirst);
  const decltype(sums_) word = sums_ >> kFirst;
  if (below.any() || (word >> 128).any()) {
    return std::nullopt;
  }
  // to_ullong throws when a higher bit is set, so the low half is masked first.
  const decltype(sums_) lowBits(~std::uint64_t{0});
  return Count128{(word >> 64).to_ullong()} << 64 | (word & lowBits).to_ullong();
}

SetParity::SetParity(const Structure& figure, const PieceSet& pieces)
    : dimY_(figure.dimY()), dimZ_(figure.dimZ()) {
  std::int32_t index = 0;
  for (std::int32_t x = 0; x < figure.dimX(); ++x) {
    for (std::int32_t y = 0; y < figure.dimY(); ++y) {
      // The index advances on empty cells too, keeping step with the coordinates.
      for (std::int32_t z = 0; z < figure.dimZ(); ++z, ++index) {
        if (figure.isFilled(index)) {
          ++filledCells_;
          figureBalance_ += cellBalance(x, y, z);
        }
      }
    }
  }
  cubesMatch_ = pieces.hasCubes(filledCells_);
  const BalanceSums all = sumsWithout(pieces, pieceCount);
  for (std::int32_t sum = -BalanceSums::kBound; sum <= BalanceSums::kBound; ++sum) {
    if (all.holds(sum)) {
      reachable_.push_back(sum);
    }
  }
  balanceReachable_ = all.holds(figureBalance_);
  for (std::size_t piece = 0; piece < pieceCount; ++piece) {
    if (pieces.copies(piece) == 0) {
      continue;
    }
    const BalanceSums others = sumsWithout(pieces, piece);
    const std::uint32_t balances = pieceBalances(static_cast<std::uint8_t>(piece));
    for (std::int32_t b = -kBalanceBias; b <= kBalanceBias; ++b) {
      // With one full set and a figure balance of 5, the copies besides V make -4, 0 or 4, so V is
      // admitted at +1 (rest 4) but not at -1 (rest 6).
      if ((balances >> (b + kBalanceBias) & 1U) != 0 && others.holds(figureBalance_ - b)) {
        admitted_[piece] |= 1U << (b + kBalanceBias);
      }
    }
  }
}

std::int32_t SetParity::balanceOf(std::span<const std::int32_t> cells) const {
  std::int32_t balance = 0;
  for (const std::int32_t cell : cells) {
    // Undoes the index order, z fastest: with dimY and dimZ both 3, cell 14 is (1, 1, 2).
    const std::int32_t x = cell / (dimY_ * dimZ_);
    const std::int32_t y = cell / dimZ_ % dimY_;
    const std::int32_t z = cell % dimZ_;
    balance += cellBalance(x, y, z);
  }
  return balance;
}

bool SetParity::admits(std::uint8_t piece, std::span<const std::int32_t> cells) const {
  // A piece without copies keeps a zero mask and is refused. More than maxCubesPerPiece cells
  // could push the shift out of range.
  return (admitted_[piece] >> (balanceOf(cells) + kBalanceBias) & 1U) != 0;
}

}  // namespace soma
