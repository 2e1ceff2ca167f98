// A figure's exact cover problem for the row-bitset solver, with the columns in the order of
// the dancing-links mesh, so that both solvers walk the same tree and find the same solutions
// in the same order:
//   columns 0 to 6         the pieces (each must be placed, even one without any placement)
//   columns 7, 8, ...      one per cell that some row covers, by increasing cell index
// Cells that no row covers (empty space of the box, cells out of every piece's reach) get no
// column, as the mesh gives them no header. For a cube out of every piece's reach that is safe
// only because the seven pieces have as many cubes as the figure (27): without that cube, no
// solution can place them all. A figure has 27 cells, so at most 34 columns.
// Rows keep their matrix numbers, so a solution's rows decode with SomaMatrix::decode.
#pragma once

#include <cstdint>
#include <vector>

#include "bitcover/bitcover_solver.h"
#include "bitcover/set_search.h"
#include "soma/soma_matrix.h"

namespace soma {

// The solver of the matrix's rows; a refused figure (no rows) gets one without solutions.
BitcoverSolver bitcoverSolverOf(const SomaMatrix& matrix);

// Up to maxSolutions solutions, in the order found, each its row indices outermost first (the
// order the dialogue lists them in). When searchCalls is given, it receives the levels entered.
std::vector<std::vector<std::uint32_t>> firstSolutions(const SomaMatrix& matrix,
                                                       std::uint32_t maxSolutions,
                                                       std::uint64_t* searchCalls = nullptr);

// The set search of a matrix built from any set of pieces: one column per used cell, numbered
// in the figure's narrowest sweep (the frontier count's order, soma/cell_order.h), which
// is the order the search fills them in, and the matrix's rows in their order, so that a solution's
// rows decode with SomaMatrix::decode. Throws std::invalid_argument when more than 64 cells are
// used.
SetSearch setSearchOf(const SomaMatrix& matrix);

}  // namespace soma
