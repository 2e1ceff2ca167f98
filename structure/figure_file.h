// The command line's one entry point to a figure file of either format.
//
// The format is told by the file's first line that decides it, looked at
// whole: one of the command line's header lines (isSolutionHeader) or a
// layer line ("Couche", "Layer" or "layer" first) starts a picture; empty
// lines, blanks, comment lines (';' first) and lines that start with '#' (a
// comment in a coordinate file, a row of cubes in a picture) decide nothing;
// any other line holding a digit or a comma (before any ';') starts a
// coordinate file, and one holding neither a picture. Only the first 64 KiB
// are looked at, and a file that has not decided by then is read as a
// picture. Coordinates are read leniently (coordinate_file.h), so a file
// that the dialogue reads is read here too, to the same figure, unless it
// repeats a cube, passes fileByteLimit, or its first cube line starts beyond
// the first 64 KiB (after that many empty lines or blanks), which no figure
// of ours does.
//
// Whatever the format, a file is refused at its first byte past
// fileByteLimit (file_limits.h), so that an endless stream ends.
//
// The name is used exactly as given; "-" is standard input. Faults throw
// FileAccessError (the file cannot be opened or read; what() is "cannot
// open: REASON" or "cannot read: REASON") or FigureError (the content, with
// its line and column).
#pragma once

#include <cstdio>
#include <span>
#include <string>
#include <string_view>

#include "structure/cube_box.h"
#include "structure/picture_file.h"
#include "structure/structure.h"

namespace soma {

enum class FigureFormat { Coordinates, Picture };

struct FigureFile {
  Structure figure;
  FigureMarks marks;  // always empty for coordinates
  FigureFormat format = FigureFormat::Coordinates;
  // Where the figure's box starts in the file's own coordinates (see
  // CoordinateFigure and FigureDrawing): the box's cell (x, y, z) stands at
  // (x, y, z) + origin in the file.
  CubePosition origin;
  // The marked cells written in lower case, as FigureDrawing::lowerCase.
  FigureMarks lowerCase;
};

// `markLetters` as for readPicture: the letters a picture may pre-place.
// `limit`: how many cubes (file_limits.h); exactly 27 unless said otherwise.
FigureFile readFigureFile(const std::string& name, std::span<const char> markLetters,
                          CubeLimit limit = {});
FigureFile readFigure(std::FILE* file, std::span<const char> markLetters, CubeLimit limit = {});
FigureFile readFigure(std::string_view text, std::span<const char> markLetters,
                      CubeLimit limit = {});

}  // namespace soma
