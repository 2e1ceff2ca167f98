// The set search's storage and walk.
//
// A row is one 64-bit mask of cells, so a level is three words: the cells
// covered, the copies left (one byte per piece) and where it stands in the
// list of rows it tries. The rows are kept grouped by their lowest cell and,
// within that, once for every pattern of the kWindow cells after it, each
// list without the rows the pattern rules out and by increasing index; a
// level tries the list of its first open cell and the pattern it finds
// there, skipping a row that meets a covered cell or whose piece has no copy
// left with one AND each. Nothing per level depends on the number of rows,
// so a node costs about the same on a box of 54 cells as on the cube. The
// stack is sized once: a level places one piece, so there are at most
// pieceTotal + 1 levels; the table of dead states is allocated at the first
// walk of each copy of a search, and nothing after that.
#include "bitcover/set_search.h"

#include <algorithm>
#include <bit>
#include <limits>
#include <memory>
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

// One copy in the byte `piece` (the byte's lowest bit).
std::uint64_t oneCopy(std::uint64_t piece) {
  return piece & (~piece + 1);
}

// The slot of a state in the table of dead states.
std::size_t deadSlot(std::uint64_t covered, std::uint64_t left, std::uint32_t bits) {
  return static_cast<std::size_t>(((covered * 0x9E3779B97F4A7C15) ^ (left * 0xC2B2AE3D27D4EB4F)) >>
                                  (64 - bits));
}

}  // namespace

void checkFigureCubes(std::uint32_t cubes) {
  if (cubes > SetSearch::kMaxCells) {
    throw std::invalid_argument("a figure of more than " + std::to_string(SetSearch::kMaxCells) +
                                " cubes is too large to search");
  }
}

