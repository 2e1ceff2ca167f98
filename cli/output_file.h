// Writing a command's output file (-o OUT) so that nothing is lost and no
// half-written file is ever left. docs/output-files.md is the user's side of
// it; this is the writer's.
//
// Where OUT leads is worked out first, one name and one symbolic link at a
// time, the way the kernel would:
// - A regular file, or a name not taken yet, gets a new temporary file beside
//   it that is renamed over it once complete. A reader sees the old file or
//   the whole new one; a failure, or Ctrl-C / SIGTERM / SIGHUP (interrupt.h),
//   leaves the old one, or none, and removes the temporary file.
// - A symbolic link is followed, through any number of links: the file it
//   names is replaced, or created when the link dangles, and the link stays.
// - One of the process's open descriptors (/dev/stdout, /dev/fd/N,
//   /proc/self/fd/N) is written to as the descriptor it is: a shell's `>>`
//   keeps what came before. Another process's descriptor (/proc/PID/fd/N) is
//   opened and appended to.
// - A device, a named pipe or a socket is written to as it is: renaming over
//   it would put a plain file in its place (as root, /dev/null itself).
//
// A file the user could not open for writing (its mode, another user's
// file) is not replaced, though the folder would let a rename do it: the
// check is the kernel's own (faccessat with the effective ids), so root may
// replace a read-only file, as `>` lets root write it. A replaced file keeps
// its mode, and its owner and group where the system allows; other hard
// links to it keep the old content, the name alone gets the new file.
//
// The temporary file is created with mode 0666 for a new file, which the
// kernel narrows by the umask (and the folder's default ACL), so the umask is
// never read or set: setting it would be process-wide, and `count --jobs`
// runs threads. Its name, OUT's own name plus ".XXXXXX", is shortened when
// that would pass the file system's limit on a name.
#pragma once

#include <iosfwd>
#include <string>
#include <string_view>

namespace soma::cli {

// Throws std::runtime_error("OUT: cannot write: reason") on failure, the
// reason in the system's words ("Permission denied").
void replaceFile(const std::string& path, std::string_view content);

// Whether `out` is the process's standard output and that is a terminal.
bool writesToTerminal(const std::ostream& out);

}  // namespace soma::cli
