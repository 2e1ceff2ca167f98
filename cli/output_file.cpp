#include "cli/output_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <stdexcept>
#include <system_error>
#include <vector>

namespace soma::cli {
namespace {

[[noreturn]] void cannotWrite(const std::string& path, int errorNumber) {
  throw std::runtime_error(
      path + ": cannot write: " + std::error_code(errorNumber, std::generic_category()).message());
}

// What open(path, O_CREAT, 0666) would give: the target's mode when it
// exists, else 0666 less the umask. The umask can only be read by setting
// it, so it is set back at once.
mode_t modeFor(const std::string& path) {
  struct stat existing {};
  if (::stat(path.c_str(), &existing) == 0 && S_ISREG(existing.st_mode)) {
    return existing.st_mode & 07777;
  }
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666 & ~mask;
}

bool writeAll(int descriptor, std::string_view content) {
  while (!content.empty()) {
    const ssize_t written = ::write(descriptor, content.data(), content.size());
    if (written < 0) {
      if (errno == EINTR) {
        continue;
      }
      return false;
    }
    content.remove_prefix(static_cast<std::size_t>(written));
  }
  return true;
}

// Writes to an existing device, pipe or socket in place; nothing to rename.
void writeInPlace(const std::string& shownPath, const std::string& path, std::string_view content) {
  const int descriptor = ::open(path.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
  if (descriptor < 0) {
    cannotWrite(shownPath, errno);
  }
  const bool written = writeAll(descriptor, content);
  const int writeError = errno;
  const bool closed = ::close(descriptor) == 0;
  const int closeError = errno;
  if (!written || !closed) {
    cannotWrite(shownPath, !written ? writeError : closeError);
  }
}

// The file a link names, through every link on the way; the path itself when
// it is no link or its target cannot be worked out.
std::string followLinks(const std::string& path) {
  struct stat entry {};
  if (::lstat(path.c_str(), &entry) != 0 || !S_ISLNK(entry.st_mode)) {
    return path;
  }
  std::error_code failed;
  const std::filesystem::path target = std::filesystem::weakly_canonical(path, failed);
  return failed ? path : target.string();
}

}  // namespace

void replaceFile(const std::string& shownPath, std::string_view content) {
  if (shownPath.empty() || shownPath.find('\0') != std::string::npos) {
    cannotWrite(shownPath, ENOENT);
  }
  const std::string path = followLinks(shownPath);
  struct stat target {};
  if (::stat(path.c_str(), &target) == 0) {
    if (S_ISDIR(target.st_mode)) {
      cannotWrite(shownPath, EISDIR);
    }
    if (!S_ISREG(target.st_mode)) {
      writeInPlace(shownPath, path, content);
      return;
    }
  }
  // mkstemp creates the file exclusively, so the name cannot be a link
  // planted in advance.
  std::string temporary = path + ".XXXXXX";
  std::vector<char> name(temporary.begin(), temporary.end());
  name.push_back('\0');
  const int descriptor = ::mkstemp(name.data());
  if (descriptor < 0) {
    cannotWrite(shownPath, errno);
  }
  temporary = name.data();
  const bool written = writeAll(descriptor, content) && ::fchmod(descriptor, modeFor(path)) == 0 &&
                       ::fsync(descriptor) == 0;
  const int writeError = errno;
  const bool closed = ::close(descriptor) == 0;
  const int closeError = errno;
  if (!written || !closed) {
    ::unlink(temporary.c_str());
    cannotWrite(shownPath, !written ? writeError : closeError);
  }
  if (::rename(temporary.c_str(), path.c_str()) != 0) {
    const int renameError = errno;
    ::unlink(temporary.c_str());
    cannotWrite(shownPath, renameError);
  }
}

}  // namespace soma::cli
