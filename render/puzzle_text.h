// What the program says of a figure made a puzzle (answer/puzzle_maker.h), in words every face
// shares: the puzzle file's comment (`soma puzzle`) and the page's "Make it a puzzle" say the
// same thing.
//
//   2 pieces given (A, V), 7 cubes; one solution of 11520
//   every set of fewer pieces (489 sets) leaves two solutions or more
//   it has one solution already, no piece is given
//   0 solutions (piece A fits nowhere): no puzzle can be made of it
#pragma once

#include <string>

#include "answer/figure_answer.h"
#include "answer/puzzle_maker.h"

namespace soma {

// The given pieces' letters in the order given, "A, V".
std::string givenLetters(const Puzzle& puzzle, const SomaMatrix& matrix);

// "2 pieces given (A, V), 7 cubes; one solution of 11520", or, when no piece is needed, "it has
// one solution already, no piece is given".
std::string puzzleGivenText(const Puzzle& puzzle, const SomaMatrix& matrix);

// "every set of fewer pieces (489 sets) leaves two solutions or more": the proof of minimality,
// for a puzzle that gives a piece.
std::string puzzleProofText(const Puzzle& puzzle);

// Why an admitted figure has no puzzle ("0 solutions (...): no puzzle can be made of it", or
// more solutions than the maker keeps), or "" when it has one.
std::string puzzleRefusalText(const PuzzleAnswer& answer, const FigureAnswer& figure);

}  // namespace soma
