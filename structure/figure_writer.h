// Writing a figure in either file format, as the readers read it back.
//
// writeCoordinates gives the strict file the dialogue reads: one "x,y,z" line
// per cube in cell order, 27 lines, no line break after the last. It refuses
// (std::invalid_argument, with the reason) a figure that format cannot hold:
// wider than 10 cells in some direction, or with pre-placed pieces.
//
// writePicture gives the drawing: for each layer from the bottom up a
// "Couche k :" line and its lines of cells ('#' a cube, '.' an empty cell, a
// mark's letter where that piece is pre-placed), an empty line between
// layers and a line break at the end.
//
// Both take the readers' CubeLimit (file_limits.h) and refuse a figure those
// readers would not take back: without exactly 27 cubes by default, or, for
// another set of pieces, outside the limit's cubes; and marks that name a cell
// outside the figure. A picture also refuses a figure longer in some direction
// than the limit's cubes, as its reader does. `lowerCase` (cells also in
// `marks`, as FigureDrawing::lowerCase) are written in lower case, which
// tells the second copy of a piece from the first.
#pragma once

#include <string>

#include "structure/file_limits.h"
#include "structure/picture_file.h"
#include "structure/structure.h"

namespace soma {

std::string writeCoordinates(const Structure& figure, const FigureMarks& marks = {},
                             CubeLimit limit = {});
std::string writePicture(const Structure& figure, const FigureMarks& marks = {},
                         CubeLimit limit = {}, const FigureMarks& lowerCase = {});

}  // namespace soma
