// The picture format of a figure file, and its reader.
//
// The figure drawn layer by layer, the way the dialogue displays a solution:
//
//     ; a comment runs from a semicolon to the end of its line
//     Couche 1 :
//     ###
//     #T#
//     TTT
//
//     Couche 2 :
//     ...
//     .#.
//     ...
//
// - Layers come from the bottom up: the first is x = 0. A layer ends at an
//   empty line (nothing but blanks, or nothing at all) or at a "Couche k :"
//   line, which opens layer k and must number the layers 1, 2, 3... in turn
//   (the colon is optional). Several empty lines in a row count as one;
//   empty lines before the first layer or right after a "Couche" line are
//   skipped. A line that holds only a comment is no line at all, so it
//   neither ends a layer nor adds a row.
// - Within a layer, its j-th line is y = j and a line's k-th cell is z = k,
//   both from 0. Blanks (space, tab, CR, VT, FF) between cells are ignored, so
//   "  A  A  Z", as the dialogue prints it, reads as "AAZ".
// - Cells: '.' and '-' are empty; '#', 'o', 'x' and '*' are cubes; a letter
//   of `markLetters`, in either case, is a cube of the piece with that letter,
//   pre-placed there. Any other byte outside a comment is refused.
// - Exactly 27 cubes. A line has at most 27 cells, a layer at most 27 lines,
//   a picture at most 27 layers, so that any figure fits (a bar of 27 cubes
//   included) and nothing else is read for long: a line is at most 1024 bytes
//   and a picture at most 4096 lines.
// - Lines may be ragged: missing cells at a line's end are empty. Empty cells
//   still count as positions, but the figure is then moved to the corner of
//   its smallest box, like a coordinate figure, so rows, columns and layers
//   of empty cells at the edges drop out; an empty row inside a layer must be
//   drawn (with dots), since an empty line would end the layer.
//
// The reader takes one byte at a time and keeps only the 27 cubes, so it
// refuses /dev/zero, random bytes or a gigabyte of blanks at once.
#pragma once

#include <cstdint>
#include <cstdio>
#include <map>
#include <span>
#include <string_view>
#include <vector>

#include "structure/positioned_input.h"
#include "structure/structure.h"

namespace soma {

// For each mark letter (upper case), the ascending indices of its cells in
// the figure's box.
using FigureMarks = std::map<char, std::vector<std::int32_t>>;

struct FigureDrawing {
  Structure figure;
  FigureMarks marks;
};

// The most cells a picture's line, lines a layer, and layers a picture hold.
inline constexpr std::int32_t pictureMaxExtent = figureCubeCount;

// `markLetters` are upper-case letters other than C (which opens "Couche"),
// O and X (whose lower case are plain cubes). Read errors of `file` throw
// FileAccessError.
FigureDrawing readPicture(std::FILE* file, std::span<const char> markLetters);
FigureDrawing readPicture(std::string_view text, std::span<const char> markLetters);
FigureDrawing readPicture(PositionedInput& input, std::span<const char> markLetters);

}  // namespace soma
