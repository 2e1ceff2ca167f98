// The checkerboard parity of a figure for any set of pieces, as a verdict and
// as a placement filter.
//
// Colour cell (x, y, z) of the figure's box black when x + y + z is even. A
// placed piece covers some black cells and some white ones; its balance is
// black minus white, and what balances a piece can have is read off its
// orientations: A, B, L and Z always 0, P and T +-2, V +-1. A figure's
// balance is the sum of its pieces' balances, so the balances a set can
// build are the sums of one balance per copy (one full set: +-1, +-3, +-5;
// two full sets: the even numbers from -10 to 10). A figure outside them is
// refused.
//
// The filter: a placement of a piece with balance b can be part of a solution
// only if the other copies of the set can make up the rest, the figure's
// balance minus b. For one full set this keeps exactly the placements the
// dialogue's parity test keeps.
#pragma once

#include <array>
#include <bitset>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "soma/count128.h"
#include "soma/piece_set.h"
#include "soma/pieces.h"
#include "structure/structure.h"

namespace soma {

// The balances a multiset of pieces can make together: each copy lies with
// one of the balances its piece can have (pieceBalances below), and the
// copies make every sum of one such balance per copy (no copy at all makes
// 0). The set parity weighs a whole set and the set less one copy with it;
// the frontier programme, the copies a state has left.
class BalanceSums {
 public:
  // The largest sum any set makes: kMaxCopies copies each of P and T at +2
  // and of V at +1 (the other pieces always balance out).
  static constexpr std::int32_t kBound = 75;

  BalanceSums() { sums_[kBound] = true; }
  // The sums of copies[piece] copies of each piece, each at most kMaxCopies.
  explicit BalanceSums(const std::array<std::uint32_t, pieceCount>& copies);

  void add(std::uint8_t piece);
  bool holds(std::int32_t sum) const {
    return sum >= -kBound && sum <= kBound && sums_[static_cast<std::size_t>(sum + kBound)];
  }

  // The sums as bits sum + kWordBias of one 128-bit word, or nothing when some
  // sum lies outside -64 to 63. A test of the word is one shift: what the
  // frontier programme's inner loop can afford once per state and placement
  // (holds() there cost it 5% on the cube).
  static constexpr std::int32_t kWordBias = 64;
  std::optional<Count128> asWord() const;

 private:
  std::bitset<2 * kBound + 1> sums_;  // bit sum + kBound
};

class SetParity {
 public:
  SetParity(const Structure& figure, const PieceSet& pieces);

  std::int32_t filledCells() const { return filledCells_; }
  // Black cells minus white cells of the figure.
  std::int32_t figureBalance() const { return figureBalance_; }
  // Whether the figure has as many cubes as the pieces.
  bool cubesMatch() const { return cubesMatch_; }
  // Whether the set can make the figure's balance.
  bool balanceReachable() const { return balanceReachable_; }
  bool rejected() const { return !cubesMatch_ || !balanceReachable_; }
  // Every balance the set can make, ascending.
  const std::vector<std::int32_t>& reachableBalances() const { return reachable_; }

  // Whether a placement of `piece` on `cells` (indices of the figure's box)
  // leaves a balance the other copies can make. Only meaningful when the
  // figure is not rejected.
  bool admits(std::uint8_t piece, std::span<const std::int32_t> cells) const;

 private:
  std::int32_t balanceOf(std::span<const std::int32_t> cells) const;

  std::int32_t dimY_ = 0;
  std::int32_t dimZ_ = 0;
  std::int32_t filledCells_ = 0;
  std::int32_t figureBalance_ = 0;
  bool cubesMatch_ = false;
  bool balanceReachable_ = false;
  std::vector<std::int32_t> reachable_;
  // For each piece, bit (b + maxCubesPerPiece) set when balance b is admitted.
  std::array<std::uint32_t, pieceCount> admitted_{};
};

// The balances one placement of `piece` can have, as bits b + maxCubesPerPiece.
std::uint32_t pieceBalances(std::uint8_t piece);

}  // namespace soma
