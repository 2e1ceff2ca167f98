/*
 * Builds the figure's matrix, searches it for at most `most` solutions and decodes each by its
 * index; the search runs first because the loop reads its results.
 */
#include "tests/support/figure_solutions.h"

#include "dlx/dlx_solver.h"
#include "soma/soma_matrix.h"

namespace soma::samples {

std::vector<PieceCells> solutionsOf(const Structure& figure, std::uint32_t most) {
  const SomaMatrix matrix(figure);
  DlxSolver solver(matrix.rows(), most);
  solver.search();
  std::vector<PieceCells> solutions;
  for (std::uint32_t k = 0; k < solver.solutionCount(); ++k) {
    solutions.push_back(solver.decodeSolution(static_cast<std::int32_t>(k)));
  }
  return solutions;
}

}  // namespace soma::samples
