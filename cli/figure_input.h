// Reading the FILE argument of a command: a figure file in either format, or
// standard input for `-`, with the pieces it places itself checked, and a
// diagnostic a user can act on when it fails.
//
// Diagnostics follow the compilers' habit so that editors can jump to them:
// `NAME:LINE:COLUMN: what is wrong` when the fault has a position (the column
// left out when the fault belongs to a whole line), `NAME: cannot open:
// reason` or `NAME: what is wrong` otherwise. NAME is the argument exactly as
// given.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <variant>

#include "soma/piece_set.h"
#include "soma/pre_placement.h"
#include "structure/figure_file.h"

namespace soma::cli {

// A figure as its file gives it, and the placements of the pieces it marks.
struct FigureInput {
  FigureFile file;
  PrePlacement fixed;
};

// Why a file gave no figure.
struct InputProblem {
  std::string what;          // the fault in the user's words, without name or position
  std::uint32_t line = 0;    // 0 when the fault has no position
  std::uint32_t column = 0;  // 0 when the fault belongs to the whole line

  // The whole line for standard error, without its line break.
  std::string diagnostic(const std::string& name) const;
};

using InputResult = std::variant<FigureInput, InputProblem>;

// Reads `name`, or standard input when name is "-". A command with several
// FILE arguments asks repeatedStandardInput first, so that only one of them
// reads standard input; should two callers read it all the same, they take
// turns rather than race.
// `limit`: exactly 27 cubes by default; a set of pieces reads any number up to the files' bound
// (anyFileCubes) and checks the figure's size itself. `pieces`: the set the figure is built
// from, which decides whether a letter's two cases mark two copies of its piece.
InputResult readFigureInput(const std::string& name, CubeLimit limit = {},
                            const PieceSet& pieces = PieceSet());

// Standard input holds one figure, and files are read on several threads, so
// which `-` got it would depend on timing. The first `-` in the order of the
// arguments reads it; for each later one this gives the problem to report in
// its place, and nothing for any other argument. /dev/stdin, /dev/fd/0 and
// /proc/self/fd/0 name standard input too: a pipe read through one of them is
// read once all the same, so they count as `-` for this rule.
std::optional<InputProblem> repeatedStandardInput(std::span<const std::string> names,
                                                  std::size_t index);

}  // namespace soma::cli
