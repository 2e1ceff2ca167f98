// Fuzz target: the figure file reader on arbitrary bytes. Every input must
// either give a Structure or be refused with "File format not valid!"; any
// other exception, a crash, a leak or undefined behaviour is a fault.
//
// The verdict is checked against the plain second reader of
// reference_coordinates.h: they must agree on accepting the input, and on the
// box and every one of its cells.
#include <unistd.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "structure/structure.h"
#include "tests/fuzz/reference_coordinates.h"

namespace {

void check(bool condition) {
  if (!condition) {
    std::abort();
  }
}

const std::string& scratchFile() {
  static const std::string path = "/tmp/reader_fuzzer_" + std::to_string(::getpid()) + ".txt";
  return path;
}

void removeScratchFile() {
  std::remove(scratchFile().c_str());
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // The name is built before the handler is registered, so that it is
  // destroyed only after the handler has used it.
  scratchFile();
  std::atexit(removeScratchFile);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  std::FILE* file = std::fopen(scratchFile().c_str(), "wb");
  check(file != nullptr);
  check(std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size());
  check(std::fclose(file) == 0);

  const std::optional<soma::Structure> expected = fuzzref::referenceRead(bytes);
  try {
    const soma::Structure figure(scratchFile());
    check(expected.has_value());
    check(figure == *expected);
    for (const std::int32_t extent : {figure.dimX(), figure.dimY(), figure.dimZ()}) {
      check(extent >= 1 && extent <= 10);
    }
    check(figure.filledCount() >= 1 && figure.filledCount() <= 27);
  } catch (const std::invalid_argument& error) {
    check(std::string_view(error.what()) == "File format not valid!");
    check(!expected.has_value());
  } catch (const std::runtime_error&) {
    std::abort();  // the file exists and is readable
  }
  return 0;
}
