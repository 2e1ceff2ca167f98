// The dancing-links solver of one figure: validates the exact cover matrix, links it into a
// mesh, searches it with Algorithm X and decodes the solutions it stored.
//
// Matrix. Each row is one placement: bit p (0 to 6) names its piece, bit 7 + k marks cell k of
// the figure's box. A solution is a set of rows with exactly one 1 in every column that has a
// header.
//
// Mesh. Every 1 of the matrix is a node on two circular doubly linked lists: the ring of its
// column (up, down) and the ring of its row (left, right). Every column to be covered has a
// header on the header ring behind the root. All elements share one index space, and a link is
// a 32-bit index into it:
//   link 0             the root
//   links 1 .. C       the column slots: headers 1 .. k in increasing matrix column order, the
//                      slots after them stay zero and belong to no ring
//   links C + 1 ..     the nodes, row after row, each row in increasing column order, so that
//                      the nodes of row r are a contiguous run of links
// (C = number of matrix columns). Fields live in parallel arrays indexed by link, grouped by
// use: up and down, the only node links the search writes, in one 8-byte record; right and the
// column header, which it only reads for nodes (of headers it rewrites right and left), in
// another; left, row, id and name apart. Keeping a row's nodes together keeps its records on
// one or two cache lines.
//
// Invariants once built, and again whenever search() returns:
//  - header ring: root, then the headers by increasing column, back to the root (right;
//    left runs the other way);
//  - column ring: header, its nodes by increasing row, back to the header (down; up the other
//    way), and the header's size equals the number of nodes on it;
//  - row ring: the row's nodes by increasing column, circular; a one-node row links to itself;
//  - the seven piece columns always have headers 1 to 7, named A, B, L, P, T, V, Z with ids 0
//    to 6, even when a piece has no placement at all: a solution must place every piece, so
//    such a figure has no solution. Cell columns without a 1 get no header, and so need no
//    cover. For empty space of the box that is right. A cube of the figure that no row covers
//    is left uncovered too, and that is right only because the seven pieces have exactly as
//    many cubes (27) as the figure admitted by the parity test: seven non-overlapping pieces
//    on the other 26 cubes cannot be, so the search finds no solution without a header for
//    it. The header of column 7 + k has id k.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "soma/index_limits.h"
#include "soma/piece_cells.h"
#include "soma/pieces.h"

namespace soma {

// Index of a mesh element (root, column header or node).
using DlxLink = std::uint32_t;

// A copy of one node's fields, for inspection.
struct DlxNode {
  DlxLink down = 0;
  DlxLink left = 0;
  DlxLink right = 0;
  DlxLink up = 0;
  std::uint32_t row = 0;
  DlxLink column = 0;
  bool operator==(const DlxNode&) const = default;
};

// A copy of one column header's fields (the root is one as well), for inspection.
struct DlxColumn {
  DlxLink down = 0;
  DlxLink left = 0;
  DlxLink right = 0;
  DlxLink up = 0;
  std::uint32_t id = 0;
  char name = 0;
  std::uint32_t size = 0;
  bool operator==(const DlxColumn&) const = default;
};

class DlxSolver {
 public:
  // The dialogue's cap for "all solutions".
  static constexpr std::uint32_t kAllSolutions = soma::kAllSolutions;
  // Pieces, and so piece columns and rows in every solution.
  static constexpr std::uint32_t kPieceCount = pieceCount;

  // Validates the rows (throws std::invalid_argument with
  // "Argument data is not a valid SOMA exact cover problem matrix!") and links the mesh.
  DlxSolver(const std::vector<std::vector<bool>>& rows, std::uint32_t maxSolutions);
  DlxSolver(const DlxSolver&) = delete;
  DlxSolver& operator=(const DlxSolver&) = delete;

  // Stores up to maxSolutions() solutions; run once.
  void search();

  std::uint32_t maxSolutions() const { return maxSolutions_; }
  std::uint32_t solutionCount() const { return solutionCount_; }
  // Row indices of stored solution `index` (0-based), in the order chosen, outermost first.
  // Throws std::out_of_range("Solution index not in range").
  std::span<const std::uint32_t> solution(std::uint32_t index) const;
  // Throws std::out_of_range("Solution index not in range").
  PieceCells decodeSolution(std::int32_t index) const;

  // Levels of the search entered, the outermost included.
  std::uint64_t searchCalls() const { return searchCalls_; }
  // Headers taken out of the header ring plus nodes taken out of their column ring, by covers,
  // counted as the plain search does them: every row tried covers all its other columns anew.
  // (The search keeps covers that consecutive rows share, so it relinks fewer than it counts.)
  std::uint64_t plainLinkUpdates() const { return plainLinkUpdates_; }

