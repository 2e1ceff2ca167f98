/*
 * Turns placements into cells per letter, in two shapes: a map that merges all copies of a letter
 * into one sorted list, and a list that keeps each copy apart. toPieceCopies has to sort before it
 * numbers, because a copy's number comes from its neighbour in the sorted list.
 */
#include "soma/piece_cells.h"

#include <algorithm>
#include <utility>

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

PieceCopies toPieceCopies(std::span<const Placement> pieces) {
  PieceCopies placed;
  for (const Placement& placement : pieces) {
    if (placement.cubeCount > 0) {
      const std::span<const std::uint32_t> cubes = placement.cubes();
      placed.push_back({letterOfPiece(placement.piece), 0, {cubes.begin(), cubes.end()}});
    }
  }
  // A placement's cells are ascending, so its first cell is its lowest.
  std::sort(placed.begin(), placed.end(), [](const PieceCopy& a, const PieceCopy& b) {
    // front() needs a cell to read, which is why placements without cubes were dropped above.
    return std::pair{a.letter, a.cells.front()} < std::pair{b.letter, b.cells.front()};
  });
  for (std::size_t i = 1; i < placed.size(); ++i) {
    if (placed[i].letter == placed[i - 1].letter) {
      // Lowest cells 9, 2 and 5 of one letter sort to 2, 5, 9 and become copies 0, 1, 2.
      placed[i].copy = static_cast<std::uint8_t>(placed[i - 1].copy + 1);
    }
  }
  return placed;
}

PieceCopies asPieceCopies(const PieceCells& solution) {
  PieceCopies placed;
  for (const auto& [letter, cells] : solution) {
    placed.push_back({letter, 0, cells});
  }
  return placed;
}

}  // namespace soma
