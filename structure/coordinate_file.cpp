// The coordinate reader. It takes one byte at a time and never holds a line:
// a field is kept in two small buffers, one for its value (blanks ahead of a
// number and extra leading zeros cannot change the value and are dropped;
// anything longer than a sign and a digit can no longer be a number from 0 to
// 9) and one for the message, the first few bytes as written. When a field
// has become impossible, at most that many more bytes are read to show it.
#include "structure/coordinate_file.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <optional>
#include <span>
#include <string>

#include "structure/cube_box.h"
#include "structure/figure_error.h"
#include "structure/file_limits.h"
#include "structure/parse_integer.h"

namespace soma {
namespace {

constexpr std::int32_t kLargestCoordinate = 9;
// The dialogue's figure has figureCubeCount cubes whatever the command line
// takes; the arrays hold the larger of the two.
constexpr auto kDialogueCubes = static_cast<std::size_t>(figureCubeCount);
constexpr auto kFileCubes = static_cast<std::size_t>(fileCubeCount);
constexpr std::size_t kMostCubes =
    std::max({kDialogueCubes, kFileCubes, static_cast<std::size_t>(fileMostCubes)});
// Sign and one digit is the longest form a valid field can be brought to.
constexpr std::size_t kValueCapacity = 2;
constexpr std::size_t kShownCapacity = 16;

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
constexpr std::string_view kLoneReturn =
    "a carriage return without a line feed; end lines with LF or CR LF";
constexpr std::string_view kLineHolds = "a line holds x,y,z, three whole numbers from 0 to 9";

bool isFieldBlank(int c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f';
}
bool isDigit(int c) {
  return c >= '0' && c <= '9';
}
bool isCommentStart(int c) {
  return c == '#' || c == ';';
}

std::string blankName(char c) {
  switch (c) {
    case ' ':
      return "a blank";
    case '\t':
      return "a tab";
    case '\r':
      return "a carriage return";
    default:
      return "a blank " + quoted(std::string_view(&c, 1));
  }
}

// How a field or a line was closed.
enum class Closer { Comma, LineEnd, FileEnd };

struct Field {
  bool nonEmpty = false;
  std::size_t firstBlankColumn = 0;
  std::size_t startColumn = 0;  // of the first byte that is not a blank; 0 while none
  std::string value;            // what the conversion sees, shortened as above
  bool tooLong = false;         // the value can no longer be from 0 to 9
  std::string shown;            // the bytes from startColumn on, as written
  bool shownCut = false;
  Closer closer = Closer::FileEnd;
  FilePosition closerAt;
};

class CoordinateReader {
 public:
  CoordinateReader(PositionedInput& input, Strictness strictness, CubeLimit limit)
      : input_(input),
        strictness_(strictness),
        cubeCount_(strictness == Strictness::Strict ? kDialogueCubes : limit.cubes),
        exact_(strictness == Strictness::Strict || limit.exact) {
    assert(cubeCount_ <= kMostCubes);
  }

  CoordinateFigure read() {
    std::array<CubePosition, kMostCubes> cubes{};
    std::array<std::size_t, kMostCubes> lines{};
    for (std::size_t count = 0; count < cubeCount_;) {
      const FilePosition at = input_.position();
      const int first = input_.next();
      if (first == EOF) {
        if (!exact_ && count > 0) {
          return figureOf({cubes.data(), count});
        }
        throw endsEarly(at.line, count);
      }
      if (endsLine(first)) {
        continue;  // an empty line
      }
      FilePosition closerAt;
      Closer closer = Closer::FileEnd;
      if (strictness_ == Strictness::Strict) {
        closer = readCubeLine(first, at, cubes[count], closerAt);
      } else if (const std::optional<Closer> lenient =
                     readLenientLine(first, at, cubes[count], closerAt)) {
        closer = *lenient;
      } else {
        continue;  // a line of blanks or a comment
      }
      lines[count] = at.line;
      if (strictness_ == Strictness::Lenient) {
        refuseRepeat(cubes, lines, count);
      }
      ++count;
      if (count == cubeCount_) {
        finish(closer, closerAt);
      }
    }
    return figureOf({cubes.data(), cubeCount_});
  }

