// A figure read for a set of pieces, the same for every face: the reader runs with the set's
// bound on cubes, the pieces the figure marks become placements, and the figure is checked
// against the set (as many cubes as its pieces, no letter the set lacks), so that what reaches
// admitFigure (figure_answer.h) is a figure the set could build. A face supplies the reading
// itself (a file by name, the text the page holds) and says a problem in its own way.
//
//   FigureReading read = readFigureFor(
//       [&](CubeLimit limit) { return readFigureFile(name, pieceLetters, limit); }, pieces);
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <variant>

#include "answer/figure_answer.h"
#include "soma/piece_set.h"
#include "soma/pre_placement.h"
#include "structure/figure_file.h"
#include "structure/file_limits.h"

namespace soma {

// A figure as its file gives it, and the placements of the pieces it marks.
struct ReadFigure {
  FigureFile file;
  PrePlacement fixed;
};

// Why a reading gave no figure the set can build.
struct FigureProblem {
  enum class Kind {
    Unread,     // the reader's fault, or the file could not be opened
    Marks,      // a marked piece is not that piece
    CubeCount,  // not as many cubes as the set's pieces
    Absent,     // it places a piece the set lacks
  };
  std::string what;          // the fault in the user's words, without name or position
  std::uint32_t line = 0;    // 0 when the fault has no position
  std::uint32_t column = 0;  // 0 when the fault belongs to the whole line
  Kind kind = Kind::Unread;
};

using FigureReading = std::variant<ReadFigure, FigureProblem>;

// How many cubes a figure file for these pieces is read with: exactly 27 for one full set, so
// that the reader names the fault where it lies; for any other set, any number up to the
// files' bound, which the check against the set then judges.
CubeLimit cubeLimitOf(const PieceSet& pieces);

// Runs `read` with the set's bound; the reader's faults (FigureError, FileAccessError) become
// problems. The first half of readFigureFor, for a face that checks the figure later.
std::variant<FigureFile, FigureProblem> readFileFor(
    const std::function<FigureFile(CubeLimit)>& read, const PieceSet& pieces);

// readFileFor, then checkFigureFor.
FigureReading readFigureFor(const std::function<FigureFile(CubeLimit)>& read,
                            const PieceSet& pieces);

// The check alone, for a figure a face built itself (the page's cubes): its marks made
// placements, its size and letters checked against the set.
FigureReading checkFigureFor(FigureFile file, const PieceSet& pieces);

// A read figure admitted for its set (figure_answer.h), a cube named where its file has it.
FigureAnswer admitRead(ReadFigure figure, const PieceSet& pieces);

// "27 cubes", "24 cubes: 3 to add", "1 cube: 26 to add", "30 cubes: 3 too many":
// what a figure of `cubes` lacks for pieces of `wanted` cubes in all.
std::string cubeCountText(std::int64_t cubes, std::int64_t wanted = figureCubeCount);

}  // namespace soma
