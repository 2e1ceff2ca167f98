// The picture reader: a small state machine over the bytes of the file. It
// keeps where it stands (layer, line of the layer, cell of the line) and the
// cubes met so far, and refuses at the first byte after which the file can no
// longer be a figure. It also keeps the bytes of the line it is in (at most a
// line's 1024), for one purpose: when a line is refused, the whole line says
// whether it was one of the command line's own header lines instead.
#include "structure/picture_file.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <string>

#include "structure/cube_box.h"
#include "structure/figure_error.h"
#include "structure/file_limits.h"

namespace soma {
namespace {

constexpr auto kMostCubes = static_cast<std::size_t>(std::max(fileCubeCount, fileMostCubes));
constexpr std::size_t kLongestLine = 1024;
constexpr std::size_t kMostLines = 4096;
// The dialogue's word for a layer, and the pictures' (in either case: the
// pictures write "layer 1"). L is also a piece, so "La" may still be two cells.
constexpr std::string_view kCoucheWord = "Couche";
constexpr std::string_view kLayerWord = "ayer";  // after its L or l
constexpr char kComment = ';';
constexpr std::string_view kLayerLine =
    "a layer line reads 'Couche k :' or 'Layer k', k the layer's number from 1 up";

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
bool isLayerInitial(int c) {
  return c == 'L' || c == 'l';
}

bool isBlankByte(char c) {
  return isBlank(static_cast<unsigned char>(c));
}

// After `text`'s blanks, `word`, blanks and a digit.
bool startsNumberedLine(std::string_view text, std::string_view word) {
  const std::size_t start = std::min(text.size(), text.find_first_not_of(" \t\v\f"));
  text.remove_prefix(start);
  if (!text.starts_with(word) || text.size() <= word.size() || !isBlankByte(text[word.size()])) {
    return false;
  }
  text.remove_prefix(word.size());
  const std::size_t number = text.find_first_not_of(" \t\v\f");
  return number != std::string_view::npos && isDigit(static_cast<unsigned char>(text[number]));
}

// ": N solution" somewhere in `text`, N one or more digits.
bool holdsSolutionCount(std::string_view text) {
  for (std::size_t colon = text.find(": "); colon != std::string_view::npos;
       colon = text.find(": ", colon + 1)) {
    std::size_t end = colon + 2;
    while (end < text.size() && isDigit(static_cast<unsigned char>(text[end]))) {
      ++end;
    }
    if (end > colon + 2 && text.substr(end).starts_with(" solution")) {
      return true;
    }
  }
  return false;
}

struct DrawnCube {
  CubePosition position;
  char mark = 0;           // 0: a plain cube
  bool lowerCase = false;  // the mark written in lower case
};

std::string countOf(std::size_t count, std::string_view one) {
  return std::to_string(count) + " " + std::string(one) + (count == 1 ? "" : "s");
}

class PictureReader {
 public:
  PictureReader(PositionedInput& input, std::span<const char> markLetters, CubeLimit limit)
      : input_(input),
        markLetters_(markLetters),
        cubeLimit_(limit.cubes),
        extentLimit_(limit.cubes),
        exact_(limit.exact) {
    assert(limit.cubes <= kMostCubes);
    assert(std::none_of(markLetters.begin(), markLetters.end(), [](char letter) {
      return letter == 'C' || letter == 'O' || letter == 'X';
    }));
  }

  FigureDrawing read() {
    for (bool more = true; more;) {
      more = readLineOrHeader();
    }
    const std::size_t line = input_.position().line;
    if (at_.headerPending) {
      throw emptyLayer();
    }
    if (at_.cubeCount < cubeLimit_ && (exact_ || at_.cubeCount == 0)) {
      throw FigureError(line, 0, missingCubes());
    }
    return drawing();
  }

 private:
  enum class LineKind { Empty, CommentOnly, Header, Row };

  // Where the reader stands in the picture; all zero before its first layer.
  struct Progress {
    std::size_t cubeCount = 0;
    std::size_t layersDone = 0;  // layers closed so far; the open one has this index
    bool layerOpen = false;      // a layer has rows and has not been closed
    bool headerPending = false;  // a layer line waits for its first row
    std::size_t headerLine = 0;
    std::size_t rowsInLayer = 0;
    bool rowOpen = false;
    std::size_t cellsInRow = 0;

    bool begun() const { return layersDone > 0 || layerOpen || headerPending; }
  };

  std::string missingCubes() const {
    const std::string exactly =
        (exact_ ? "; a figure has exactly " : "; a figure has 1 to ") + std::to_string(cubeLimit_);
    if (at_.cubeCount > 0) {
      return "the file ends after " + countOf(at_.cubeCount, "cube") + exactly;
    }
    if (headersSkipped_) {
      return "the input shows no solution, only what the command line said of it; ask for one "
             "with soma solve --show K";
    }
    return "the file holds no cube" + exactly;
  }