SetSearch::SetSearch(SetProblem problem) : problem_((checkProblem(problem), std::move(problem))) {
  const std::size_t rows = problem_.rowCells.size();
  std::vector<std::uint32_t> order(rows);
  std::iota(order.begin(), order.end(), 0U);
  // Stable, so that each cell's rows stay by increasing index.
  std::stable_sort(order.begin(), order.end(), [this](std::uint32_t a, std::uint32_t b) {
    return lowestCell(a) < lowestCell(b);
  });
  auto groups = std::make_shared<Groups>();
  groups->start.assign(std::size_t{problem_.cellCount} * kPatterns + 1, 0);
  auto first = order.begin();
  for (std::uint32_t cell = 0; cell < problem_.cellCount; ++cell) {
    const auto last = std::find_if(first, order.end(),
                                   [&](std::uint32_t row) { return lowestCell(row) != cell; });
    for (std::uint64_t pattern = 0; pattern < kPatterns; ++pattern) {
      groups->start[cell * kPatterns + pattern] =
          static_cast<std::uint32_t>(groups->candidates.size());
      const std::uint64_t covered = windowCells(cell, pattern);
      for (auto row = first; row != last; ++row) {
        // A piece the set lacks never fits, nor a row meeting the window's covered cells.
        if (problem_.copies[problem_.rowPieces[*row]] != 0 &&
            (problem_.rowCells[*row] & covered) == 0) {
          groups->candidates.push_back(
              {problem_.rowCells[*row], pieceByte(problem_.rowPieces[*row])});
          groups->rows.push_back(*row);
        }
      }
    }
    first = last;
  }
  groups->start.back() = static_cast<std::uint32_t>(groups->candidates.size());
  groups_ = std::move(groups);
  pieceTotal_ = pieceTotal(problem_.copies);
  // Some tens of slots a row, at most 2^16 (1 MB, a core's own cache on the machine measured:
  // one table per thread, and 15 tables of 2 MB filled the cache the cores share). A small
  // figure's walk does not pay for touching a large table.
  deadBits_ = std::clamp<std::uint32_t>(static_cast<std::uint32_t>(std::bit_width(rows)) + 6, 10,
                                        kMostDeadBits);
  levels_.assign(std::size_t{pieceTotal_} + 1, {});
  chosen_.assign(std::size_t{pieceTotal_} + 1, 0);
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

// The tag of a new walk's dead states in the top byte of DeadState::left (copies left use the
// seven bytes below it); every 255 walks the table is cleared and the tags start again.
std::uint64_t SetSearch::nextGeneration() {
  if (dead_.empty()) {
    dead_.assign(std::size_t{1} << deadBits_, {});
  }
  if (++generation_ == 256) {
    std::fill(dead_.begin(), dead_.end(), DeadState{});
    generation_ = 1;
  }
  return generation_ << 56;
}

// Points `level` at the rows of its first open cell (a level with an open cell).
void SetSearch::aimAt(Level& level, const std::uint32_t* start) {
  const auto cell = static_cast<std::uint32_t>(std::countr_one(level.covered));
  const std::size_t group = cell * kPatterns + windowPattern(cell, level.covered);
  level.next = start[group];
  level.end = start[group + 1];
}

// The next row of `level` that fits, taken off its list; kNone when none is left.
std::uint32_t SetSearch::takeFit(Level& level, const Candidate* candidates) {
  std::uint32_t at = level.next;
  while (at < level.end && ((candidates[at].cells & level.covered) != 0 ||
                            (candidates[at].piece & level.left) == 0)) {
    ++at;
  }
  if (at == level.end) {
    return kNone;
  }
  level.next = at + 1;
  return at;
}

// The walk keeps its tables and counters in locals: stored through members,
// every write to a level could alias them for the compiler, which would then
// reload them at every node.
std::uint64_t SetSearch::walk(std::uint32_t fromDepth, std::uint32_t stopDepth,
                              std::uint64_t maxSolutions, const Visit& visit,
                              std::vector<std::vector<std::uint32_t>>* cut) {
  if (maxSolutions == 0) {
    return 0;
  }
  const Candidate* const candidates = groups_->candidates.data();
  const std::uint32_t* const rows = groups_->rows.data();
  const std::uint32_t* const start = groups_->start.data();
  Level* const levels = levels_.data();
  std::uint32_t* const chosen = chosen_.data();
  const std::atomic<bool>* const stop = stop_;
  std::uint64_t nodes = nodes_;
  std::uint64_t found = 0;
  // A cut counts no solutions, so it cannot tell a dead state; it keeps none.
  const bool keepDead = cut == nullptr;
  const std::uint64_t generation = keepDead ? nextGeneration() : 0;
  DeadState* const dead = dead_.data();
  const std::uint32_t deadBits = deadBits_;
  const std::uint32_t deadFrom = pieceTotal_ > kDeadLevels ? pieceTotal_ - kDeadLevels : 0;
  // A level reached that is a solution or a cut: nothing below it to try.
  const auto record = [&](std::uint32_t depth) {
    if (cut != nullptr) {
      cut->emplace_back(chosen, chosen + depth);
    } else {
      if (visit) {
        nodes_ = nodes;
        visit({chosen, depth});
      }
      ++found;
    }
  };
  const auto ends = [&](std::uint32_t depth) {
    return levels[depth].covered == ~std::uint64_t{0} || (cut != nullptr && depth == stopDepth);
  };
  if (ends(fromDepth)) {
    record(fromDepth);
    return found;
  }
  aimAt(levels[fromDepth], start);
  levels[fromDepth].foundBefore = 0;
  std::uint32_t depth = fromDepth;
  for (;;) {
    Level& level = levels[depth];
    const std::uint32_t at = takeFit(level, candidates);
    if (at == kNone) {
      if (keepDead && depth >= deadFrom && found == level.foundBefore) {
        DeadState& slot = dead[deadSlot(level.covered, level.left, deadBits)];
        slot = {level.covered, level.left | generation};
      }
      if (depth == fromDepth) {
        break;
      }
      --depth;
      continue;
    }
    Level& below = levels[depth + 1];
    below.covered = level.covered | candidates[at].cells;
    below.left = level.left - oneCopy(candidates[at].piece);
    if (keepDead && depth + 1 >= deadFrom) {
      const DeadState& slot = dead[deadSlot(below.covered, below.left, deadBits)];
      if (slot.covered == below.covered && slot.left == (below.left | generation)) {
        continue;  // known to lead nowhere: not entered
      }
    }
    below.foundBefore = found;
    chosen[depth] = rows[at];
    ++nodes;
    // Polled once every 16384 nodes, so that the flag costs the walk nothing measurable.
    if (stop != nullptr && (nodes & 0x3FFF) == 0 && stop->load(std::memory_order_relaxed)) {
      stopped_ = true;
      break;
    }
    if (!ends(depth + 1)) {
      aimAt(below, start);
      ++depth;
      continue;
    }
    record(depth + 1);
    if (found == maxSolutions) {
      break;
    }
  }
  nodes_ = nodes;
  return found;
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
    Level& level = levels_[depth];
    if (level.covered == ~std::uint64_t{0} || row >= rowCount()) {
      return 0;
    }
    // The row must be one of the level's rows that fit, which come by increasing index.
    const Candidate* candidates = groups_->candidates.data();
    aimAt(level, groups_->start.data());
    std::uint32_t at = takeFit(level, candidates);
    while (at != kNone && groups_->rows[at] < row) {
      at = takeFit(level, candidates);
    }
    if (at == kNone || groups_->rows[at] != row) {
      return 0;
    }
    Level& below = levels_[depth + 1];
    below.covered = level.covered | groups_->candidates[at].cells;
    below.left = level.left - oneCopy(groups_->candidates[at].piece);
    chosen_[depth] = row;
  }
  nodes_ = 1;
  return walk(static_cast<std::uint32_t>(path.size()), 0, maxSolutions, visit, nullptr);
}

}  // namespace soma
