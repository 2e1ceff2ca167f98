// Construction of the row-bitset problem, and its search.
//
// Level layout. Level d owns entries d * wordCount_ to (d + 1) * wordCount_ - 1 of the stack
// arrays. Its live rows are held compactly: liveWords_ holds the nonzero words of the live
// bitset in increasing position and livePositions_ the position of each, so that the rows a
// level has lost cost nothing to the levels below it (on the full cube a level has 2.6 nonzero
// words of 10 on average). candidateWords_, aligned with them, holds the live rows of the
// level's chosen column that it has not tried yet; it tries them from the lowest bit of the
// lowest word up and clears each as it goes.
//
// Trying a row of level d builds level d + 1: its live rows are those of level d that the row
// does not conflict with, its open columns those of level d minus the row's. The chosen column
// is one of the row's, so the row itself and every other candidate of level d drop out.
//
// Choosing. A level counts the live rows of its open columns with popcount over its live words
// and keeps the smallest of (count, column) in one key, count above column, so that the lowest
// column wins a tie whatever order the columns are counted in. A column without live rows ends
// the level at once, whichever it is, so the count stops at the first one, and the columns the
// constructor was told to count first are counted first. Counts kept up to date as rows die
// were tried instead: a dying row then costs one decrement per column it has, and on the full
// cube some 30 rows of four or five columns die for each row tried, against some 31 popcounts
// per level; the search took 3.7 times as long.
//
// Speed. popcount must be the processor's instruction: the library is built for the baseline
// x86-64, where it is not, so on x86-64 the search is compiled twice, with and without it, and
// the loader picks the right one once (see the README). The steps of the search are forced
// inline so that each compiled version has them all, with its own popcount.
#include "bitcover/bitcover_solver.h"

#include <bit>
#include <stdexcept>
#include <string>

// A ThreadSanitizer build keeps one version: the loader runs the resolver that picks a clone
// before the sanitizer's run time has started, and the instrumented resolver crashes there.
#if defined(__x86_64__) && !defined(__POPCNT__) && !defined(__SANITIZE_THREAD__) && \
    defined(__has_attribute)
#if __has_attribute(target_clones)
#define SOMA_BITCOVER_POPCNT_CLONES __attribute__((target_clones("popcnt", "default")))
#endif
#endif
#ifndef SOMA_BITCOVER_POPCNT_CLONES
#define SOMA_BITCOVER_POPCNT_CLONES
#endif

namespace soma {

namespace {

// Above this many words (8 MiB), the rows' conflicts are worked out from their columns as the
// search goes instead of being stored: the table grows with the square of the rows. A figure's
// matrix (at most about a thousand rows) always gets the table.
constexpr std::size_t kMaxConflictWords = std::size_t{1} << 20;

std::uint64_t columnsBelow(std::uint32_t columnCount) {
  return columnCount == 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << columnCount) - 1;
}

void checkShape(const std::vector<std::uint64_t>& rows, std::uint32_t columnCount) {
  if (columnCount > BitcoverSolver::kMaxColumns) {
    throw std::invalid_argument("A row-bitset problem has at most 64 columns, not " +
                                std::to_string(columnCount));
  }
  if (rows.size() > kAllSolutions) {
    throw std::invalid_argument("A row-bitset problem has at most 4294967295 rows");
  }
  const std::uint64_t outside = ~columnsBelow(columnCount);
  for (std::size_t row = 0; row < rows.size(); ++row) {
    if ((rows[row] & outside) != 0) {
      throw std::invalid_argument("Row " + std::to_string(row) + " covers column " +
                                  std::to_string(std::countr_zero(rows[row] & outside)) +
                                  ", but the problem has " + std::to_string(columnCount) +
                                  " columns");
    }
  }
}

}  // namespace

BitcoverSolver::BitcoverSolver(std::vector<std::uint64_t> rows, std::uint32_t columnCount,
                               std::uint64_t countFirst)
    : columnCount_(columnCount),
      wordCount_(static_cast<std::uint32_t>((rows.size() + 63) / 64)),
      countFirst_(countFirst),
      rowMasks_((checkShape(rows, columnCount), std::move(rows))) {
  countFirst_ &= columnsBelow(columnCount_);
  const std::size_t words = wordCount_;
  const std::size_t levels = std::size_t{columnCount_} + 1;
  columnRows_.assign(columnCount_ * words, 0);
  startingRows_.assign(words, 0);
  for (std::size_t row = 0; row < rowMasks_.size(); ++row) {
    const std::uint64_t bit = std::uint64_t{1} << (row % 64);
    startingRows_[row / 64] |= bit;
    for (std::uint64_t mask = rowMasks_[row]; mask != 0; mask &= mask - 1) {
      columnRows_[static_cast<std::size_t>(std::countr_zero(mask)) * words + row / 64] |= bit;
    }
  }
  if (rowMasks_.size() * words <= kMaxConflictWords) {
    rowConflicts_.assign(rowMasks_.size() * words, 0);
    for (std::size_t row = 0; row < rowMasks_.size(); ++row) {
      for (std::uint64_t mask = rowMasks_[row]; mask != 0; mask &= mask - 1) {
        const auto column = static_cast<std::size_t>(std::countr_zero(mask));
        for (std::size_t word = 0; word < words; ++word) {
          rowConflicts_[row * words + word] |= columnRows_[column * words + word];
        }
      }
    }
  }
  liveWords_.assign(levels * words, 0);
  livePositions_.assign(levels * words, 0);
  candidateWords_.assign(levels * words, 0);
  rowsChosen_.assign(levels, 0);
  levels_.assign(levels, bitcover_detail::Level{});
}

