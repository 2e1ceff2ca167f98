/*
 * Builds small matrices with known solutions and compares a solver run with the reference search.
 * Rows are written as piece and cells, then turned into bits for the solver. The comparison copies
 * the mesh, searches, and checks solutions, counters and mesh in that order, returning the first
 * difference as a message for the calling test.
 */
#include "dlx_test_support.h"

#include <cstddef>

namespace soma::testing {

std::vector<bool> pieceRow(std::uint32_t piece, std::initializer_list<std::uint32_t> cells,
                           std::size_t width) {
  std::vector<bool> row(width, false);
  row[piece] = true;
  for (const std::uint32_t cell : cells) {
    // Cell 3 becomes column 7 + 3 = 10. The index is not checked, so cells must stay below `width`
    // - 7, which is 27 at the default width.
    row[DlxSolver::kPieceCount + cell] = true;
  }
  return row;
}

Rows threeSolutionRows() {
  return {pieceRow(0, {0, 1}),       pieceRow(0, {2, 3}), pieceRow(1, {2, 3}), pieceRow(1, {0, 1}),
          pieceRow(0, {0, 1, 2, 3}), pieceRow(1, {}),     pieceRow(2, {}),     pieceRow(3, {}),
          pieceRow(4, {}),           pieceRow(5, {}),     pieceRow(6, {})};
}

Solutions threeSolutions() {
  return {{6, 7, 8, 9, 10, 0, 2}, {6, 7, 8, 9, 10, 1, 3}, {6, 7, 8, 9, 10, 4, 5}};
}

MeshSnapshot snapshot(const DlxSolver& solver) {
  MeshSnapshot mesh;
  for (DlxLink slot = 0; slot < solver.columnSlots(); ++slot) {
    mesh.columns.push_back(solver.column(slot));
  }
  for (std::uint32_t k = 0; k < solver.nodeCount(); ++k) {
    // Nodes are numbered from firstNode() on, so `k` is an offset and not a link.
    mesh.nodes.push_back(solver.node(solver.firstNode() + k));
  }
  return mesh;
}

Solutions storedSolutions(const DlxSolver& solver) {
  Solutions solutions;
  for (std::uint32_t index = 0; index < solver.solutionCount(); ++index) {
    const auto rows = solver.solution(index);
    solutions.emplace_back(rows.begin(), rows.end());
  }
  return solutions;
}

::testing::AssertionResult matchesReference(const Rows& rows, std::uint32_t cap) {
  const ReferenceResult reference = referenceSearch(rows, true, cap);
  DlxSolver solver(rows, cap);
  // Must be taken before search(), as it is the state that the search has to restore.
  const MeshSnapshot built = snapshot(solver);
  solver.search();
  if (::testing::AssertionResult same = sameSolutions(reference.solutions, storedSolutions(solver));
      !same) {
    return same;
  }
  if (solver.searchCalls() != reference.searchCalls ||
      solver.plainLinkUpdates() != reference.plainLinkUpdates) {
    return ::testing::AssertionFailure()
           << "counters differ: " << solver.searchCalls() << " calls and "
           << solver.plainLinkUpdates() << " updates, expected " << reference.searchCalls << " and "
           << reference.plainLinkUpdates;
  }
  if (snapshot(solver) != built) {
    return ::testing::AssertionFailure() << "the mesh is not restored";
  }
  return ::testing::AssertionSuccess();
}

}  // namespace soma::testing
