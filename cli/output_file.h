// Writing a command's output file so that no half-written file is ever left:
// the content goes to a new temporary file beside the target, which is then
// renamed over it in one step. A reader of the target sees the old file or
// the whole new one; a failure leaves the old one (or none) and removes the
// temporary file.
//
// Only a regular file (or a name not taken yet) is replaced that way. A
// symbolic link is followed, so the file it names is replaced and the link
// stays. A device, a named pipe or a socket is written to as it is, the way
// any tool's output option writes to /dev/stdout or a pipe: renaming over it
// would put a plain file in its place (as root, /dev/null itself).
#pragma once

#include <string>
#include <string_view>

namespace soma::cli {

// Throws std::runtime_error("PATH: cannot write: reason") on failure. The
// file gets the permissions a newly created file would get (an existing
// target keeps its own).
void replaceFile(const std::string& path, std::string_view content);

}  // namespace soma::cli
