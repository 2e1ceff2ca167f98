// `soma draw`: pictures of a figure, of one of its solutions, of the steps
// that build a solution, of all its solutions on one page, and of the seven
// pieces.
//
//   soma draw [--solution K [--steps]] [-o OUT.svg] FILE
//   soma draw --all|--distinct [--max N] [-o OUT.html] FILE
//   soma draw --pieces [-o OUT.svg]
//
// The output is written whole or not at all (see output_file.h); without -o
// it goes to standard output.
#pragma once

#include <CLI/CLI.hpp>

#include "cli/command_io.h"

namespace soma::cli {

void addDrawCommand(CLI::App& soma, CommandIo& io);

}  // namespace soma::cli
