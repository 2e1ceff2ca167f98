// Opening a named figure file for reading, the one way every reader does it.
//
// The name is used exactly as given. A name holding a NUL byte names no file
// (cutting it at the NUL would open another one), and a directory is refused
// here rather than read as an empty file.
#pragma once

#include <cstdio>
#include <memory>
#include <string>

namespace soma {

struct FileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};
using FileHandle = std::unique_ptr<std::FILE, FileCloser>;

// Throws FileAccessError (Step::Open) with the system's reason.
FileHandle openFigureFile(const std::string& name);

}  // namespace soma
