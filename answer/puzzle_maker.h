// The puzzle maker: the fewest pieces of one solution that, placed beforehand, leave the figure
// exactly one solution.
//
// A set G of placements, all drawn from solution s, pins s exactly when no other solution holds
// every placement of G. The maker works from the list of solutions, never by a search per
// candidate set: for each solution s and each other solution t that shares a placement with it,
// the placements they share are a mask over s's pieces (bit i for s's i-th row); a mask M of s
// pins s exactly when it lies inside none of those shared masks. The shared masks come from an
// index of the solutions by placement, so that s meets only the solutions that share a
// placement with it, and only the largest shared masks are kept to test against. The least
// pinning masks are looked for by size: 1 piece, 2 pieces, ..., up to the best size found so
// far, so a solution stops as soon as it can do no better.
//
//   std::vector<SolutionRows> all = ...;          // every solution of the cube, kept
//   Puzzle cube = findPuzzle(matrix, all);        // cube.given.size() pieces pin one of them
//
// Among the pinning sets of the least size, the one that gives the least away is chosen: the
// fewest cubes given (the V has three cubes, the other pieces four); then the letters that come
// first in the order A B L P T V Z, compared as words; then the solution that comes first in the
// list (the search's order: for one full set, the dialogue's numbering); then the first rows of
// that solution. So the answer is the same on every run.
//
// The proof of minimality is counted on the way: for every size below the answer's, the number
// of distinct sets of placements of that size drawn from the solutions (each counted once, at
// the first solution that holds it), every one of them held by two solutions or more.
//
// Memory: the solutions themselves, an index of 4 bytes per placement of each solution and a
// mask of 8 bytes per solution and thread: about 100 bytes a solution of seven pieces. The figure
// path keeps at most kMostPuzzleSolutions solutions for it (makePuzzle); a figure with more is
// refused before any is kept. A solution of more than 64 pieces has no mask and is refused too.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "answer/figure_answer.h"

namespace soma {

// The most solutions the puzzle maker keeps: about 100 MB of solutions, index and masks. Its
// time grows with the square of the solutions that share placements, so a million take minutes.
inline constexpr std::uint64_t kMostPuzzleSolutions = 1000000;

// The most pieces a solution may have: one bit each in a mask.
inline constexpr std::size_t kMostPuzzlePieces = 64;

struct Puzzle {
  std::uint64_t solutions = 0;  // of the figure, as it was given
  // The solution the given pieces pin, by its place in the list (from 0); 0 when none is needed.
  std::uint64_t solution = 0;
  // The rows of the matrix to place beforehand, in piece order (copies of a piece in the
  // matrix's order); empty when the figure has one solution already (or none).
  std::vector<std::uint32_t> given;
  std::uint32_t cubesGiven = 0;
  // smallerSets[j]: the distinct sets of j placements drawn from the solutions, for every size j
  // below given.size(), each held by two solutions or more (smallerSets[0] is the empty set).
  std::vector<std::uint64_t> smallerSets;
  // How many sets of the least size pin some solution: those the choice was made among.
  std::uint64_t tiedSets = 0;
};

// The puzzle of a figure whose every solution is in `solutions` (no two alike), as rows of
// `matrix`, the solutions shared out among `jobs` threads (the answer is the same for any
// number). Throws std::invalid_argument for a solution of more than kMostPuzzlePieces pieces.
Puzzle findPuzzle(const SomaMatrix& matrix, std::span<const SolutionRows> solutions,
                  unsigned jobs = 1);

// Why the figure path made no puzzle.
enum class PuzzleRefusal {
  None,
  TooMany,  // more solutions than kMostPuzzleSolutions (or the bound given): none kept
};

struct PuzzleAnswer {
  Puzzle puzzle;
  PuzzleRefusal refusal = PuzzleRefusal::None;
};

// Keeps every solution of an admitted figure (on `jobs` threads for a set other than one full
// set) and finds its puzzle on `jobs` threads; a refused figure, or one without solutions, has none
// to give (its solutions 0). `figure` keeps the count, as answerFigure leaves it.
PuzzleAnswer makePuzzle(FigureAnswer& figure, unsigned jobs = 1,
                        std::uint64_t mostSolutions = kMostPuzzleSolutions);

}  // namespace soma
