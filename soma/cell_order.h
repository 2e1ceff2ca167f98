// The orders in which the counts and searches sweep a figure's cubes.
//
// An order of the box's three axes, slowest to fastest, ranks the filled
// cells as a reader of the box would meet them: by the coordinate on the
// slowest axis, then the middle one, then the fastest. A sweep that always
// fills the lowest open cube meets the cubes in rank order, so the order
// fixes how far past the lowest open cube a placement reaches: the order's
// width, the most over the placements of the highest rank of a placement
// minus its lowest, plus one. The narrowest of the six orders keeps the
// frontier programme's states few and the set search's rows close to the
// cell they start at; the orbit search ranks the cubes with the longest axis
// slowest, which thins the layer of open cubes without weighing placements.
//
//   std::vector<std::uint32_t> ranks = narrowestCellRanks(matrix);
//   // ranks[cell] numbers the cubes 0, 1, ...; kNoRank for an empty cell
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "soma/index_limits.h"
#include "soma/soma_matrix.h"
#include "structure/structure.h"

namespace soma {

// The axes (0 for x, 1 for y, 2 for z) from slowest to fastest.
using AxisOrder = std::array<int, 3>;

// The rank of an empty cell.
inline constexpr std::uint32_t kNoRank = kNoIndex;

struct CellOrder {
  std::vector<std::uint32_t> rank;  // by cell of the box
  std::uint32_t width = 0;          // 0 when the matrix has no placement
};

// The rank of every cell of the box in the order of `axes`.
std::vector<std::uint32_t> cellRanks(const Structure& box, const AxisOrder& axes);

// The axes from the longest to the shortest (equal lengths in axis order).
AxisOrder longestAxesFirst(const Structure& box);

// The ranks of the matrix's box in the order of `axes`, and the width its
// placements have in that order.
CellOrder orderCells(const SomaMatrix& matrix, const AxisOrder& axes);

// The order of the six with the least width; among equals, the first in
// lexicographic order of the axes.
CellOrder narrowestOrder(const SomaMatrix& matrix);

// The ranks of narrowestOrder(matrix): the order in which the frontier
// programme and the set search both sweep the figure.
std::vector<std::uint32_t> narrowestCellRanks(const SomaMatrix& matrix);

}  // namespace soma
