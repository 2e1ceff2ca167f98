// Pieces that a figure file places itself, and the check that each one is
// really that piece.
//
// A picture may mark cells with a piece's letter: those cells must be exactly
// one placement of that piece, its cubes in one of its orientations. The
// matrix then keeps, for a pre-placed piece, only the row of that placement,
// so the search finds exactly the solutions that have the piece there. The
// parity test still weighs the whole figure.
//
//   PrePlacement fixed = PrePlacement::fromMarks(figure, {{'T', cellsOfT}});
//   SomaMatrix matrix(figure, fixed);   // every row of T is that placement
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <vector>

#include "soma/placement.h"
#include "structure/structure.h"

namespace soma {

class PrePlacement {
 public:
  // Marks: piece letter (either case) -> cell indices of the figure's box.
  using Marks = std::map<char, std::vector<std::int32_t>>;

  // No piece fixed.
  PrePlacement() = default;

  // Throws std::invalid_argument when some letter's cells are not one
  // placement of its piece ("the 4 cells marked T are not a T"), or a
  // letter is not a piece's.
  static PrePlacement fromMarks(const Structure& figure, const Marks& marks);

  // The placement fixed for `piece`, if the file placed it.
  const std::optional<Placement>& of(std::uint8_t piece) const { return fixed_[piece]; }
  bool empty() const;
  // False for a placement of a fixed piece other than its fixed one.
  bool admits(const Placement& placement) const {
    const std::optional<Placement>& fixed = fixed_[placement.piece];
    return !fixed || *fixed == placement;
  }
  // Whether `placement` is the one fixed for its piece.
  bool isFixed(const Placement& placement) const {
    const std::optional<Placement>& fixed = fixed_[placement.piece];
    return fixed && *fixed == placement;
  }
  // How many copies of `piece` the file places.
  std::uint32_t copiesFixed(std::uint8_t piece) const { return fixed_[piece] ? 1 : 0; }
  // Whether `placement` covers a cell of some fixed piece.
  bool overlaps(const Placement& placement) const;

 private:
  std::array<std::optional<Placement>, pieceCount> fixed_{};
};

}  // namespace soma
