/*
 * Runs two solvers on one matrix and turns the first disagreement into a failed assertion result.
 * The uncapped runs come first, because their solution count helps pick the caps for the later
 * ones. Each cap then starts a fresh search in both solvers, with the solutions compared as lists
 * and the call counts only as an upper bound.
 */
#include "solver_agreement.h"

#include <set>
#include <vector>

#include "bitcover/matrix_search.h"
#include "dlx/dlx_solver.h"
#include "tests/support/reference_search.h"

namespace soma::testing {

namespace {

struct MeshRun {
  Solutions solutions;
  std::uint64_t calls = 0;
};

MeshRun meshSearch(const SomaMatrix& matrix, std::uint32_t cap) {
  DlxSolver solver(matrix.rows(), cap);
  solver.search();
  MeshRun run;
  for (std::uint32_t index = 0; index < solver.solutionCount(); ++index) {
    const auto rows = solver.solution(index);
    // Copied out because the solver is destroyed on return, while the run outlives it.
    run.solutions.emplace_back(rows.begin(), rows.end());
  }
  run.calls = solver.searchCalls();
  return run;
}

::testing::AssertionResult agreeWithoutRows(const SomaMatrix& matrix) {
  std::uint64_t calls = 0;
  const Solutions found = firstSolutions(matrix, kAllSolutions, &calls);
  if (!found.empty() || calls != 1) {
    return ::testing::AssertionFailure() << "a matrix without rows gave " << found.size()
                                         << " solutions in " << calls << " calls";
  }
  return ::testing::AssertionSuccess();
}

}  // namespace

::testing::AssertionResult solversAgree(const SomaMatrix& matrix, std::uint32_t* solutionCount) {
  // Cleared before any return, so after a failure the caller reads 0 and not a stale count.
  if (solutionCount != nullptr) {
    *solutionCount = 0;
  }
  if (matrix.rows().empty()) {
    return agreeWithoutRows(matrix);
  }
  const MeshRun all = meshSearch(matrix, kAllSolutions);
  std::uint64_t calls = 0;
  ::testing::AssertionResult same =
      sameSolutions(all.solutions, firstSolutions(matrix, kAllSolutions, &calls));
  if (!same) {
    return same << " (all solutions)";
  }
  if (calls != all.calls) {
    return ::testing::AssertionFailure()
           << calls << " search calls, the mesh made " << all.calls << " (all solutions)";
  }
  const auto count = static_cast<std::uint32_t>(all.solutions.size());
  // With 240 solutions the caps are 1, 2, 3, 5, 8, 239 and 240; with 3, the set drops the repeated
  // 2 and 3. With none, cap 0 is tried too.
  std::set<std::uint32_t> caps{1, 2, 3, 5, 8, count};
  // The count is unsigned: at 0 the subtraction would wrap to 4294967295, and at 1 it would add
  // cap 0.
  if (count > 1) {
    caps.insert(count - 1);
  }
  for (const std::uint32_t cap : caps) {
    const MeshRun capped = meshSearch(matrix, cap);
    ::testing::AssertionResult sameCapped =
        sameSolutions(capped.solutions, firstSolutions(matrix, cap, &calls));
    if (!sameCapped) {
      return sameCapped << " (cap " << cap << ")";
    }
    // The mesh still walks the rows of the levels open at the cap; this solver stops there.
    if (calls > capped.calls) {
      return ::testing::AssertionFailure() << calls << " search calls under cap " << cap
                                           << ", more than the mesh's " << capped.calls;
    }
  }
  if (solutionCount != nullptr) {
    *solutionCount = count;
  }
  return ::testing::AssertionSuccess();
}

}  // namespace soma::testing
