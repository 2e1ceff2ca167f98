// `soma solve [--max N] [--show LIST] [--json] FILE`: the count line, then
// each solution asked for as `Solution K` and the dialogue's own display of
// solution K, byte for byte.
#pragma once

#include <CLI/CLI.hpp>

#include "cli/command_io.h"

namespace soma::cli {

void addSolveCommand(CLI::App& soma, CommandIo& io);

}  // namespace soma::cli
