#include "assembly/building_order.h"

#include <algorithm>
#include <array>
#include <bitset>
#include <cassert>
#include <span>
#include <utility>

namespace soma {
namespace {

using PieceMask = std::bitset<maxBuildingPieces>;

// Every move a piece may make, in the order its move is chosen.
constexpr std::array<AxisStep, 5> straightMoves = {fromAbove, fromFront, fromRight, fromLeft,
                                                   fromBack};

struct PieceFootprint {
  char letter = 0;
  std::uint8_t copy = 0;
  std::vector<std::uint32_t> cells;
  std::int32_t bottom = 0;
  std::int32_t heightSum = 0;
  bool onTable = false;
  // The pieces with a cube right under one of its cubes: those it rests on once placed.
  PieceMask under;
  // For each of straightMoves, the pieces with a cube in the way of that move.
  std::array<PieceMask, straightMoves.size()> blockers;
};

// Whether piece a should come before piece b, as far as their shapes go.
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
  return std::pair{a.letter, a.copy} < std::pair{b.letter, b.copy};
}

// The pieces whose cubes lie on the rays from `piece`'s cubes along `move`, up to the box's
// side (nothing stands beyond it); ownerOf holds each cell's piece index plus one, 0 for none.
PieceMask blockersOf(const Structure& figure, std::size_t piece,
                     const std::vector<std::uint32_t>& cells, AxisStep move,
                     const std::vector<std::uint32_t>& ownerOf) {
  PieceMask blockers;
  for (const std::uint32_t cell : cells) {
    auto [x, y, z] = figure.cellCoordinates(static_cast<std::int32_t>(cell));
    for (x += move.x, y += move.y, z += move.z;
         x >= 0 && y >= 0 && z >= 0 && x < figure.dimX() && y < figure.dimY() && z < figure.dimZ();
         x += move.x, y += move.y, z += move.z) {
      const std::uint32_t owner = ownerOf[static_cast<std::size_t>(figure.cellIndex(x, y, z))];
      if (owner != 0 && owner != piece + 1) {
        blockers.set(owner - 1);
      }
    }
  }
  return blockers;
}

std::vector<PieceFootprint> footprints(const Structure& figure, const PieceCopies& solution) {
  assert(solution.size() <= maxBuildingPieces);
  const auto layerSize = static_cast<std::uint32_t>(figure.dimY() * figure.dimZ());
  std::vector<std::uint32_t> ownerOf(static_cast<std::size_t>(figure.cellCount()), 0);
  for (std::size_t piece = 0; piece < solution.size(); ++piece) {
    for (const std::uint32_t cell : solution[piece].cells) {
      assert(cell < static_cast<std::uint32_t>(figure.cellCount()));
      ownerOf[cell] = static_cast<std::uint32_t>(piece) + 1;
    }
  }
  std::vector<PieceFootprint> pieces;
  for (std::size_t piece = 0; piece < solution.size(); ++piece) {
    const PieceCopy& copy = solution[piece];
    PieceFootprint footprint{copy.letter, copy.copy, copy.cells, figure.dimX(), 0, false, {}, {}};
    for (const std::uint32_t cell : copy.cells) {
      const auto layer = static_cast<std::int32_t>(cell / layerSize);
      footprint.bottom = std::min(footprint.bottom, layer);
      footprint.heightSum += layer;
      if (cell < layerSize) {
        footprint.onTable = true;
      } else if (const std::uint32_t owner = ownerOf[cell - layerSize];
                 owner != 0 && owner != piece + 1) {
        footprint.under.set(owner - 1);
      }
    }
    for (std::size_t move = 0; move < straightMoves.size(); ++move) {
      footprint.blockers[move] =
          blockersOf(figure, piece, copy.cells, straightMoves[move], ownerOf);
    }
    pieces.push_back(std::move(footprint));
  }
  return pieces;
}

// Where `piece` can come from among the first `moves` of straightMoves, with the pieces of
// `present` in place.
std::optional<AxisStep> clearMove(const PieceFootprint& piece, const PieceMask& present,
                                  std::size_t moves) {
  for (std::size_t move = 0; move < moves; ++move) {
    if ((piece.blockers[move] & present).none()) {
      return straightMoves[move];
    }
  }
  return std::nullopt;
}

// Of the pieces `leaving`, those that cannot be taken out of the figure made of `present`
// by straight moves, one after another: none exactly when they can all be put in, on top of
// the others, in some order. Taking a piece out only clears the way of the others, so the
// order in which the free ones go changes nothing.
PieceMask lockedAmong(const std::vector<PieceFootprint>& pieces, PieceMask present,
                      PieceMask leaving, std::size_t moves) {
  for (bool tookOne = true; tookOne && leaving.any();) {
    tookOne = false;
    for (std::size_t piece = 0; piece < pieces.size(); ++piece) {
      if (leaving.test(piece) && clearMove(pieces[piece], present, moves)) {
        present.reset(piece);
        leaving.reset(piece);
        tookOne = true;
      }
    }
  }
  return leaving;
}

PieceMask allOf(std::size_t count) {
  PieceMask all;
  for (std::size_t piece = 0; piece < count; ++piece) {
    all.set(piece);
  }
  return all;
}

// The order being built: what is placed, and the steps so far.
class Builder {
 public:
  Builder(const std::vector<PieceFootprint>& pieces, std::size_t moves)
      : pieces_(pieces), moves_(moves) {}

