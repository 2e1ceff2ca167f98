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
//   empty line (nothing but blanks, or nothing at all) or at a layer line,
//   "Couche k :" as the dialogue writes it or "Layer k" (or "layer k") as the
//   pictures label their layers, which opens layer k and must number the
//   layers 1, 2, 3... in turn (the colon is optional after either word).
//   Several empty lines in a row count as one; empty lines before the first
//   layer or right after a layer line are skipped. A line that holds only a
//   comment is no line at all, so it neither ends a layer nor adds a row.
// - The command line's own lines about a solution, as `soma solve --show K`
//   prints them above its picture, may stand before the first layer and are
//   skipped (isSolutionHeader says which lines they are). One after the
//   first layer has begun starts a second solution, and is refused: a
//   picture holds one figure.
// - Within a layer, its j-th line is y = j and a line's k-th cell is z = k,
//   both from 0. Blanks (space, tab, CR, VT, FF) between cells are ignored, so
//   "  A  A  Z", as the dialogue prints it, reads as "AAZ".
// - Cells: '.' and '-' are empty; '#', 'o', 'x' and '*' are cubes; a letter
//   of `markLetters`, in either case, is a cube of the piece with that letter,
//   pre-placed there. The case is kept aside (FigureDrawing::lowerCase): with
//   two copies of a piece in the set, upper case marks one and lower case the
//   other. Any other byte outside a comment is refused.
// - Exactly 27 cubes (fileCubeCount). A line has at most 27 cells, a layer
//   at most 27 lines, a picture at most 27 layers, so that any figure fits (a
//   bar of 27 cubes included) and nothing else is read for long: a line is at
//   most 1024 bytes, a picture at most 4096 lines, and, from a stream or a
//   text, at most fileByteLimit bytes.
// - Lines may be ragged: missing cells at a line's end are empty. Empty cells
//   still count as positions, but the figure is then moved to the corner of
//   its smallest box, like a coordinate figure, so rows, columns and layers
//   of empty cells at the edges drop out; an empty row inside a layer must be
//   drawn (with dots), since an empty line would end the layer.
//
// The reader takes one byte at a time and keeps only the 27 cubes and the
// line it is in, so it refuses /dev/zero, random bytes or a gigabyte of
// blanks at once.
#pragma once

#include <cstdint>
#include <cstdio>
#include <map>
#include <span>
#include <string_view>
#include <vector>

#include "structure/cube_box.h"
#include "structure/file_limits.h"
#include "structure/positioned_input.h"
#include "structure/structure.h"

namespace soma {

// For each mark letter (upper case), the ascending indices of its cells in
// the figure's box.
using FigureMarks = std::map<char, std::vector<std::int32_t>>;

struct FigureDrawing {
  Structure figure;
  FigureMarks marks;
  // Where the box starts in the picture, x the layer, y the line within the
  // layer and z the cell, all from 0: what the empty edges that dropped out
  // took away.
  CubePosition origin;
  // For each mark letter (upper case), those of its cells written in lower
  // case, ascending; a letter written only in upper case has no entry. The
  // marks above hold every marked cell whatever its case, so a reader that
  // has no use for the case looks at them alone.
  FigureMarks lowerCase;
};

// The most cells a picture's line, lines a layer, and layers a picture hold.
inline constexpr std::int32_t pictureMaxExtent = fileCubeCount;

// `markLetters` are upper-case letters other than C (which opens "Couche"),
// O and X (whose lower case are plain cubes); L may be one, "La" then being
// two cells unless "Layer" follows. Read errors of `file` throw
// FileAccessError.
// `limit`: how many cubes (file_limits.h); exactly 27 unless said otherwise.
FigureDrawing readPicture(std::FILE* file, std::span<const char> markLetters, CubeLimit limit = {});
FigureDrawing readPicture(std::string_view text, std::span<const char> markLetters,
                          CubeLimit limit = {});
FigureDrawing readPicture(PositionedInput& input, std::span<const char> markLetters,
                          CubeLimit limit = {});

// Whether `line` (without its LF) is one of the command line's own lines
// about a solution: "Solution K" or "Distinct solution K ..." (blanks before
// and between allowed), or a line holding ": N solution", as in
// "NAME: N solutions" with whatever follows (", D distinct", a reason in
// parentheses). Only what stands before a ';' counts, and no line of more
// than 1024 bytes or with a CR before its end is one. No picture line is.
bool isSolutionHeader(std::string_view line);

}  // namespace soma
