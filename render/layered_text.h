// The dialogue's picture of a solution: the box layer by layer, as text.
//
// One block per x (a "Couche", numbered from 1), one line per y and one cell
// per z; each cell shows the letter of the piece that covers it, or "-" for
// empty space of the box. For a 1 x 2 x 3 box:
//
//
//   Couche 1 :
//
//   A  A  V
//   -  V  V
//
// Both faces print exactly these bytes, so what a user saw in the dialogue is
// what the command line shows, and what the picture reader reads back.
#pragma once

#include <iosfwd>
#include <string>

#include "soma/piece_cells.h"
#include "structure/structure.h"

namespace soma {

// One character per cell of the box, indexed by cellIndex: the letter of the
// piece that covers the cell, or '-'.
std::string layOut(const Structure& structure, const PieceCells& solution);

// Writes the layers to `out`. Every line break is a newline followed by a
// flush, as everything the dialogue writes, so a slow reader of the console
// sees each line as soon as it is complete.
void printSolution(const Structure& structure, const PieceCells& solution, std::ostream& out);

// The same bytes as printSolution writes.
std::string solutionText(const Structure& structure, const PieceCells& solution);

}  // namespace soma
