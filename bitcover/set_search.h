// An exact cover search for figures built from any set of pieces, where a
// piece may come in several interchangeable copies.
//
// Problem. The columns are the figure's cells only, at most 64 of them, one
// bit each of a row's mask; every row also names its piece. A solution is a
// set of rows that covers every cell exactly once and uses no piece more
// often than the set has copies of it. Copies are never told apart: a
// solution is which piece fills each cell, so two rows of one piece are
// simply two copies used, and a solution is found once, not once per
// ordering of the copies. (Counting the copies as columns of their own would
// find every solution copies! times and need dividing; it would also take
// more than 64 columns for two sets of a 54-cube figure.)
//
// Search. Cells are filled in their order (the caller numbers them so that
// it is a good one: a figure's narrowest sweep, see setSearchOf): each
// level takes the first open cell and tries, by increasing index, the rows
// whose lowest cell it is that meet no covered cell and whose piece has a
// copy left. A level that covers the last cell is a solution. The order of
// the solutions is therefore fixed by the cells' order and the rows' order,
// which the caller fixes. Below a level, the tree depends only on the cells
// covered and the copies left; near the bottom of the tree a state found to
// lead to no solution is remembered, and not entered again when another path
// reaches it, which changes the nodes walked but not the solutions or their
// order.
//
// Parts. The tree can be cut at a depth into parts, each the path of rows
// from the root to one node at that depth (or to a leaf above it), in the
// order the search meets them; searching every part in turn walks the same
// tree in the same order, so parts can be searched apart (threads, other
// machines) and their counts added.
//
//   SetSearch search(problem);
//   std::uint64_t n = search.count();
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <vector>

#include "soma/pieces.h"
#include "structure/file_limits.h"

namespace soma {

struct SetProblem {
  std::vector<std::uint64_t> rowCells;  // bit c: the row covers cell column c
  std::vector<std::uint8_t> rowPieces;  // the piece of each row
  std::array<std::uint32_t, pieceCount> copies{};
  std::uint32_t cellCount = 0;  // at most 64
};

// Throws std::invalid_argument, saying that the figure is too large to
// search, for a figure of more cubes than a search's masks hold (kMaxCells):
// the check of every search that numbers a figure's cubes in one mask.
void checkFigureCubes(std::uint32_t cubes);

class SetSearch {
 public:
  // A row's cells are one 64-bit mask: as many as a figure may have cubes.
  static constexpr auto kMaxCells = static_cast<std::uint32_t>(fileMostCubes);
  static_assert(kMaxCells <= 64);
  // The rows of a solution, outermost choice first; valid only during the call.
  using Visit = std::function<void(std::span<const std::uint32_t>)>;

  // Throws std::invalid_argument for more than 64 cells, a row outside them,
  // a row without cells, or rows and pieces of different lengths.
  explicit SetSearch(SetProblem problem);

  // Every solution, up to maxSolutions; returns how many were found.
  std::uint64_t search(std::uint64_t maxSolutions, const Visit& visit);
  std::uint64_t count() { return search(~std::uint64_t{0}, {}); }

  // The parts of the tree cut at `depth` (see above), each a path of rows.
  std::vector<std::vector<std::uint32_t>> parts(std::uint32_t depth);
  // The search below one part's path: its solutions and nodes only. A path
  // that is not a node of the tree has none.
  std::uint64_t searchPart(std::span<const std::uint32_t> path, std::uint64_t maxSolutions,
                           const Visit& visit);

  // Nodes entered by the last search (or part), its root included.
  std::uint64_t nodes() const { return nodes_; }
  std::uint32_t rowCount() const { return static_cast<std::uint32_t>(problem_.rowCells.size()); }
  const SetProblem& problem() const { return problem_; }

  // Makes every later search end early, within some thousands of nodes, once `flag` turns true
  // (another thread sets it); stopped() then says that the last search was cut short.
  void stopWhen(const std::atomic<bool>* flag) { stop_ = flag; }
  bool stopped() const { return stopped_; }

 private:
  // A row as the walk reads it: its cells and the byte of its piece in Level::left.
  struct Candidate {
    std::uint64_t cells = 0;
    std::uint64_t piece = 0;
  };
  struct Level {
    std::uint64_t covered = 0;      // cells covered, and every bit beyond the last cell
    std::uint64_t left = 0;         // copies left, one byte per piece
    std::uint64_t foundBefore = 0;  // solutions the walk had found when it entered the level
    std::uint32_t next = 0;         // the next candidate to try ...
    std::uint32_t end = 0;          // ... before the end of the first open cell's group
  };
  static constexpr std::uint32_t kNone = ~std::uint32_t{0};

  // A cell's rows are kept once for every pattern of the kWindow cells after it, each list
  // without the rows that meet a cell the pattern covers: the rows a level tries are mostly
  // rows that fit.
  static constexpr std::uint32_t kWindow = 8;
  static constexpr std::uint64_t kPatterns = std::uint64_t{1} << kWindow;
  static std::uint64_t windowCells(std::uint32_t cell, std::uint64_t pattern);
  static std::uint64_t windowPattern(std::uint32_t cell, std::uint64_t covered);
  std::uint32_t lowestCell(std::uint32_t row) const;
  void openRoot();
  std::uint64_t nextGeneration();
  static void aimAt(Level& level, const std::uint32_t* start);
  static std::uint32_t takeFit(Level& level, const Candidate* candidates);
  std::uint64_t walk(std::uint32_t fromDepth, std::uint32_t stopDepth, std::uint64_t maxSolutions,
                     const Visit& visit, std::vector<std::vector<std::uint32_t>>* cut);

  SetProblem problem_;
  // The rows grouped by their lowest cell and the window's pattern: group g = c * kPatterns +
  // pattern holds candidates start[g] up to start[g + 1], by increasing row index (rows). They
  // never change once built, so copies of a search (one per thread) share them: one copy in the
  // cache shared by the cores instead of one per thread.
  struct Groups {
    std::vector<Candidate> candidates;
    std::vector<std::uint32_t> rows;
    std::vector<std::uint32_t> start;
  };
  std::shared_ptr<const Groups> groups_;
  // The stack: per level its state and the row chosen there.
  std::vector<Level> levels_;
  // States known to lead to no solution, by their covered cells and copies left: below a
  // state the tree depends on nothing else, so a state met again is not entered again. Kept
  // for the levels with at most kDeadLevels copies left, where most of the tree's nodes and
  // nearly all its dead ends are; a table of 2^deadBits_ slots, a slot overwritten by the
  // next state that falls in it. Each walk starts with none known (the generation in the top
  // byte of `left` tells its entries), so that a part's nodes never depend on the parts the
  // same thread searched before it.
  struct DeadState {
    std::uint64_t covered = 0;
    std::uint64_t left = 0;
  };
  static constexpr std::uint32_t kDeadLevels = 6;
  static constexpr std::uint32_t kMostDeadBits = 16;
  std::uint32_t deadBits_ = 10;
  std::uint32_t pieceTotal_ = 0;  // copies of every piece together: the deepest level
  std::vector<DeadState> dead_;
  std::uint64_t generation_ = 0;
  std::vector<std::uint32_t> chosen_;
  std::uint64_t nodes_ = 0;
  const std::atomic<bool>* stop_ = nullptr;
  bool stopped_ = false;
};

}  // namespace soma
