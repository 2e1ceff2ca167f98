// Construction of the row-bitset problem, and its search.
//
// Level layout. Level d owns entries d * wordCount_ to (d + 1) * wordCount_ - 1 of the stack
// arrays. Its live rows are held compactly: liveWords_ holds the nonzero words of the live
// bitset in increasing position and livePositions_ the position of each, so that the rows a
// level has lost cost nothing to the levels below it. candidateWords_, aligned with them, holds
// the live rows of the level's chosen column that it has not tried yet; it tries them from the
// lowest bit of the lowest word up and clears each as it goes.
//
// Trying a row of level d builds level d + 1: its live rows are those of level d that share no
// column with the row, its open columns those of level d minus the row's. The chosen column is
// one of the row's, so the row itself and every other candidate of level d drop out.
#include "bitcover/bitcover_solver.h"

#include <bit>
#include <stdexcept>
#include <string>

namespace soma {

namespace {

std::uint64_t columnsBelow(std::uint32_t columnCount) {
  return columnCount == 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << columnCount) - 1;
}

void checkShape(const std::vector<std::uint64_t>& rows, std::uint32_t columnCount) {
  if (columnCount > BitcoverSolver::kMaxColumns) {
    throw std::invalid_argument("A row-bitset problem has at most 64 columns, not " +
                                std::to_string(columnCount));
  }
  if (rows.size() > BitcoverSolver::kAllSolutions) {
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

BitcoverSolver::BitcoverSolver(std::vector<std::uint64_t> rows, std::uint32_t columnCount)
    : columnCount_(columnCount),
      wordCount_(static_cast<std::uint32_t>((rows.size() + 63) / 64)),
      rowMasks_((checkShape(rows, columnCount), std::move(rows))) {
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
  const std::uint64_t* rowMasks;
  const std::uint64_t* columnRows;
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

// Chooses the open column with the fewest live rows, the lowest on ties, and returns how many
// it has; a column without any ends the scan, since nothing beats it.
inline std::uint32_t chooseColumn(const SearchState& state, const Level& level, std::size_t base,
                                  std::uint32_t& chosen) {
  const std::uint64_t* live = state.liveWords + base;
  const std::uint32_t* positions = state.livePositions + base;
  std::uint32_t fewest = 4294967295U;
  for (std::uint64_t open = level.open; open != 0; open &= open - 1) {
    const auto column = static_cast<std::uint32_t>(std::countr_zero(open));
    const std::uint64_t* rows = state.columnRows + column * state.words;
    std::uint32_t count = 0;
    for (std::uint32_t k = 0; k < level.liveCount; ++k) {
      count += static_cast<std::uint32_t>(std::popcount(live[k] & rows[positions[k]]));
    }
    if (count < fewest) {
      fewest = count;
      chosen = column;
      if (count == 0) {
        break;
      }
    }
  }
  return fewest;
}

// Sets the level's candidates to the live rows of `column`.
inline void takeCandidates(const SearchState& state, Level& level, std::size_t base,
                           std::uint32_t column) {
  const std::uint64_t* rows = state.columnRows + column * state.words;
  for (std::uint32_t k = 0; k < level.liveCount; ++k) {
    state.candidateWords[base + k] =
        state.liveWords[base + k] & rows[state.livePositions[base + k]];
  }
  level.candidate = 0;
}

// Takes the level's lowest untried candidate row; false when none is left.
inline bool takeRow(const SearchState& state, Level& level, std::size_t base, std::uint32_t& row) {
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

// Builds the level below `level` for its row `row`: the live rows that share no column with
// it, and the open columns minus its own.
inline void enterRow(const SearchState& state, const Level& level, Level& below, std::size_t base,
                     std::uint32_t row) {
  const std::uint64_t mask = state.rowMasks[row];
  const std::uint64_t* live = state.liveWords + base;
  const std::uint32_t* positions = state.livePositions + base;
  std::uint64_t* belowLive = state.liveWords + base + state.words;
  std::uint32_t* belowPositions = state.livePositions + base + state.words;
  std::uint32_t belowCount = 0;
  for (std::uint32_t k = 0; k < level.liveCount; ++k) {
    const std::uint32_t position = positions[k];
    std::uint64_t word = live[k];
    for (std::uint64_t columns = mask; columns != 0; columns &= columns - 1) {
      word &= ~state.columnRows[static_cast<std::size_t>(std::countr_zero(columns)) * state.words +
                                position];
    }
    // Written whatever it holds, kept only when nonzero: no branch to mispredict.
    belowLive[belowCount] = word;
    belowPositions[belowCount] = position;
    belowCount += word != 0 ? 1 : 0;
  }
  below.open = level.open & ~mask;
  below.liveCount = belowCount;
}

enum class Opened { kRows, kNoRows, kCapReached };

// Entering a level: stores a solution when no column is open, else chooses the level's column.
inline Opened openLevel(const SearchState& state, Level& level, std::uint32_t depth,
                        std::uint32_t maxSolutions, std::uint32_t& found,
                        void (*visit)(void*, std::span<const std::uint32_t>), void* callable) {
  const std::size_t base = depth * state.words;
  if (level.open == 0) {
    visit(callable, {state.rowsChosen, depth});
    ++found;
    return found == maxSolutions ? Opened::kCapReached : Opened::kNoRows;
  }
  std::uint32_t column = 0;
  if (chooseColumn(state, level, base, column) == 0) {
    return Opened::kNoRows;
  }
  takeCandidates(state, level, base, column);
  return Opened::kRows;
}

// The levels form an explicit stack, at most columnCount + 1 deep: the depth is bounded, so no
// level needs a call frame of its own.
std::uint32_t coverSearch(const SearchState& state, Level* levels, std::uint32_t maxSolutions,
                          void (*visit)(void*, std::span<const std::uint32_t>), void* callable,
                          std::uint64_t& calls) {
  calls = 1;
  std::uint32_t found = 0;
  if (maxSolutions == 0) {
    return 0;
  }
  openRoot(state, levels[0]);
  std::uint32_t depth = 0;
  Opened opened = openLevel(state, levels[0], 0, maxSolutions, found, visit, callable);
  for (;;) {
    if (opened == Opened::kCapReached) {
      return found;
    }
    std::uint32_t row = 0;
    const std::size_t base = depth * state.words;
    if (opened == Opened::kRows && takeRow(state, levels[depth], base, row)) {
      state.rowsChosen[depth] = row;
      enterRow(state, levels[depth], levels[depth + 1], base, row);
      ++depth;
      ++calls;
      opened = openLevel(state, levels[depth], depth, maxSolutions, found, visit, callable);
      continue;
    }
    if (depth == 0) {
      return found;
    }
    --depth;
    opened = Opened::kRows;
  }
}

}  // namespace

std::uint32_t BitcoverSolver::run(std::uint32_t maxSolutions, Visitor visit) {
  const SearchState state{
      columnCount_,         wordCount_,        rowMasks_.data(),      columnRows_.data(),
      startingRows_.data(), liveWords_.data(), livePositions_.data(), candidateWords_.data(),
      rowsChosen_.data()};
  return coverSearch(state, levels_.data(), maxSolutions, visit.call, visit.callable, searchCalls_);
}

}  // namespace soma
