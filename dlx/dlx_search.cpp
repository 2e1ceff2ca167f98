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
// Shared covers. Trying a row means covering the columns of its other nodes. What the deeper
// levels then see does not depend on the order of those covers: the header ring, and the rings
// and sizes of the columns still on it, lose exactly the rows that meet one of the columns; and
// the updates counted are one per header plus, for each such row, its other nodes. (The links
// of what was taken out, and the sizes of covered headers, do depend on the order, but only
// uncover reads them, and it undoes the covers in exactly the reverse order.) Uncovering a
// column, then covering it again from the same mesh, changes nothing. So when a level moves on
// to its next row, the covers of the previous row that the new one needs too are kept, as long
// as they lie at the bottom of the level's stack of covers (covers come off in the reverse
// order only), and count again what they counted the first time. To make that bottom run long,
// a row covers first the columns that the level's next row also has. On the full cube this
// skips about a third of the relinking; the mesh the deeper levels see, and so the whole
// search, is the same.
//
// The steps below are declared inline so that the compiler folds them into the search loop: a
// call per row costs about as much as the row itself.
#include <cassert>
#include <limits>

#include "dlx/dlx_solver.h"

namespace soma {

void DlxSolver::search() {
  std::array<DlxLink, kPieceCount + 1> chosen{};  // header covered by each open level, or root
  std::array<DlxLink, kPieceCount> tried{};       // node whose row each open level is trying
  // Where each level's covers begin on coverStack_; `top` is one past the last cover.
  std::array<std::uint32_t, kPieceCount + 1> stackBase{};
  std::uint32_t top = 0;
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
      updates += enterRow(next, chosen[depth], stackBase[depth], top);
      tried[depth] = next;
      ++depth;
      stackBase[depth] = top;
      chosen[depth] = openLevel(depth, calls, updates);
      next = chosen[depth] == kRoot ? kRoot : vertical_[chosen[depth]].down;
      continue;
    }
    uncoverDownTo(stackBase[depth], top);  // the covers of the level's last row
    if (chosen[depth] != kRoot) {
      uncover(chosen[depth]);
    }
    if (depth == 0) {
      break;
    }
    --depth;
    next = vertical_[tried[depth]].down;
  }
  searchCalls_ += calls;
  plainLinkUpdates_ += updates;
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
  std::uint32_t smallest = std::numeric_limits<std::uint32_t>::max();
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

// Makes the columns of `node`'s other nodes covered, `node` being a row of the level whose
// header is `header` and whose covers start at `base`; returns the updates the row counts.
inline std::uint64_t DlxSolver::enterRow(DlxLink node, DlxLink header, std::uint32_t base,
                                         std::uint32_t& top) {
  const std::uint32_t row = row_[node];
  markRow(node);
  std::uint64_t updates = keepSharedCovers(row, base, top);
  // The level's column ring does not change while it is covered, so the row below is the one
  // the level tries next.
  const DlxLink following = vertical_[node].down;
  if (following != header) {
    markRow(following);
    const std::uint32_t nextRow = row_[following];
    updates += coverOthers(
        node, [this, nextRow](DlxLink column) { return rowMark_[column] == nextRow; }, top);
  }
  updates += coverOthers(
      node, [](DlxLink) { return true; }, top);
  return updates;
}

// Keeps the bottom run of the level's covers whose columns `row` has (marked), uncovers the
// rest, and returns what the kept covers counted.
inline std::uint64_t DlxSolver::keepSharedCovers(std::uint32_t row, std::uint32_t base,
                                                 std::uint32_t& top) {
  std::uint64_t updates = 0;
  std::uint32_t kept = base;
  while (kept < top && rowMark_[coverStack_[kept]] == row) {
    updates += coverStackUpdates_[kept];
    ++kept;
  }
  uncoverDownTo(kept, top);
  return updates;
}

// Marks the columns of `node`'s other nodes as met by its row.
inline void DlxSolver::markRow(DlxLink node) {
  const std::uint32_t row = row_[node];
  DlxLink other = node;
  for (std::uint32_t remaining = others_[node]; remaining != 0; --remaining) {
    other = horizontal_[other].right;
    rowMark_[horizontal_[other].column] = row;
  }
}

// Covers, walking right from `node`, the columns of its other nodes that are not covered yet
// and that `wanted` accepts, pushing each on the stack; returns the updates counted.
template <typename Wanted>
inline std::uint64_t DlxSolver::coverOthers(DlxLink node, Wanted wanted, std::uint32_t& top) {
  std::uint64_t updates = 0;
  DlxLink other = node;
  for (std::uint32_t remaining = others_[node]; remaining != 0; --remaining) {
    other = horizontal_[other].right;
    const DlxLink column = horizontal_[other].column;
    if (wanted(column) && !isCovered(column)) {
      const std::uint64_t counted = cover(column);
      updates += counted;
      coverStack_[top] = column;
      coverStackUpdates_[top] = counted;
      ++top;
    }
  }
  return updates;
}

inline void DlxSolver::uncoverDownTo(std::uint32_t base, std::uint32_t& top) {
  while (top > base) {
    --top;
    uncover(coverStack_[top]);
  }
}

// A covered header is off the header ring: its left neighbour no longer leads to it.
inline bool DlxSolver::isCovered(DlxLink header) const {
  return horizontal_[left_[header]].right != header;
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
