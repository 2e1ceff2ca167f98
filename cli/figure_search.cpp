#include "cli/figure_search.h"

#include "dlx/dlx_solver.h"

namespace soma::cli {

std::vector<SolutionRows> findSolutions(const SomaMatrix& matrix, std::uint32_t maxSolutions) {
  DlxSolver solver(matrix.rows(), maxSolutions);
  solver.search();
  std::vector<SolutionRows> solutions;
  solutions.reserve(solver.solutionCount());
  for (std::uint32_t k = 0; k < solver.solutionCount(); ++k) {
    const auto rows = solver.solution(k);
    solutions.emplace_back(rows.begin(), rows.end());
  }
  return solutions;
}

}  // namespace soma::cli
