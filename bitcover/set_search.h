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
// Search. Each level takes the open cell with the fewest live rows, the
// lowest cell on ties, and tries its live rows by increasing index; a row is
// live while it shares no cell with the rows chosen and its piece has a copy
// left. A level that covers the last cell is a solution. The order of the
// solutions is therefore fixed by the rows' order, which the matrix fixes
// (by anchor cell, then orientation).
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
#include <span>
#include <vector>

#include "soma/pieces.h"

namespace soma {

struct SetProblem {
  std::vector<std::uint64_t> rowCells;  // bit c: the row covers cell column c
  std::vector<std::uint8_t> rowPieces;  // the piece of each row
  std::array<std::uint32_t, pieceCount> copies{};
  std::uint32_t cellCount = 0;  // at most 64
};

class SetSearch {
 public:
  static constexpr std::uint32_t kMaxCells = 64;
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
  bool enter(std::uint32_t depth, std::uint32_t row);
  void openRoot();
  std::uint32_t chooseCell(std::uint32_t depth, std::uint64_t& liveCount) const;
  std::uint64_t walk(std::uint32_t fromDepth, std::uint32_t stopDepth, std::uint64_t maxSolutions,
                     const Visit& visit, std::vector<std::vector<std::uint32_t>>* cut);

  SetProblem problem_;
  std::size_t words_ = 0;
  std::vector<std::uint64_t> cellRows_;      // rows of cell c: words c * words_ ...
  std::vector<std::uint64_t> pieceRows_;     // rows of piece p: words p * words_ ...
  std::vector<std::uint64_t> conflictRows_;  // rows sharing a cell with row r: r * words_ ...
  // The stack: per level, the live rows, the open cells, the copies left,
  // the chosen cell's rows still to try and the row chosen.
  std::vector<std::uint64_t> live_;
  std::vector<std::uint64_t> candidates_;
  std::vector<std::uint64_t> open_;
  std::vector<std::array<std::uint8_t, pieceCount>> left_;
  std::vector<std::uint32_t> chosen_;
  std::uint64_t nodes_ = 0;
  const std::atomic<bool>* stop_ = nullptr;
  bool stopped_ = false;
};

}  // namespace soma
