// `soma identify [--json] [--group] [--catalogue FILE] FILE...`: each figure's code, box,
// symmetries and mirror image, and its name when the catalogue knows it; with --group, which
// files hold the same figure, turned, moved or mirrored.
#pragma once

#include <CLI/CLI.hpp>

#include "cli/command_io.h"

namespace soma::cli {

void addIdentifyCommand(CLI::App& soma, CommandIo& io);

}  // namespace soma::cli
