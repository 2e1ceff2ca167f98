// Fuzz target: the whole dialogue on arbitrary standard-input bytes, in a
// working folder that holds a few figure files (valid, malformed, refused,
// solvable). The dialogue must end when the input does, and write nothing but
// printable ASCII, blanks and line feeds.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "app/dialogue.h"

namespace {

namespace fs = std::filesystem;

void write(const fs::path& path, const std::string& content) {
  std::ofstream(path, std::ios::binary) << content;
}

std::string cubeLines(int cells, const std::string& extra = "") {
  std::string text;
  for (int i = 0; i < cells; ++i) {
    text += (i == 0 ? "" : "\n") + std::to_string(i / 9) + "," + std::to_string(i / 3 % 3) + "," +
            std::to_string(i % 3);
  }
  return text + extra;
}

// Short names, so that the fuzzer finds them quickly: a, b, c, d, e.
void prepareWorkingFolder() {
  const fs::path dir =
      fs::temp_directory_path() / ("dialogue_fuzzer_" + std::to_string(::getpid()));
  fs::create_directories(dir);
  write(dir / "a", cubeLines(27));             // the cube: solvable
  write(dir / "b", cubeLines(26, "\n0,0,0"));  // 26 cells: refused
  write(dir / "c", cubeLines(27, "\n"));       // malformed
  write(dir / "d", cubeLines(20, "\n5,5,5\n7,7,7\n9,9,9\n5,7,9\n7,9,5\n9,5,7\n3,9,9"));  // no fit
  write(dir / "e",
        "0,0,0\n0,0,1\n0,0,2\n0,1,0\n0,1,1\n0,1,2\n0,2,0\n0,2,1\n0,2,2\n1,0,0\n"
        "1,0,1\n1,0,2\n1,1,0\n1,1,1\n1,1,2\n1,2,0\n1,2,1\n1,2,2\n2,0,0\n2,0,1\n"
        "2,0,2\n2,1,0\n2,1,1\n2,1,2\n3,0,0\n3,0,1\n3,0,2");  // another figure
  fs::current_path(dir);
}

bool isAllowed(char c) {
  return c == '\n' || (c >= ' ' && c <= '~');
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  prepareWorkingFolder();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
  std::ostringstream out;
  std::ostringstream err;
  soma::Console console(in, out, err);
  const int status = soma::runDialogue(console);
  if (status != 0) {
    std::abort();  // only an unexpected standard exception gives another status
  }
  for (const std::string& text : {out.str(), err.str()}) {
    for (const char c : text) {
      if (!isAllowed(c)) {
        std::abort();
      }
    }
  }
  return 0;
}
