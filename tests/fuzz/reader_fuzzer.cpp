// Fuzz target: the figure file reader on arbitrary bytes. Every input must
// either give a Structure or be refused with "File format not valid!"; any
// other exception, a crash, a leak or undefined behaviour is a fault.
//
// The verdict is checked against a second reader written here the plain way:
// the whole input in memory, split into lines, each line split at its commas,
// and every field converted by a formatted stream extraction, which is what a
// number of the file is defined to be. The production reader works one
// character at a time and never holds a field of more than a few characters,
// so the two share no code beyond the Structure class. They must agree on
// accepting the input, and on the box and every one of its cells.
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

namespace {

using Triple = std::array<std::int32_t, 3>;

void check(bool condition) {
  if (!condition) {
    std::abort();
  }
}

// A field is a number when an `int` extraction takes all of it.
std::optional<std::int32_t> referenceNumber(std::string_view field) {
  std::istringstream in{std::string(field)};
  std::int32_t value = 0;
  if (!(in >> value) || in.peek() != std::istringstream::traits_type::eof()) {
    return std::nullopt;
  }
  return value;
}

// One coordinate line: its first three non-empty fields, the third of which
// must close the line.
std::optional<Triple> referenceLine(std::string_view line) {
  Triple triple{};
  int found = 0;
  for (;;) {
    const std::size_t comma = line.find(',');
    const std::string_view field = line.substr(0, comma);
    if (!field.empty()) {
      const std::optional<std::int32_t> value = referenceNumber(field);
      if (!value || *value < 0 || *value > 9) {
        return std::nullopt;
      }
      triple[found++] = *value;
      if (found == 3) {
        return comma == std::string_view::npos ? std::optional(triple) : std::nullopt;
      }
    }
    if (comma == std::string_view::npos) {
      return std::nullopt;
    }
    line.remove_prefix(comma + 1);
  }
}

std::optional<soma::Structure> referenceRead(std::string_view text) {
  std::vector<Triple> cubes;
  while (cubes.size() < 27) {
    if (text.empty()) {
      return std::nullopt;  // the file ends before its 27th coordinate line
    }
    const std::size_t lineFeed = text.find('\n');
    std::string_view line = text.substr(0, lineFeed);
    const bool lineEnd = lineFeed != std::string_view::npos;
    text.remove_prefix(lineEnd ? lineFeed + 1 : text.size());
    if (lineEnd && !line.empty() && line.back() == '\r') {
      line.remove_suffix(1);
    }
    if (line.empty()) {
      continue;
    }
    const std::optional<Triple> cube = referenceLine(line);
    if (!cube) {
      return std::nullopt;
    }
    cubes.push_back(*cube);
    if (cubes.size() == 27 && lineEnd) {
      return std::nullopt;  // a line end, or more, after the last cube
    }
  }
  Triple low{9, 9, 9};
  Triple high{0, 0, 0};
  for (const Triple& cube : cubes) {
    for (std::size_t axis = 0; axis < 3; ++axis) {
      low[axis] = std::min(low[axis], cube[axis]);
      high[axis] = std::max(high[axis], cube[axis]);
    }
  }
  soma::Structure box(high[0] - low[0] + 1, high[1] - low[1] + 1, high[2] - low[2] + 1);
  for (const Triple& cube : cubes) {
    box.cell(cube[0] - low[0], cube[1] - low[1], cube[2] - low[2]) = true;
  }
  return box;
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

  const std::optional<soma::Structure> expected = referenceRead(bytes);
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
