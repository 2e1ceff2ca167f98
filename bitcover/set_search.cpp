// The set search's storage and walk.
//
// A row is one 64-bit mask of cells, so a level is three words: the cells
// covered, the copies left (one byte per piece) and where it stands in its
// cell's list of rows. The rows are kept grouped by their lowest cell, in
// increasing index within a group, each with the byte of its piece; a level
// tries the group of its first open cell, skipping a row that meets a
// covered cell or whose piece has no copy left with one AND each. Nothing
// per level depends on the number of rows, so a node costs the same on a
// box of 54 cells as on the cube. The stack is sized once: a level places
// one piece, so there are at most pieceTotal + 1 levels, and the search
// allocates nothing.
#include "bitcover/set_search.h"

#include <algorithm>
#include <bit>
#include <limits>
#include <numeric>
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

// The byte of `piece` in a level's copies left.
std::uint64_t pieceByte(std::uint32_t piece) {
  return std::uint64_t{0xFF} << (8 * piece);
}

}  // namespace

SetSearch::SetSearch(SetProblem problem) : problem_((checkProblem(problem), std::move(problem))) {
  const std::size_t rows = problem_.rowCells.size();
  std::vector<std::uint32_t> order(rows);
  std::iota(order.begin(), order.end(), 0U);
  // Stable, so that each cell's rows stay by increasing index.
  std::stable_sort(order.begin(), order.end(), [this](std::uint32_t a, std::uint32_t b) {
    return lowestCell(a) < lowestCell(b);
  });
  groupStart_.assign(std::size_t{problem_.cellCount} * kPatterns + 1, 0);
  auto first = order.begin();
  for (std::uint32_t cell = 0; cell < problem_.cellCount; ++cell) {
    const auto last = std::find_if(first, order.end(),
                                   [&](std::uint32_t row) { return lowestCell(row) != cell; });
    for (std::uint64_t pattern = 0; pattern < kPatterns; ++pattern) {
      groupStart_[cell * kPatterns + pattern] = static_cast<std::uint32_t>(candidates_.size());
      const std::uint64_t covered = windowCells(cell, pattern);
      for (auto row = first; row != last; ++row) {
        // A piece the set lacks never fits, nor a row meeting the window's covered cells.
        if (problem_.copies[problem_.rowPieces[*row]] != 0 &&
            (problem_.rowCells[*row] & covered) == 0) {
          candidates_.push_back({problem_.rowCells[*row], pieceByte(problem_.rowPieces[*row])});
          candidateRows_.push_back(*row);
        }
      }
    }
    first = last;
  }
  groupStart_.back() = static_cast<std::uint32_t>(candidates_.size());
  std::uint32_t pieces = 0;
  for (const std::uint32_t copies : problem_.copies) {
    pieces += copies;
  }
  levels_.assign(std::size_t{pieces} + 1, {});
  chosen_.assign(std::size_t{pieces} + 1, 0);
}

// The cells a window pattern marks covered: bit b of the pattern is cell cell + 1 + b.
std::uint64_t SetSearch::windowCells(std::uint32_t cell, std::uint64_t pattern) {
  return cell + 1 >= 64 ? 0 : pattern << (cell + 1);
}

// The pattern of the cells after `cell` that `covered` covers.
std::uint64_t SetSearch::windowPattern(std::uint32_t cell, std::uint64_t covered) {
  return cell + 1 >= 64 ? 0 : (covered >> (cell + 1)) & (kPatterns - 1);
}

std::uint32_t SetSearch::lowestCell(std::uint32_t row) const {
  return static_cast<std::uint32_t>(std::countr_zero(problem_.rowCells[row]));
}

void SetSearch::openRoot() {
  Level& root = levels_[0];
  root.covered = ~cellsBelow(problem_.cellCount);
  root.left = 0;
  for (std::uint32_t piece = 0; piece < pieceCount; ++piece) {
    // More than 255 copies would not fit a byte; a level uses one copy, and no figure of at
    // most 64 cells holds more than 64 pieces.
    root.left |= std::uint64_t{std::min<std::uint32_t>(problem_.copies[piece], 255)} << (8 * piece);
  }
}

