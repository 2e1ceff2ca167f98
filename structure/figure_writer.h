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
// Both refuse a figure without exactly 27 cubes, which no reader would take,
// and marks that name a cell outside the figure.
#pragma once

#include <string>

#include "structure/picture_file.h"
#include "structure/structure.h"

namespace soma {

std::string writeCoordinates(const Structure& figure, const FigureMarks& marks = {});
std::string writePicture(const Structure& figure, const FigureMarks& marks = {});

}  // namespace soma
