#include "cli/catalogue_file.h"

#include <cerrno>
#include <cstdio>
#include <system_error>

#include "structure/figure_error.h"
#include "structure/open_file.h"

namespace soma::cli {

std::filesystem::path installedCatalogue() {
  std::error_code unknown;
  const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", unknown);
  if (unknown) {
    return {};
  }
  return (program.parent_path().parent_path() / "share" / "soma" / "catalogue.txt")
      .lexically_normal();
}

std::string wholeFile(const std::string& name) {
  const FileHandle file = openFigureFile(name);
  std::string text;
  char block[1 << 14];
  std::size_t got = 0;
  while ((got = std::fread(block, 1, sizeof block, file.get())) > 0) {
    text.append(block, got);
  }
  if (std::ferror(file.get()) != 0) {
    throw FileAccessError(FileAccessError::Step::Read, errno);
  }
  return text;
}

}  // namespace soma::cli