// Points level `depth` at the rows of its first open cell; false when it is
// complete (every cell covered).
bool SetSearch::aim(std::uint32_t depth) {
  Level& level = levels_[depth];
  if (level.covered == ~std::uint64_t{0}) {
    return false;
  }
  const auto cell = static_cast<std::uint32_t>(std::countr_one(level.covered));
  const std::size_t group = cell * kPatterns + windowPattern(cell, level.covered);
  level.next = groupStart_[group];
  level.end = groupStart_[group + 1];
  return true;
}

// The next row of level `depth` that fits, from where it stands; the end of
// its group when none does.
std::uint32_t SetSearch::nextFit(std::uint32_t depth) const {
  const Level& level = levels_[depth];
  const Candidate* candidates = candidates_.data();
  std::uint32_t at = level.next;
  while (at < level.end && ((candidates[at].cells & level.covered) != 0 ||
                            (candidates[at].piece & level.left) == 0)) {
    ++at;
  }
  return at;
}

// Builds level depth + 1 from level depth and its candidate `at`.
void SetSearch::enter(std::uint32_t depth, std::uint32_t at) {
  const Candidate& candidate = candidates_[at];
  Level& level = levels_[depth];
  Level& below = levels_[depth + 1];
  below.covered = level.covered | candidate.cells;
  below.left = level.left - (candidate.piece & (~candidate.piece + 1));  // one copy fewer
  chosen_[depth] = candidateRows_[at];
  ++nodes_;
}

std::uint64_t SetSearch::walk(std::uint32_t fromDepth, std::uint32_t stopDepth,
                              std::uint64_t maxSolutions, const Visit& visit,
                              std::vector<std::vector<std::uint32_t>>* cut) {
  std::uint64_t found = 0;
  if (maxSolutions == 0) {
    return 0;
  }
  // Opens level `depth`: a solution or a cut (false), or a level with rows
  // to try (true).
  const auto open = [&](std::uint32_t depth) {
    const bool complete = !aim(depth);
    if (complete || (cut != nullptr && depth == stopDepth)) {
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
    return true;
  };
  std::uint32_t depth = fromDepth;
  bool rows = open(depth);
  for (;;) {
    if (found == maxSolutions) {
      return found;
    }
    if (rows) {
      const std::uint32_t at = nextFit(depth);
      if (at < levels_[depth].end) {
        levels_[depth].next = at + 1;
        enter(depth, at);
        // Polled once every 16384 nodes, so that the flag costs the walk nothing measurable.
        if (stop_ != nullptr && (nodes_ & 0x3FFF) == 0 && stop_->load(std::memory_order_relaxed)) {
          stopped_ = true;
          return found;
        }
        ++depth;
        rows = open(depth);
        continue;
      }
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
  nodes_ = 1;
  openRoot();
  std::vector<std::vector<std::uint32_t>> cut;
  walk(0, depth, std::numeric_limits<std::uint64_t>::max(), {}, &cut);
  return cut;
}

std::uint64_t SetSearch::searchPart(std::span<const std::uint32_t> path, std::uint64_t maxSolutions,
                                    const Visit& visit) {
  stopped_ = false;
  nodes_ = 1;
  openRoot();
  // Follow the path as the search would: each row must be one that fits the
  // first open cell of its level.
  for (std::uint32_t depth = 0; depth < path.size(); ++depth) {
    const std::uint32_t row = path[depth];
    if (!aim(depth) || row >= rowCount()) {
      return 0;
    }
    const Level& level = levels_[depth];
    const auto* begin = candidateRows_.data() + level.next;
    const auto* end = candidateRows_.data() + level.end;
    const auto* found = std::lower_bound(begin, end, row);
    if (found == end || *found != row) {
      return 0;
    }
    const auto at = static_cast<std::uint32_t>(found - candidateRows_.data());
    levels_[depth].next = at;
    if (nextFit(depth) != at) {
      return 0;
    }
    enter(depth, at);
  }
  nodes_ = 1;
  return walk(static_cast<std::uint32_t>(path.size()), 0, maxSolutions, visit, nullptr);
}

}  // namespace soma
