#include "bitcover/figure_solver.h"

#include <algorithm>
#include <span>
#include <utility>

namespace soma {

namespace {

// Column of each used cell: its place in the ascending list, after the piece columns.
std::uint32_t cellColumn(const std::vector<std::uint32_t>& usedCells, std::uint32_t cell) {
  const auto found = std::lower_bound(usedCells.begin(), usedCells.end(), cell);
  return static_cast<std::uint32_t>(pieceCount +
                                    static_cast<std::size_t>(found - usedCells.begin()));
}

}  // namespace

BitcoverSolver figureSolver(const SomaMatrix& matrix) {
  const std::vector<std::uint32_t>& usedCells = matrix.usedCells();
  std::vector<std::uint64_t> rows;
  rows.reserve(matrix.placements().size());
  for (const Placement& placement : matrix.placements()) {
    std::uint64_t mask = std::uint64_t{1} << placement.piece;
    for (const std::uint32_t cell : placement.cubes()) {
      mask |= std::uint64_t{1} << cellColumn(usedCells, cell);
    }
    rows.push_back(mask);
  }
  // The cells are counted first when a level chooses: a cell left without rows is what ends
  // most levels, long before a piece runs out of placements.
  const std::uint64_t cellColumns = ~std::uint64_t{0} << pieceCount;
  return BitcoverSolver(std::move(rows), static_cast<std::uint32_t>(pieceCount + usedCells.size()),
                        cellColumns);
}

std::vector<std::vector<std::uint32_t>> solveFigure(const SomaMatrix& matrix,
                                                    std::uint32_t maxSolutions,
                                                    std::uint64_t* searchCalls) {
  BitcoverSolver solver = figureSolver(matrix);
  std::vector<std::vector<std::uint32_t>> solutions;
  solver.search(maxSolutions, [&solutions](std::span<const std::uint32_t> rows) {
    solutions.emplace_back(rows.begin(), rows.end());
  });
  if (searchCalls != nullptr) {
    *searchCalls = solver.searchCalls();
  }
  return solutions;
}

}  // namespace soma