void BitcoverSolver::excludeRow(std::uint32_t row) {
  if (row >= rowCount()) {
    throw std::out_of_range("Row " + std::to_string(row) + " does not exist");
  }
  startingRows_[row / 64] &= ~(std::uint64_t{1} << (row % 64));
}

std::uint32_t BitcoverSolver::search(std::uint32_t maxSolutions) {
  return run(maxSolutions, {nullptr, [](void*, std::span<const std::uint32_t>) {}});
}

namespace {

using bitcover_detail::Level;

// The search's view of the solver: the problem, read only, and the stack, written.
struct SearchState {
  std::uint32_t columnCount;
  std::size_t words;  // per bitset of rows, and so per level on the stack
  std::uint64_t countFirst;
  const std::uint64_t* rowMasks;
  const std::uint64_t* columnRows;
  const std::uint64_t* rowConflicts;  // null when not stored
  const std::uint64_t* startingRows;
  std::uint64_t* liveWords;
  std::uint32_t* livePositions;
  std::uint64_t* candidateWords;
  std::uint32_t* rowsChosen;
};

void openRoot(const SearchState& state, Level& root) {
  root.open = columnsBelow(state.columnCount);
  root.liveCount = 0;
  for (std::uint32_t position = 0; position < state.words; ++position) {
    if (state.startingRows[position] != 0) {
      state.liveWords[root.liveCount] = state.startingRows[position];
      state.livePositions[root.liveCount] = position;
      ++root.liveCount;
    }
  }
}

// Counts the live rows of `columns` in increasing order into `best`, the smallest key
// count * 64 + column so far; returns true at a column without any.
[[gnu::always_inline]] inline bool countColumns(const SearchState& state, const Level& level,
                                                std::size_t base, std::uint64_t columns,
                                                std::uint64_t& best) {
  const std::uint64_t* live = state.liveWords + base;
  const std::uint32_t* positions = state.livePositions + base;
  for (; columns != 0; columns &= columns - 1) {
    const auto column = static_cast<std::uint32_t>(std::countr_zero(columns));
    const std::uint64_t* rows = state.columnRows + column * state.words;
    std::uint64_t count = 0;
    for (std::uint32_t k = 0; k < level.liveCount; ++k) {
      count += static_cast<std::uint64_t>(std::popcount(live[k] & rows[positions[k]]));
    }
    const std::uint64_t key = count << 6 | column;
    best = key < best ? key : best;  // no branch: which column wins is hard to predict
    if (count == 0) {
      return true;
    }
  }
  return false;
}

// Chooses the open column with the fewest live rows, the lowest on ties; returns how many.
[[gnu::always_inline]] inline std::uint64_t chooseColumn(const SearchState& state,
                                                         const Level& level, std::size_t base,
                                                         std::uint32_t& chosen) {
  std::uint64_t best = ~std::uint64_t{0};
  if (!countColumns(state, level, base, level.open & state.countFirst, best)) {
    countColumns(state, level, base, level.open & ~state.countFirst, best);
  }
  chosen = static_cast<std::uint32_t>(best & 63);
  return best >> 6;
}

// Sets the level's candidates to the live rows of `column`.
[[gnu::always_inline]] inline void takeCandidates(const SearchState& state, Level& level,
                                                  std::size_t base, std::uint32_t column) {
  const std::uint64_t* rows = state.columnRows + column * state.words;
  for (std::uint32_t k = 0; k < level.liveCount; ++k) {
    state.candidateWords[base + k] =
        state.liveWords[base + k] & rows[state.livePositions[base + k]];
  }
  level.candidate = 0;
}

// Takes the level's lowest untried candidate row; false when none is left.
[[gnu::always_inline]] inline bool takeRow(const SearchState& state, Level& level, std::size_t base,
                                           std::uint32_t& row) {
  std::uint64_t* candidates = state.candidateWords + base;
  std::uint32_t k = level.candidate;
  while (k < level.liveCount && candidates[k] == 0) {
    ++k;
  }
  level.candidate = k;
  if (k == level.liveCount) {
    return false;
  }
  row = state.livePositions[base + k] * 64 +
        static_cast<std::uint32_t>(std::countr_zero(candidates[k]));
  candidates[k] &= candidates[k] - 1;
  return true;
}

// The rows of word `position` that `row` conflicts with, from the table when it is stored.
template <bool kStored>
[[gnu::always_inline]] inline std::uint64_t conflicts(const SearchState& state, std::uint32_t row,
                                                      std::uint32_t position) {
  if constexpr (kStored) {
    return state.rowConflicts[std::size_t{row} * state.words + position];
  }
  std::uint64_t rows = 0;
  for (std::uint64_t columns = state.rowMasks[row]; columns != 0; columns &= columns - 1) {
    rows |= state.columnRows[static_cast<std::size_t>(std::countr_zero(columns)) * state.words +
                             position];
  }
  return rows;
}

// Builds the level below `level` for its row `row`.
template <bool kStored>
[[gnu::always_inline]] inline void enterRow(const SearchState& state, const Level& level,
                                            Level& below, std::size_t base, std::uint32_t row) {
  const std::uint64_t* live = state.liveWords + base;
  const std::uint32_t* positions = state.livePositions + base;
  std::uint64_t* belowLive = state.liveWords + base + state.words;
  std::uint32_t* belowPositions = state.livePositions + base + state.words;
  std::uint32_t belowCount = 0;
  for (std::uint32_t k = 0; k < level.liveCount; ++k) {
    const std::uint32_t position = positions[k];
    const std::uint64_t word = live[k] & ~conflicts<kStored>(state, row, position);
    // Written whatever it holds, kept only when nonzero: no branch to mispredict.
    belowLive[belowCount] = word;
    belowPositions[belowCount] = position;
    belowCount += word != 0 ? 1 : 0;
  }
  below.open = level.open & ~state.rowMasks[row];
  below.liveCount = belowCount;
}

enum class Opened { Rows, NoRows, CapReached };

// Entering a level: stores a solution when no column is open, else chooses the level's column.
[[gnu::always_inline]] inline Opened openLevel(const SearchState& state, Level& level,
                                               std::uint32_t depth, std::uint32_t maxSolutions,
                                               std::uint32_t& found,
                                               void (*visit)(void*, std::span<const std::uint32_t>),
                                               void* callable) {
  const std::size_t base = depth * state.words;
  if (level.open == 0) {
    visit(callable, {state.rowsChosen, depth});
    ++found;
    return found == maxSolutions ? Opened::CapReached : Opened::NoRows;
  }
  std::uint32_t column = 0;
  if (chooseColumn(state, level, base, column) == 0) {
    return Opened::NoRows;
  }
  takeCandidates(state, level, base, column);
  return Opened::Rows;
}

// The levels form an explicit stack, at most columnCount + 1 deep: the depth is bounded, so no
// level needs a call frame of its own (a recursive search measured 7 % slower on the full cube).
// Whether the conflicts are stored is settled once, outside the loop: asked for every row, the
// question took 5 % more instructions. Both loops are inlined into each compiled version of
// coverSearch below, so that they get its popcount.
template <bool kStored>
[[gnu::always_inline]] inline std::uint32_t searchLevels(
    const SearchState& state, Level* levels, std::uint32_t maxSolutions,
    void (*visit)(void*, std::span<const std::uint32_t>), void* callable, std::uint64_t& calls) {
  std::uint32_t found = 0;
  std::uint32_t depth = 0;
  Opened opened = openLevel(state, levels[0], 0, maxSolutions, found, visit, callable);
  for (;;) {
    if (opened == Opened::CapReached) {
      return found;
    }
    std::uint32_t row = 0;
    const std::size_t base = depth * state.words;
    if (opened == Opened::Rows && takeRow(state, levels[depth], base, row)) {
      state.rowsChosen[depth] = row;
      enterRow<kStored>(state, levels[depth], levels[depth + 1], base, row);
      ++depth;
      ++calls;
      opened = openLevel(state, levels[depth], depth, maxSolutions, found, visit, callable);
      continue;
    }
    if (depth == 0) {
      return found;
    }
    --depth;
    opened = Opened::Rows;
  }
}

// The state comes by value: a copy that nothing else can reach keeps its pointers in registers,
// where a reference would have them reloaded after every store to the stack (5 % more
// instructions).
SOMA_BITCOVER_POPCNT_CLONES
std::uint32_t coverSearch(SearchState state, Level* levels, std::uint32_t maxSolutions,
                          void (*visit)(void*, std::span<const std::uint32_t>), void* callable,
                          std::uint64_t& calls) {
  calls = 1;
  if (maxSolutions == 0) {
    return 0;
  }
  openRoot(state, levels[0]);
  if (state.rowConflicts != nullptr) {
    return searchLevels<true>(state, levels, maxSolutions, visit, callable, calls);
  }
  return searchLevels<false>(state, levels, maxSolutions, visit, callable, calls);
}

}  // namespace

std::uint32_t BitcoverSolver::run(std::uint32_t maxSolutions, Visitor visit) {
  const SearchState state{
      columnCount_,          wordCount_,
      countFirst_,           rowMasks_.data(),
      columnRows_.data(),    rowConflicts_.empty() ? nullptr : rowConflicts_.data(),
      startingRows_.data(),  liveWords_.data(),
      livePositions_.data(), candidateWords_.data(),
      rowsChosen_.data()};
  return coverSearch(state, levels_.data(), maxSolutions, visit.call, visit.callable, searchCalls_);
}

}  // namespace soma
