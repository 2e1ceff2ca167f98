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
#include <optional>
#include <span>
#include <string>

#include "answer/figure_reading.h"
#include "soma/piece_set.h"

namespace soma::cli {

// The whole line for standard error, without its line break.
std::string diagnosticOf(const FigureProblem& problem, const std::string& name);

// Reads `name`, or standard input when name is "-", for the set of pieces (answer/
// figure_reading.h). A command with several FILE arguments asks repeatedStandardInput first,
// so that only one of them reads standard input; should two callers read it all the same,
// they take turns rather than race.
FigureReading readFigureInput(const std::string& name, const PieceSet& pieces = PieceSet());

// The same, but a name that is no file and looks like a figure's code (soma/figure_code.h:
// "v1-...") is read as that code, the figure in its canonical placing: so that a code copied
// from `soma identify` goes where a file would. An existing file always wins, so no file reads
// otherwise than before; a text that looks like a code but is none says why.
FigureReading readFigureOrCode(const std::string& name, const PieceSet& pieces = PieceSet());

// Standard input holds one figure, and files are read on several threads, so
// which `-` got it would depend on timing. The first `-` in the order of the
// arguments reads it; for each later one this gives the problem to report in
// its place, and nothing for any other argument. /dev/stdin, /dev/fd/0 and
// /proc/self/fd/0 name standard input too: a pipe read through one of them is
// read once all the same, so they count as `-` for this rule.
std::optional<FigureProblem> repeatedStandardInput(std::span<const std::string> names,
                                                   std::size_t index);

}  // namespace soma::cli
