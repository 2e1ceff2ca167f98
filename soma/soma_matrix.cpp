// Building the exact cover matrix: enumerating the placements of a figure.
//
// Every anchor of the box is tried with every entry of the orientation
// table, in row order. Three tests decide, cheapest first: the box test (the
// entry's largest offsets against the room left beyond the anchor), the
// figure test (all its cubes on filled cells) and the colour filter.
//
// Every entry fits in the 3 x 3 x 3 block that starts at its anchor. A block
// is described by a 27-bit mask, bit 9 * dx + 3 * dy + dz for the cell at
// offset (dx, dy, dz), and the masks of all anchors are filled in once from
// the figure's cells, so the figure test is one mask comparison instead of
// three or four cell reads. Only cells inside the box ever get into a mask,
// so no cell outside the box is ever read and a placement that would stick
// out can never match; the box test is the cheap first cut that passes over
// whole runs of entries near the far faces without looking at the mask.
#include "soma/soma_matrix.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <cstddef>
#include <cstdint>
#include <span>
#include <utility>
#include <vector>

#include "soma/orientation_table.h"
#include "soma/parity.h"
#include "soma/set_parity.h"

namespace soma {
namespace {

// Cells per axis of the block that holds every entry placed at its anchor.
constexpr std::int32_t blockSpan = 3;
using BlockMask = std::uint32_t;

constexpr BlockMask blockBit(std::int32_t dx, std::int32_t dy, std::int32_t dz) {
  return BlockMask{1} << (blockSpan * blockSpan * dx + blockSpan * dy + dz);
}

// The smallest piece has three cubes, so a block with fewer filled cells
// holds no placement.
constexpr bool holdsAtLeastThreeCells(BlockMask cells) {
  cells &= cells - 1;
  cells &= cells - 1;
  return cells != 0;
}

// The table lists its entries in runs that share one bounding box. For each
// run, worked out once at compile time: how far its entries reach beyond the
// anchor (the box test, shared by the whole run) and which cells of the
// block its box spans; for each entry, which cells of the block it covers.
// A run whose box holds fewer filled cells than a piece has cubes is passed
// over whole, which in a sparse figure is what nearly every run is.
struct EntryRun {
  std::size_t first = 0;
  std::size_t end = 0;
  Offset reach;
  BlockMask box = 0;
};

constexpr BlockMask cubesOf(const Orientation& entry) {
  BlockMask cubes = 0;
  for (const Offset& cube : entry.cubes()) {
    cubes |= blockBit(cube.dx, cube.dy, cube.dz);
  }
  return cubes;
}

constexpr BlockMask boxOf(const Offset& reach) {
  BlockMask box = 0;
  for (std::int32_t dx = 0; dx <= reach.dx; ++dx) {
    for (std::int32_t dy = 0; dy <= reach.dy; ++dy) {
      for (std::int32_t dz = 0; dz <= reach.dz; ++dz) {
        box |= blockBit(dx, dy, dz);
      }
    }
  }
  return box;
}

constexpr std::size_t countRuns() {
  std::size_t runs = 1;
  for (std::size_t e = 1; e < orientationCount; ++e) {
    runs += orientationTable[e].reach() == orientationTable[e - 1].reach() ? 0 : 1;
  }
  return runs;
}

constexpr std::array<EntryRun, countRuns()> entryRuns = [] {
  std::array<EntryRun, countRuns()> runs{};
  std::size_t run = 0;
  for (std::size_t e = 0; e < orientationCount; ++e) {
    const Offset reach = orientationTable[e].reach();
    if (e > 0 && !(reach == runs[run].reach)) {
      runs[run].end = e;
      runs[++run].first = e;
    }
    runs[run].reach = reach;
    runs[run].box = boxOf(reach);
  }
  runs[run].end = orientationCount;
  return runs;
}();

constexpr std::array<BlockMask, orientationCount> entryCubes = [] {
  std::array<BlockMask, orientationCount> cubes{};
  for (std::size_t e = 0; e < orientationCount; ++e) {
    cubes[e] = cubesOf(orientationTable[e]);
  }
  return cubes;
}();

// For every anchor of the box, the mask of the filled cells in its block.
// Built from the filled cells outwards (each one lands in the blocks of the
// anchors up to two cells back along each axis), which reads every cell of
// the box once and never a cell outside it; in a sparse figure spread over a
// large box nearly every mask stays empty, and those anchors are skipped
// without trying a single entry.
std::vector<BlockMask> filledBlocks(const Structure& box) {
  std::vector<BlockMask> blocks(static_cast<std::size_t>(box.cellCount()), 0);
  const auto lowest = [](std::int32_t coordinate) {
    return coordinate < blockSpan - 1 ? 0 : coordinate - (blockSpan - 1);
  };
  for (std::int32_t x = 0; x < box.dimX(); ++x) {
    for (std::int32_t y = 0; y < box.dimY(); ++y) {
      for (std::int32_t z = 0; z < box.dimZ(); ++z) {
        if (!box.isFilled(x, y, z)) {
          continue;
        }
        for (std::int32_t ax = lowest(x); ax <= x; ++ax) {
          for (std::int32_t ay = lowest(y); ay <= y; ++ay) {
            for (std::int32_t az = lowest(z); az <= z; ++az) {
              blocks[static_cast<std::size_t>(box.cellIndex(ax, ay, az))] |=
                  blockBit(x - ax, y - ay, z - az);
            }
          }
        }
      }
    }
  }
  return blocks;
}

// The cubes of every entry as cell-index distances from the anchor in one
// particular box: inside the box, cell (x + dx, y + dy, z + dz) has index
// cellIndex(x, y, z) + cellIndex(dx, dy, dz). Outside it the sum wraps onto
// some other cell, which is why the box test comes first.
using EntryCells = std::array<std::int32_t, maxCubesPerPiece>;
using CellDistances = std::array<EntryCells, orientationCount>;

CellDistances cellDistances(const Structure& box) {
  CellDistances distances{};
  for (std::size_t e = 0; e < orientationCount; ++e) {
    const Orientation& entry = orientationTable[e];
    for (std::size_t i = 0; i < entry.cubeCount; ++i) {
      const Offset& cube = entry.offsets[i];
      distances[e][i] = box.cellIndex(cube.dx, cube.dy, cube.dz);
    }
  }
  return distances;
}

// A kept candidate, remembered until every row can be allocated at once.
struct Candidate {
  std::int32_t anchor;
  std::uint8_t entry;
};

// Only an admitted figure, of as many filled cells as its pieces have cubes,
// is enumerated. An entry can put its first cube on a given filled cell from
// one anchor only, so the figure has at most that many placements of each
// entry. For a figure of one full set the bound is small enough for the stack,
// which spares an allocation per figure;
// a larger figure gets the room from the heap.
using Candidates = std::span<Candidate>;
using OneSetCandidates = std::array<Candidate, figureCubeCount * orientationCount>;

struct Room {
  std::int32_t x;
  std::int32_t y;
  std::int32_t z;
};

// Appends the admitted placements at one anchor, in table order. `parity` is
// the dialogue's ParityTest for one full set or the SetParity of another set:
// both answer admits(piece, cells).
template <class Parity>
void placeAtAnchor(std::int32_t anchor, const Room& room, BlockMask filled,
                   const CellDistances& distances, const Parity& parity, Candidates placements,
                   std::size_t& found) {
  EntryCells cells{};
  for (const EntryRun& run : entryRuns) {
    if (run.reach.dx >= room.x || run.reach.dy >= room.y || run.reach.dz >= room.z) {
      continue;
    }
    const BlockMask inRunBox = filled & run.box;
    if (!holdsAtLeastThreeCells(inRunBox)) {
      continue;
    }
    for (std::size_t e = run.first; e < run.end; ++e) {
      if ((inRunBox & entryCubes[e]) != entryCubes[e]) {
        continue;
      }
      const Orientation& entry = orientationTable[e];
      for (std::size_t i = 0; i < entry.cubeCount; ++i) {
        cells[i] = anchor + distances[e][i];
      }
      if (parity.admits(entry.piece, {cells.data(), entry.cubeCount})) {
        assert(found < placements.size());
        placements[found++] = {anchor, static_cast<std::uint8_t>(e)};
      }
    }
  }
}

// Every admitted placement of the figure, by anchor (x, then y, then z) and
// at one anchor by table order; returns how many there are.
template <class Parity>
std::size_t findPlacements(const Structure& box, const Parity& parity,
                           const CellDistances& distances, Candidates placements) {
  const std::vector<BlockMask> blocks = filledBlocks(box);
  std::size_t found = 0;
  for (std::int32_t x = 0; x < box.dimX(); ++x) {
    for (std::int32_t y = 0; y < box.dimY(); ++y) {
      for (std::int32_t z = 0; z < box.dimZ(); ++z) {
        const std::int32_t anchor = box.cellIndex(x, y, z);
        const BlockMask filled = blocks[static_cast<std::size_t>(anchor)];
        if (holdsAtLeastThreeCells(filled)) {
          const Room room{box.dimX() - x, box.dimY() - y, box.dimZ() - z};
          placeAtAnchor(anchor, room, filled, distances, parity, placements, found);
        }
      }
    }
  }
  return found;
}

}  // namespace

SomaMatrix::SomaMatrix(Structure structure) : SomaMatrix(std::move(structure), PrePlacement()) {}

SomaMatrix::SomaMatrix(Structure structure, PrePlacement fixed)
    : SomaMatrix(std::move(structure), std::move(fixed), PieceSet()) {}

SomaMatrix::SomaMatrix(Structure structure, PrePlacement fixed, const PieceSet& pieces)
    : structure_(std::move(structure)), fixed_(std::move(fixed)), pieces_(pieces) {
  // One full set keeps the dialogue's parity test, so that its matrix stays
  // the dialogue's row for row.
  if (pieces_.isOneFullSet()) {
    const ParityTest parity(structure_);
    parityRejected_ = parity.rejected();
    figureBalance_ = parity.figureBalance();
    cubesMatch_ = parity.filledCells() == figureCubeCount;
    if (!parityRejected_) {
      placements_ = admittedPlacements(parity);
      collectUsedCells();
    }
    return;
  }
  const SetParity parity(structure_, pieces_);
  parityRejected_ = parity.rejected();
  figureBalance_ = parity.figureBalance();
  cubesMatch_ = parity.cubesMatch();
  if (!parityRejected_) {
    placements_ = admittedPlacements(parity);
    collectUsedCells();
  }
}

bool SomaMatrix::keepsRow(const Placement& placement) const {
  if (pieces_.isOneFullSet()) {
    return fixed_.admits(placement);
  }
  // A piece not in the set has no row; one whose every copy the file places
  // keeps only those placements; and no other row may cover a placed cube.
  if (pieces_.copies(placement.piece) == 0) {
    return false;
  }
  return fixed_.isFixed(placement) ||
         (fixed_.copiesFixed(placement.piece) < pieces_.copies(placement.piece) &&
          !fixed_.overlaps(placement));
}

template <class Parity>
std::vector<Placement> SomaMatrix::admittedPlacements(const Parity& parity) const {
  const CellDistances distances = cellDistances(structure_);
  const auto bound = static_cast<std::size_t>(structure_.filledCount()) * orientationCount;
  OneSetCandidates onStack;
  std::vector<Candidate> onHeap(bound > onStack.size() ? bound : 0);
  const Candidates placements = onHeap.empty() ? Candidates(onStack) : Candidates(onHeap);
  const std::size_t found = findPlacements(structure_, parity, distances, placements);

  std::vector<Placement> admitted;
  admitted.reserve(found);
  for (std::size_t p = 0; p < found; ++p) {
    const Orientation& entry = orientationTable[placements[p].entry];
    const EntryCells& cubes = distances[placements[p].entry];
    Placement& placement = admitted.emplace_back();
    placement.piece = entry.piece;
    placement.cubeCount = entry.cubeCount;
    for (std::size_t i = 0; i < entry.cubeCount; ++i) {
      placement.cells[i] = static_cast<std::uint32_t>(placements[p].anchor + cubes[i]);
    }
    std::sort(placement.cells.begin(), placement.cells.begin() + entry.cubeCount);
    // A piece the file places itself keeps only that placement.
    if (!keepsRow(placement)) {
      admitted.pop_back();
    }
  }
  return admitted;
}

bool SomaMatrix::coveredIgnoringColours(std::uint32_t cell) const {
  struct AnyColours {
    bool admits(std::uint8_t, std::span<const std::int32_t>) const { return true; }
  };
  for (const Placement& placement : admittedPlacements(AnyColours{})) {
    const std::span<const std::uint32_t> cubes = placement.cubes();
    // std::find, not std::ranges::find: the page's standard library has no ranges algorithms.
    if (std::find(cubes.begin(), cubes.end(), cell) != cubes.end()) {
      return true;
    }
  }
  return false;
}

std::vector<std::int32_t> SomaMatrix::reachableBalances() const {
  return SetParity(structure_, pieces_).reachableBalances();
}

std::vector<MatrixRow> SomaMatrix::rows() const {
  const std::size_t width = pieceCount + static_cast<std::size_t>(structure_.cellCount());
  std::vector<MatrixRow> rows;
  rows.reserve(placements_.size());
  for (const Placement& placement : placements_) {
    MatrixRow& row = rows.emplace_back(width, false);
    row[placement.piece] = true;
    for (const std::uint32_t cell : placement.cubes()) {
      row[pieceCount + cell] = true;
    }
  }
  return rows;
}

std::optional<std::uint8_t> SomaMatrix::pieceWithoutRow() const {
  std::array<bool, pieceCount> placed{};
  for (const Placement& placement : placements_) {
    placed[placement.piece] = true;
  }
  for (std::uint8_t piece = 0; piece < pieceCount; ++piece) {
    if (!placed[piece] && pieces_.copies(piece) > 0) {
      return piece;
    }
  }
  return std::nullopt;
}

void SomaMatrix::collectUsedCells() {
  std::vector<bool> used(static_cast<std::size_t>(structure_.cellCount()), false);
  for (const Placement& placement : placements_) {
    for (const std::uint32_t cell : placement.cubes()) {
      used[cell] = true;
    }
  }
  for (std::size_t cell = 0; cell < used.size(); ++cell) {
    if (used[cell]) {
      usedCells_.push_back(static_cast<std::uint32_t>(cell));
    }
  }
}

std::vector<Placement> SomaMatrix::placementsOf(std::span<const std::uint32_t> rowIndices) const {
  std::vector<Placement> pieces;
  pieces.reserve(rowIndices.size());
  for (const std::uint32_t row : rowIndices) {
    pieces.push_back(placements_.at(row));
  }
  return pieces;
}

PieceCells SomaMatrix::decode(std::span<const std::uint32_t> rowIndices) const {
  return toPieceCells(placementsOf(rowIndices));
}

PieceCopies SomaMatrix::decodeCopies(std::span<const std::uint32_t> rowIndices) const {
  return toPieceCopies(placementsOf(rowIndices));
}

}  // namespace soma