  // Puts in every piece of `group`: each next one among those with a clear move that, when
  // `mustFinish`, leave the rest of the group able to come in straight; when no piece may
  // come next, the best placed piece goes in without a straight move.
  void placeAll(PieceMask group, bool mustFinish, std::vector<BuildingStep>& steps) {
    while (group.any()) {
      std::vector<std::size_t> candidates;
      for (std::size_t piece = 0; piece < pieces_.size(); ++piece) {
        if (group.test(piece)) {
          candidates.push_back(piece);
        }
      }
      std::sort(candidates.begin(), candidates.end(),
                [this](std::size_t a, std::size_t b) { return before(a, b); });
      const std::size_t next = chosen(candidates, group, mustFinish);
      group.reset(next);
      steps.push_back(stepOf(next));
      placed_.set(next);
      placedOrder_.push_back(next);
    }
  }

 private:
  bool rests(std::size_t piece) const {
    return pieces_[piece].onTable || (pieces_[piece].under & placed_).any();
  }

  // The preference among pieces that may come next: resting ones first, then the lower.
  bool before(std::size_t a, std::size_t b) const {
    if (rests(a) != rests(b)) {
      return rests(a);
    }
    return lower(pieces_[a], pieces_[b]);
  }

  std::size_t chosen(const std::vector<std::size_t>& candidates, const PieceMask& group,
                     bool mustFinish) const {
    for (const std::size_t piece : candidates) {
      if (!clearMove(pieces_[piece], placed_, moves_)) {
        continue;
      }
      PieceMask after = placed_;
      after.set(piece);
      PieceMask rest = group;
      rest.reset(piece);
      if (!mustFinish || lockedAmong(pieces_, after | rest, rest, moves_).none()) {
        return piece;
      }
    }
    // Only a group that cannot be finished straight gets here.
    assert(!mustFinish);
    return candidates.front();
  }

  BuildingStep stepOf(std::size_t piece) const {
    const PieceFootprint& footprint = pieces_[piece];
    BuildingStep step{footprint.letter,  footprint.copy,
                      footprint.cells,   clearMove(footprint, placed_, moves_),
                      footprint.onTable, {}};
    for (const std::size_t earlier : placedOrder_) {
      if (footprint.under.test(earlier)) {
        step.restsOn.push_back(pieces_[earlier].letter);
      }
    }
    return step;
  }

  const std::vector<PieceFootprint>& pieces_;
  std::size_t moves_;
  PieceMask placed_;
  std::vector<std::size_t> placedOrder_;
};

}  // namespace

std::vector<BuildingStep> buildingOrder(const Structure& figure, const PieceCells& solution) {
  return buildingOrder(figure, asPieceCopies(solution));
}

std::vector<BuildingStep> buildingOrder(const Structure& figure, const PieceCopies& solution) {
  const std::vector<PieceFootprint> pieces = footprints(figure, solution);
  const PieceMask all = allOf(pieces.size());
  std::vector<BuildingStep> steps;
  // Lowering alone, when it can build the whole.
  if (lockedAmong(pieces, all, all, 1).none()) {
    Builder(pieces, 1).placeAll(all, true, steps);
    return steps;
  }
  // The pieces locked together come first, then the others, straight onto them.
  const PieceMask locked = lockedAmong(pieces, all, all, straightMoves.size());
  Builder builder(pieces, straightMoves.size());
  builder.placeAll(locked, false, steps);
  builder.placeAll(all & ~locked, true, steps);
  return steps;
}

}  // namespace soma
