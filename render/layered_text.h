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
//
// A solution of another set of pieces tells the two copies of a piece the set
// holds twice apart as a picture does: the first copy (by lowest cell) in
// upper case, the second in lower case, so that the text reads back as the
// same solution with each copy on its own cells. For one full set that is the
// dialogue's display, byte for byte.
#pragma once

#include <iosfwd>
#include <string>

#include "soma/piece_cells.h"
#include "soma/piece_set.h"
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

// The letter the cells of `copy` show in a solution of `pieces`: lower case for the second copy
// of a piece the set holds exactly twice, upper case otherwise. A picture places at most two
// copies of a piece, by case, so three copies or more cannot be told apart that way and all
// show in upper case, as they always have.
char shownLetter(const PieceCopy& copy, const PieceSet& pieces);

// The same three with each copy shown by its shownLetter.
std::string layOut(const Structure& structure, const PieceCopies& solution, const PieceSet& pieces);
void printSolution(const Structure& structure, const PieceCopies& solution, const PieceSet& pieces,
                   std::ostream& out);
std::string solutionText(const Structure& structure, const PieceCopies& solution,
                         const PieceSet& pieces);

}  // namespace soma
