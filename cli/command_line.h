// The command line face: `soma COMMAND [OPTIONS] FILE...`.
//
// Every command lives in its own file and is registered here, in one list;
// a command adds its subcommand, options and callback to the shared CLI::App
// and reports through CommandIo. Parsing follows GNU habits (`--max 5` and
// `--max=5`, `--` ends the options, FILE `-` is standard input).
#pragma once

#include <iosfwd>

namespace soma::cli {

// Parses the arguments, runs the command they name and returns the exit
// status: 0 success, 1 some input file was bad, 2 a usage error.
int runCommandLine(int argc, const char* const* argv, std::ostream& out, std::ostream& err);

}  // namespace soma::cli
