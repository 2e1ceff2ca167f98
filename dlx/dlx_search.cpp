// Algorithm X on the dancing-links mesh of a DlxSolver.
//
// Order. Each level chooses the header of smallest size, the lowest column on ties (the header
// ring stays in increasing column order), covers it and tries its rows from the top down, that
// is by increasing row index. Solutions are stored in the order found, each as the rows chosen
// from the outermost level inwards.
//
// Depth. A row has exactly one node in a piece column, so every level that tries a row takes
// one piece header off the ring; with the seven piece headers always present, at most seven
// levels try rows and the eighth stores a solution or gives up. The recursion is therefore an
// explicit stack of fixed size, and a solution always has seven rows.
//
// Cap. Once maxSolutions solutions are stored, every level entered returns at once, while the
// open levels still walk their remaining rows; so the mesh is rebuilt whatever the cap.
//
// Cover and uncover only relink: a node taken off its column ring keeps its own links, which is
// what lets uncover, done in exactly the reverse order, put it back. A column's size does not
// change while it is covered (its rows are off every other ring), so cover and uncover can both
// count its rows in advance.
//
// The steps below are declared inline so that the compiler folds them into the search loop: a
// call per row costs about as much as the row itself.
#include <cassert>

#include "dlx/dlx_solver.h"

namespace soma {

void DlxSolver::search() {
  std::array<DlxLink, kPieceCount + 1> chosen{};  // header covered by each open level, or root
  std::array<DlxLink, kPieceCount> tried{};       // node whose row each open level is trying
  std::uint64_t updates = 0;
  std::uint64_t calls = 0;
  std::uint32_t depth = 0;
  chosen[0] = openLevel(0, calls, updates);
  // `next` is the node whose row the level at `depth` tries next; once it is back at the
  // level's header (the root when the level covered nothing) the level closes.
  DlxLink next = chosen[0] == kRoot ? kRoot : vertical_[chosen[0]].down;
  for (;;) {
    if (next != chosen[depth]) {
      assert(depth < kPieceCount);
      partialSolution_[depth] = row_[next];
      updates += coverRow(next);
      tried[depth] = next;
      ++depth;
      chosen[depth] = openLevel(depth, calls, updates);
      next = chosen[depth] == kRoot ? kRoot : vertical_[chosen[depth]].down;
      continue;
    }
    if (chosen[depth] != kRoot) {
      uncover(chosen[depth]);
    }
    if (depth == 0) {
      break;
    }
    --depth;
    uncoverRow(tried[depth]);
    next = vertical_[tried[depth]].down;
  }
  searchCalls_ += calls;
  linkUpdates_ += updates;
}

// Enters one level: returns the header it covered, or the root when the level ends at once
// (cap reached, solution stored, or a column that no row can cover).
inline DlxLink DlxSolver::openLevel(std::uint32_t depth, std::uint64_t& calls,
                                    std::uint64_t& updates) {
  ++calls;
  if (solutionCount_ >= maxSolutions_) {
    return kRoot;
  }
  if (horizontal_[kRoot].right == kRoot) {
    storeSolution(depth);
    return kRoot;
  }
  const DlxLink header = chooseColumn();
  if (size_[header] == 0) {
    return kRoot;
  }
  updates += cover(header);
  return header;
}

inline DlxLink DlxSolver::chooseColumn() const {
  DlxLink best = kRoot;
  std::uint32_t smallest = 4294967295U;
  for (DlxLink header = horizontal_[kRoot].right; header != kRoot;
       header = horizontal_[header].right) {
    const std::uint32_t size = size_[header];
    const bool smaller = size < smallest;
    best = smaller ? header : best;
    smallest = smaller ? size : smallest;
    if (smallest == 0) {
      break;  // nothing is smaller, and a later empty column would lose the tie
    }
  }
  return best;
}

void DlxSolver::storeSolution(std::uint32_t depth) {
  assert(depth == kPieceCount);
  solutions_.insert(solutions_.end(), partialSolution_.begin(), partialSolution_.begin() + depth);
  ++solutionCount_;
}

// Covers the columns of the other nodes of `node`'s row, walking right from it.
inline std::uint64_t DlxSolver::coverRow(DlxLink node) {
  std::uint64_t updates = 0;
  for (DlxLink other = horizontal_[node].right; other != node; other = horizontal_[other].right) {
    updates += cover(horizontal_[other].column);
  }
  return updates;
}

// Uncovers them again in the reverse order, walking left.
inline void DlxSolver::uncoverRow(DlxLink node) {
  for (DlxLink other = left_[node]; other != node; other = left_[other]) {
    uncover(horizontal_[other].column);
  }
}

inline std::uint64_t DlxSolver::cover(DlxLink header) {
  const DlxLink left = left_[header];
  const DlxLink right = horizontal_[header].right;
  horizontal_[left].right = right;
  left_[right] = left;
  std::uint64_t updates = 1;
  // The rows are hidden from the bottom up. Any order leaves the same nodes on the rings with
  // the same links, and uncover, walking top down, undoes it exactly; bottom up merely measured
  // a little faster (about 1.5 % on the full cube) than top down.
  DlxLink node = header;
  for (std::uint32_t rows = size_[header]; rows != 0; --rows) {
    node = vertical_[node].up;
    updates += others_[node];
    hideRow(node);
  }
  return updates;
}

// Puts the rows back in the reverse order of cover: from the top down.
inline void DlxSolver::uncover(DlxLink header) {
  DlxLink node = header;
  for (std::uint32_t rows = size_[header]; rows != 0; --rows) {
    node = vertical_[node].down;
    unhideRow(node);
  }
  horizontal_[left_[header]].right = header;
  left_[horizontal_[header].right] = header;
}

// Takes the other nodes of `node`'s row off their column rings.
inline void DlxSolver::hideRow(DlxLink node) {
  DlxLink current = horizontal_[node].right;
  DlxLink up = vertical_[current].up;
  DlxLink down = vertical_[current].down;
  for (std::uint32_t remaining = others_[node]; remaining != 0; --remaining) {
    const Horizontal links = horizontal_[current];
    // The next node's links are read before this node's neighbours are written: it lies in
    // another column, so these writes cannot change them, and reading first keeps the loads
    // from waiting behind the stores. (After the last node this reads `node`'s own links.)
    const DlxLink nextUp = vertical_[links.right].up;
    const DlxLink nextDown = vertical_[links.right].down;
    vertical_[down].up = up;
    vertical_[up].down = down;
    --size_[links.column];
    current = links.right;
    up = nextUp;
    down = nextDown;
  }
}

// Puts them back. The nodes of one row lie in different columns, so within a row the order
// does not matter; only the rows must come back in the reverse order of their removal.
inline void DlxSolver::unhideRow(DlxLink node) {
  DlxLink current = horizontal_[node].right;
  for (std::uint32_t remaining = others_[node]; remaining != 0; --remaining) {
    const Horizontal links = horizontal_[current];
    const Vertical neighbours = vertical_[current];
    ++size_[links.column];
    vertical_[neighbours.down].up = current;
    vertical_[neighbours.up].down = current;
    current = links.right;
  }
}

}  // namespace soma
