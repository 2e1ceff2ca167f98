// An exact cover search on row bitsets, for problems of at most 64 columns.
//
// Problem. Each row is a 64-bit mask of the columns it covers. A solution is a set of rows that
// covers every column below columnCount exactly once (a row that covers no column is never
// part of one); rows are numbered by their position in the list given to the constructor.
//
// Search. Algorithm X with the choice rule of the dancing-links solver: each level takes the
// open column with the fewest live rows, the lowest column on ties, and tries its live rows by
// increasing index. Given the same matrix with the columns in the same order, it therefore walks
// the same tree, finds the same solutions in the same order and enters as many levels. A cap
// stops it the moment the last wanted solution is found.
//
// Storage. Each column keeps the set of rows that cover it as a bitset over all rows, and each
// row the set of rows it conflicts with (unless that table would be too large). Each level of the
// search keeps its live rows (the nonzero words of the live bitset, with their positions), its open
// columns as one mask and the rows of its chosen column still to be tried. Every level that tries a
// row closes at least one column, so there are at most columnCount + 1 levels, and their storage is
// sized once by the constructor: the search itself allocates nothing.
//
//   BitcoverSolver solver({0b011, 0b100, 0b110, 0b001}, 3);
//   solver.search(kAllSolutions, [](std::span<const std::uint32_t> rows) {
//     // {0, 1}, then {3, 2}: column 0 has two rows, rows 0 and 3, tried in that order
//   });
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <type_traits>
#include <vector>

#include "soma/index_limits.h"

namespace soma {

namespace bitcover_detail {
// One level of the search (bitcover_solver.cpp says what its entries on the stack hold).
struct Level {
  std::uint64_t open = 0;       // columns still to be covered
  std::uint32_t liveCount = 0;  // nonzero words of its live rows
  std::uint32_t candidate = 0;  // first candidate word that may still hold an untried row
};
}  // namespace bitcover_detail

class BitcoverSolver {
 public:
  static constexpr std::uint32_t kMaxColumns = 64;

  // Throws std::invalid_argument when columnCount is above 64 or a row covers a column at or
  // beyond columnCount. `countFirst` (columns at or beyond columnCount are ignored) only steers
  // the speed: when a level chooses its column it counts the live rows of these columns first,
  // so that one without any, which ends the level whichever column is chosen, is met sooner.
  // The choice, and so the search, does not depend on it.
  BitcoverSolver(std::vector<std::uint64_t> rows, std::uint32_t columnCount,
                 std::uint64_t countFirst = 0);

  // Leaves `row` out of every later search, as if it had been deleted (a piece placed
  // beforehand, a placement that symmetry makes redundant). Throws std::out_of_range for a row
  // that does not exist.
  void excludeRow(std::uint32_t row);

  // Calls visit(std::span<const std::uint32_t> rowsChosen) for each solution, in the order
  // found, the rows of a solution in the order chosen, outermost first; the span is valid only
  // during the call. Stops after maxSolutions solutions; returns the number found.
  template <class Visit>
  std::uint32_t search(std::uint32_t maxSolutions, Visit&& visit) {
    using Callable = std::remove_reference_t<Visit>;
    void* const object = const_cast<void*>(static_cast<const void*>(std::addressof(visit)));
    return run(maxSolutions, {object, [](void* callable, std::span<const std::uint32_t> rows) {
                                (*static_cast<Callable*>(callable))(rows);
                              }});
  }
  // Counts the solutions, up to maxSolutions.
  std::uint32_t search(std::uint32_t maxSolutions);

  std::uint32_t rowCount() const { return static_cast<std::uint32_t>(rowMasks_.size()); }
  std::uint32_t columnCount() const { return columnCount_; }
  // Levels entered by the last search, the outermost included.
  std::uint64_t searchCalls() const { return searchCalls_; }

 private:
  // A callable seen through a plain function pointer, so that the search is compiled once.
  struct Visitor {
    void* callable = nullptr;
    void (*call)(void*, std::span<const std::uint32_t>) = nullptr;
  };

  std::uint32_t run(std::uint32_t maxSolutions, Visitor visit);

  std::uint32_t columnCount_;
  std::uint32_t wordCount_;  // 64-bit words in a bitset of rows
  std::uint64_t countFirst_;
  std::vector<std::uint64_t> rowMasks_;
  // The rows of column c are the bits of words c * wordCount_ to (c + 1) * wordCount_ - 1.
  std::vector<std::uint64_t> columnRows_;
  // The rows that share a column with row r (r included) are the bits of words r * wordCount_ to
  // (r + 1) * wordCount_ - 1; empty when that would take too much memory (see the .cpp).
  std::vector<std::uint64_t> rowConflicts_;
  // The rows live when a search starts: all but the excluded ones.
  std::vector<std::uint64_t> startingRows_;
  // Search stack, wordCount_ entries per level (see bitcover_solver.cpp).
  std::vector<std::uint64_t> liveWords_;
  std::vector<std::uint32_t> livePositions_;
  std::vector<std::uint64_t> candidateWords_;
  std::vector<std::uint32_t> rowsChosen_;
  std::vector<bitcover_detail::Level> levels_;
  std::uint64_t searchCalls_ = 0;
};

}  // namespace soma
