// `soma convert [--to coordinates|picture] [-o OUT] FILE`: a figure written
// in the other format (or the same one, tidied), to standard output or to
// OUT.
#pragma once

#include <CLI/CLI.hpp>

#include "cli/command_io.h"

namespace soma::cli {

void addConvertCommand(CLI::App& soma, CommandIo& io);

}  // namespace soma::cli
