/*
 * Runs the row-bitset solver on a given matrix, returning either the solutions as row lists or
 * just their number.
 */
#include "cli/figure_search.h"

#include "bitcover/figure_solver.h"

namespace soma::cli {

std::vector<SolutionRows> findSolutions(const SomaMatrix& matrix, std::uint32_t maxSolutions) {
  return solveFigure(matrix, maxSolutions);
}

std::uint64_t countSolutions(const SomaMatrix& matrix, std::uint32_t maxSolutions) {
  return figureSolver(matrix).search(maxSolutions);
}

}  // namespace soma::cli
