#include "soma/parity.h"

namespace soma {
namespace {

bool isBuildableParity(std::int32_t parity) {
  const std::int32_t magnitude = parity < 0 ? -parity : parity;
  return magnitude == 1 || magnitude == 3 || magnitude == 5;
}

}  // namespace

ParityTest::ParityTest(const Structure& figure)
    : colouring_(figure.dimX(), figure.dimY(), figure.dimZ()) {
  // One pass over the box in cell-index order colours every cell and counts
  // the filled ones; empty cells are coloured too, so that the colouring can
  // answer for any cell a placement may cover.
  std::int32_t index = 0;
  for (std::int32_t x = 0; x < figure.dimX(); ++x) {
    for (std::int32_t y = 0; y < figure.dimY(); ++y) {
      for (std::int32_t z = 0; z < figure.dimZ(); ++z, ++index) {
        const bool black = isBlack(x, y, z);
        if (black) {
          colouring_.cell(x, y, z) = true;
        }
        if (figure.isFilled(index)) {
          ++filledCells_;
          filledBlackCells_ += black ? 1 : 0;
        }
      }
    }
  }
  // Every solution uses exactly figureCubeCount cubes, whatever the figure holds.
  figureBalance_ = 2 * filledBlackCells_ - figureCubeCount;
  rejected_ = filledCells_ != figureCubeCount || !isBuildableParity(figureBalance_);
  if (rejected_) {
    return;
  }
  // Pieces 3 and 4 carry +-2 each and piece 5 +-1; the other pieces carry 0.
  // A parity of +-1 is reached only with pieces 3 and 4 cancelling out, so
  // they stay free and piece 5 alone must match; +-3 and +-5 need both of
  // them on the figure's side (+-4), and piece 5 makes up the difference.
  if (figureBalance_ == 1 || figureBalance_ == -1) {
    targetParity34_ = 0;
    targetParity5_ = figureBalance_;
  } else {
    targetParity34_ = figureBalance_ > 0 ? 2 : -2;
    targetParity5_ = figureBalance_ - 2 * targetParity34_;
  }
}

}  // namespace soma
