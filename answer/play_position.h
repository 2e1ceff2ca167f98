// A figure being solved by hand, one piece at a time. The pieces the player has put in are
// pre-placed pieces (soma/pre_placement.h), exactly those of a figure file that marks them, so
// whether the rest can still go in, and in how many ways, is the count `soma count` makes of
// such a file. A letter whose marked cubes are not (yet) its piece places nothing: the player
// is still choosing its cubes, and the shape check says what they are so far.
//
//   PlayPosition position = std::get<PlayPosition>(playPosition(file));  // marks: the player's
//   position.ways()          // solutions that keep every piece in place: 12
//   playHint(position)       // a solution that keeps them, or the pieces to take back
//
// Only one full set is played: the player puts in each of the seven pieces once.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "answer/figure_answer.h"
#include "answer/figure_reading.h"
#include "soma/piece_cells.h"
#include "structure/figure_file.h"
#include "structure/picture_file.h"

namespace soma {

// A letter marked on cubes that are not one placement of its piece.
struct UnfinishedPiece {
  char letter = 0;
  std::size_t cubesMarked = 0;
  std::size_t cubesOfPiece = 0;
  std::string check;  // the shape check's words: "the 2 cells marked T are not a T"
};

struct PlayPosition {
  FigureMarks placed;  // the cells of each piece in place, by letter
  std::vector<UnfinishedPiece> unfinished;
  // The figure with the pieces in place pre-placed, counted (every solution), or refused.
  FigureAnswer answer;
  // With no way to finish: the first piece left (in piece order) that has no place among the
  // cubes left, if there is one. The matrix keeps the rows that cross a piece in place (the
  // solver's tree is the dialogue's), so its own obstacles do not see this one.
  std::optional<char> noRoomFor;

  std::uint64_t ways() const { return answer.solutionCount; }
  bool solved() const;
};

// The position of the player's marks on a figure file (one full set's figure of 27 cubes);
// a figure that is not one is the reading's problem, in its words.
std::variant<PlayPosition, FigureProblem> playPosition(FigureFile file);

struct PlayHint {
  enum class Kind {
    Place,       // `solution` keeps every piece in place: one of its other pieces goes in next
    TakeBack,    // no solution keeps them all: taking back `takeBack` leaves some
    Solved,      // nothing left to put in
    NoSolution,  // the figure has none, whatever is placed
  };
  Kind kind = Kind::NoSolution;
  // Place: the first solution of the figure in the dialogue's order (solution K of `soma solve
  // --show K` for the smallest K) that keeps every piece in place.
  PieceCells solution;
  std::string takeBack;         // TakeBack: the letters, in piece order
  std::uint64_t waysAfter = 0;  // TakeBack: the ways to finish once they are taken back
};

// What a friend would suggest. To take back: the fewest pieces in place whose removal leaves
// a way to finish, and of those the ones that leave the most ways (then the first letters).
PlayHint playHint(const PlayPosition& position);

}  // namespace soma
