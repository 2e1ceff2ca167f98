// The command line's one entry point to a figure file of either format.
//
// The format is told by the file's first meaningful line (not empty, not
// blanks only, not a picture comment): a "Couche" line starts a picture; a
// line holding a digit or a comma starts a coordinate file; anything else
// starts a picture. Only the first 64 KiB are looked at to decide, and a file
// that has not decided by then is read as a picture. Coordinates are read
// leniently (line ends after the last cube accepted, a repeated cube refused),
// so a file that the dialogue reads is read here too, to the same figure,
// unless its first cube line starts beyond the first 64 KiB (after that many
// empty lines or blanks), which no figure of ours does.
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

#include "structure/picture_file.h"
#include "structure/structure.h"

namespace soma {

enum class FigureFormat { Coordinates, Picture };

struct FigureFile {
  Structure figure;
  FigureMarks marks;  // always empty for coordinates
  FigureFormat format = FigureFormat::Coordinates;
};

// `markLetters` as for readPicture: the letters a picture may pre-place.
FigureFile readFigureFile(const std::string& name, std::span<const char> markLetters);
FigureFile readFigure(std::FILE* file, std::span<const char> markLetters);
FigureFile readFigure(std::string_view text, std::span<const char> markLetters);

}  // namespace soma
