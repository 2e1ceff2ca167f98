// The set search's storage and walk.
//
// Rows are bitsets of words_ 64-bit words. Each cell keeps the rows that
// cover it, each piece its rows, each row the rows it conflicts with (itself
// included). A level's live rows are those of the level above minus the
// chosen row's conflicts, minus every row of its piece once its last copy is
// used; so a live row always fits, and a cell without live rows ends the
// level. The stack is sized once: a level places one piece, so there are at
// most pieceTotal + 1 levels, and the search allocates nothing.
#include "bitcover/set_search.h"

#include <bit>
#include <limits>
#include <stdexcept>
#include <string>

namespace soma {
namespace {

std::uint64_t cellsBelow(std::uint32_t count) {
  return count == 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << count) - 1;
}

void checkProblem(const SetProblem& problem) {
  if (problem.cellCount > SetSearch::kMaxCells) {
    throw std::invalid_argument("a set search takes at most 64 cells, not " +
                                std::to_string(problem.cellCount));
  }
  if (problem.rowCells.size() != problem.rowPieces.size()) {
    throw std::invalid_argument("every row needs its piece");
  }
  for (std::size_t row = 0; row < problem.rowCells.size(); ++row) {
    const std::uint64_t cells = problem.rowCells[row];
    if (cells == 0 || (cells & ~cellsBelow(problem.cellCount)) != 0 ||
        problem.rowPieces[row] >= pieceCount) {
      throw std::invalid_argument("row " + std::to_string(row) +
                                  " covers no cell, a cell beyond the last or no piece");
    }
  }
}

}  // namespace

SetSearch::SetSearch(SetProblem problem)
    : problem_((checkProblem(problem), std::move(problem))),
      words_((problem_.rowCells.size() + 63) / 64) {
  const std::size_t rows = problem_.rowCells.size();
  cellRows_.assign(problem_.cellCount * words_, 0);
  pieceRows_.assign(pieceCount * words_, 0);
  for (std::size_t row = 0; row < rows; ++row) {
    const std::uint64_t bit = std::uint64_t{1} << (row % 64);
    pieceRows_[problem_.rowPieces[row] * words_ + row / 64] |= bit;
    for (std::uint64_t cells = problem_.rowCells[row]; cells != 0; cells &= cells - 1) {
      cellRows_[static_cast<std::size_t>(std::countr_zero(cells)) * words_ + row / 64] |= bit;
    }
  }
  conflictRows_.assign(rows * words_, 0);
  for (std::size_t row = 0; row < rows; ++row) {
    for (std::uint64_t cells = problem_.rowCells[row]; cells != 0; cells &= cells - 1) {
      const auto cell = static_cast<std::size_t>(std::countr_zero(cells));
      for (std::size_t word = 0; word < words_; ++word) {
        conflictRows_[row * words_ + word] |= cellRows_[cell * words_ + word];
      }
    }
  }
  std::uint32_t pieces = 0;
  for (const std::uint32_t copies : problem_.copies) {
    pieces += copies;
  }
  const std::size_t levels = std::size_t{pieces} + 1;
  live_.assign(levels * words_, 0);
  candidates_.assign(levels * words_, 0);
  open_.assign(levels, 0);
  left_.assign(levels, {});
  chosen_.assign(levels, 0);
}

void SetSearch::openRoot() {
  for (std::size_t row = 0; row < problem_.rowCells.size(); ++row) {
    live_[row / 64] |= std::uint64_t{1} << (row % 64);
  }
  for (std::size_t piece = 0; piece < pieceCount; ++piece) {
    left_[0][piece] = static_cast<std::uint8_t>(problem_.copies[piece]);
    if (problem_.copies[piece] == 0) {
      for (std::size_t word = 0; word < words_; ++word) {
        live_[word] &= ~pieceRows_[piece * words_ + word];
      }
    }
  }
  open_[0] = cellsBelow(problem_.cellCount);
}

// The open cell with the fewest live rows, the lowest on ties, and how many it has.
std::uint32_t SetSearch::chooseCell(std::uint32_t depth, std::uint64_t& liveCount) const {
  const std::uint64_t* live = live_.data() + depth * words_;
  std::uint64_t best = std::numeric_limits<std::uint64_t>::max();
  std::uint32_t chosen = 0;
  for (std::uint64_t cells = open_[depth]; cells != 0; cells &= cells - 1) {
    const auto cell = static_cast<std::uint32_t>(std::countr_zero(cells));
    const std::uint64_t* rows = cellRows_.data() + cell * words_;
    std::uint64_t count = 0;
    for (std::size_t word = 0; word < words_; ++word) {
      count += static_cast<std::uint64_t>(std::popcount(live[word] & rows[word]));
    }
    if (count < best) {
      best = count;
      chosen = cell;
      if (count == 0) {
        break;
      }
    }
  }
  liveCount = best;
  return chosen;
}

