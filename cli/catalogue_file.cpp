/*
 * Finds the catalogue from the running program's own path, and gives a file's text either copied
 * into a string or mapped, with the copy as fallback when it cannot be mapped.
 */
#include "cli/catalogue_file.h"

#include <cerrno>
#include <cstdio>
#include <system_error>

#include <sys/mman.h>
#include <sys/stat.h>

#include "structure/figure_error.h"
#include "structure/open_file.h"

namespace soma::cli {

std::filesystem::path installedCatalogue() {
  std::error_code unknown;
  const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", unknown);
  if (unknown) {
    return {};
  }
  // The two parents drop the program's name and its directory: /usr/bin/soma gives
  // /usr/share/soma/catalogue.txt.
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
  // fread returns 0 at the end and on failure alike; ferror tells them apart.
  if (std::ferror(file.get()) != 0) {
    throw FileAccessError(FileAccessError::Step::Read, errno);
  }
  return text;
}

MappedFile::MappedFile(const std::string& name) {
  const FileHandle file = openFigureFile(name);
  struct stat status {};
  // An empty file goes to wholeFile(), since mmap refuses a length of zero.
  if (fstat(fileno(file.get()), &status) == 0 && S_ISREG(status.st_mode) && status.st_size > 0) {
    void* mapped = mmap(nullptr, static_cast<std::size_t>(status.st_size), PROT_READ, MAP_PRIVATE,
                        fileno(file.get()), 0);
    if (mapped != MAP_FAILED) {
      mapped_ = static_cast<char*>(mapped);
      size_ = static_cast<std::size_t>(status.st_size);
      // The mapping outlives the descriptor it was made from, until munmap.
      return;
    }
  }
  read_ = wholeFile(name);
}

MappedFile::~MappedFile() {
  if (mapped_ != nullptr) {
    munmap(mapped_, size_);
  }
}

}  // namespace soma::cli
