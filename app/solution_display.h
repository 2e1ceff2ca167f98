// Showing solutions: the display loop that offers them and the layer-by-layer
// picture of one.
//
// A picture has one block per x (a "Couche"), one line per y and one cell per
// z; each cell shows the letter of the piece that covers it, or "-" for empty
// space of the box. For a 1 x 2 x 3 box:
//
//
//   Couche 1 :
//
//   A  A  V
//   -  V  V
#pragma once

#include <cstdint>
#include <iosfwd>

#include "app/console.h"
#include "dlx/dlx_solver.h"
#include "structure/structure.h"

namespace soma {

// Offers the `count` (at least 1) stored solutions of a searched solver until
// the user declines; with a single solution it is offered once.
void showSolutions(const DlxSolver& solver, std::uint32_t count, const Structure& structure,
                   Console& console);

// Draws the whole box of `structure` with the pieces of `solution` on it.
void printSolution(const Structure& structure, const PieceCells& solution, Console& console);

}  // namespace soma
