#include "bitcover/matrix_search.h"

#include <algorithm>
#include <span>
#include <stdexcept>
#include <utility>

#include "soma/cell_order.h"

namespace soma {

namespace {

// Column of each used cell: its place in the ascending list, after the piece columns.
std::uint32_t cellColumn(const std::vector<std::uint32_t>& usedCells, std::uint32_t cell) {
  const auto found = std::lower_bound(usedCells.begin(), usedCells.end(), cell);
  return static_cast<std::uint32_t>(pieceCount +
                                    static_cast<std::size_t>(found - usedCells.begin()));
}

}  // namespace

BitcoverSolver bitcoverSolverOf(const SomaMatrix& matrix) {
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

std::vector<std::vector<std::uint32_t>> firstSolutions(const SomaMatrix& matrix,
                                                       std::uint32_t maxSolutions,
                                                       std::uint64_t* searchCalls) {
  BitcoverSolver solver = bitcoverSolverOf(matrix);
  std::vector<std::vector<std::uint32_t>> solutions;
  solver.search(maxSolutions, [&solutions](std::span<const std::uint32_t> rows) {
    solutions.emplace_back(rows.begin(), rows.end());
  });
  if (searchCalls != nullptr) {
    *searchCalls = solver.searchCalls();
  }
  return solutions;
}

SetSearch setSearchOf(const SomaMatrix& matrix) {
  const std::vector<std::uint32_t>& usedCells = matrix.usedCells();
  SetProblem problem;
  problem.cellCount = static_cast<std::uint32_t>(usedCells.size());
  for (std::size_t piece = 0; piece < pieceCount; ++piece) {
    problem.copies[piece] = matrix.pieces().copies(piece);
  }
  checkFigureCubes(problem.cellCount);
  // A cube that no row covers (or a refused figure, which has no rows) leaves no solution; the
  // columns are only the covered cells, so that cube stands in as one column without rows.
  if (matrix.parityRejected() ||
      usedCells.size() < static_cast<std::size_t>(matrix.structure().filledCount())) {
    problem.cellCount = 1;
    return SetSearch(std::move(problem));
  }
  // Every cube is covered, so the ranks number exactly the columns.
  const std::vector<std::uint32_t> ranks = narrowestCellRanks(matrix);
  for (const Placement& placement : matrix.placements()) {
    std::uint64_t mask = 0;
    for (const std::uint32_t cell : placement.cubes()) {
      mask |= std::uint64_t{1} << ranks[cell];
    }
    problem.rowCells.push_back(mask);
    problem.rowPieces.push_back(placement.piece);
  }
  return SetSearch(std::move(problem));
}

}  // namespace soma
