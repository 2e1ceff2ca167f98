#include "cli/output_file.h"

#include <fcntl.h>
#include <limits.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <filesystem>
#include <iostream>
#include <mutex>
#include <optional>
#include <random>
#include <stdexcept>
#include <system_error>
#include <vector>

#include "cli/file_name.h"
#include "cli/interrupt.h"

namespace soma::cli {
namespace {

// The kernel's own limit on symbolic links followed for one name.
constexpr int kMostLinks = 40;

[[noreturn]] void cannotWrite(const std::string& path, int errorNumber) {
  throw std::runtime_error(shownName(path) + ": cannot write: " +
                           std::error_code(errorNumber, std::generic_category()).message());
}

// A descriptor inherited from the shell may be non-blocking (some
// terminals and pipes are left so): wait until it takes more.
bool writeAll(int descriptor, std::string_view content) {
  while (!content.empty()) {
    const ssize_t written = ::write(descriptor, content.data(), content.size());
    if (written < 0) {
      if (errno == EINTR) {
        continue;
      }
      if (errno == EAGAIN || errno == EWOULDBLOCK) {
        pollfd writable{descriptor, POLLOUT, 0};
        ::poll(&writable, 1, -1);
        continue;
      }
      return false;
    }
    content.remove_prefix(static_cast<std::size_t>(written));
  }
  return true;
}

// Where OUT leads once every link on the way is followed.
struct Target {
  std::string path;
  // The last step was a descriptor's link under /proc: -1 when not.
  int descriptor = -1;
  bool ownDescriptor = false;  // the descriptor is this process's
};

bool allDigits(std::string_view text) {
  return !text.empty() && text.find_first_not_of("0123456789") == std::string_view::npos;
}

// Cuts the first "/"-separated part off `rest`.
std::string_view nextPart(std::string_view& rest) {
  const std::size_t slash = rest.find('/');
  const std::string_view part = rest.substr(0, slash);
  rest.remove_prefix(slash == std::string_view::npos ? rest.size() : slash + 1);
  return part;
}

// /proc/PID/fd/N or /proc/PID/task/TID/fd/N, with PID and N as numbers.
std::optional<std::pair<long, int>> descriptorLink(std::string_view path) {
  if (path.substr(0, 6) != "/proc/") {
    return std::nullopt;
  }
  std::string_view rest = path.substr(6);
  const std::string_view pid = nextPart(rest);
  std::string_view part = nextPart(rest);
  if (part == "task") {
    if (!allDigits(nextPart(rest))) {
      return std::nullopt;
    }
    part = nextPart(rest);
  }
  if (!allDigits(pid) || part != "fd" || !allDigits(rest) || rest.size() > 9) {
    return std::nullopt;
  }
  return std::pair{std::stol(std::string(pid)), std::stoi(std::string(rest))};
}

// `path` without its last part; `path` is free of links, so ".." may be
// taken away by name.
std::string parentOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (path == "." || path.substr(slash + 1) == "..") {
    return path + "/..";
  }
  return path.substr(0, slash);
}

std::string readLink(const std::string& path) {
  std::vector<char> buffer(PATH_MAX);
  const ssize_t length = ::readlink(path.c_str(), buffer.data(), buffer.size());
  return length < 0 ? std::string() : std::string(buffer.data(), static_cast<std::size_t>(length));
}

// Where the walk along `path` starts, "" standing for the root. A relative
// OUT is walked from the working directory's absolute name, so that
// `cd /dev; soma ... -o stdout` is still seen as the descriptor it is.
std::string walkStart(const std::string& path) {
  if (path.front() == '/') {
    return {};
  }
  std::error_code noWorkingDirectory;
  std::string start = std::filesystem::current_path(noWorkingDirectory).string();
  if (noWorkingDirectory) {
    start.assign(1, '.');
  } else if (start == "/") {
    start.clear();
  }
  return start;
}

// `start` followed by the parts still to walk (the next one last).
std::string joined(std::string start, const std::vector<std::string>& pending) {
  for (auto part = pending.rbegin(); part != pending.rend(); ++part) {
    start += "/" + *part;
  }
  return start;
}

// Follows OUT one part at a time. A part that does not exist ends the walk:
// the rest is kept as written, for the creation to fail (or succeed) on.
Target resolve(const std::string& shownPath) {
  std::vector<std::string> pending;  // parts still to walk, the next one last
  const auto push = [&pending](std::string_view path) {
    std::vector<std::string> parts;
    while (!path.empty()) {
      parts.emplace_back(nextPart(path));
    }
    pending.insert(pending.end(), parts.rbegin(), parts.rend());
  };
  push(shownPath);
  std::string current = walkStart(shownPath);
  int links = 0;
  while (!pending.empty()) {
    const std::string part = std::move(pending.back());
    pending.pop_back();
    if (part.empty() || part == ".") {
      continue;
    }
    if (part == "..") {
      current = parentOf(current);
      continue;
    }
    const std::string candidate = current + "/" + part;
    struct stat entry {};
    if (::lstat(candidate.c_str(), &entry) != 0) {
      return {joined(candidate, pending)};
    }
    if (!S_ISLNK(entry.st_mode)) {
      current = candidate;
      continue;
    }
    if (const auto link = descriptorLink(candidate); link && pending.empty()) {
      return {candidate, link->second, link->first == ::getpid()};
    }
    if (++links > kMostLinks) {
      cannotWrite(shownPath, ELOOP);
    }
    const std::string target = readLink(candidate);
    if (target.empty()) {
      return {joined(candidate, pending)};  // gone meanwhile: let the system say
    }
    if (target.front() == '/') {
      current.clear();
    }
    push(target);
  }
  return {current.empty() ? "/" : current};
}

void closeChecked(const std::string& shownPath, int descriptor, bool written) {
  const int writeError = errno;
  const bool closed = ::close(descriptor) == 0;
  if (!written || !closed) {
    cannotWrite(shownPath, !written ? writeError : errno);
  }
}

// One of our own descriptors: written where it stands, at its offset (or at
// the end for an O_APPEND one), as the shell's redirection set it up.
void writeToDescriptor(const std::string& shownPath, int descriptor, std::string_view content) {
  struct stat entry {};
  if (::fstat(descriptor, &entry) != 0) {
    cannotWrite(shownPath, errno);
  }
  if (S_ISDIR(entry.st_mode)) {
    cannotWrite(shownPath, EISDIR);
  }
  if (!writeAll(descriptor, content)) {
    cannotWrite(shownPath, errno);
  }
}

// A device, a pipe, a socket, another process's descriptor: opened and
// written as it is, at its end when it is a file.
void writeInPlace(const std::string& shownPath, const std::string& path, std::string_view content) {
  const int descriptor = ::open(path.c_str(), O_WRONLY | O_APPEND | O_NOCTTY | O_CLOEXEC);
  if (descriptor < 0) {
    cannotWrite(shownPath, errno);
  }
  closeChecked(shownPath, descriptor, writeAll(descriptor, content));
}

// The longest start of `name` that leaves `room` bytes free in a name of at
// most `most` bytes, not cutting a UTF-8 character in two.
std::string shortened(const std::string& name, long most, std::size_t room) {
  if (most <= static_cast<long>(room)) {
    return {};
  }
  std::size_t length = std::min(name.size(), static_cast<std::size_t>(most) - room);
  while (length > 0 && length < name.size() &&
         (static_cast<unsigned char>(name[length]) & 0xC0) == 0x80) {
    --length;
  }
  return name.substr(0, length);
}

// Creates a new file beside `path`, named after it, exclusively (so that no
// link planted in advance is followed), and registers it for removal on an
// interrupt in the same step. Returns its descriptor, -1 with errno set.
int createTemporary(const std::string& path, mode_t mode, std::string& temporary,
                    std::optional<RemovedOnInterrupt>& removal) {
  const std::size_t slash = path.rfind('/');
  const std::string folder = slash == 0 ? "/" : path.substr(0, slash);
  long nameMax = ::pathconf(folder.c_str(), _PC_NAME_MAX);
  if (nameMax <= 0) {
    nameMax = NAME_MAX;
  }
  constexpr std::string_view kLetters =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  constexpr std::size_t kSuffix = 7;  // ".XXXXXX"
  const std::string stem =
      path.substr(0, slash + 1) + shortened(path.substr(slash + 1), nameMax, kSuffix) + ".";
  thread_local std::mt19937 random{std::random_device{}()};
  std::uniform_int_distribution<std::size_t> letter(0, kLetters.size() - 1);
  for (int attempt = 0; attempt < 100; ++attempt) {
    temporary = stem;
    for (std::size_t k = 1; k < kSuffix; ++k) {
      temporary += kLetters[letter(random)];
    }
    const InterruptsHeld held;
    const int descriptor =
        ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
    if (descriptor >= 0) {
      removal.emplace(temporary);
      return descriptor;
    }
    if (errno != EEXIST) {
      return -1;
    }
  }
  return -1;
}

// The replaced file's owner, group and mode on the new one. The owner only
// root can give, and the group only to one of the user's groups: where the
// system refuses, the new file is the user's, as with any new file.
bool keepAttributes(int descriptor, const struct stat& old) {
  if (::fchown(descriptor, old.st_uid, old.st_gid) != 0) {
    [[maybe_unused]] const int ignored = ::fchown(descriptor, static_cast<uid_t>(-1), old.st_gid);
  }
  return ::fchmod(descriptor, old.st_mode & 07777) == 0;
}

// Past a file-size limit (ulimit -f) the kernel sends SIGXFSZ, whose
// default action would end the process with the temporary file left behind.
// Ignored, the write fails with EFBIG instead and is reported as any failure.
void failWritesPastTheSizeLimit() {
  static std::once_flag ignored;
  std::call_once(ignored, [] { ::signal(SIGXFSZ, SIG_IGN); });
}

void replaceRegularFile(const std::string& shownPath, const std::string& path,
                        const struct stat* old, std::string_view content) {
  failWritesPastTheSizeLimit();
  if (old != nullptr && ::faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) != 0) {
    cannotWrite(shownPath, errno);
  }
  std::string temporary;
  std::optional<RemovedOnInterrupt> removal;
  const int descriptor = createTemporary(path, old != nullptr ? 0600 : 0666, temporary, removal);
  if (descriptor < 0) {
    cannotWrite(shownPath, errno);
  }
  const bool written = writeAll(descriptor, content) &&
                       (old == nullptr || keepAttributes(descriptor, *old)) &&
                       ::fsync(descriptor) == 0;
  try {
    closeChecked(shownPath, descriptor, written);
  } catch (const std::runtime_error&) {
    ::unlink(temporary.c_str());
    throw;
  }
  if (::rename(temporary.c_str(), path.c_str()) != 0) {
    const int renameError = errno;
    ::unlink(temporary.c_str());
    cannotWrite(shownPath, renameError);
  }
}

}  // namespace

void replaceFile(const std::string& shownPath, std::string_view content) {
  if (shownPath.empty() || shownPath.find('\0') != std::string::npos) {
    cannotWrite(shownPath, ENOENT);
  }
  if (shownPath.back() == '/') {
    cannotWrite(shownPath, EISDIR);  // a folder's name, as open() would say
  }
  const Target target = resolve(shownPath);
  if (target.ownDescriptor) {
    writeToDescriptor(shownPath, target.descriptor, content);
    return;
  }
  struct stat entry {};
  const bool exists = ::stat(target.path.c_str(), &entry) == 0;
  if (exists && S_ISDIR(entry.st_mode)) {
    cannotWrite(shownPath, EISDIR);
  }
  if ((exists && !S_ISREG(entry.st_mode)) || target.descriptor >= 0) {
    writeInPlace(shownPath, target.path, content);
    return;
  }
  replaceRegularFile(shownPath, target.path, exists ? &entry : nullptr, content);
}

bool writesToTerminal(const std::ostream& out) {
  return &out == &std::cout && ::isatty(STDOUT_FILENO) == 1;
}

}  // namespace soma::cli