 private:
  // Takes the LF of a CR LF pair as well, so that both line ends look alike.
  bool endsLine(int c) {
    if (c == '\n') {
      return true;
    }
    if (c == '\r' && input_.peek() == '\n') {
      input_.next();
      return true;
    }
    return false;
  }

  Closer readCubeLine(int c, FilePosition at, CubePosition& cube, FilePosition& closerAt) {
    std::array<std::int32_t, 3> numbers{};
    std::size_t found = 0;
    const std::size_t line = at.line;
    for (;;) {
      const Field field = readField(c, at);
      if (field.nonEmpty) {
        numbers[found++] = convert(field, line);
        if (found == 3) {
          if (field.closer == Closer::Comma) {
            throw FigureError(line, field.closerAt.column,
                              "a comma after the third number; a line holds exactly x,y,z");
          }
          cube = {numbers[0], numbers[1], numbers[2]};
          closerAt = field.closerAt;
          return field.closer;
        }
      }
      if (field.closer != Closer::Comma) {
        throw tooFewNumbers(line, found);
      }
      at = input_.position();
      c = input_.next();
    }
  }

  // The command line's reading of a line that starts with `c`, taken at `at`:
  // the numbers may be parted by commas, blanks or both, blanks may follow
  // the third, and a line of blanks or one whose first byte that is not a
  // blank is # or ; holds no cube (nothing is returned).
  std::optional<Closer> readLenientLine(int c, FilePosition at, CubePosition& cube,
                                        FilePosition& closerAt) {
    const std::size_t line = at.line;
    std::array<std::int32_t, 3> numbers{};
    std::size_t found = 0;
    std::optional<FilePosition> loneReturn;  // a CR among the blanks after the third number
    for (bool onlyBlanks = true;; onlyBlanks = false) {
      for (; c == ',' || isLineBlank(c); at = input_.position(), c = input_.next()) {
        if (c == ',' && found == 3) {
          throw FigureError(line, at.column,
                            "a comma after the third number; a line holds exactly x,y,z");
        }
        onlyBlanks = onlyBlanks && c != ',';
        if (c == '\r' && found == 3 && !loneReturn) {
          loneReturn = at;
        }
      }
      if (c == EOF || endsLine(c)) {
        if (onlyBlanks) {
          return std::nullopt;
        }
        if (found < 3) {
          throw tooFewNumbers(line, found);
        }
        cube = {numbers[0], numbers[1], numbers[2]};
        closerAt = at;
        return c == EOF ? Closer::FileEnd : Closer::LineEnd;
      }
      if (isCommentStart(c)) {
        if (onlyBlanks) {
          skipComment();
          return std::nullopt;
        }
        throw FigureError(line, at.column,
                          "a comment after a number; a comment takes a line of its own, "
                          "starting with # or ;");
      }
      const FilePosition tokenAt = at;
      const Field token = readToken(c, at);
      if (found == 3) {
        throw afterThirdNumber(token, tokenAt, loneReturn);
      }
      numbers[found++] = convert(token, line);
    }
  }

  // A blank that does not end the line: the CR of a CR LF pair does.
  bool isLineBlank(int c) { return isFieldBlank(c) && !(c == '\r' && input_.peek() == '\n'); }

  // A number of a lenient line, from `c` up to the blank, comma or line end
  // that closes it, which is left in `c` (taken at `at`).
  Field readToken(int& c, FilePosition& at) {
    Field field;
    for (; c != EOF && c != '\n' && c != ',' && !isFieldBlank(c);
         at = input_.position(), c = input_.next()) {
      take(field, static_cast<char>(c), at.column);
      if (field.tooLong && field.shownCut) {
        throw notANumber(at.line, field);
      }
    }
    return field;
  }

  static FigureError afterThirdNumber(const Field& token, FilePosition at,
                                      std::optional<FilePosition> loneReturn) {
    if (loneReturn) {
      return FigureError(loneReturn->line, loneReturn->column, std::string(kLoneReturn));
    }
    return FigureError(at.line, at.column,
                       quoted(token.shown, token.shownCut) +
                           " after the third number; a line holds exactly x,y,z");
  }