// Builds level depth + 1 from level depth and its row `row`.
bool SetSearch::enter(std::uint32_t depth, std::uint32_t row) {
  const std::uint64_t* live = live_.data() + depth * words_;
  std::uint64_t* below = live_.data() + (depth + 1) * words_;
  const std::uint64_t* conflicts = conflictRows_.data() + std::size_t{row} * words_;
  const std::uint8_t piece = problem_.rowPieces[row];
  left_[depth + 1] = left_[depth];
  const bool lastCopy = --left_[depth + 1][piece] == 0;
  const std::uint64_t* pieceRows = pieceRows_.data() + std::size_t{piece} * words_;
  for (std::size_t word = 0; word < words_; ++word) {
    below[word] = live[word] & ~conflicts[word] & (lastCopy ? ~pieceRows[word] : ~std::uint64_t{0});
  }
  open_[depth + 1] = open_[depth] & ~problem_.rowCells[row];
  chosen_[depth] = row;
  ++nodes_;
  return true;
}

std::uint64_t SetSearch::walk(std::uint32_t fromDepth, std::uint32_t stopDepth,
                              std::uint64_t maxSolutions, const Visit& visit,
                              std::vector<std::vector<std::uint32_t>>* cut) {
  std::uint64_t found = 0;
  if (maxSolutions == 0) {
    return 0;
  }
  // Opens level `depth`: a solution, a cut, a dead end (false) or a level
  // with rows to try (true).
  const auto open = [&](std::uint32_t depth) {
    if (open_[depth] == 0 || (cut != nullptr && depth == stopDepth)) {
      if (cut != nullptr) {
        cut->emplace_back(chosen_.begin(), chosen_.begin() + depth);
      } else {
        if (visit) {
          visit({chosen_.data(), depth});
        }
        ++found;
      }
      return false;
    }
    std::uint64_t liveCount = 0;
    const std::uint32_t cell = chooseCell(depth, liveCount);
    if (liveCount == 0) {
      return false;
    }
    const std::uint64_t* live = live_.data() + depth * words_;
    const std::uint64_t* rows = cellRows_.data() + cell * words_;
    std::uint64_t* candidates = candidates_.data() + depth * words_;
    for (std::size_t word = 0; word < words_; ++word) {
      candidates[word] = live[word] & rows[word];
    }
    return true;
  };
  std::uint32_t depth = fromDepth;
  bool rows = open(depth);
  for (;;) {
    if (found == maxSolutions) {
      return found;
    }
    std::uint64_t* candidates = candidates_.data() + depth * words_;
    std::size_t word = 0;
    while (rows && word < words_ && candidates[word] == 0) {
      ++word;
    }
    if (rows && word < words_) {
      const auto row = static_cast<std::uint32_t>(
          word * 64 + static_cast<std::size_t>(std::countr_zero(candidates[word])));
      candidates[word] &= candidates[word] - 1;
      enter(depth, row);
      // Polled once every 16384 nodes, so that the flag costs the walk nothing measurable.
      if (stop_ != nullptr && (nodes_ & 0x3FFF) == 0 && stop_->load(std::memory_order_relaxed)) {
        stopped_ = true;
        return found;
      }
      ++depth;
      rows = open(depth);
      continue;
    }
    if (depth == fromDepth) {
      return found;
    }
    --depth;
    rows = true;
  }
}

std::uint64_t SetSearch::search(std::uint64_t maxSolutions, const Visit& visit) {
  return searchPart({}, maxSolutions, visit);
}

std::vector<std::vector<std::uint32_t>> SetSearch::parts(std::uint32_t depth) {
  std::fill(live_.begin(), live_.end(), 0);
  nodes_ = 1;
  openRoot();
  std::vector<std::vector<std::uint32_t>> cut;
  walk(0, depth, std::numeric_limits<std::uint64_t>::max(), {}, &cut);
  return cut;
}

std::uint64_t SetSearch::searchPart(std::span<const std::uint32_t> path, std::uint64_t maxSolutions,
                                    const Visit& visit) {
  stopped_ = false;
  std::fill(live_.begin(), live_.end(), 0);
  nodes_ = 1;
  openRoot();
  // Follow the path as the search would: each row must be a live row of the
  // cell that level chooses.
  for (std::uint32_t depth = 0; depth < path.size(); ++depth) {
    const std::uint32_t row = path[depth];
    if (open_[depth] == 0 || row >= rowCount()) {
      return 0;
    }
    std::uint64_t liveCount = 0;
    const std::uint32_t cell = chooseCell(depth, liveCount);
    const std::size_t word = row / 64;
    const std::uint64_t bit = std::uint64_t{1} << (row % 64);
    if ((live_[depth * words_ + word] & cellRows_[cell * words_ + word] & bit) == 0) {
      return 0;
    }
    enter(depth, row);
  }
  nodes_ = 1;
  return walk(static_cast<std::uint32_t>(path.size()), 0, maxSolutions, visit, nullptr);
}

}  // namespace soma
