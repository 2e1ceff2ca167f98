#include "dlx_test_support.h"

#include <cstddef>

namespace soma::testing {

std::vector<bool> pieceRow(std::uint32_t piece, std::initializer_list<std::uint32_t> cells,
                           std::size_t width) {
  std::vector<bool> row(width, false);
  row[piece] = true;
  for (const std::uint32_t cell : cells) {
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

namespace {

class ReferenceSearch {
 public:
  ReferenceSearch(const Rows& rows, bool everyPieceRequired, std::uint32_t cap)
      : cap_(cap),
        columnsOfRow_(rows.size()),
        rowsOfColumn_(rows.front().size()),
        rowLive_(rows.size(), 1),
        columnOpen_(rows.front().size(), 0) {
    for (std::size_t row = 0; row < rows.size(); ++row) {
      for (std::size_t column = 0; column < rows[row].size(); ++column) {
        if (rows[row][column]) {
          columnsOfRow_[row].push_back(column);
          rowsOfColumn_[column].push_back(row);
          columnOpen_[column] = 1;
        }
      }
    }
    for (std::size_t piece = 0; piece < DlxSolver::kPieceCount; ++piece) {
      columnOpen_[piece] = everyPieceRequired ? 1 : columnOpen_[piece];
    }
  }

  ReferenceResult run() {
    solve();
    return result_;
  }

 private:
  std::size_t liveRowsIn(std::size_t column) const {
    std::size_t count = 0;
    for (const std::size_t row : rowsOfColumn_[column]) {
      count += rowLive_[row];
    }
    return count;
  }

  // Closes `column` and kills its live rows; returns them in increasing order.
  std::vector<std::size_t> close(std::size_t column) {
    columnOpen_[column] = 0;
    ++result_.linkUpdates;
    std::vector<std::size_t> killed;
    for (const std::size_t row : rowsOfColumn_[column]) {
      if (rowLive_[row] != 0) {
        rowLive_[row] = 0;
        result_.linkUpdates += columnsOfRow_[row].size() - 1;
        killed.push_back(row);
      }
    }
    return killed;
  }

  void reopen(std::size_t column, const std::vector<std::size_t>& killed) {
    for (const std::size_t row : killed) {
      rowLive_[row] = 1;
    }
    columnOpen_[column] = 1;
  }

  void solve() {
    ++result_.searchCalls;
    if (result_.solutions.size() >= cap_) {
      return;
    }
    std::size_t best = columnOpen_.size();
    std::size_t bestCount = 0;
    for (std::size_t column = 0; column < columnOpen_.size(); ++column) {
      if (columnOpen_[column] != 0 &&
          (best == columnOpen_.size() || liveRowsIn(column) < bestCount)) {
        best = column;
        bestCount = liveRowsIn(column);
      }
    }
    if (best == columnOpen_.size()) {
      result_.solutions.push_back(partial_);
      return;
    }
    if (bestCount == 0) {
      return;
    }
    const std::vector<std::size_t> candidates = close(best);
    for (const std::size_t row : candidates) {
      partial_.push_back(static_cast<std::uint32_t>(row));
      std::vector<std::pair<std::size_t, std::vector<std::size_t>>> closed;
      for (const std::size_t column : columnsOfRow_[row]) {
        if (column != best) {
          closed.emplace_back(column, close(column));
        }
      }
      solve();
      for (auto it = closed.rbegin(); it != closed.rend(); ++it) {
        reopen(it->first, it->second);
      }
      partial_.pop_back();
    }
    reopen(best, candidates);
  }

  std::uint32_t cap_;
  std::vector<std::vector<std::size_t>> columnsOfRow_;
  std::vector<std::vector<std::size_t>> rowsOfColumn_;
  std::vector<std::uint8_t> rowLive_;
  std::vector<std::uint8_t> columnOpen_;
  std::vector<std::uint32_t> partial_;
  ReferenceResult result_;
};

}  // namespace

ReferenceResult referenceSearch(const Rows& rows, bool everyPieceRequired, std::uint32_t cap) {
  return ReferenceSearch(rows, everyPieceRequired, cap).run();
}

::testing::AssertionResult matchesReference(const Rows& rows, std::uint32_t cap) {
  const ReferenceResult reference = referenceSearch(rows, true, cap);
  DlxSolver solver(rows, cap);
  const MeshSnapshot built = snapshot(solver);
  solver.search();
  if (storedSolutions(solver) != reference.solutions) {
    return ::testing::AssertionFailure()
           << "solutions differ: " << solver.solutionCount() << " stored, "
           << reference.solutions.size() << " expected";
  }
  if (solver.searchCalls() != reference.searchCalls ||
      solver.linkUpdates() != reference.linkUpdates) {
    return ::testing::AssertionFailure()
           << "counters differ: " << solver.searchCalls() << " calls and " << solver.linkUpdates()
           << " updates, expected " << reference.searchCalls << " and " << reference.linkUpdates;
  }
  if (snapshot(solver) != built) {
    return ::testing::AssertionFailure() << "the mesh is not restored";
  }
  return ::testing::AssertionSuccess();
}

}  // namespace soma::testing
