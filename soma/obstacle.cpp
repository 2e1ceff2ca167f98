#include "soma/obstacle.h"

#include <algorithm>
#include <functional>
#include <span>

#include "soma/pieces.h"

namespace soma {
namespace {

// Whether the parity filter took out a placement the file gave `piece`: the
// matrix lacks it, while it keeps every other one.
bool lostPlacedCopy(const SomaMatrix& matrix, std::uint8_t piece) {
  const std::vector<Placement>& rows = matrix.placements();
  const std::span<const Placement> placed = matrix.prePlacement().of(piece);
  return std::any_of(placed.begin(), placed.end(), [&](const Placement& fixed) {
    return std::find(rows.begin(), rows.end(), fixed) == rows.end();
  });
}

// The first piece, in piece order, that has no row or lost a placed copy. A
// piece the file places had its placements, unless the parity filter took
// one out; with one copy the piece then has no row at all.
std::optional<Obstacle> pieceWithoutPlacement(const SomaMatrix& matrix) {
  const std::optional<std::uint8_t> withoutRow = matrix.pieceWithoutRow();
  for (std::uint8_t piece = 0; piece < pieceCount; ++piece) {
    const bool lost = lostPlacedCopy(matrix, piece);
    if (lost || piece == withoutRow) {
      Obstacle obstacle;
      obstacle.kind = lost ? Obstacle::Kind::PlacedOffColour : Obstacle::Kind::PieceFitsNowhere;
      obstacle.piece = letterOfPiece(piece);
      return obstacle;
    }
  }
  return std::nullopt;
}

std::optional<Obstacle> uncoveredCube(const SomaMatrix& matrix) {
  const Structure& box = matrix.structure();
  std::vector<bool> covered(static_cast<std::size_t>(box.cellCount()));
  for (const std::uint32_t cell : matrix.usedCells()) {
    covered[cell] = true;
  }
  for (std::int32_t cell = 0; cell < box.cellCount(); ++cell) {
    if (box.isFilled(cell) && !covered[static_cast<std::size_t>(cell)]) {
      Obstacle obstacle;
      obstacle.kind = Obstacle::Kind::CubeUncovered;
      obstacle.cube = box.cellCoordinates(cell);
      obstacle.byColours = matrix.coveredIgnoringColours(static_cast<std::uint32_t>(cell));
      return obstacle;
    }
  }
  return std::nullopt;
}

// The cells no pre-placed piece holds; and the pieces left to place them.
struct OpenCells {
  std::vector<bool> open;
  std::int32_t fourCubePieces = 0;
  std::int32_t vees = 0;
  bool afterPlacedPieces = false;
};

OpenCells openCells(const SomaMatrix& matrix) {
  const Structure& box = matrix.structure();
  OpenCells result;
  result.open.resize(static_cast<std::size_t>(box.cellCount()));
  for (std::int32_t cell = 0; cell < box.cellCount(); ++cell) {
    result.open[static_cast<std::size_t>(cell)] = box.isFilled(cell);
  }
  for (std::uint8_t piece = 0; piece < pieceCount; ++piece) {
    auto left = static_cast<std::int32_t>(matrix.pieces().copies(piece));
    for (const Placement& fixed : matrix.prePlacement().of(piece)) {
      for (const std::uint32_t cell : fixed.cubes()) {
        result.open[cell] = false;
      }
      result.afterPlacedPieces = true;
      --left;
    }
    (piece == smallPiece ? result.vees : result.fourCubePieces) += left;
  }
  return result;
}

// Marks the part of `start` as seen and returns its size; neighbours share a
// face.
std::int32_t partSize(const Structure& box, const std::vector<bool>& open, std::int32_t start,
                      std::vector<bool>& seen) {
  std::vector<std::int32_t> stack{start};
  seen[static_cast<std::size_t>(start)] = true;
  std::int32_t size = 0;
  const std::array<std::int32_t, 3> extent{box.dimX(), box.dimY(), box.dimZ()};
  while (!stack.empty()) {
    const std::int32_t cell = stack.back();
    stack.pop_back();
    ++size;
    const std::array<std::int32_t, 3> at = box.cellCoordinates(cell);
    for (std::size_t axis = 0; axis < 3; ++axis) {
      for (const std::int32_t step : {-1, 1}) {
        std::array<std::int32_t, 3> next = at;
        next[axis] += step;
        if (next[axis] < 0 || next[axis] >= extent[axis]) {
          continue;
        }
        const std::int32_t neighbour = box.cellIndex(next[0], next[1], next[2]);
        const auto index = static_cast<std::size_t>(neighbour);
        if (open[index] && !seen[index]) {
          seen[index] = true;
          stack.push_back(neighbour);
        }
      }
    }
  }
  return size;
}

// A part is filled by a pieces of four cubes and b V's: size = 4a + 3b.
bool fillable(std::int32_t size, const OpenCells& left) {
  for (std::int32_t vs = 0; vs <= left.vees; ++vs) {
    const std::int32_t rest = size - 3 * vs;
    if (rest >= 0 && rest % 4 == 0 && rest / 4 <= left.fourCubePieces) {
      return true;
    }
  }
  return false;
}

std::optional<Obstacle> partsThatCannotBeFilled(const SomaMatrix& matrix) {
  const Structure& box = matrix.structure();
  const OpenCells left = openCells(matrix);
  std::vector<bool> seen(left.open.size());
  Obstacle obstacle;
  obstacle.afterPlacedPieces = left.afterPlacedPieces;
  std::vector<std::int32_t> needingTheV;
  std::int32_t veesNeeded = 0;
  for (std::int32_t cell = 0; cell < box.cellCount(); ++cell) {
    const auto index = static_cast<std::size_t>(cell);
    if (!left.open[index] || seen[index]) {
      continue;
    }
    const std::int32_t size = partSize(box, left.open, cell, seen);
    // The smallest such part is the one a user finds at once.
    if (!fillable(size, left) &&
        (obstacle.partSizes.empty() || size < obstacle.partSizes.front())) {
      obstacle.kind = Obstacle::Kind::PartUnfillable;
      obstacle.cube = box.cellCoordinates(cell);
      obstacle.partSizes = {size};
    }
    // 3b = size (mod 4): the fewest V's the part takes is 3 * size mod 4.
    if (size % 4 != 0) {
      needingTheV.push_back(size);
      veesNeeded += 3 * size % 4;
    }
  }
  if (!obstacle.partSizes.empty()) {
    return obstacle;
  }
  if (veesNeeded > left.vees) {
    obstacle.kind = Obstacle::Kind::PartsShareTheV;
    std::sort(needingTheV.begin(), needingTheV.end(), std::greater<>());
    obstacle.partSizes = std::move(needingTheV);
    obstacle.veesNeeded = veesNeeded;
    obstacle.vees = left.vees;
    return obstacle;
  }
  return std::nullopt;
}

}  // namespace

std::optional<Obstacle> findObstacle(const SomaMatrix& matrix) {
  if (std::optional<Obstacle> obstacle = pieceWithoutPlacement(matrix)) {
    return obstacle;
  }
  if (std::optional<Obstacle> obstacle = uncoveredCube(matrix)) {
    return obstacle;
  }
  return partsThatCannotBeFilled(matrix);
}

}  // namespace soma
