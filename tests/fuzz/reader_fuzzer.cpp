// Fuzz target: the figure file reader on arbitrary bytes. Every input must
// either give a Structure of a sane size or be refused with exactly one of the
// reader's two exceptions; anything else (another exception, a crash, a leak,
// undefined behaviour) is a fault.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <string>

#include "structure/structure.h"

namespace {

const std::string& scratchFile() {
  static const std::string path = "/tmp/reader_fuzzer_" + std::to_string(::getpid()) + ".txt";
  return path;
}

void check(bool condition) {
  if (!condition) {
    std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::FILE* file = std::fopen(scratchFile().c_str(), "wb");
  check(file != nullptr);
  check(std::fwrite(data, 1, size, file) == size);
  std::fclose(file);
  try {
    const soma::Structure figure(scratchFile());
    for (const std::int32_t extent : {figure.dimX(), figure.dimY(), figure.dimZ()}) {
      check(extent >= 1 && extent <= 10);
    }
    check(figure.filledCount() >= 1 && figure.filledCount() <= 27);
  } catch (const std::invalid_argument& error) {
    check(std::string(error.what()) == "File format not valid!");
  } catch (const std::runtime_error&) {
    std::abort();  // the file exists and is readable
  }
  return 0;
}