  // One line, or one of the command line's header lines ("NAME: N solutions",
  // "Solution K", "Distinct solution K (solution M)"): no picture line looks
  // like one, so a line is taken for a header only once it is refused as a
  // picture line. Before the picture such lines are skipped, so that what
  // `soma solve --show K` prints reads back; after it, one means a second
  // solution follows, which no single figure can hold.
  bool readLineOrHeader() {
    const std::size_t line = input_.position().line;
    if (line > kMostLines) {
      const std::string most = std::to_string(kMostLines);
      throw FigureError(line, 0, "more than " + most + " lines; a picture has at most " + most);
    }
    const bool begun = at_.begun();
    lineLength_ = 0;
    try {
      return readLine();
    } catch (const FigureError& error) {
      if (error.line() != line) {
        throw;
      }
      const bool more = finishLine();
      if (!isSolutionHeader(std::string_view(lineBytes_.data(), lineLength_))) {
        throw;
      }
      if (begun) {
        throw FigureError(line, 0,
                          "another solution begins here; a picture holds one figure, so show "
                          "one solution alone (soma solve --show K)");
      }
      at_ = {};
      headersSkipped_ = true;
      return more;
    }
  }

  // The next byte, kept as a byte of the line while the line can still be
  // a header.
  int take() {
    const int c = input_.next();
    if (c != EOF && c != '\n' && lineLength_ < lineBytes_.size()) {
      lineBytes_[lineLength_++] = static_cast<char>(c);
    }
    return c;
  }

  // Takes the rest of a refused line into lineBytes_; false when the file ended with it.
  bool finishLine() {
    for (;;) {
      const int c = take();
      if (isLineEnd(c)) {
        return c != EOF;
      }
      if (lineLength_ > kLongestLine) {
        return true;  // too long for a header; the line's own fault stands
      }
    }
  }

