// Fuzz target: both coordinate readers on arbitrary bytes, from memory and
// through a C stream. The strict reader must agree with the plain reference
// reader (reference_coordinates.h) on the verdict and the figure; the lenient
// one with the reference's reading of files as people write them (blanks for
// commas, comment lines, lines of blanks, line ends after the last cube), a
// cube listed twice refused. A refusal must be a FigureError whose
// line and column lie inside the text (column 0 naming a whole line), the
// same from memory as from the stream.
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

#include "structure/coordinate_file.h"
#include "structure/figure_error.h"
#include "structure/structure.h"
#include "tests/fuzz/reference_coordinates.h"
#include "tests/fuzz/stream_verdict.h"

namespace {

using fuzzing::check;

// The length of line `line` (from 1) without its LF, or nothing past the end.
std::optional<std::size_t> lineLength(std::string_view text, std::size_t line) {
  for (std::size_t i = 1; i < line; ++i) {
    const std::size_t lineFeed = text.find('\n');
    if (lineFeed == std::string_view::npos) {
      return std::nullopt;
    }
    text.remove_prefix(lineFeed + 1);
  }
  return text.substr(0, text.find('\n')).size();
}

void checkPosition(std::string_view text, const soma::FigureError& error) {
  const std::optional<std::size_t> length = lineLength(text, error.line());
  check(error.line() >= 1 && length.has_value());
  check(error.column() <= *length + 1);
  check(!error.message().empty());
}

// The verdict as text: the figure's cells, or the refusal's whole sentence.
std::string verdict(const soma::Structure& figure) {
  std::string cells = std::to_string(figure.dimX()) + "x" + std::to_string(figure.dimY()) + "x" +
                      std::to_string(figure.dimZ()) + ":";
  for (std::int32_t i = 0; i < figure.cellCount(); ++i) {
    cells += figure.isFilled(i) ? '#' : '.';
  }
  return cells;
}

std::string readFromMemory(std::string_view text, soma::Strictness strictness,
                           const std::optional<soma::Structure>& expected) {
  try {
    const soma::Structure figure = soma::readCoordinates(text, strictness);
    check(expected.has_value() && figure == *expected);
    check(figure.filledCount() == 27 ||
          (strictness == soma::Strictness::Strict && figure.filledCount() < 27));
    return verdict(figure);
  } catch (const soma::FigureError& error) {
    check(!expected.has_value());
    checkPosition(text, error);
    return error.what();
  }
}

std::string readFromStream(std::string_view text, soma::Strictness strictness) {
  return fuzzing::verdictFromStream(text, [strictness](std::FILE* file) {
    return verdict(soma::readCoordinates(file, strictness));
  });
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const std::optional<soma::Structure> dialogue = fuzzref::referenceRead(text);
  const std::optional<soma::Structure> commandLine = fuzzref::referenceLenientRead(text);
  // What the dialogue reads as a whole figure, the command line reads alike.
  if (dialogue && dialogue->filledCount() == 27) {
    check(commandLine == dialogue);
  }
  const std::string strict = readFromMemory(text, soma::Strictness::Strict, dialogue);
  const std::string lenient = readFromMemory(text, soma::Strictness::Lenient, commandLine);
  if (size > 0) {  // a stream over no bytes cannot be opened in memory
    check(readFromStream(text, soma::Strictness::Strict) == strict);
    check(readFromStream(text, soma::Strictness::Lenient) == lenient);
  }
  return 0;
}
