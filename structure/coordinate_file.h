// The coordinate format of a figure file, and its reader.
//
// ASCII text, one line "x,y,z" per cube, exactly 27 lines, each coordinate a
// whole number from 0 to 9 (blanks before a number, a sign and leading zeros
// are harmless; empty fields such as ",3,,0,9" are skipped). Empty lines may
// stand before and between the cube lines. LF and CR LF line ends read alike.
// The figure is moved to the corner of the smallest box that holds it.
//
// Two strictnesses:
//   Strict   the dialogue's format: nothing at all may follow the third number
//            of the 27th line, not even a line end. A cube listed twice is
//            simply set again (the figure then has 26 cubes, which the parity
//            test refuses), and a read error ends the input.
//   Lenient  the command line's, for files as people write them: blanks or
//            commas or both between the numbers ("0 0 0", "0, 0, 0"), blanks
//            after the third; lines of blanks, and comment lines (the first
//            byte that is not a blank is # or ;), anywhere, the end included;
//            line ends after the last cube. A cube listed twice is refused, a
//            read error throws FileAccessError, and so does a file of more
//            than fileByteLimit bytes (a FigureError at that byte). The cube
//            count is fileCubeCount (file_limits.h).
// Every file the strict reader accepts, the lenient one reads to the same
// figure, unless it repeats a cube or passes the size limit; whatever else
// the strict reader refuses with a message, the lenient one may take.
//
// A violation throws FigureError with its line and column, at the first one
// met: the reader takes one byte at a time, keeps no line and no field beyond
// a few bytes, and so refuses an endless device at once.
#pragma once

#include <cstdio>
#include <string_view>

#include "structure/cube_box.h"
#include "structure/file_limits.h"
#include "structure/positioned_input.h"
#include "structure/structure.h"

namespace soma {

enum class Strictness { Strict, Lenient };

Structure readCoordinates(std::FILE* file, Strictness strictness);
Structure readCoordinates(std::string_view text, Strictness strictness);
// Reads from `input` as it stands (format detection hands over what it has
// already taken). Read errors follow the input's own setting.
Structure readCoordinates(PositionedInput& input, Strictness strictness);

// The figure and where its box starts among the file's coordinates: the
// smallest x, y and z of its cubes, which the reader subtracts. A message
// about a cube names it as the file does by adding them back.
struct CoordinateFigure {
  Structure figure;
  CubePosition origin;
};
// `limit` (file_limits.h) for the lenient reader; the strict one always takes the dialogue's 27.
CoordinateFigure readCoordinateFigure(PositionedInput& input, Strictness strictness,
                                      CubeLimit limit = {});

}  // namespace soma
