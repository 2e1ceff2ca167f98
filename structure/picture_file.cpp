// The picture reader: a small state machine over the bytes of the file. It
// keeps where it stands (layer, line of the layer, cell of the line) and the
// cubes met so far, never a line, and refuses at the first byte after which
// the file can no longer be a figure.
#include "structure/picture_file.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <string>

#include "structure/cube_box.h"
#include "structure/figure_error.h"

namespace soma {
namespace {

constexpr auto kCubeCount = static_cast<std::size_t>(figureCubeCount);
constexpr std::size_t kLongestLine = 1024;
constexpr std::size_t kMostLines = 4096;
constexpr std::string_view kHeaderWord = "Couche";
constexpr char kComment = ';';

// A CR is not a blank: it may only end a line, before its LF. Taken for a
// blank, a file with CR-only line ends would read as one long line, a
// different figure from the one drawn.
bool isBlank(int c) {
  return c == ' ' || c == '\t' || c == '\v' || c == '\f';
}
constexpr int kByteOrderMarkStart = 0xEF;
bool isDigit(int c) {
  return c >= '0' && c <= '9';
}
bool isLineEnd(int c) {
  return c == '\n' || c == EOF;
}

struct DrawnCube {
  CubePosition position;
  char mark = 0;  // 0: a plain cube
};

std::string countOf(std::size_t count, std::string_view one) {
  return std::to_string(count) + " " + std::string(one) + (count == 1 ? "" : "s");
}

class PictureReader {
 public:
  PictureReader(PositionedInput& input, std::span<const char> markLetters)
      : input_(input), markLetters_(markLetters) {
    assert(std::none_of(markLetters.begin(), markLetters.end(), [](char letter) {
      return letter == 'C' || letter == 'O' || letter == 'X';
    }));
  }

  FigureDrawing read() {
    for (bool more = true; more;) {
      more = readLine();
    }
    const std::size_t line = input_.position().line;
    if (headerPending_) {
      throw emptyLayer();
    }
    if (cubeCount_ < kCubeCount) {
      throw FigureError(line, 0,
                        cubeCount_ == 0 ? "the file holds no cube; a figure has exactly 27"
                                        : "the file ends after " + countOf(cubeCount_, "cube") +
                                              "; a figure has exactly 27");
    }
    return drawing();
  }

 private:
  enum class LineKind { Empty, CommentOnly, Header, Row };

  // Reads one line up to its LF; false when the file ended with it.
  bool readLine() {
    const std::size_t line = input_.position().line;
    if (line > kMostLines) {
      const std::string most = std::to_string(kMostLines);
      throw FigureError(line, 0, "more than " + most + " lines; a picture has at most " + most);
    }
    LineKind kind = LineKind::Empty;
    for (;;) {
      const FilePosition at = input_.position();
      const int c = input_.next();
      if (isLineEnd(c)) {
        endLine(kind);
        return c != EOF;
      }
      refuseLongLine(at);
      if (isBlank(c)) {
        continue;
      }
      if (c == '\r') {
        refuseLoneCarriageReturn(at);
        continue;
      }
      if (c == kComment) {
        const bool more = skipComment();
        endLine(kind == LineKind::Empty ? LineKind::CommentOnly : kind);
        return more;
      }
      if (kind == LineKind::Header) {
        throw badHeader(at);
      }
      if (kind == LineKind::Empty && c == kHeaderWord.front()) {
        readHeader(at);
        kind = LineKind::Header;
        continue;
      }
      cell(c, at);
      kind = LineKind::Row;
    }
  }

  static void refuseLongLine(FilePosition at) {
    if (at.column > kLongestLine) {
      const std::string longest = std::to_string(kLongestLine);
      throw FigureError(
          at.line, at.column,
          "a line longer than " + longest + " bytes; a picture's lines are at most " + longest);
    }
  }

  bool skipComment() {
    for (;;) {
      const FilePosition at = input_.position();
      const int c = input_.next();
      if (isLineEnd(c)) {
        return c != EOF;
      }
      refuseLongLine(at);
      if (c == '\r') {
        refuseLoneCarriageReturn(at);
      }
    }
  }

  // A CR just taken at `at` must end its line.
  void refuseLoneCarriageReturn(FilePosition at) {
    if (!isLineEnd(input_.peek())) {
      throw FigureError(at.line, at.column,
                        "a carriage return without a line feed; end lines with LF or CR LF");
    }
  }

  void endLine(LineKind kind) {
    if (kind == LineKind::Row) {
      rowOpen_ = false;
    } else if (kind == LineKind::Empty && rowsInLayer_ > 0) {
      closeLayer();
    }
  }

  void closeLayer() {
    ++layersDone_;
    rowsInLayer_ = 0;
    layerOpen_ = false;
  }

  // "Couche", blanks, the layer's number, and an optional colon; the rest of
  // the line (blanks, a comment) is left to readLine.
  void readHeader(FilePosition start) {
    for (const char expected : kHeaderWord.substr(1)) {
      if (input_.next() != expected) {
        throw unknownCell(kHeaderWord.front(), start);
      }
    }
    int c = input_.peek();
    if (!isBlank(c)) {
      throw badHeader(input_.position());
    }
    while (isBlank(c)) {
      c = skipPeeked();
    }
    const FilePosition numberAt = input_.position();
    std::size_t number = 0;
    for (std::size_t digits = 0; isDigit(c); ++digits) {
      if (digits == 3) {
        throw badHeader(numberAt);
      }
      number = number * 10 + static_cast<std::size_t>(c - '0');
      c = skipPeeked();
    }
    if (numberAt.column == input_.position().column) {
      throw badHeader(numberAt);
    }
    openLayerByHeader(number, numberAt);
    while (isBlank(c)) {
      c = skipPeeked();
    }
    if (c == ':') {
      skipPeeked();
    }
  }