  // Reads one line up to its LF; false when the file ended with it.
  bool readLine() {
    LineKind kind = LineKind::Empty;
    for (;;) {
      const FilePosition at = input_.position();
      const int c = take();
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
      if (kind == LineKind::Empty && c == kCoucheWord.front()) {
        readCoucheWord(at);
        readHeaderNumber();
        kind = LineKind::Header;
        continue;
      }
      if (kind == LineKind::Empty && isLayerInitial(c) && input_.peek() == kLayerWord.front()) {
        if (readLayerWord(c, at)) {
          readHeaderNumber();
          kind = LineKind::Header;
        } else {
          kind = LineKind::Row;  // "La": two cells, both taken
        }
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
      const int c = take();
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
      at_.rowOpen = false;
    } else if (kind == LineKind::Empty && at_.rowsInLayer > 0) {
      closeLayer();
    }
  }

  void closeLayer() {
    ++at_.layersDone;
    at_.rowsInLayer = 0;
    at_.layerOpen = false;
  }

  // The rest of "Couche" after its C, taken at `start`.
  void readCoucheWord(FilePosition start) {
    for (const char expected : kCoucheWord.substr(1)) {
      if (take() != expected) {
        throw unknownCell(kCoucheWord.front(), start);
      }
    }
  }

  // After an L or l taken at `start` and an 'a' peeked at: true for "Layer"
  // (or "layer"), false for the cells L and A, both placed. "Lay" can begin
  // no row, y being no cell, so from there on it is a layer line or wrong.
  bool readLayerWord(int initial, FilePosition start) {
    const FilePosition second = input_.position();
    skipPeeked();
    if (input_.peek() != kLayerWord[1]) {
      cell(initial, start);
      cell(kLayerWord.front(), second);
      return false;
    }
    for (const char expected : kLayerWord.substr(1)) {
      if (input_.peek() != expected) {
        throw badHeader(input_.position());
      }
      skipPeeked();
    }
    return true;
  }

  // Blanks, the layer's number, and an optional colon after the word of a
  // layer line; the rest of the line (blanks, a comment) is left to readLine.
  void readHeaderNumber() {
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
    take();
    return input_.peek();
  }

  void openLayerByHeader(std::size_t number, FilePosition numberAt) {
    if (at_.headerPending) {
      throw emptyLayer();
    }
    if (at_.layerOpen) {
      closeLayer();
    }
    const std::size_t expected = at_.layersDone + 1;
    if (number != expected) {
      throw FigureError(numberAt.line, numberAt.column,
                        "layer " + std::to_string(number) + " where layer " +
                            std::to_string(expected) +
                            " comes; number the layers 1, 2, 3... from the bottom up");
    }
    if (expected > extentLimit_) {
      throw tooManyLayers(numberAt.line);
    }
    at_.headerPending = true;
    at_.headerLine = numberAt.line;
  }

  void cell(int c, FilePosition at) {
    if (!at_.rowOpen) {
      openRow(at.line);
    }
    if (at_.cellsInRow == extentLimit_) {
      throw FigureError(at.line, at.column,
                        "a " + ordinal(extentLimit_ + 1) +
                            " cell in this line; a line has at most " +
                            std::to_string(extentLimit_));
    }
    const std::size_t z = at_.cellsInRow++;
    if (c == '.' || c == '-') {
      return;
    }
    const char mark = markOf(c);
    if (mark == 0 && c != '#' && c != 'o' && c != 'x' && c != '*') {
      throw unknownCell(c, at);
    }
    if (at_.cubeCount == cubeLimit_) {
      throw FigureError(at.line, at.column,
                        "a " + ordinal(cubeLimit_ + 1) + " cube; a figure has " +
                            (exact_ ? "exactly " : "at most ") + std::to_string(cubeLimit_));
    }
    cubes_[at_.cubeCount++] = {
        {static_cast<std::int32_t>(at_.layersDone), static_cast<std::int32_t>(at_.rowsInLayer - 1),
         static_cast<std::int32_t>(z)},
        mark,
        mark != 0 && c >= 'a' && c <= 'z'};
  }

  void openRow(std::size_t line) {
    if (!at_.layerOpen) {
      if (at_.layersDone == extentLimit_) {
        throw tooManyLayers(line);
      }
      at_.layerOpen = true;
      at_.headerPending = false;
    }
    if (at_.rowsInLayer == extentLimit_) {
      throw FigureError(line, 0,
                        "a " + ordinal(extentLimit_ + 1) + " line in layer " +
                            std::to_string(at_.layersDone + 1) + "; a layer has at most " +
                            std::to_string(extentLimit_) + " (an empty line ends a layer)");
    }
    ++at_.rowsInLayer;
    at_.rowOpen = true;
    at_.cellsInRow = 0;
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
    return FigureError(at.line, at.column, std::string(kLayerLine));
  }

  FigureError tooManyLayers(std::size_t line) const {
    return FigureError(line, 0,
                       "a " + ordinal(extentLimit_ + 1) + " layer; a picture has at most " +
                           std::to_string(extentLimit_));
  }

  FigureError emptyLayer() const {
    return FigureError(at_.headerLine, 0,
                       "layer " + std::to_string(at_.layersDone + 1) +
                           " has no line of cells; draw its lines below its layer line");
  }

  FigureDrawing drawing() const {
    std::array<CubePosition, kMostCubes> positions{};
    for (std::size_t i = 0; i < at_.cubeCount; ++i) {
      positions[i] = cubes_[i].position;
    }
    const std::span<const CubePosition> drawn(positions.data(), at_.cubeCount);
    const CubePosition low = lowCorner(drawn);
    FigureDrawing result{boxAround(drawn), {}, low, {}};
    for (const DrawnCube& cube : std::span<const DrawnCube>(cubes_.data(), at_.cubeCount)) {
      if (cube.mark != 0) {
        const std::int32_t cell = shiftedIndex(result.figure, low, cube.position);
        result.marks[cube.mark].push_back(cell);
        if (cube.lowerCase) {
          result.lowerCase[cube.mark].push_back(cell);
        }
      }
    }
    return result;
  }

  PositionedInput& input_;
  std::span<const char> markLetters_;
  // The cubes the reader takes, and so the cells a line, lines a layer and layers a picture
  // may hold.
  std::size_t cubeLimit_;
  std::size_t extentLimit_;
  bool exact_;
  std::array<DrawnCube, kMostCubes> cubes_{};
  Progress at_;
  bool headersSkipped_ = false;
  // The current line's bytes, without its LF, and one more to tell a line too long.
  std::array<char, kLongestLine + 1> lineBytes_;
  std::size_t lineLength_ = 0;
};

}  // namespace

FigureDrawing readPicture(PositionedInput& input, std::span<const char> markLetters,
                          CubeLimit limit) {
  return PictureReader(input, markLetters, limit).read();
}

FigureDrawing readPicture(std::FILE* file, std::span<const char> markLetters, CubeLimit limit) {
  PositionedInput input(file, PositionedInput::ReadErrors::Throw, {}, fileByteLimit);
  return readPicture(input, markLetters, limit);
}

FigureDrawing readPicture(std::string_view text, std::span<const char> markLetters,
                          CubeLimit limit) {
  PositionedInput input(text, fileByteLimit);
  return readPicture(input, markLetters, limit);
}

bool isSolutionHeader(std::string_view line) {
  if (line.size() > kLongestLine) {
    return false;
  }
  if (line.ends_with('\r')) {
    line.remove_suffix(1);
  }
  if (line.find('\r') != std::string_view::npos) {
    return false;
  }
  const std::string_view body = line.substr(0, line.find(kComment));
  return startsNumberedLine(body, "Solution") || startsNumberedLine(body, "Distinct solution") ||
         holdsSolutionCount(body);
}

}  // namespace soma
