// Fuzz target: the command line's figure file entry point on arbitrary bytes,
// both formats and their detection, from memory and through a C stream.
//
// Pictures are checked against a second reader written here the plain way,
// the whole text split into lines and each line classified whole (the
// command line's header lines by regular expressions); the production reader
// is a state machine over single bytes. They must agree on accepting the
// text, the figure, its marks and where its box stood. Whatever is read must
// survive the writers: picture -> picture gives the same figure and marks,
// and a figure that fits the coordinate format comes back from it unchanged.
// A refusal is a FigureError inside the text, the same from memory as from
// the stream.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <regex>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "soma/pieces.h"
#include "structure/coordinate_file.h"
#include "structure/figure_error.h"
#include "structure/figure_file.h"
#include "structure/figure_writer.h"
#include "structure/file_limits.h"
#include "structure/picture_file.h"
#include "structure/structure.h"
#include "tests/fuzz/stream_verdict.h"

namespace {

using fuzzing::check;

bool isBlank(char c) {
  return c == ' ' || c == '\t' || c == '\v' || c == '\f';
}

std::vector<std::string_view> splitLines(std::string_view text) {
  std::vector<std::string_view> lines;
  for (;;) {
    const std::size_t lineFeed = text.find('\n');
    lines.push_back(text.substr(0, lineFeed));
    if (lineFeed == std::string_view::npos) {
      return lines;
    }
    text.remove_prefix(lineFeed + 1);
  }
}

std::string withoutBlanks(std::string_view text) {
  std::string kept;
  for (const char c : text) {
    if (!isBlank(c)) {
      kept += c;
    }
  }
  return kept;
}

constexpr auto kCubes = static_cast<std::size_t>(soma::fileCubeCount);

std::string_view trimmed(std::string_view text) {
  while (!text.empty() && isBlank(text.front())) {
    text.remove_prefix(1);
  }
  return text;
}

bool isLayerWordLine(std::string_view body) {
  const std::string_view start = trimmed(body);
  return start.starts_with("Couche") || start.starts_with("Layer") || start.starts_with("layer");
}

// "Couche" or "Layer" or "layer", blanks, one to three digits, blanks, an
// optional colon, blanks.
std::optional<std::size_t> headerNumber(std::string_view body) {
  const std::string_view start = trimmed(body);
  std::size_t i = body.size() - start.size();
  std::string_view word;
  for (const std::string_view candidate : {"Couche", "Layer", "layer"}) {
    if (start.starts_with(candidate)) {
      word = candidate;
    }
  }
  if (word.empty()) {
    return std::nullopt;
  }
  i += word.size();
  const std::size_t blanks = i;
  while (i < body.size() && isBlank(body[i])) {
    ++i;
  }
  const std::size_t digits = i;
  std::size_t number = 0;
  while (i < body.size() && body[i] >= '0' && body[i] <= '9') {
    number = number * 10 + static_cast<std::size_t>(body[i++] - '0');
  }
  if (i == blanks || digits == blanks || i == digits || i - digits > 3) {
    return std::nullopt;
  }
  while (i < body.size() && isBlank(body[i])) {
    ++i;
  }
  if (i < body.size() && body[i] == ':') {
    ++i;
  }
  while (i < body.size() && isBlank(body[i])) {
    ++i;
  }
  return i == body.size() ? std::optional(number) : std::nullopt;
}

// A line of the command line's about a solution, its LF and final CR gone.
bool referenceHeader(std::string_view line) {
  static const std::regex solution("^[ \t\v\f]*(Solution|Distinct solution)[ \t\v\f]+[0-9]");
  static const std::regex count(": [0-9]+ solution");
  const std::string body(line.substr(0, line.find(';')));
  return std::regex_search(body, solution) || std::regex_search(body, count);
}

// 0 empty, '#' a plain cube, a letter a marked cube (in its case as written);
// nothing: no cell.
std::optional<char> referenceCell(char c) {
  if (c == '.' || c == '-') {
    return '\0';
  }
  if (c == '#' || c == 'o' || c == 'x' || c == '*') {
    return '#';
  }
  const char upper = c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
  if (std::find(soma::pieceLetters.begin(), soma::pieceLetters.end(), upper) !=
      soma::pieceLetters.end()) {
    return c;
  }
  return std::nullopt;
}

struct Drawn {
  std::int32_t x, y, z;
  char mark;
};

std::optional<soma::FigureDrawing> referencePicture(std::string_view text) {
  const std::vector<std::string_view> lines = splitLines(text);
  if (lines.size() > 4096) {
    return std::nullopt;
  }
  std::vector<Drawn> cubes;
  std::size_t layersDone = 0, rows = 0;
  bool headerPending = false;
  for (std::string_view line : lines) {
    if (line.size() > 1024) {
      return std::nullopt;
    }
    // A CR may only end a line.
    if (!line.empty() && line.back() == '\r') {
      line.remove_suffix(1);
    }
    if (line.find('\r') != std::string_view::npos) {
      return std::nullopt;
    }
    const bool begun = layersDone > 0 || rows > 0 || headerPending;
    if (referenceHeader(line)) {
      if (begun) {
        return std::nullopt;  // a second solution
      }
      continue;
    }
    const std::string_view body = line.substr(0, line.find(';'));
    const std::string cells = withoutBlanks(body);
    if (cells.empty()) {
      if (body.size() == line.size() && rows > 0) {  // an empty line, not a comment
        ++layersDone;
        rows = 0;
      }
      continue;
    }
    if (cells.front() == 'C' || isLayerWordLine(body)) {
      const std::optional<std::size_t> number = headerNumber(body);
      if (!number || headerPending || *number != layersDone + (rows > 0 ? 2 : 1)) {
        return std::nullopt;
      }
      if (rows > 0) {
        ++layersDone;
        rows = 0;
      }
      if (*number > kCubes) {
        return std::nullopt;
      }
      headerPending = true;
      continue;
    }
    if (rows == 0 && layersDone == kCubes) {
      return std::nullopt;
    }
    headerPending = false;
    if (++rows > kCubes || cells.size() > kCubes) {
      return std::nullopt;
    }
    for (std::size_t z = 0; z < cells.size(); ++z) {
      const std::optional<char> cell = referenceCell(cells[z]);
      if (!cell) {
        return std::nullopt;
      }
      if (*cell != '\0') {
        cubes.push_back({static_cast<std::int32_t>(layersDone), static_cast<std::int32_t>(rows - 1),
                         static_cast<std::int32_t>(z), *cell == '#' ? '\0' : *cell});
      }
    }
  }
  if (headerPending || cubes.size() != kCubes) {
    return std::nullopt;
  }
  std::int32_t low[3] = {99, 99, 99}, high[3] = {0, 0, 0};
  for (const Drawn& cube : cubes) {
    const std::int32_t at[3] = {cube.x, cube.y, cube.z};
    for (int axis = 0; axis < 3; ++axis) {
      low[axis] = std::min(low[axis], at[axis]);
      high[axis] = std::max(high[axis], at[axis]);
    }
  }
  soma::FigureDrawing drawing{
      soma::Structure(high[0] - low[0] + 1, high[1] - low[1] + 1, high[2] - low[2] + 1),
      {},
      {low[0], low[1], low[2]},
      {}};
  for (const Drawn& cube : cubes) {
    drawing.figure.cell(cube.x - low[0], cube.y - low[1], cube.z - low[2]) = true;
    if (cube.mark != '\0') {
      const std::int32_t cell =
          drawing.figure.cellIndex(cube.x - low[0], cube.y - low[1], cube.z - low[2]);
      const bool lower = cube.mark >= 'a' && cube.mark <= 'z';
      const char letter = lower ? static_cast<char>(cube.mark - 'a' + 'A') : cube.mark;
      drawing.marks[letter].push_back(cell);
      if (lower) {
        drawing.lowerCase[letter].push_back(cell);
      }
    }
  }
  return drawing;
}

// Whether the picture reader would take `line` for a header: not too long,
// no CR but one before the LF.
bool headerForFormat(std::string_view line) {
  if (line.size() > 1024) {
    return false;
  }
  if (line.ends_with('\r')) {
    line.remove_suffix(1);
  }
  return line.find('\r') == std::string_view::npos && referenceHeader(line);
}

// The format by the first line of the first 64 KiB that decides: a header
// line or a layer line a picture; one with no content (blanks, CR included,
// and a comment) or that starts with '#' nothing; else a digit or a comma
// coordinates, neither a picture. A CR counts as a blank here: telling the
// format takes no stand on line ends.
soma::FigureFormat referenceFormat(std::string_view text) {
  for (const std::string_view line : splitLines(text.substr(0, 64 * 1024))) {
    if (headerForFormat(line)) {
      return soma::FigureFormat::Picture;
    }
    std::string_view body = line.substr(0, line.find(';'));
    while (!body.empty() && (isBlank(body.front()) || body.front() == '\r')) {
      body.remove_prefix(1);
    }
    if (body.empty() || body.front() == '#') {
      continue;
    }
    if (isLayerWordLine(body)) {
      return soma::FigureFormat::Picture;
    }
    return body.find_first_of("0123456789,") != std::string::npos ? soma::FigureFormat::Coordinates
                                                                  : soma::FigureFormat::Picture;
  }
  return soma::FigureFormat::Picture;
}

void checkPosition(std::string_view text, const soma::FigureError& error) {
  const std::vector<std::string_view> lines = splitLines(text);
  check(error.line() >= 1 && error.line() <= lines.size());
  check(error.column() <= lines[error.line() - 1].size() + 1);
  check(!error.message().empty());
}

void checkWriters(const soma::FigureFile& file) {
  const soma::Structure& figure = file.figure;
  check(figure.filledCount() == 27);
  for (const std::int32_t extent : {figure.dimX(), figure.dimY(), figure.dimZ()}) {
    check(extent >= 1 && extent <= 27);
  }
  const soma::FigureDrawing again =
      soma::readPicture(soma::writePicture(figure, file.marks), soma::pieceLetters);
  check(again.figure == figure && again.marks == file.marks);
  const bool fits = figure.dimX() <= 10 && figure.dimY() <= 10 && figure.dimZ() <= 10;
  try {
    const std::string coordinates = soma::writeCoordinates(figure, file.marks);
    check(fits && file.marks.empty());
    check(soma::readCoordinates(coordinates, soma::Strictness::Strict) == figure);
  } catch (const std::invalid_argument&) {
    check(!fits || !file.marks.empty());
  }
}

std::string readFromStream(std::string_view text) {
  return fuzzing::verdictFromStream(text, [](std::FILE* file) {
    const soma::FigureFile read = soma::readFigure(file, soma::pieceLetters);
    return soma::writePicture(read.figure, read.marks);
  });
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const soma::FigureFormat format = referenceFormat(text);
  std::string result;
  try {
    const soma::FigureFile file = soma::readFigure(text, soma::pieceLetters);
    check(file.format == format);
    if (format == soma::FigureFormat::Picture) {
      const std::optional<soma::FigureDrawing> expected = referencePicture(text);
      check(expected && expected->figure == file.figure && expected->marks == file.marks &&
            expected->lowerCase == file.lowerCase && expected->origin == file.origin);
    } else {
      check(file.marks.empty());
      check(file.figure == soma::readCoordinates(text, soma::Strictness::Lenient));
    }
    checkWriters(file);
    result = soma::writePicture(file.figure, file.marks);
  } catch (const soma::FigureError& error) {
    if (format == soma::FigureFormat::Picture) {
      check(!referencePicture(text).has_value());
    }
    checkPosition(text, error);
    result = error.what();
  }
  if (size > 0) {  // a stream over no bytes cannot be opened in memory
    check(readFromStream(text) == result);
  }
  return 0;
}
