/*
 * Numbers a figure's filled cells along a chosen order of the axes and measures how far placements
 * reach in that numbering. cellRanks sorts the cells, orderCells adds the width taken over the
 * matrix's placements, and narrowestOrder repeats both for the six axis orders and keeps the
 * least.
 */
#include "soma/cell_order.h"

#include <algorithm>
#include <cstddef>

namespace soma {
namespace {

std::uint32_t widthOf(const SomaMatrix& matrix, const std::vector<std::uint32_t>& rank) {
  std::uint32_t width = 0;
  for (const Placement& placement : matrix.placements()) {
    std::uint32_t low = kNoRank;
    std::uint32_t high = 0;
    for (const std::uint32_t cell : placement.cubes()) {
      low = std::min(low, rank[cell]);
      high = std::max(high, rank[cell]);
    }
    // A placement on ranks 4, 5 and 9 has width 9 - 4 + 1 = 6.
    width = std::max(width, high - low + 1);
  }
  return width;
}

}  // namespace

std::vector<std::uint32_t> cellRanks(const Structure& box, const AxisOrder& axes) {
  std::vector<std::int32_t> cells;
  for (std::int32_t cell = 0; cell < box.cellCount(); ++cell) {
    if (box.isFilled(cell)) {
      cells.push_back(cell);
    }
  }
  // With axes 2, 0, 1 the cell at (1, 0, 2) gets the key 2, 1, 0; no two cells share a key, so the
  // order is unique.
  const auto key = [&](std::int32_t cell) {
    const std::array<std::int32_t, 3> at = box.cellCoordinates(cell);
    return std::array<std::int32_t, 3>{at[axes[0]], at[axes[1]], at[axes[2]]};
  };
  std::sort(cells.begin(), cells.end(),
            [&](std::int32_t a, std::int32_t b) { return key(a) < key(b); });
  std::vector<std::uint32_t> rank(static_cast<std::size_t>(box.cellCount()), kNoRank);
  for (std::size_t r = 0; r < cells.size(); ++r) {
    rank[static_cast<std::size_t>(cells[r])] = static_cast<std::uint32_t>(r);
  }
  return rank;
}

AxisOrder longestAxesFirst(const Structure& box) {
  const std::array<std::int32_t, 3> extents{box.dimX(), box.dimY(), box.dimZ()};
  AxisOrder axes{0, 1, 2};
  // Extents 2, 4, 4 give axes 1, 2, 0: the stable sort keeps 1 before 2.
  std::stable_sort(axes.begin(), axes.end(), [&](int a, int b) { return extents[a] > extents[b]; });
  return axes;
}

CellOrder orderCells(const SomaMatrix& matrix, const AxisOrder& axes) {
  CellOrder order;
  order.rank = cellRanks(matrix.structure(), axes);
  order.width = widthOf(matrix, order.rank);
  return order;
}

CellOrder narrowestOrder(const SomaMatrix& matrix) {
  AxisOrder axes{0, 1, 2};
  CellOrder best;
  bool first = true;
  // next_permutation reaches all six orders only from the sorted start 0, 1, 2.
  do {
    CellOrder order = orderCells(matrix, axes);
    // `first` is needed because an unset best has width 0, which no order could beat.
    if (first || order.width < best.width) {
      best = std::move(order);
      first = false;
    }
  } while (std::next_permutation(axes.begin(), axes.end()));
  return best;
}

std::vector<std::uint32_t> narrowestCellRanks(const SomaMatrix& matrix) {
  return narrowestOrder(matrix).rank;
}

}  // namespace soma
