#include "render/building_order.h"

#include <algorithm>
#include <cassert>
#include <optional>

namespace soma {
namespace {

struct PieceFootprint {
  char letter = 0;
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
  if (left != right) {
    return left < right;
  }
  return a.letter < b.letter;
}

std::vector<PieceFootprint> footprints(const Structure& figure, const PieceCells& solution) {
  const auto layerSize = static_cast<std::uint32_t>(figure.dimY() * figure.dimZ());
  std::vector<PieceFootprint> pieces;
  for (const auto& [letter, cells] : solution) {
    PieceFootprint piece{letter, cells, figure.dimX(), 0};
    for (const std::uint32_t cell : cells) {
      assert(cell < static_cast<std::uint32_t>(figure.cellCount()));
      const auto layer = static_cast<std::int32_t>(cell / layerSize);
      piece.bottom = std::min(piece.bottom, layer);
      piece.heightSum += layer;
    }
    pieces.push_back(std::move(piece));
  }
  return pieces;
}

// The step of `piece` with the pieces placed so far (ownerOf: the letter of
// each placed cell, 0 elsewhere).
BuildingStep stepOf(const PieceFootprint& piece, const std::vector<char>& ownerOf,
                    const std::vector<char>& placedOrder, std::uint32_t layerSize) {
  BuildingStep step{piece.letter, false, {}};
  std::vector<char> below;
  for (const std::uint32_t cell : piece.cells) {
    if (cell < layerSize) {
      step.onTable = true;
      continue;
    }
    const char owner = ownerOf[cell - layerSize];
    if (owner != 0 && owner != piece.letter) {
      below.push_back(owner);
    }
  }
  for (const char placed : placedOrder) {
    if (std::find(below.begin(), below.end(), placed) != below.end()) {
      step.restsOn.push_back(placed);
    }
  }
  return step;
}

}  // namespace

std::vector<BuildingStep> buildingOrder(const Structure& figure, const PieceCells& solution) {
  const auto layerSize = static_cast<std::uint32_t>(figure.dimY() * figure.dimZ());
  std::vector<PieceFootprint> remaining = footprints(figure, solution);
  std::vector<char> ownerOf(static_cast<std::size_t>(figure.cellCount()), 0);
  std::vector<char> placedOrder;
  std::vector<BuildingStep> steps;
  while (!remaining.empty()) {
    std::optional<std::size_t> next;
    std::optional<std::size_t> lowest;
    for (std::size_t i = 0; i < remaining.size(); ++i) {
      if (!lowest || lower(remaining[i], remaining[*lowest])) {
        lowest = i;
      }
      const bool rests = stepOf(remaining[i], ownerOf, placedOrder, layerSize).rests();
      if (rests && (!next || lower(remaining[i], remaining[*next]))) {
        next = i;
      }
    }
    const PieceFootprint piece = remaining[next.value_or(*lowest)];
    remaining.erase(remaining.begin() + static_cast<std::ptrdiff_t>(next.value_or(*lowest)));
    steps.push_back(stepOf(piece, ownerOf, placedOrder, layerSize));
    for (const std::uint32_t cell : piece.cells) {
      ownerOf[cell] = piece.letter;
    }
    placedOrder.push_back(piece.letter);
  }
  return steps;
}

}  // namespace soma
