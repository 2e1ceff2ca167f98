// Runs the built program as a user meets it from a shell: with arguments,
// a scripted standard input and a working directory, capturing both output
// streams and the exit status byte for byte.
//
// The arguments go to the program as they are (no shell in between), so a
// test can pass names with blanks, quotes or a leading dash.
#pragma once

#include <spawn.h>
#include <sys/types.h>

#include <filesystem>
#include <iosfwd>
#include <string>
#include <vector>

namespace soma::cli_testing {

struct ProgramResult {
  std::string out;
  std::string err;
  int status = -1;  // the exit status, or -1 when the program was killed
  friend bool operator==(const ProgramResult&, const ProgramResult&) = default;
};

// For GoogleTest's messages: the streams as text, not as bytes of the struct.
void PrintTo(const ProgramResult& result, std::ostream* out);

// The built program.
std::filesystem::path programPath();

// The repository's root, where figures/ is: the default working directory.
std::filesystem::path sourceDir();

ProgramResult runProgram(const std::vector<std::string>& arguments, const std::string& input = {},
                         const std::filesystem::path& directory = sourceDir());

// The same with another program (the installed copy, say).
ProgramResult runProgramAt(const std::filesystem::path& program,
                           const std::vector<std::string>& arguments, const std::string& input,
                           const std::filesystem::path& directory);

// A fresh empty directory, removed with its content when the object goes.
class ScratchDirectory {
 public:
  ScratchDirectory();
  ~ScratchDirectory();
  ScratchDirectory(const ScratchDirectory&) = delete;
  ScratchDirectory& operator=(const ScratchDirectory&) = delete;

  const std::filesystem::path& path() const { return path_; }
  // Writes `content` to `name` in the directory and returns its path.
  std::filesystem::path write(const std::string& name, const std::string& content) const;

 private:
  std::filesystem::path path_;
};

std::string readFile(const std::filesystem::path& path);

// Starts `program` with `arguments` and the file actions given (which it destroys), without
// waiting for it: for tests that signal or watch a running program. Throws std::runtime_error
// when it cannot be started.
pid_t startProgram(const std::filesystem::path& program, std::vector<std::string> arguments,
                   posix_spawn_file_actions_t& actions);

// The lines of `text`, without their newlines.
std::vector<std::string> linesOf(const std::string& text);

// The names of the entries of `directory`, sorted: what a run left there.
std::vector<std::string> filesIn(const std::filesystem::path& directory);

}  // namespace soma::cli_testing
