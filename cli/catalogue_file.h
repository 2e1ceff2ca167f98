// Where the catalogue of known figures is installed, and a text file read whole: what the
// commands that name a figure (`soma identify`, the puzzle's card) read the catalogue with.
#pragma once

#include <filesystem>
#include <string>

namespace soma::cli {

// The catalogue installed with the program: share/soma/ beside the bin/ that holds it, as
// cmake --install lays them out and as the build tree copies it; empty when the program's own
// path is unknown.
std::filesystem::path installedCatalogue();

// The whole file; throws FileAccessError with the system's reason.
std::string wholeFile(const std::string& name);

}  // namespace soma::cli
