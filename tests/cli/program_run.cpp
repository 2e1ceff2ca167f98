/*
 * Runs a program as a child process and collects what it leaves behind. The input is written to a
 * file in a scratch directory, the child's three standard streams are tied to files there, and the
 * outputs are read back only once the child has ended. Since the streams are files and not pipes,
 * a child with much output never blocks waiting for a reader. The scratch directory removes itself
 * when the run returns.
 */
#include "program_run.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <fstream>
#include <ostream>
#include <sstream>
#include <stdexcept>

namespace soma::cli_testing {
namespace {

namespace fs = std::filesystem;

// The temporary stream closes at the end of the statement, so the content is written out before a
// child opens the file.
void writeFile(const fs::path& path, const std::string& content) {
  std::ofstream(path, std::ios::binary) << content;
}

// posix_spawn with the three standard streams redirected to files and the
// working directory changed in the child only.
int spawnAndWait(const fs::path& program, const std::vector<std::string>& arguments,
                 const fs::path& directory, const fs::path& streams) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, (streams / "stdin").c_str(), O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, (streams / "stdout").c_str(),
                                   O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addopen(&actions, 2, (streams / "stderr").c_str(),
                                   O_WRONLY | O_CREAT | O_TRUNC, 0644);
  // File actions run in the order added. With the change of directory last, the stream paths above
  // are still resolved from the parent's directory.
  posix_spawn_file_actions_addchdir_np(&actions, directory.c_str());
  const pid_t child = startProgram(program, arguments, actions);
  int raw = 0;
  while (waitpid(child, &raw, 0) < 0) {
  }
  // An exit status lies in 0 to 255, so -1 cannot be confused with one.
  return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
}

}  // namespace

pid_t startProgram(const fs::path& program, std::vector<std::string> arguments,
                   posix_spawn_file_actions_t& actions) {
  // By convention argv[0] is the program itself. The vector is a copy, so the caller's arguments
  // stay as they were.
  arguments.insert(arguments.begin(), program.string());
  std::vector<char*> argv;
  for (std::string& argument : arguments) {
    // These pointers go into the strings of `arguments`, which must not grow or change from here
    // until the spawn.
    argv.push_back(argument.data());
  }
  argv.push_back(nullptr);
  pid_t child = 0;
  const int spawned = posix_spawn(&child, program.c_str(), &actions, nullptr, argv.data(), environ);
  // Done before the result is checked, so the actions are released on the throwing path too.
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) {
    throw std::runtime_error("cannot start " + program.string());
  }
  return child;
}

void PrintTo(const ProgramResult& result, std::ostream* out) {
  *out << "{status " << result.status << ", out \"" << result.out << "\", err \"" << result.err
       << "\"}";
}

fs::path programPath() {
  return SOMA_BINARY;
}

fs::path sourceDir() {
  return SOMA_SOURCE_DIR;
}

ProgramResult runProgram(const std::vector<std::string>& arguments, const std::string& input,
                         const fs::path& directory) {
  return runProgramAt(programPath(), arguments, input, directory);
}

ProgramResult runProgramAt(const fs::path& program, const std::vector<std::string>& arguments,
                           const std::string& input, const fs::path& directory) {
  // Kept apart from `directory`, so the stream files do not show up among what the program left
  // there.
  const ScratchDirectory streams;
  writeFile(streams.path() / "stdin", input);
  ProgramResult result;
  result.status = spawnAndWait(program, arguments, directory, streams.path());
  result.out = readFile(streams.path() / "stdout");
  result.err = readFile(streams.path() / "stderr");
  return result;
}

ScratchDirectory::ScratchDirectory() {
  static std::atomic<int> counter{0};
  // The process id separates test processes running side by side, and the counter separates
  // directories within one.
  path_ = fs::temp_directory_path() /
          ("soma_cli_" + std::to_string(::getpid()) + "_" + std::to_string(counter++));
  // A process id can be reused, so a directory left by an earlier process is cleared first.
  fs::remove_all(path_);
  fs::create_directories(path_);
}

ScratchDirectory::~ScratchDirectory() {
  std::error_code ignored;
  // The overload with an error code reports failure without throwing, as a destructor must not
  // throw.
  fs::remove_all(path_, ignored);
}

fs::path ScratchDirectory::write(const std::string& name, const std::string& content) const {
  writeFile(path_ / name, content);
  return path_ / name;
}

std::string readFile(const fs::path& path) {
  std::ifstream file(path, std::ios::binary);
  std::ostringstream content;
  content << file.rdbuf();
  return content.str();
}

std::vector<std::string> linesOf(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream stream(text);
  // "a\n\nb" gives "a", "" and "b", and an empty text gives no lines.
  for (std::string line; std::getline(stream, line);) {
    lines.push_back(line);
  }
  return lines;
}

std::vector<std::string> filesIn(const fs::path& directory) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(directory)) {
    names.push_back(entry.path().filename().string());
  }
  // A directory is iterated in no specified order, so sorting makes the result comparable.
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace soma::cli_testing
