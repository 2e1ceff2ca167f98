#include "structure/figure_file.h"

#include <cerrno>
#include <optional>
#include <utility>

#include "structure/coordinate_file.h"
#include "structure/figure_error.h"
#include "structure/open_file.h"
#include "structure/positioned_input.h"

namespace soma {
namespace {

constexpr std::size_t kDecisionBytes = 64 * 1024;
constexpr std::string_view kHeaderWord = "Couche";

// Decides the format from the bytes of the first meaningful line, fed one at
// a time; blanks, empty lines and comment lines only move it along.
class FormatSniffer {
 public:
  // The format, once the bytes so far decide it.
  std::optional<FigureFormat> take(char c) {
    if (c == '\n') {
      if (content_ > 0) {
        return FigureFormat::Picture;  // a meaningful line without digits or commas
      }
      inComment_ = false;
      return std::nullopt;
    }
    if (inComment_ || c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f') {
      return std::nullopt;
    }
    if (c == ';') {
      inComment_ = true;
      return std::nullopt;
    }
    if (content_ < kHeaderWord.size() && kHeaderWord[content_] != c) {
      header_ = false;
    }
    ++content_;
    if (header_ && content_ == kHeaderWord.size()) {
      return FigureFormat::Picture;
    }
    if (!header_ && ((c >= '0' && c <= '9') || c == ',')) {
      return FigureFormat::Coordinates;
    }
    return std::nullopt;
  }

  // A file that ended, or ran too long, before deciding holds neither digits
  // nor commas so far: whatever it is, the picture reader says best what is
  // wrong with it.
  static FigureFormat undecided() { return FigureFormat::Picture; }

 private:
  std::size_t content_ = 0;  // bytes of the line that are neither blanks nor comment
  bool header_ = true;       // those bytes so far begin "Couche"
  bool inComment_ = false;
};

FigureFile readAs(FigureFormat format, PositionedInput& input, std::span<const char> markLetters) {
  if (format == FigureFormat::Coordinates) {
    return {readCoordinates(input, Strictness::Lenient), {}, format};
  }
  FigureDrawing drawing = readPicture(input, markLetters);
  return {std::move(drawing.figure), std::move(drawing.marks), format};
}

FigureFormat sniff(std::string_view text) {
  FormatSniffer sniffer;
  for (const char c : text.substr(0, kDecisionBytes)) {
    if (const std::optional<FigureFormat> format = sniffer.take(c)) {
      return *format;
    }
  }
  return FormatSniffer::undecided();
}

}  // namespace

FigureFile readFigure(std::string_view text, std::span<const char> markLetters) {
  PositionedInput input(text);
  return readAs(sniff(text), input, markLetters);
}

FigureFile readFigure(std::FILE* file, std::span<const char> markLetters) {
  // The bytes looked at are handed to the reader, so that a pipe works too.
  std::string start;
  FormatSniffer sniffer;
  std::optional<FigureFormat> format;
  while (!format && start.size() < kDecisionBytes) {
    errno = 0;
    const int c = std::getc(file);
    if (c == EOF) {
      if (std::ferror(file) != 0) {
        throw FileAccessError(FileAccessError::Step::Read, errno != 0 ? errno : EIO);
      }
      PositionedInput input(nullptr, PositionedInput::ReadErrors::Throw, std::move(start));
      return readAs(FormatSniffer::undecided(), input, markLetters);
    }
    start.push_back(static_cast<char>(c));
    format = sniffer.take(static_cast<char>(c));
  }
  PositionedInput input(file, PositionedInput::ReadErrors::Throw, std::move(start));
  return readAs(format.value_or(FormatSniffer::undecided()), input, markLetters);
}

FigureFile readFigureFile(const std::string& name, std::span<const char> markLetters) {
  if (name == "-") {
    return readFigure(stdin, markLetters);
  }
  const FileHandle file = openFigureFile(name);
  return readFigure(file.get(), markLetters);
}

}  // namespace soma
