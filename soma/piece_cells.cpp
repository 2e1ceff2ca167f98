#include "soma/piece_cells.h"

#include <algorithm>

namespace soma {

void addPieceCells(PieceCells& solution, std::uint8_t piece, std::span<const std::uint32_t> cells) {
  if (cells.empty()) {
    return;  // a row without cells (only hand-made matrices have one) shows no piece
  }
  std::vector<std::uint32_t>& covered = solution[letterOfPiece(piece)];
  covered.insert(covered.end(), cells.begin(), cells.end());
  std::sort(covered.begin(), covered.end());
}

PieceCells toPieceCells(std::span<const Placement> pieces) {
  PieceCells solution;
  for (const Placement& placement : pieces) {
    addPieceCells(solution, placement.piece, placement.cubes());
  }
  return solution;
}

}  // namespace soma
