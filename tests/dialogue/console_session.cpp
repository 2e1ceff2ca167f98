/*
 * Turns a set of figure files and an input text into one finished run of the binary. A session
 * writes the figures into a work folder, starts the program there through the shell, and keeps the
 * three stream files beside that folder, so they can't clash with a figure's name. The call blocks
 * until the shell returns, and only then are the streams read and the directory deleted.
 */
#include "console_session.h"

#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace soma::testing_support {
namespace {

namespace fs = std::filesystem;

std::string readAll(const fs::path& path) {
  std::ifstream file(path, std::ios::binary);
  std::ostringstream content;
  content << file.rdbuf();
  return content.str();
}

void writeAll(const fs::path& path, const std::string& content) {
  std::ofstream(path, std::ios::binary) << content;
}

fs::path freshDirectory() {
  // The process id separates test processes running side by side, the counter separates sessions
  // within one process; remove_all clears what an earlier process with the same id left.
  static std::atomic<int> counter{0};
  const fs::path dir = fs::temp_directory_path() / ("soma_session_" + std::to_string(::getpid()) +
                                                    "_" + std::to_string(counter++));
  fs::remove_all(dir);
  fs::create_directories(dir / "work");
  return dir;
}

}  // namespace

SessionResult runSession(const FigureFiles& files, const std::string& input) {
  const fs::path dir = freshDirectory();
  for (const auto& [name, content] : files) {
    writeAll(dir / "work" / name, content);
  }
  writeAll(dir / "stdin", input);
  const std::string command = "cd '" + (dir / "work").string() + "' && '" SOMA_BINARY "' < '" +
                              (dir / "stdin").string() + "' > '" + (dir / "stdout").string() +
                              "' 2> '" + (dir / "stderr").string() + "'";
  const int raw = std::system(command.c_str());
  SessionResult result;
  // -1 stands for an end other than a normal exit, including a failed std::system call.
  result.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  result.out = readAll(dir / "stdout");
  result.err = readAll(dir / "stderr");
  fs::remove_all(dir);
  return result;
}

std::string figureText(const std::string& coordinateLines) {
  std::string text = coordinateLines;
  while (!text.empty() && text.back() == '\n') {
    text.pop_back();
  }
  return text;
}

std::string fullCube() {
  std::string lines;
  for (int x = 0; x < 3; ++x) {
    for (int y = 0; y < 3; ++y) {
      for (int z = 0; z < 3; ++z) {
        lines += std::to_string(x) + "," + std::to_string(y) + "," + std::to_string(z) + "\n";
      }
    }
  }
  return figureText(lines);
}

}  // namespace soma::testing_support