  // Takes the byte just peeked at, within the line's length, and peeks at the next.
  int skipPeeked() {
    refuseLongLine(input_.position());
    input_.next();
    return input_.peek();
  }

  void openLayerByHeader(std::size_t number, FilePosition numberAt) {
    if (headerPending_) {
      throw emptyLayer();
    }
    if (layerOpen_) {
      closeLayer();
    }
    const std::size_t expected = layersDone_ + 1;
    if (number != expected) {
      throw FigureError(numberAt.line, numberAt.column,
                        "layer " + std::to_string(number) + " where layer " +
                            std::to_string(expected) +
                            " comes; number the layers 1, 2, 3... from the bottom up");
    }
    if (expected > static_cast<std::size_t>(pictureMaxExtent)) {
      throw tooManyLayers(numberAt.line);
    }
    headerPending_ = true;
    headerLine_ = numberAt.line;
  }

  void cell(int c, FilePosition at) {
    if (!rowOpen_) {
      openRow(at.line);
    }
    if (cellsInRow_ == static_cast<std::size_t>(pictureMaxExtent)) {
      throw FigureError(at.line, at.column, "a 28th cell in this line; a line has at most 27");
    }
    const std::size_t z = cellsInRow_++;
    if (c == '.' || c == '-') {
      return;
    }
    const char mark = markOf(c);
    if (mark == 0 && c != '#' && c != 'o' && c != 'x' && c != '*') {
      throw unknownCell(c, at);
    }
    if (cubeCount_ == kCubeCount) {
      throw FigureError(at.line, at.column, "a 28th cube; a figure has exactly 27");
    }
    cubes_[cubeCount_++] = {
        {static_cast<std::int32_t>(layersDone_), static_cast<std::int32_t>(rowsInLayer_ - 1),
         static_cast<std::int32_t>(z)},
        mark};
  }

  void openRow(std::size_t line) {
    if (!layerOpen_) {
      if (layersDone_ == static_cast<std::size_t>(pictureMaxExtent)) {
        throw tooManyLayers(line);
      }
      layerOpen_ = true;
      headerPending_ = false;
    }
    if (rowsInLayer_ == static_cast<std::size_t>(pictureMaxExtent)) {
      throw FigureError(line, 0,
                        "a 28th line in layer " + std::to_string(layersDone_ + 1) +
                            "; a layer has at most 27 (an empty line ends a layer)");
    }
    ++rowsInLayer_;
    rowOpen_ = true;
    cellsInRow_ = 0;
  }

  // The upper-case mark letter that `c` stands for, or 0.
  char markOf(int c) const {
    const int upper = c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c;
    for (const char letter : markLetters_) {
      if (letter == upper && c != 'o' && c != 'x') {
        return letter;
      }
    }
    return 0;
  }

  FigureError unknownCell(int c, FilePosition at) const {
    if (c == kByteOrderMarkStart && at.line == 1 && at.column == 1) {
      return FigureError(1, 1, "a byte-order mark; save the file as plain ASCII text");
    }
    std::string letters;
    for (const char letter : markLetters_) {
      if (!letters.empty()) {
        letters += ' ';
      }
      letters += letter;
    }
    const char byte = static_cast<char>(c);
    return FigureError(at.line, at.column,
                       quoted(std::string_view(&byte, 1)) +
                           " is not a cell; draw . or - for an empty cell, # o x * " +
                           (letters.empty() ? "" : "or a piece letter (" + letters + ") ") +
                           "for a cube, and start a comment with ;");
  }

  static FigureError badHeader(FilePosition at) {
    return FigureError(at.line, at.column,
                       "a layer line reads 'Couche k :', k the layer's number from 1 up");
  }

  static FigureError tooManyLayers(std::size_t line) {
    return FigureError(line, 0, "a 28th layer; a picture has at most 27");
  }

  FigureError emptyLayer() const {
    return FigureError(headerLine_, 0,
                       "layer " + std::to_string(layersDone_ + 1) +
                           " has no line of cells; draw its lines below its 'Couche' line");
  }

  FigureDrawing drawing() const {
    std::array<CubePosition, kCubeCount> positions{};
    for (std::size_t i = 0; i < kCubeCount; ++i) {
      positions[i] = cubes_[i].position;
    }
    FigureDrawing result{boxAround(positions), {}};
    const CubePosition low = lowCorner(positions);
    for (const DrawnCube& cube : cubes_) {
      if (cube.mark != 0) {
        result.marks[cube.mark].push_back(shiftedIndex(result.figure, low, cube.position));
      }
    }
    return result;
  }

  PositionedInput& input_;
  std::span<const char> markLetters_;
  std::array<DrawnCube, kCubeCount> cubes_{};
  std::size_t cubeCount_ = 0;
  std::size_t layersDone_ = 0;  // layers closed so far; the open one has this index
  bool layerOpen_ = false;      // a layer has rows and has not been closed
  bool headerPending_ = false;  // a "Couche" line waits for its first row
  std::size_t headerLine_ = 0;
  std::size_t rowsInLayer_ = 0;
  bool rowOpen_ = false;
  std::size_t cellsInRow_ = 0;
};

}  // namespace

FigureDrawing readPicture(PositionedInput& input, std::span<const char> markLetters) {
  return PictureReader(input, markLetters).read();
}

FigureDrawing readPicture(std::FILE* file, std::span<const char> markLetters) {
  PositionedInput input(file, PositionedInput::ReadErrors::Throw);
  return readPicture(input, markLetters);
}

FigureDrawing readPicture(std::string_view text, std::span<const char> markLetters) {
  PositionedInput input(text);
  return readPicture(input, markLetters);
}

}  // namespace soma
