// What the program says to someone solving a figure by hand (answer/play_position.h), in words
// every face shares, and which piece a hint puts in.
//
//   still possible: 12 ways to finish
//   still possible: 1 way to finish
//   no way to finish from here: the V fits nowhere
//   no way to finish from here: no piece can cover the cube 2,0,1
//   no way to finish from here: colour the cubes like a chessboard, and the V leaves the others
//                               a balance they cannot make
//   no way to finish from here
//   solved: congratulations, every piece is in place
//   no way to finish: this figure has no solution (refused: parity 9, not -5, -3, -1, 1, 3 or 5)
//   no way to finish: this figure has no solution (no arrangement of the pieces fills it)
//
// A figure without solution says so in its verdict's words before any piece is put in.
//
// A reason is given only when one shows at a glance (soma/obstacle.h): the pieces left, in the
// cubes left, with no room for one of them, a cube none of them can cover... Otherwise only the
// search knows, and the words say no more than that there is no way.
#pragma once

#include <string>

#include "answer/play_position.h"
#include "soma/piece_cells.h"
#include "structure/picture_file.h"
#include "structure/structure.h"

namespace soma {

// The live words of a position, as above.
std::string playText(const PlayPosition& position);

// A letter still being chosen: "placing the T: 2 of its 4 cubes" while it has fewer cubes than
// its piece, then the shape check's words ("the 4 cells marked T are not a T").
std::string placingText(const UnfinishedPiece& piece);

// The piece a Place hint puts in: the first piece of the hint's solution, in the solution's
// building order, that is not in place yet.
char hintedPiece(const Structure& figure, const PlayHint& hint, const FigureMarks& placed);

// "hint: the T goes here" (with `piece`, the hinted piece, for Place),
// "hint: take back the V: no way to finish keeps it there",
// "hint: take back the A and the V: no way to finish keeps them there",
// "nothing to hint: every piece is in place", "no hint: this figure has no solution".
std::string hintText(const PlayHint& hint, char piece = 0);

}  // namespace soma
