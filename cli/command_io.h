// What every command works with: the standard streams and the exit status it
// leaves behind.
//
// The status only ever rises: once some file was bad (1), a later good file
// does not turn the run into a success, and a usage error (2) outranks both.
// Commands write through these streams, never to std::cout directly, so tests
// can drive them in memory as well as through the built program.
#pragma once

#include <algorithm>
#include <iosfwd>

namespace soma::cli {

enum ExitStatus : int {
  kSuccess = 0,
  // Some file could not be opened or read, or is not a figure.
  kBadInput = 1,
  // The command line itself is wrong: an unknown option, a bad number.
  kUsageError = 2,
};

struct CommandIo {
  std::ostream& out;
  std::ostream& err;
  int status = kSuccess;

  void raise(ExitStatus reached) { status = std::max(status, static_cast<int>(reached)); }
};

}  // namespace soma::cli
