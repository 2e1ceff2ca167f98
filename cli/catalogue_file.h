// Where the catalogue of known figures is installed, and a text file read whole: what the
// commands that name a figure (`soma identify`, the puzzle's card) read the catalogue with.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace soma::cli {

// The catalogue installed with the program: share/soma/ beside the bin/ that holds it, as
// cmake --install lays them out and as the build tree copies it; empty when the program's own
// path is unknown.
std::filesystem::path installedCatalogue();

// The whole file; throws FileAccessError with the system's reason.
std::string wholeFile(const std::string& name);

// A file's text mapped into memory, read only: a catalogue searched so, not read whole, costs
// a run the pages its search touches, not a copy of megabytes. A file that cannot be mapped
// (a pipe, a device) is read whole instead. Throws FileAccessError with the system's reason.
class MappedFile {
 public:
  explicit MappedFile(const std::string& name);
  ~MappedFile();
  MappedFile(const MappedFile&) = delete;
  MappedFile& operator=(const MappedFile&) = delete;

  std::string_view text() const {
    return mapped_ != nullptr ? std::string_view(mapped_, size_) : read_;
  }

 private:
  char* mapped_ = nullptr;
  std::size_t size_ = 0;
  std::string read_;
};

}  // namespace soma::cli
