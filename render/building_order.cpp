/*
 * Builds the order by repeated selection over per-piece summaries: footprints reduces each piece
 * to its cells, bottom layer and sum of layers, lower compares two of these, and stepOf works out
 * what a piece would rest on at a given moment. Each round of buildingOrder tests every remaining
 * piece against the same two records, ownerOf and placedOrder, and updates them only once the
 * chosen piece's step is stored.
 */
#include "render/building_order.h"

#include <algorithm>
#include <cassert>
#include <optional>
#include <utility>

namespace soma {
namespace {

struct PieceFootprint {
  char letter = 0;
  std::uint8_t copy = 0;
  std::int32_t id = 0;  // from 1, in the solution's order: what ownerOf holds
  std::vector<std::uint32_t> cells;
  std::int32_t bottom = 0;
  std::int32_t heightSum = 0;
};

// Whether piece a should come before piece b when both rest.
bool lower(const PieceFootprint& a, const PieceFootprint& b) {
  if (a.bottom != b.bottom) {
    return a.bottom < b.bottom;
  }
  // Average heights compared without dividing.
  const auto left =
      static_cast<std::int64_t>(a.heightSum) * static_cast<std::int64_t>(b.cells.size());
  const auto right =
      static_cast<std::int64_t>(b.heightSum) * static_cast<std::int64_t>(a.cells.size());
  // Layer sums 2 over 4 cells and 1 over 3 cells give 2 * 3 = 6 against 1 * 4 = 4, so the second
  // piece, with the average 1/3 against 1/2, comes first.
  if (left != right) {
    return left < right;
  }
  return std::pair{a.letter, a.copy} < std::pair{b.letter, b.copy};
}

std::vector<PieceFootprint> footprints(const Structure& figure, const PieceCopies& solution) {
  const auto layerSize = static_cast<std::uint32_t>(figure.dimY() * figure.dimZ());
  std::vector<PieceFootprint> pieces;
  for (const PieceCopy& copy : solution) {
    // The bottom starts at dimX, one past the highest layer, so the first cell always lowers it.
    PieceFootprint piece{copy.letter, copy.copy,     static_cast<std::int32_t>(pieces.size()) + 1,
                         copy.cells,  figure.dimX(), 0};
    for (const std::uint32_t cell : copy.cells) {
      assert(cell < static_cast<std::uint32_t>(figure.cellCount()));
      // Cell numbers run through a whole layer before the next begins: with 3 x 3 cells a layer,
      // cell 22 lies in layer 22 / 9 = 2.
      const auto layer = static_cast<std::int32_t>(cell / layerSize);
      piece.bottom = std::min(piece.bottom, layer);
      piece.heightSum += layer;
    }
    pieces.push_back(std::move(piece));
  }
  return pieces;
}

// The step of `piece` with the pieces placed so far (ownerOf: the id of the
// piece on each placed cell, 0 elsewhere).
BuildingStep stepOf(const PieceFootprint& piece, const std::vector<std::int32_t>& ownerOf,
                    const std::vector<const PieceFootprint*>& placedOrder,
                    std::uint32_t layerSize) {
  BuildingStep step{piece.letter, piece.copy, false, {}};
  std::vector<std::int32_t> below;
  for (const std::uint32_t cell : piece.cells) {
    if (cell < layerSize) {
      step.onTable = true;
      continue;
    }
    // The cell directly below. The layer 0 case has already been skipped, so this unsigned
    // subtraction cannot wrap.
    const std::int32_t owner = ownerOf[cell - layerSize];
    if (owner != 0 && owner != piece.id) {
      below.push_back(owner);
    }
  }
  // Walking the placed pieces, not `below`, gives the order of placement and names a piece once
  // even if it holds up several cubes.
  for (const PieceFootprint* placed : placedOrder) {
    if (std::find(below.begin(), below.end(), placed->id) != below.end()) {
      step.restsOn.push_back(placed->letter);
    }
  }
  return step;
}

}  // namespace

std::vector<BuildingStep> buildingOrder(const Structure& figure, const PieceCells& solution) {
  return buildingOrder(figure, asPieceCopies(solution));
}

std::vector<BuildingStep> buildingOrder(const Structure& figure, const PieceCopies& solution) {
  const auto layerSize = static_cast<std::uint32_t>(figure.dimY() * figure.dimZ());
  const std::vector<PieceFootprint> pieces = footprints(figure, solution);
  std::vector<const PieceFootprint*> remaining;
  for (const PieceFootprint& piece : pieces) {
    // These pointers stay valid because `pieces` is const and outlives the loop.
    remaining.push_back(&piece);
  }
  std::vector<std::int32_t> ownerOf(static_cast<std::size_t>(figure.cellCount()), 0);
  std::vector<const PieceFootprint*> placedOrder;
  std::vector<BuildingStep> steps;
  while (!remaining.empty()) {
    std::optional<std::size_t> next;
    std::optional<std::size_t> lowest;
    for (std::size_t i = 0; i < remaining.size(); ++i) {
      if (!lowest || lower(*remaining[i], *remaining[*lowest])) {
        lowest = i;
      }
      // Asked again in every round, since a piece that hung free before may rest on the one placed
      // last.
      const bool rests = stepOf(*remaining[i], ownerOf, placedOrder, layerSize).rests();
      if (rests && (!next || lower(*remaining[i], *remaining[*next]))) {
        next = i;
      }
    }
    // `lowest` is set whenever a piece remains, so it can be dereferenced even when `next` is
    // empty. The pointer is taken before the erase shifts the indices.
    const PieceFootprint* piece = remaining[next.value_or(*lowest)];
    remaining.erase(remaining.begin() + static_cast<std::ptrdiff_t>(next.value_or(*lowest)));
    steps.push_back(stepOf(*piece, ownerOf, placedOrder, layerSize));
    for (const std::uint32_t cell : piece->cells) {
      ownerOf[cell] = piece->id;
    }
    placedOrder.push_back(piece);
  }
  return steps;
}

}  // namespace soma