  // The rest of a comment line; a CR in it must end the line, or a file with
  // CR-only line ends would read as one long comment.
  void skipComment() {
    for (;;) {
      const FilePosition at = input_.position();
      const int c = input_.next();
      if (c == EOF || endsLine(c)) {
        return;
      }
      if (c == '\r') {
        throw FigureError(at.line, at.column, std::string(kLoneReturn));
      }
    }
  }

  // Reads one field, starting with the byte `c` already taken at `at`.
  Field readField(int c, FilePosition at) {
    Field field;
    for (;; at = input_.position(), c = input_.next()) {
      if (c == EOF || endsLine(c) || c == ',') {
        field.closer = c == EOF ? Closer::FileEnd : c == ',' ? Closer::Comma : Closer::LineEnd;
        field.closerAt = at;
        return field;
      }
      take(field, static_cast<char>(c), at.column);
      if (field.tooLong && field.shownCut) {
        throw notANumber(at.line, field);  // nothing more to learn from this field
      }
    }
  }

  static void take(Field& field, char c, std::size_t column) {
    field.nonEmpty = true;
    if (field.startColumn == 0 && isFieldBlank(c)) {
      if (field.firstBlankColumn == 0) {
        field.firstBlankColumn = column;
      }
      return;  // skipped by the conversion anyway
    }
    if (field.startColumn == 0) {
      field.startColumn = column;
    }
    if (field.shown.size() < kShownCapacity) {
      field.shown.push_back(c);
    } else {
      field.shownCut = true;
    }
    if (field.tooLong) {
      return;
    }
    const std::string& value = field.value;
    const bool loneZero = value == "0" || value == "+0" || value == "-0";
    if (loneZero && isDigit(c)) {
      field.value.back() = c;  // a leading zero does not change the value
    } else if (value.size() == kValueCapacity) {
      field.tooLong = true;
    } else {
      field.value.push_back(c);
    }
  }

  static bool isCoordinate(std::string_view text, std::int32_t& value) {
    return parseInteger(text, value) && value >= 0 && value <= kLargestCoordinate;
  }

  static std::int32_t convert(const Field& field, std::size_t line) {
    std::int32_t value = 0;
    if (field.startColumn != 0 && !field.tooLong && isCoordinate(field.value, value)) {
      return value;
    }
    throw fieldFault(field, line);
  }

  // What is wrong with a field that is not a coordinate, named as precisely as
  // its first bytes allow.
  static FigureError fieldFault(const Field& field, std::size_t line) {
    const std::string_view shown = field.shown;
    if (field.startColumn == 0) {
      return FigureError(line, field.firstBlankColumn,
                         "only blanks where a number should be; " + std::string(kLineHolds));
    }
    if (line == 1 && field.startColumn == 1 && shown.starts_with(kByteOrderMark)) {
      return FigureError(line, 1, "a byte-order mark; save the file as plain ASCII text");
    }
    if (shown.starts_with(';')) {
      return FigureError(line, field.startColumn,
                         "a comment, which only a picture may hold; a coordinate file holds "
                         "x,y,z lines only");
    }
    const std::size_t lineFeedless = shown.find('\r');
    if (lineFeedless != std::string::npos && lineFeedless + 1 < shown.size()) {
      return FigureError(line, field.startColumn + lineFeedless, std::string(kLoneReturn));
    }
    // A number with blanks after it deserves to be told what to remove.
    const std::size_t end = shown.find_last_not_of(" \t\r\v\f") + 1;
    std::int32_t value = 0;
    if (!field.shownCut && end < shown.size() && isCoordinate(shown.substr(0, end), value)) {
      return FigureError(line, field.startColumn + end,
                         blankName(shown[end]) + " after the number " +
                             std::string(shown.substr(0, end)) +
                             "; blanks may come before a number, not after it");
    }
    return notANumber(line, field);
  }

  static FigureError notANumber(std::size_t line, const Field& field) {
    return FigureError(line, field.startColumn,
                       quoted(field.shown, field.shownCut) + " is not a whole number from 0 to 9");
  }

  static FigureError tooFewNumbers(std::size_t line, std::size_t found) {
    const std::string count = found == 0   ? "no number"
                              : found == 1 ? "only 1 number"
                                           : "only " + std::to_string(found) + " numbers";
    return FigureError(line, 0, count + "; " + std::string(kLineHolds));
  }

