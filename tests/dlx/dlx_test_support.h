// Helpers shared by the mesh solver's tests: hand-written matrix rows, a snapshot of the whole
// mesh, and the mesh's own check against the reference search of tests/support.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <vector>

#include "dlx/dlx_solver.h"
#include "tests/support/reference_search.h"

namespace soma::testing {

// The narrowest valid width: seven piece columns and 27 cell columns.
constexpr std::size_t kNarrowWidth = 34;

// A row of `width` bits placing `piece` on the given cells (cell k is column 7 + k).
std::vector<bool> pieceRow(std::uint32_t piece, std::initializer_list<std::uint32_t> cells,
                           std::size_t width = kNarrowWidth);

// Cells 0 to 3 shared by pieces A and B; pieces L to Z each have one row without cells.
//
//   row  piece  cells           solutions, in the order found:
//    0    A     0 1               6 7 8 9 10 0 2
//    1    A         2 3           6 7 8 9 10 1 3
//    2    B         2 3           6 7 8 9 10 4 5
//    3    B     0 1
//    4    A     0 1 2 3         The five one-row pieces come first (size 1, lowest column
//    5    B     -               first), then A, which ties with B and the cells at size 3.
//    6..10  L P T V Z, no cells
Rows threeSolutionRows();
Solutions threeSolutions();

// Every column slot and every node of the mesh, as the solver shows them.
struct MeshSnapshot {
  std::vector<DlxColumn> columns;
  std::vector<DlxNode> nodes;
  bool operator==(const MeshSnapshot&) const = default;
};
MeshSnapshot snapshot(const DlxSolver& solver);

Solutions storedSolutions(const DlxSolver& solver);

// Searches `rows` with the solver under `cap` and compares everything with the reference
// search: the solutions in order, both counters, and the mesh after the search.
::testing::AssertionResult matchesReference(const Rows& rows, std::uint32_t cap);

}  // namespace soma::testing
