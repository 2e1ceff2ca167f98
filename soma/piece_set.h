// The set of pieces a figure is built from: how many copies of each of the
// seven pieces, any multiset of them.
//
// Copies of one piece are interchangeable: a solution says which piece fills
// each cube, never which copy, so a set is held as one count per piece and
// every solver takes a placement of a piece as using up one of its copies.
// One full set (one copy of each) is the default, and the only set the
// dialogue knows.
//
//   PieceSet set = PieceSet::fromLetters("VLTZ");  // 15 cubes
//   PieceSet two = PieceSet::fullSets(2);          // "AABBLLPPTTVVZZ", 54 cubes
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "soma/pieces.h"

namespace soma {

class PieceSet {
 public:
  // The most copies of one piece a set may hold, so that the counts of the
  // pieces left always fit in a few bits of a search state.
  static constexpr std::uint32_t kMaxCopies = 15;

  // One full set.
  PieceSet() { copies_.fill(1); }

  // `sets` copies of each piece; throws std::invalid_argument outside 1 to kMaxCopies.
  static PieceSet fullSets(std::uint32_t sets);
  // The pieces named by their letters, in any order and either case ("VLT",
  // "aabb"); throws std::invalid_argument, naming the fault, for an empty
  // list, a character that is not a piece's letter, or more than kMaxCopies
  // copies of one piece.
  static PieceSet fromLetters(std::string_view letters);

  std::uint32_t copies(std::size_t piece) const { return copies_[piece]; }
  std::uint32_t pieceTotal() const;
  std::uint32_t cubeCount() const;
  // Whether the pieces have exactly `cubes` cubes between them: the one rule of a figure's
  // size, which the parity test, the readers' check and the page's building verdict apply.
  bool hasCubes(std::int64_t cubes) const { return cubes == std::int64_t{cubeCount()}; }
  // The largest number of copies of any one piece.
  std::uint32_t mostCopies() const;
  bool isOneFullSet() const { return *this == PieceSet(); }
  // Upper-case letters in piece order, one per copy: "AABBLLPPTTVVZZ".
  std::string letters() const;

  friend bool operator==(const PieceSet&, const PieceSet&) = default;

 private:
  std::array<std::uint8_t, pieceCount> copies_{};
};

}  // namespace soma
