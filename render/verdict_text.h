// What the program says of a figure, in words every face shares: the command
// line prints them after "NAME: ", the page shows them as its verdict.
//
//   11520 solutions, 240 distinct
//   1 solution
//   0 solutions (refused: parity 9, not -5, -3, -1, 1, 3 or 5)
//   0 solutions (piece A fits nowhere)
//   0 solutions (the T placed in the file lies on the wrong colours for parity 3)
//   0 solutions (no piece can cover the cube 9,9,9)
//   0 solutions (the part of 6 cubes from 0,0,4 stands apart, and no set of pieces has 6 cubes)
//   0 solutions (the parts of 15, 3, 3, 3 and 3 cubes need 5 V's (the pieces of 3 cubes)
//                between them, and there is 1)
//   0 solutions (no arrangement of the pieces fills it)
// The count is always the first word, so that `cut` and `awk` read it; every
// zero says why in parentheses. While a figure is built, before it has its
// pieces' cubes, the words of its count of cubes come from the reading for a
// set (answer/figure_reading.h: cubeCountText).
//
// A verdict is read off a figure's answer (answer/figure_answer.h): refused, an
// obstacle that proves 0 before any search, or the counts the search made.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "answer/figure_answer.h"
#include "answer/figure_reading.h"
#include "soma/obstacle.h"
#include "soma/soma_matrix.h"
#include "structure/structure.h"

namespace soma {

struct Verdict {
  std::uint64_t solutions = 0;
  // The essentially different solutions, when counted.
  std::optional<std::uint64_t> distinct;
  // Black cubes minus white ones (the figure's balance); the refusal and an off-colour placed
  // piece name it as its parity.
  std::int32_t balance = 0;
  // The parity test refused the figure: nothing was searched.
  bool refused = false;
  // The balances the figure's pieces can make, when they are not one full set (whose
  // -5, -3, -1, 1, 3 and 5 the words know).
  std::vector<std::int32_t> balances;
  // What proves the 0 without a search, if anything does.
  std::optional<Obstacle> obstacle;
  // The search went through every part; a share of the parts, or a search cut short, may
  // find no solution in a figure that has some.
  bool searchedAll = true;
  // The count was stopped before it counted anything (the frontier programme's, which counts
  // at its last cell): its 0 is no count, and the words of the stop say so in its place.
  bool countStopped = false;
  // Where the figure's box starts in the user's coordinates (the file's, the
  // page's): added to the cube an obstacle names, so that the user finds it
  // where they put it.
  std::array<std::int32_t, 3> origin{};

  // A cube of the figure's box where the user put it.
  std::array<std::int32_t, 3> userCube(std::array<std::int32_t, 3> boxCube) const {
    return {boxCube[0] + origin[0], boxCube[1] + origin[1], boxCube[2] + origin[2]};
  }
};

// The verdict of a figure's answer, refused or admitted (not Error): its counts, parity,
// refusal and obstacle as the path found them, a cube named where the user put it.
Verdict verdictOf(const FigureAnswer& figure);

// "1 solution", "0 solutions", "11520 solutions".
std::string solutionCountText(std::uint64_t count);

// The whole verdict, as in the examples above.
std::string verdictText(const Verdict& verdict);

// Only the words in parentheses: why there is no solution ("piece A fits
// nowhere"); empty when there is one.
std::string zeroReasonText(const Verdict& verdict);

// A cube as the figure files write it: "9,9,9".
std::string cubeText(std::array<std::int32_t, 3> cube);

}  // namespace soma
