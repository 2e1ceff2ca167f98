/*
 * Finds exact covers by plain backtracking, as a yardstick for the solvers. The constructor turns
 * the table of flags into index lists both ways; solve() then picks a column, closes it and tries
 * its rows, recursing with each row's other columns closed too. The live and open flags are the
 * shared state: close() clears them and returns the rows it killed, and reopen() needs that list
 * to undo it.
 */
#include "tests/support/reference_search.h"

#include <cstddef>
#include <utility>

#include "soma/pieces.h"

namespace soma::testing {

namespace {

class ReferenceSearch {
 public:
  // Needs at least one row, since the first row's length sets the number of columns; no row may be
  // longer.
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
    // Piece columns come first. A required piece without any row stays open with count 0, so no
    // solution is found.
    for (std::size_t piece = 0; piece < pieceCount; ++piece) {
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
    ++result_.plainLinkUpdates;
    std::vector<std::size_t> killed;
    for (const std::size_t row : rowsOfColumn_[column]) {
      if (rowLive_[row] != 0) {
        rowLive_[row] = 0;
        // The row's entry in `column` itself is not counted: killing a row with 5 columns adds 4.
        result_.plainLinkUpdates += columnsOfRow_[row].size() - 1;
        killed.push_back(row);
      }
    }
    return killed;
  }

  // `killed` must come from the matching close(), so that rows already dead before it stay dead.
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
      // The strict comparison keeps the lowest column on ties: of open columns with counts 4, 2, 2
      // the second wins.
      if (columnOpen_[column] != 0 &&
          (best == columnOpen_.size() || liveRowsIn(column) < bestCount)) {
        best = column;
        bestCount = liveRowsIn(column);
      }
    }
    if (best == columnOpen_.size()) {
      // No column is left open, so the rows in partial_ form a complete cover.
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
        // `best` is closed once for all its candidates and reopened after the last.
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

::testing::AssertionResult sameSolutionsAsReference(const Rows& rows, std::uint32_t cap,
                                                    const Solutions& found) {
  return sameSolutions(referenceSearch(rows, true, cap).solutions, found);
}

::testing::AssertionResult sameSolutions(const Solutions& expected, const Solutions& found) {
  if (found == expected) {
    return ::testing::AssertionSuccess();
  }
  // When one list is a prefix of the other, the loop stops at the shorter end: 3 found of 5
  // expected, all matching, reports solution 4.
  std::size_t first = 0;
  while (first < found.size() && first < expected.size() && found[first] == expected[first]) {
    ++first;
  }
  return ::testing::AssertionFailure()
         << found.size() << " solutions found, " << expected.size()
         << " expected; the first difference is solution " << first + 1;
}

}  // namespace soma::testing
