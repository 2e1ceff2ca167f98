// `soma puzzle [--json] [-o OUT] FILE`: the fewest pieces of one solution that, placed
// beforehand, leave FILE's figure exactly one solution, written as a picture file with those
// pieces' letters (answer/puzzle_maker.h says how they are found and chosen).
#pragma once

#include <CLI/CLI.hpp>

#include "cli/command_io.h"

namespace soma::cli {

void addPuzzleCommand(CLI::App& soma, CommandIo& io);

}  // namespace soma::cli