  // Read-only views of the mesh, for tests and tools. They belong to this solver and its layout
  // tests; the solver-neutral checks of tests/support look only at the solutions.
  DlxLink root() const { return kRoot; }
  // Entries of the column storage: the root and one slot per matrix column.
  std::uint32_t columnSlots() const { return firstNode_; }
  // Headers linked into the mesh (the root not counted).
  std::uint32_t headerCount() const { return headerCount_; }
  std::uint32_t nodeCount() const {
    return static_cast<std::uint32_t>(vertical_.size()) - firstNode_;
  }
  DlxLink firstNode() const { return firstNode_; }
  // Throw std::out_of_range for a link outside the column slots, or outside the nodes.
  DlxColumn column(DlxLink header) const;
  DlxNode node(DlxLink node) const;
  // The links of row `row`'s nodes in increasing column order; the first is its piece node.
  std::vector<DlxLink> rowNodes(std::uint32_t row) const;

 private:
  static constexpr DlxLink kRoot = 0;
  // The links the search changes: the element's neighbours on its column ring.
  struct Vertical {
    DlxLink up = 0;
    DlxLink down = 0;
  };
  // The next element on the row ring (for a header, on the header ring) and the element's
  // column header (a header is its own). Of these the search writes only headers' right links.
  struct Horizontal {
    DlxLink right = 0;
    DlxLink column = 0;
  };

  void buildLinks(const std::vector<std::vector<bool>>& rows);
  void sizeStorage(std::size_t rows, std::size_t width, std::uint64_t nodes);
  std::vector<std::uint32_t> readOnes(const std::vector<std::vector<bool>>& rows);
  std::vector<DlxLink> linkHeaders(std::size_t width, const std::vector<std::uint32_t>& ones);
  void linkColumns(const std::vector<std::uint32_t>& ones, const std::vector<DlxLink>& headerOf);
  void linkRows();
  void nameHeaders();

  DlxLink openLevel(std::uint32_t depth, std::uint64_t& calls, std::uint64_t& updates);
  DlxLink chooseColumn() const;
  void storeSolution(std::uint32_t depth);
  std::uint64_t enterRow(DlxLink node, DlxLink header, std::uint32_t base, std::uint32_t& top);
  std::uint64_t keepSharedCovers(std::uint32_t row, std::uint32_t base, std::uint32_t& top);
  void markRow(DlxLink node);
  template <typename Wanted>
  std::uint64_t coverOthers(DlxLink node, Wanted wanted, std::uint32_t& top);
  void uncoverDownTo(std::uint32_t base, std::uint32_t& top);
  bool isCovered(DlxLink header) const;
  std::uint64_t cover(DlxLink header);
  void uncover(DlxLink header);
  void hideRow(DlxLink node);
  void unhideRow(DlxLink node);

  DlxLink rowEnd(std::uint32_t row) const;

  std::uint32_t maxSolutions_;
  DlxLink firstNode_ = 0;
  std::uint32_t headerCount_ = 0;
  // Mesh, indexed by link.
  std::vector<Vertical> vertical_;
  std::vector<Horizontal> horizontal_;
  std::vector<DlxLink> left_;
  // Nodes: matrix row, and the number of other nodes on the row ring.
  std::vector<std::uint32_t> row_;
  std::vector<std::uint32_t> others_;
  // Column slots: header fields.
  std::vector<std::uint32_t> size_;
  std::vector<std::uint32_t> id_;
  std::vector<char> name_;
  // The nodes of row r are the links rowNodes_[r] to rowNodes_[r + 1] - 1.
  std::vector<DlxLink> rowNodes_;
  // Search scratch. The headers covered for the rows the open levels are trying, in the order
  // covered, each with the updates its cover counted; and, per column slot, the last row marked
  // as having a node there (kNoIndex before any: the constructor refuses that many rows). Marks
  // are never cleared: only row r writes the value r, so a slot holding r always names a column
  // of r, however old the mark.
  std::vector<DlxLink> coverStack_;
  std::vector<std::uint64_t> coverStackUpdates_;
  std::vector<std::uint32_t> rowMark_;
  // Row indices chosen on the way down, one per open level.
  std::array<std::uint32_t, kPieceCount> partialSolution_{};
  // Stored solutions, kPieceCount row indices each, one after the other.
  std::vector<std::uint32_t> solutions_;
  std::uint32_t solutionCount_ = 0;
  std::uint64_t searchCalls_ = 0;
  std::uint64_t plainLinkUpdates_ = 0;
};

}  // namespace soma
