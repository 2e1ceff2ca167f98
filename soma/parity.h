// The checkerboard parity of a figure, as a verdict and as a placement filter.
//
// Colour cell (x, y, z) black when x + y + z is even. Pieces 0, 1, 2 and 6
// always cover as many black cells as white ones, pieces 3 and 4 two more of
// one colour than of the other, and piece 5 one more. So the seven pieces can
// only build a figure of 27 cells whose black-minus-white count is +-1, +-3 or
// +-5, and that count fixes how pieces 3, 4 and 5 must lie:
//
//   figure parity   pieces 3 and 4   piece 5
//        -5              -2             -1
//        -3              -2             +1
//        -1          either one         -1
//         1          either one         +1
//         3              +2             -1
//         5              +2             +1
//
// Pieces 3 and 4 either cancel out (parity +-1) or both lie on the figure's
// side (+-3, +-5), and piece 5 makes up the rest, so 2 * targetParity34 +
// targetParity5 is the figure's parity (with targetParity34 0 when they
// cancel). A placement of any other balance can never be part of a solution,
// so the filter keeps it out of the matrix.
#pragma once

#include <cstdint>
#include <span>

#include "soma/pieces.h"
#include "structure/structure.h"

namespace soma {

// The colour of cell (x, y, z) on the checkerboard that every balance of the
// program is weighed on: black when x + y + z is even. The same rule colours
// a piece's cubes by their offsets from its anchor, negative ones included
// (an odd sum leaves a remainder of 1 or -1, never 0).
constexpr bool isBlack(std::int32_t x, std::int32_t y, std::int32_t z) {
  return (x + y + z) % 2 == 0;
}

// What the cell adds to a balance (black minus white): +1 black, -1 white.
constexpr std::int32_t cellBalance(std::int32_t x, std::int32_t y, std::int32_t z) {
  return isBlack(x, y, z) ? 1 : -1;
}

class ParityTest {
 public:
  explicit ParityTest(const Structure& figure);

  // Same extents as the figure; a set bit marks a black cell.
  const Structure& colouring() const { return colouring_; }
  std::int32_t filledCells() const { return filledCells_; }
  std::int32_t filledBlackCells() const { return filledBlackCells_; }
  // 2 * black - 27: black minus white for a figure of 27 cells.
  std::int32_t figureBalance() const { return figureBalance_; }
  // True when the figure lacks 27 filled cells or |figureBalance| is not 1, 3 or 5.
  bool rejected() const { return rejected_; }
  // The balance demanded of pieces 3 and 4: +2 or -2 when |figureBalance| is 3
  // or 5, and 0 (either balance goes) when it is 1.
  std::int32_t targetParity34() const { return targetParity34_; }
  // The balance demanded of piece 5: +1 or -1.
  std::int32_t targetParity5() const { return targetParity5_; }

  // Whether a placement of `piece` on `cells` (cell indices of a candidate
  // that lies on filled cells) has the balance this figure demands. Only
  // meaningful for an admitted figure.
  bool admits(std::uint8_t piece, std::span<const std::int32_t> cells) const {
    if (piece == pieceP || piece == pieceT) {
      return targetParity34_ == 0 || balance(cells) == targetParity34_;
    }
    if (piece == smallPiece) {
      return balance(cells) == targetParity5_;
    }
    return true;
  }

 private:
  // Black cells minus white cells of a placement.
  std::int32_t balance(std::span<const std::int32_t> cells) const {
    std::int32_t black = 0;
    for (const std::int32_t cell : cells) {
      black += colouring_.isFilled(cell) ? 1 : 0;
    }
    return 2 * black - static_cast<std::int32_t>(cells.size());
  }

  Structure colouring_;
  std::int32_t filledCells_ = 0;
  std::int32_t filledBlackCells_ = 0;
  std::int32_t figureBalance_ = 0;
  bool rejected_ = true;
  std::int32_t targetParity34_ = 0;
  std::int32_t targetParity5_ = 0;
};

}  // namespace soma
