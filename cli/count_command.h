// `soma count [--json] [--jobs N] FILE...`: one line per file, in argument
// order, with the number of solutions the dialogue reports when all are
// asked. Files are solved in parallel; a bad file is reported on standard
// error and the others are still counted.
#pragma once

#include <CLI/CLI.hpp>

#include "cli/command_io.h"

namespace soma::cli {

void addCountCommand(CLI::App& soma, CommandIo& io);

}  // namespace soma::cli
