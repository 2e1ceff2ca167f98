// A figure file made a puzzle, for the commands that print or draw one (`soma puzzle`,
// `soma draw --puzzle`): read (a file or a code), admitted, every solution kept and the fewest
// pieces found that leave one (answer/puzzle_maker.h), and the picture file of the puzzle.
//
// What cannot be made a puzzle is said on standard error, the exit status raised to 1: a file
// that gives no figure, a figure without solutions ("NAME: 0 solutions (piece A fits nowhere):
// no puzzle can be made of it"), one with more solutions than the maker keeps.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "answer/figure_answer.h"
#include "answer/puzzle_maker.h"
#include "cli/command_io.h"
#include "soma/piece_cells.h"
#include "soma/piece_set.h"
#include "structure/picture_file.h"

namespace soma::cli {

struct PuzzleRun {
  std::string name;  // the argument as given
  FigureAnswer figure;
  Puzzle puzzle;
  // The pieces placed in the puzzle: those the file placed itself, then those given, each copy
  // apart (the second copy of a letter in lower case in the picture).
  PieceCopies placed;
  FigureMarks marks;
  FigureMarks lowerCase;
};

// Why a file made no puzzle: the words of its diagnostic without the name, and the figure's
// solutions when it was read (0, or more than the maker keeps).
struct PuzzleFault {
  std::string what;
  std::optional<std::uint64_t> solutions;
};

// The puzzle of `name`, or nothing after its diagnostic (and the fault in `fault` when given).
std::optional<PuzzleRun> runPuzzle(const std::string& name, const PieceSet& pieces, unsigned jobs,
                                   CommandIo& io, PuzzleFault* fault = nullptr);

// The puzzle as a picture file, which `soma count` reads back as one solution: a comment that
// says what was given and why no fewer pieces do, then the figure with the placed pieces' letters.
std::string puzzlePicture(const PuzzleRun& run, const PieceSet& pieces);

}  // namespace soma::cli
