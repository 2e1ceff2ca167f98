// Reading a figure file into a Structure.
//
// The format: ASCII text, 27 coordinate lines "x,y,z" with each number from 0
// to 9, empty lines allowed before and between them, and nothing at all after
// the third number of the 27th line, not even a line end. LF and CR LF line
// ends read alike. Within a line, empty fields (",3,,0,9") are skipped; every
// other field must be a whole number as parseInteger reads it.
//
// The file is read one character at a time and the reader stops at the first
// violation. A field is kept in a buffer of a few characters only: blanks ahead
// of a number and extra leading zeros cannot change its value and are dropped,
// and anything longer can no longer be a number from 0 to 9. So no line is ever
// held whole, and naming an endless device gives a prompt refusal.
#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>

#include "structure/parse_integer.h"
#include "structure/structure.h"

namespace soma {
namespace {

constexpr int kCubeCount = 27;
constexpr std::int32_t kLargestCoordinate = 9;
// Sign and one digit is the longest form a valid field can be brought to.
constexpr std::size_t kFieldCapacity = 2;

using Triple = std::array<std::int32_t, 3>;

[[noreturn]] void formatViolation() {
  throw std::invalid_argument("File format not valid!");
}

bool isFieldBlank(int c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f';
}
bool isDigit(int c) {
  return c >= '0' && c <= '9';
}

// How a field or a line was closed.
enum class Closer { Comma, LineEnd, FileEnd };

// The file is read through C stdio rather than a stream buffer: a read error
// then simply ends the input, instead of surfacing as an exception that would
// pass for a file that cannot be opened.
class FigureReader {
 public:
  explicit FigureReader(std::FILE* file) : file_(file) {}

  // Reads the 27 coordinate lines; throws on the first violation.
  std::array<Triple, kCubeCount> readCubes() {
    std::array<Triple, kCubeCount> cubes{};
    for (int count = 0; count < kCubeCount;) {
      const int first = next();
      if (first == EOF) {
        formatViolation();
      }
      if (endsLine(first)) {
        continue;  // an empty line
      }
      const Closer closer = readCoordinateLine(first, cubes[count]);
      ++count;
      if (count == kCubeCount && closer != Closer::FileEnd) {
        formatViolation();
      }
    }
    return cubes;
  }

 private:
  // Consumes the LF of a CR LF pair, so that both line ends look the same.
  bool endsLine(int c) {
    if (c == '\n') {
      return true;
    }
    if (c == '\r') {
      const int following = next();
      if (following == '\n') {
        return true;
      }
      if (following != EOF) {
        std::ungetc(following, file_);
      }
    }
    return false;
  }

  Closer readCoordinateLine(int c, Triple& triple) {
    int found = 0;
    for (;;) {
      std::string field;
      bool nonEmpty = false;
      const Closer closer = readField(c, field, nonEmpty);
      if (nonEmpty) {
        std::int32_t value = 0;
        if (!parseInteger(field, value) || value < 0 || value > kLargestCoordinate) {
          formatViolation();
        }
        triple[found++] = value;
        if (found == 3) {
          if (closer == Closer::Comma) {
            formatViolation();
          }
          return closer;
        }
      }
      if (closer != Closer::Comma) {
        formatViolation();  // the line ended before its third number
      }
      c = next();
    }
  }

  // Reads one field, starting with the character `c` already taken.
  Closer readField(int c, std::string& field, bool& nonEmpty) {
    for (;; c = next()) {
      if (c == EOF) {
        return Closer::FileEnd;
      }
      if (endsLine(c)) {
        return Closer::LineEnd;
      }
      if (c == ',') {
        return Closer::Comma;
      }
      nonEmpty = true;
      appendCompact(field, static_cast<char>(c));
    }
  }

  static void appendCompact(std::string& field, char c) {
    if (field.empty() && isFieldBlank(c)) {
      return;  // skipped by the conversion anyway
    }
    const bool loneZero = field == "0" || field == "+0" || field == "-0";
    if (loneZero && isDigit(c)) {
      field.back() = c;  // a leading zero does not change the value
      return;
    }
    if (field.size() == kFieldCapacity) {
      formatViolation();  // too long for a number from 0 to 9
    }
    field.push_back(c);
  }

  int next() { return std::getc(file_); }

  std::FILE* file_;
};

std::array<Triple, kCubeCount> readCubeFile(const std::string& fileName) {
  // A path cannot hold a NUL byte: cut there, the name would open another file.
  std::error_code ignored;
  const bool unusable =
      fileName.find('\0') != std::string::npos || std::filesystem::is_directory(fileName, ignored);
  const std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(
      unusable ? nullptr : std::fopen(fileName.c_str(), "rb"), &std::fclose);
  if (file == nullptr) {
    throw std::runtime_error("File does not exist or cannot be read!");
  }
  return FigureReader(file.get()).readCubes();
}

}  // namespace

Structure::Structure(const std::string& fileName) {
  const std::array<Triple, kCubeCount> cubes = readCubeFile(fileName);
  Triple low{kLargestCoordinate, kLargestCoordinate, kLargestCoordinate};
  Triple high{0, 0, 0};
  for (const Triple& cube : cubes) {
    for (std::size_t axis = 0; axis < 3; ++axis) {
      low[axis] = std::min(low[axis], cube[axis]);
      high[axis] = std::max(high[axis], cube[axis]);
    }
  }
  *this = Structure(high[0] - low[0] + 1, high[1] - low[1] + 1, high[2] - low[2] + 1);
  for (const Triple& cube : cubes) {
    cell(cube[0] - low[0], cube[1] - low[1], cube[2] - low[2]) = true;
  }
}

}  // namespace soma