  FigureError endsEarly(std::size_t line, std::size_t count) const {
    if (count == 0) {
      return FigureError(
          line, 0,
          "the file holds no cube; a figure has exactly " + exactly() + ", one x,y,z line each");
    }
    return FigureError(
        line, 0, "the file ends after " + cubesText(count) + "; a figure has exactly " + exactly());
  }

  std::string exactly() const { return (exact_ ? "" : "1 to ") + std::to_string(cubeCount_); }

  static CoordinateFigure figureOf(std::span<const CubePosition> listed) {
    return {boxAround(listed), lowCorner(listed)};
  }

  static void refuseRepeat(const std::array<CubePosition, kMostCubes>& cubes,
                           const std::array<std::size_t, kMostCubes>& lines, std::size_t last) {
    for (std::size_t i = 0; i < last; ++i) {
      if (cubes[i] == cubes[last]) {
        const CubePosition& cube = cubes[i];
        const std::string message = "repeats the cube " + std::to_string(cube.x) + "," +
                                    std::to_string(cube.y) + "," + std::to_string(cube.z) +
                                    " of line " + std::to_string(lines[i]);
        throw FigureError(lines[last], 0, message,
                          "line " + std::to_string(lines[last]) + " " + message);
      }
    }
  }

  void finish(Closer closer, FilePosition closerAt) {
    if (closer == Closer::FileEnd) {
      return;
    }
    if (strictness_ == Strictness::Strict) {
      throw FigureError(closerAt.line, closerAt.column,
                        "a line break after the 27th cube; the file must end right after its "
                        "last number");
    }
    skipTrailingLines();
  }

  // After the last cube the command line takes empty lines, lines of blanks
  // and comment lines, as editors and people leave them.
  void skipTrailingLines() {
    for (;;) {
      FilePosition at = input_.position();
      int c = input_.next();
      const std::size_t line = at.line;
      while (isLineBlank(c)) {
        at = input_.position();
        c = input_.next();
      }
      if (c == EOF) {
        return;
      }
      if (endsLine(c)) {
        continue;
      }
      if (isCommentStart(c)) {
        skipComment();
        continue;
      }
      if (isDigit(c) || c == '+' || c == '-' || c == ',') {
        throw FigureError(line, 0,
                          "a " + ordinal(cubeCount_ + 1) + " cube; a figure has " +
                              (exact_ ? "exactly " : "at most ") + std::to_string(cubeCount_));
      }
      throw FigureError(line, at.column,
                        showRestOfLine(c) + " after the " + ordinal(cubeCount_) +
                            " cube; only empty lines and comments may follow it");
    }
  }

  std::string showRestOfLine(int c) {
    std::string shown;
    for (; c != EOF && !endsLine(c); c = input_.next()) {
      if (shown.size() == kShownCapacity) {
        return quoted(shown, true);
      }
      shown.push_back(static_cast<char>(c));
    }
    return quoted(shown);
  }

  PositionedInput& input_;
  Strictness strictness_;
  std::size_t cubeCount_;
  bool exact_;
};

}  // namespace

CoordinateFigure readCoordinateFigure(PositionedInput& input, Strictness strictness,
                                      CubeLimit limit) {
  return CoordinateReader(input, strictness, limit).read();
}

Structure readCoordinates(PositionedInput& input, Strictness strictness) {
  return readCoordinateFigure(input, strictness).figure;
}

Structure readCoordinates(std::FILE* file, Strictness strictness) {
  if (strictness == Strictness::Strict) {
    PositionedInput input(file, PositionedInput::ReadErrors::EndTheInput);
    return readCoordinates(input, strictness);
  }
  PositionedInput input(file, PositionedInput::ReadErrors::Throw, {}, fileByteLimit);
  return readCoordinates(input, strictness);
}

Structure readCoordinates(std::string_view text, Strictness strictness) {
  PositionedInput input(
      text, strictness == Strictness::Strict ? PositionedInput::kNoLimit : fileByteLimit);
  return readCoordinates(input, strictness);
}

}  // namespace soma
