#include "structure/figure_file.h"

#include <algorithm>
#include <cerrno>
#include <optional>
#include <utility>

#include "structure/coordinate_file.h"
#include "structure/figure_error.h"
#include "structure/file_limits.h"
#include "structure/open_file.h"
#include "structure/positioned_input.h"

namespace soma {
namespace {

constexpr std::size_t kDecisionBytes = 64 * 1024;

bool isSniffBlank(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f';
}

// The format a line (without its LF) decides, if it decides one. Empty lines,
// lines of blanks and comment lines decide nothing, nor does a line that
// starts with '#': a comment in a coordinate file, a row of cubes in a
// picture. The command line's header lines and layer lines start a picture.
std::optional<FigureFormat> formatOfLine(std::string_view line) {
  if (isSolutionHeader(line)) {
    return FigureFormat::Picture;
  }
  const std::string_view body = line.substr(0, line.find(';'));
  const auto content = std::find_if_not(body.begin(), body.end(), isSniffBlank);
  if (content == body.end() || *content == '#') {
    return std::nullopt;
  }
  const std::string_view rest = body.substr(static_cast<std::size_t>(content - body.begin()));
  if (rest.starts_with("Couche") || rest.starts_with("Layer") || rest.starts_with("layer")) {
    return FigureFormat::Picture;
  }
  const bool numeric = std::any_of(rest.begin(), rest.end(),
                                   [](char c) { return (c >= '0' && c <= '9') || c == ','; });
  return numeric ? FigureFormat::Coordinates : FigureFormat::Picture;
}

// A file that ended, or ran too long, before deciding holds no line that
// decides: whatever it is, the picture reader says best what is wrong with it
// (a file of '#' rows is a picture).
constexpr FigureFormat kUndecided = FigureFormat::Picture;

FigureFile readAs(FigureFormat format, PositionedInput& input, std::span<const char> markLetters,
                  CubeLimit limit) {
  if (format == FigureFormat::Coordinates) {
    CoordinateFigure read = readCoordinateFigure(input, Strictness::Lenient, limit);
    return {std::move(read.figure), {}, format, read.origin, {}};
  }
  FigureDrawing drawing = readPicture(input, markLetters, limit);
  return {std::move(drawing.figure), std::move(drawing.marks), format, drawing.origin,
          std::move(drawing.lowerCase)};
}

FigureFormat sniff(std::string_view text) {
  text = text.substr(0, kDecisionBytes);
  for (;;) {
    const std::size_t lineFeed = text.find('\n');
    if (const std::optional<FigureFormat> format = formatOfLine(text.substr(0, lineFeed))) {
      return *format;
    }
    if (lineFeed == std::string_view::npos) {
      return kUndecided;
    }
    text.remove_prefix(lineFeed + 1);
  }
}

}  // namespace

FigureFile readFigure(std::string_view text, std::span<const char> markLetters, CubeLimit limit) {
  PositionedInput input(text, fileByteLimit);
  return readAs(sniff(text), input, markLetters, limit);
}

FigureFile readFigure(std::FILE* file, std::span<const char> markLetters, CubeLimit limit) {
  // The bytes looked at are handed to the reader, so that a pipe works too.
  std::string start;
  std::size_t lineStart = 0;
  std::optional<FigureFormat> format;
  while (!format) {
    errno = 0;
    const int c = start.size() < kDecisionBytes ? std::getc(file) : EOF;
    if (c == EOF) {
      if (start.size() < kDecisionBytes && std::ferror(file) != 0) {
        throw FileAccessError(FileAccessError::Step::Read, errno != 0 ? errno : EIO);
      }
      format = formatOfLine(std::string_view(start).substr(lineStart)).value_or(kUndecided);
      break;
    }
    start.push_back(static_cast<char>(c));
    if (c == '\n') {
      format =
          formatOfLine(std::string_view(start).substr(lineStart, start.size() - 1 - lineStart));
      lineStart = start.size();
    }
  }
  PositionedInput input(file, PositionedInput::ReadErrors::Throw, std::move(start), fileByteLimit);
  return readAs(*format, input, markLetters, limit);
}

FigureFile readFigureFile(const std::string& name, std::span<const char> markLetters,
                          CubeLimit limit) {
  if (name == "-") {
    return readFigure(stdin, markLetters, limit);
  }
  const FileHandle file = openFigureFile(name);
  return readFigure(file.get(), markLetters, limit);
}

}  // namespace soma
