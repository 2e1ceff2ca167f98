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

#include <cstdint>
#include <string>
#include <variant>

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

// Reads `name`, or standard input when name is "-". Standard input is read
// by one caller at a time, so several `-` arguments do not race; the second
// finds it at its end.
InputResult readFigureInput(const std::string& name);

}  // namespace soma::cli
