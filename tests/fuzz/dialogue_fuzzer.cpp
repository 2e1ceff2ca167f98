// Fuzz target: the whole dialogue on arbitrary standard-input bytes, in a
// working folder that holds a fixed set of figure files, one for each way a
// pass can go. The dialogue must end when the input does (a hang is caught by
// the fuzzer's -timeout), return status 0, write nothing but printable ASCII,
// blanks and line feeds, leave standard output at the farewell or at the
// start of a line, and write to standard error only the messages that the
// dialogue loop knows, each framed by its line breaks.
//
// The full cube is left out of the set on purpose: with every solution asked
// for, it takes close to a second per run in this instrumented build, which
// would bring the fuzzer to a crawl. The three-solution figure takes the same
// road through the search, the report and the display loop in a fraction of a
// millisecond.
#include <unistd.h>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>

#include "dialogue/dialogue.h"

namespace {

namespace fs = std::filesystem;

void check(bool condition) {
  if (!condition) {
    std::abort();
  }
}

std::string figure(std::initializer_list<std::string_view> triples) {
  std::string text;
  for (const std::string_view triple : triples) {
    text += (text.empty() ? "" : "\n") + std::string(triple);
  }
  return text;
}

std::string cubeLines() {
  std::string text;
  for (int i = 0; i < 27; ++i) {
    text += (i == 0 ? "" : "\n") + std::to_string(i / 9) + "," + std::to_string(i / 3 % 3) + "," +
            std::to_string(i % 3);
  }
  return text;
}

fs::path& workingFolder() {
  static fs::path dir;
  return dir;
}

void removeWorkingFolder() {
  std::error_code ignored;
  fs::remove_all(workingFolder(), ignored);
}

// One-letter names, so that the fuzzer comes upon them easily.
void prepareWorkingFolder() {
  workingFolder() = fs::temp_directory_path() / ("dialogue_fuzzer_" + std::to_string(::getpid()));
  const fs::path& dir = workingFolder();
  fs::create_directories(dir / "f");  // a directory: cannot be read as a file
  const auto write = [&](const char* name, const std::string& content) {
    std::ofstream(dir / name, std::ios::binary) << content;
  };
  // Two solutions with a search of a few steps: six separate parts, five of
  // them shaped like one piece each, the sixth filled by the last two pieces
  // in two ways.
  write("a",
        figure({"0,0,0", "1,0,0", "0,1,0", "0,1,1", "0,0,3", "1,0,3", "0,1,3", "1,0,4", "0,4,0",
                "1,4,0", "0,5,0", "0,4,1", "0,4,3", "0,5,3", "0,6,3", "0,5,4", "3,0,0", "3,1,0",
                "3,1,1", "3,2,1", "3,4,3", "3,4,4", "3,4,5", "3,5,3", "3,5,4", "3,5,5", "3,6,3"}));
  // Malformed: a line end after the last cube.
  write("b", cubeLines() + "\n");
  // Refused on parity: the cube with one cube listed twice (26 cells).
  std::string repeated = cubeLines();
  write("c", repeated.replace(repeated.find("0,0,1"), 5, "0,0,0"));
  // No piece fits anywhere: 27 cubes, none touching another.
  write("d",
        figure({"0,0,0", "2,0,0", "4,0,0", "6,0,0", "0,2,0", "2,2,0", "4,2,0", "6,2,0", "0,4,0",
                "2,4,0", "4,4,0", "6,4,0", "0,6,0", "2,6,0", "1,1,1", "3,1,1", "5,1,1", "7,1,1",
                "1,3,1", "3,3,1", "5,3,1", "7,3,1", "1,5,1", "3,5,1", "5,5,1", "7,5,1", "1,7,1"}));
  // No solution: flat, so three of the pieces fit nowhere.
  write("e",
        figure({"0,0,3", "0,0,4", "0,0,5", "0,1,0", "0,1,1", "0,1,2", "0,1,3", "0,1,4", "0,1,5",
                "0,2,0", "0,2,1", "0,2,2", "0,2,3", "0,2,4", "0,2,5", "0,4,0", "0,4,2", "0,4,4",
                "0,4,6", "0,4,8", "0,5,1", "0,5,3", "0,6,5", "0,6,7", "0,6,9", "0,7,0", "0,7,2"}));
  // Exactly three solutions, after a search that backtracks a good deal.
  write("g",
        figure({"0,0,0", "0,0,1", "0,0,2", "0,0,3", "0,0,4", "0,1,0", "0,1,1", "0,1,2", "0,2,0",
                "0,3,0", "0,4,0", "0,4,1", "1,0,0", "1,0,1", "1,0,2", "1,0,3", "1,0,4", "1,0,5",
                "1,1,0", "1,1,1", "1,1,2", "1,1,3", "1,2,0", "1,2,1", "2,0,0", "2,0,1", "2,1,1"}));
  fs::current_path(dir);
}

bool isAllowed(char c) {
  return c == '\n' || (c >= ' ' && c <= '~');
}

// Standard error: a sequence of known messages, each between two line feeds.
bool isKnownErrorOutput(std::string_view err) {
  static constexpr std::array<std::string_view, 3> kMessages = {
      "\n  Le fichier specifie n'existe pas ou n'est pas accessible en lecture!\n",
      "\n  File format not valid!\n",
      "\n  Argument data is not a valid SOMA exact cover problem matrix!\n",
  };
  while (!err.empty()) {
    bool matched = false;
    for (const std::string_view message : kMessages) {
      if (err.starts_with(message)) {
        err.remove_prefix(message.size());
        matched = true;
        break;
      }
    }
    if (!matched) {
      return false;
    }
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  prepareWorkingFolder();
  std::atexit(removeWorkingFolder);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
  std::ostringstream out;
  std::ostringstream err;
  soma::Console console(in, out, err);
  // Any status but 0 means an unexpected standard exception reached the loop.
  check(soma::runDialogue(console) == 0);

  const std::string shown = out.str();
  const std::string errors = err.str();
  for (const std::string& text : {shown, errors}) {
    for (const char c : text) {
      check(isAllowed(c));
    }
  }
  constexpr std::string_view kFarewell = "\n  Merci d'avoir utilise ce programme.\n  A bientot!";
  const std::size_t farewell = shown.find(kFarewell);
  check(farewell == std::string::npos || farewell + kFarewell.size() == shown.size());
  check(farewell != std::string::npos || shown.ends_with('\n'));
  check(isKnownErrorOutput(errors));
  return 0;
}
