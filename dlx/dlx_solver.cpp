// Validation of the matrix, building of the mesh, inspection and decoding of solutions.
//
// The rows are checked before anything is sized; then every array is sized once and linked in
// place, so no link ever points into storage that moves. The layout and its invariants are
// described in dlx_solver.h; the search lives in dlx_search.cpp.
#include "dlx/dlx_solver.h"

#include <cassert>
#include <limits>
#include <stdexcept>

namespace soma {

namespace {

constexpr const char* kInvalidMatrix =
    "Argument data is not a valid SOMA exact cover problem matrix!";
constexpr const char* kBadSolutionIndex = "Solution index not in range";
// Seven piece columns and at least one column per cube of a figure.
constexpr std::size_t kMinimumWidth = pieceCount + figureCubeCount;

using Rows = std::vector<std::vector<bool>>;

std::uint32_t pieceBits(const std::vector<bool>& row) {
  std::uint32_t count = 0;
  for (std::size_t column = 0; column < DlxSolver::kPieceCount; ++column) {
    count += row[column] ? 1U : 0U;
  }
  return count;
}

std::uint64_t cellBits(const std::vector<bool>& row) {
  std::uint64_t count = 0;
  for (std::size_t column = DlxSolver::kPieceCount; column < row.size(); ++column) {
    count += row[column] ? 1U : 0U;
  }
  return count;
}

// Returns the number of nodes the mesh needs: one per 1 of the matrix.
std::uint64_t validate(const Rows& rows) {
  if (rows.empty() || rows.front().size() < kMinimumWidth) {
    throw std::invalid_argument(kInvalidMatrix);
  }
  const std::size_t width = rows.front().size();
  std::uint64_t nodes = 0;
  for (const std::vector<bool>& row : rows) {
    // The width comes first: a short row may not even reach the piece columns.
    if (row.size() != width || pieceBits(row) != 1) {
      throw std::invalid_argument(kInvalidMatrix);
    }
    nodes += 1 + cellBits(row);
  }
  return nodes;
}

}  // namespace

DlxSolver::DlxSolver(const Rows& rows, std::uint32_t maxSolutions) : maxSolutions_(maxSolutions) {
  buildLinks(rows);
}

void DlxSolver::buildLinks(const Rows& rows) {
  const std::uint64_t nodes = validate(rows);
  const std::size_t width = rows.front().size();
  sizeStorage(rows.size(), width, nodes);
  const std::vector<std::uint32_t> ones = readOnes(rows);
  const std::vector<DlxLink> headerOf = linkHeaders(width, ones);
  linkColumns(ones, headerOf);
  linkRows();
  nameHeaders();
}

void DlxSolver::sizeStorage(std::size_t rows, std::size_t width, std::uint64_t nodes) {
  const std::uint64_t slots = std::uint64_t{width} + 1;
  if (rows >= std::numeric_limits<std::uint32_t>::max() ||
      slots + nodes >= std::numeric_limits<std::uint32_t>::max()) {
    throw std::length_error("Matrix too large for 32-bit links");
  }
  firstNode_ = static_cast<DlxLink>(slots);
  const auto elements = static_cast<std::size_t>(slots + nodes);
  vertical_.assign(elements, Vertical{});
  horizontal_.assign(elements, Horizontal{});
  left_.assign(elements, 0);
  row_.assign(elements, 0);
  others_.assign(elements, 0);
  size_.assign(firstNode_, 0);
  id_.assign(firstNode_, 0);
  name_.assign(firstNode_, 0);
  rowNodes_.assign(rows + 1, firstNode_);
  // At most one entry per header: only headers not covered yet are pushed, and a header comes
  // off the stack when it is uncovered.
  coverStack_.assign(firstNode_, kRoot);
  coverStackUpdates_.assign(firstNode_, 0);
  rowMark_.assign(firstNode_, kNoIndex);
}

// Returns the matrix column of every 1, row after row, which is the order of the nodes: node
// firstNode_ + k stands for ones[k]. Sets where each row's nodes begin.
std::vector<std::uint32_t> DlxSolver::readOnes(const Rows& rows) {
  std::vector<std::uint32_t> ones;
  ones.reserve(nodeCount());
  for (std::size_t row = 0; row < rows.size(); ++row) {
    const std::vector<bool>& bits = rows[row];
    for (std::size_t column = 0; column < bits.size(); ++column) {
      if (bits[column]) {
        ones.push_back(static_cast<std::uint32_t>(column));
      }
    }
    rowNodes_[row + 1] = firstNode_ + static_cast<DlxLink>(ones.size());
  }
  return ones;
}

// Links the header ring and returns, for every matrix column, its header (0 when it has none).
std::vector<DlxLink> DlxSolver::linkHeaders(std::size_t width,
                                            const std::vector<std::uint32_t>& ones) {
  std::vector<bool> used(width, false);
  for (std::size_t column = 0; column < kPieceCount; ++column) {
    used[column] = true;  // a piece must be placed even when it fits nowhere
  }
  // A cell column without a 1 gets no header. That drops empty space, and also a cube of the
  // figure no piece can cover, which is safe only because the pieces' 27 cubes are as many as
  // the figure's: without that cube, no solution can place all seven (dlx_solver.h).
  for (const std::uint32_t column : ones) {
    used[column] = true;
  }
  std::vector<DlxLink> headerOf(width, kRoot);
  DlxLink last = kRoot;
  for (std::size_t column = 0; column < width; ++column) {
    if (!used[column]) {
      continue;
    }
    const DlxLink header = ++headerCount_;
    headerOf[column] = header;
    horizontal_[last].right = header;
    left_[header] = last;
    horizontal_[header].column = header;
    id_[header] = static_cast<std::uint32_t>(column < kPieceCount ? column : column - kPieceCount);
    last = header;
  }
  horizontal_[last].right = kRoot;
  left_[kRoot] = last;
  return headerOf;
}

// Hangs every node below the last one of its column, row by row, so that each column ring
// runs by increasing row index; then closes the rings.
void DlxSolver::linkColumns(const std::vector<std::uint32_t>& ones,
                            const std::vector<DlxLink>& headerOf) {
  std::vector<DlxLink> bottom(firstNode_);
  for (DlxLink header = 1; header <= headerCount_; ++header) {
    bottom[header] = header;
  }
  for (std::size_t row = 0; row + 1 < rowNodes_.size(); ++row) {
    for (DlxLink node = rowNodes_[row]; node != rowNodes_[row + 1]; ++node) {
      const DlxLink header = headerOf[ones[node - firstNode_]];
      row_[node] = static_cast<std::uint32_t>(row);
      horizontal_[node].column = header;
      vertical_[node].up = bottom[header];
      vertical_[bottom[header]].down = node;
      bottom[header] = node;
      ++size_[header];
    }
  }
  for (DlxLink header = 1; header <= headerCount_; ++header) {
    vertical_[bottom[header]].down = header;
    vertical_[header].up = bottom[header];
  }
}

void DlxSolver::linkRows() {
  for (std::size_t row = 0; row + 1 < rowNodes_.size(); ++row) {
    const DlxLink first = rowNodes_[row];
    const DlxLink last = rowNodes_[row + 1] - 1;
    for (DlxLink node = first; node <= last; ++node) {
      horizontal_[node].right = node == last ? first : node + 1;
      left_[node] = node == first ? last : node - 1;
      others_[node] = last - first;
    }
  }
}

// The piece columns always have the first seven headers, so the letters land on pieces 0 to 6.
void DlxSolver::nameHeaders() {
  name_[kRoot] = 'H';
  for (std::uint32_t piece = 0; piece < kPieceCount; ++piece) {
    name_[1 + piece] = letterOfPiece(piece);
  }
}

DlxLink DlxSolver::rowEnd(std::uint32_t row) const {
  return rowNodes_[row + 1];
}

std::span<const std::uint32_t> DlxSolver::solution(std::uint32_t index) const {
  if (index >= solutionCount_) {
    throw std::out_of_range(kBadSolutionIndex);
  }
  return {solutions_.data() + std::size_t{index} * kPieceCount, kPieceCount};
}

PieceCells DlxSolver::decodeSolution(std::int32_t index) const {
  if (index < 0 || static_cast<std::uint32_t>(index) >= solutionCount_) {
    throw std::out_of_range(kBadSolutionIndex);
  }
  // The mesh keeps no reference to the matrix: each row is read back from its own nodes (the
  // piece node first, then its cells), then decoded as every solver's rows are.
  PieceCells decoded;
  std::vector<std::uint32_t> cells;
  for (const std::uint32_t row : solution(static_cast<std::uint32_t>(index))) {
    const DlxLink pieceNode = rowNodes_[row];
    cells.clear();
    for (DlxLink node = pieceNode + 1; node != rowEnd(row); ++node) {
      cells.push_back(id_[horizontal_[node].column]);
    }
    addPieceCells(decoded, static_cast<std::uint8_t>(id_[horizontal_[pieceNode].column]), cells);
  }
  return decoded;
}

DlxColumn DlxSolver::column(DlxLink header) const {
  if (header >= firstNode_) {
    throw std::out_of_range("Link is not a column slot");
  }
  return {vertical_[header].down, left_[header], horizontal_[header].right,
          vertical_[header].up,   id_[header],   name_[header],
          size_[header]};
}

DlxNode DlxSolver::node(DlxLink node) const {
  if (node < firstNode_ || node >= vertical_.size()) {
    throw std::out_of_range("Link is not a node");
  }
  return {vertical_[node].down, left_[node], horizontal_[node].right,
          vertical_[node].up,   row_[node],  horizontal_[node].column};
}

std::vector<DlxLink> DlxSolver::rowNodes(std::uint32_t row) const {
  if (row >= rowNodes_.size() - 1) {
    throw std::out_of_range("Row index not in range");
  }
  std::vector<DlxLink> links;
  for (DlxLink node = rowNodes_[row]; node != rowEnd(row); ++node) {
    links.push_back(node);
  }
  return links;
}

}  // namespace soma
