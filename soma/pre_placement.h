// Pieces that a figure file places itself, and the check that each one is
// really that piece.
//
// A picture may mark cells with a piece's letter: those cells must be exactly
// one placement of that piece, its cubes in one of its orientations. The
// matrix then keeps, for a pre-placed piece, only the row of that placement,
// so the search finds exactly the solutions that have the piece there. The
// parity test still weighs the whole figure.
//
// A set with two copies of a piece or more lets a file place two of them: its
// upper-case cells are one copy and its lower-case cells the other, each of
// them a placement of its own; any further copy stays free. With one copy (or
// none) the case means nothing and all the cells of the letter are the one
// placement, as they always were.
//
//   PrePlacement fixed = PrePlacement::fromMarks(figure, {{'T', cellsOfT}});
//   SomaMatrix matrix(figure, fixed);   // every row of T is that placement
//   PrePlacement two = PrePlacement::fromMarks(figure, {{'T', cellsOfBoth}},
//                                              {{'T', lowerCaseCells}}, PieceSet::fullSets(2));
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <span>
#include <vector>

#include "soma/piece_set.h"
#include "soma/placement.h"
#include "structure/structure.h"

namespace soma {

class PrePlacement {
 public:
  // Marks: piece letter (either case) -> cell indices of the figure's box.
  using Marks = std::map<char, std::vector<std::int32_t>>;
  // Upper case and lower case: the most copies of one piece a file places.
  static constexpr std::size_t kMostMarkedCopies = 2;

  // No piece fixed.
  PrePlacement() = default;

  // `lowerCase` holds, for a letter of `marks` (upper case), those of its
  // cells that were written in lower case. A piece of which `pieces` holds
  // two copies or more takes its upper-case cells and its lower-case cells
  // as two placements (one when only one case is written); any other piece
  // takes all the cells of its letter as one.
  // Throws std::invalid_argument when some letter's cells are not one
  // placement of its piece ("the 4 cells marked T are not a T", the letter
  // as written), or a letter is not a piece's.
  static PrePlacement fromMarks(const Structure& figure, const Marks& marks,
                                const Marks& lowerCase = {}, const PieceSet& pieces = PieceSet());

  // The placements fixed for `piece`: none, one, or (with two copies in the
  // set) two, the upper-case one first.
  std::span<const Placement> of(std::uint8_t piece) const {
    return {fixed_[piece].data(), copies_[piece]};
  }
  bool empty() const;
  // False for a placement of a fixed piece other than its fixed ones.
  bool admits(const Placement& placement) const {
    return copies_[placement.piece] == 0 || isFixed(placement);
  }
  // Whether `placement` is one fixed for its piece.
  bool isFixed(const Placement& placement) const;
  // How many copies of `piece` the file places.
  std::uint32_t copiesFixed(std::uint8_t piece) const { return copies_[piece]; }
  // Whether `placement` covers a cell of some fixed piece.
  bool overlaps(const Placement& placement) const;

 private:
  void fix(std::uint8_t piece, const Placement& placement);

  std::array<std::array<Placement, kMostMarkedCopies>, pieceCount> fixed_{};
  std::array<std::uint8_t, pieceCount> copies_{};
};

}  // namespace soma
