// `soma census BOX`: every figure of the set's cubes in the box, each once up to turns, with
// its code, cells and counts, as JSON lines, and their summary; `soma census --summary FILE...`
// adds up census lines (of one run or of its shares).
#pragma once

#include <CLI/CLI.hpp>

#include "cli/command_io.h"

namespace soma::cli {

void addCensusCommand(CLI::App& soma, CommandIo& io);

}  // namespace soma::cli
