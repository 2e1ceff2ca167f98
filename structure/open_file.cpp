/*
 * Opens a file by name in binary mode and reports each refusal as a FileAccessError with an errno
 * value.
 */
#include "structure/open_file.h"

#include <cerrno>
#include <filesystem>
#include <system_error>

#include "structure/figure_error.h"

namespace soma {

FileHandle openFigureFile(const std::string& name) {
  if (name.find('\0') != std::string::npos) {
    throw FileAccessError(FileAccessError::Step::Open, ENOENT);
  }
  std::error_code ignored;
  if (std::filesystem::is_directory(name, ignored)) {
    throw FileAccessError(FileAccessError::Step::Open, EISDIR);
  }
  // Cleared so that no stale value is reported; if fopen fails without setting it, ENOENT stands
  // in.
  errno = 0;
  FileHandle file(std::fopen(name.c_str(), "rb"));
  if (file == nullptr) {
    throw FileAccessError(FileAccessError::Step::Open, errno != 0 ? errno : ENOENT);
  }
  return file;
}

}  // namespace soma
