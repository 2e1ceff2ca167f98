/*
 * Builds the text of the two exceptions the readers throw, and the short phrases their messages
 * share. Each exception composes its sentence once, in its constructor, and hands it to the
 * standard base class, while the bare message or reason is kept beside it. The other functions are
 * string builders that keep no state between calls.
 */
#include "structure/figure_error.h"

#include <system_error>
#include <utility>

namespace soma {
namespace {

std::string positioned(std::size_t line, std::size_t column, const std::string& message) {
  std::string text = "line " + std::to_string(line);
  if (column != 0) {
    text += ", column " + std::to_string(column);
  }
  return text + ": " + message;
}

// The generic category words errors as strerror does, and is safe to call
// from the threads that read several files at once.
std::string reasonOf(int errorNumber) {
  return std::error_code(errorNumber, std::generic_category()).message();
}

std::string stepText(FileAccessError::Step step) {
  return step == FileAccessError::Step::Open ? "cannot open: " : "cannot read: ";
}

}  // namespace

std::string quoted(std::string_view bytes, bool cut) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string text = "'";
  for (const char c : bytes) {
    // Where char is signed, byte 0xEF would be negative. As unsigned it is 239, whose halves 14
    // and 15 pick E and F from kHex.
    const auto byte = static_cast<unsigned char>(c);
    if (c == '\t') {
      text += "\\t";
    } else if (c == '\r') {
      text += "\\r";
    } else if (byte >= 0x20 && byte < 0x7F) {
      text += c;
    } else {
      text += {'\\', 'x', kHex[byte >> 4], kHex[byte & 0xF]};
    }
  }
  return text + (cut ? "...'" : "'");
}

std::string ordinal(std::size_t number) {
  // The last two digits decide first, because 11 to 13 take "th": 111 gives "111th", while 121
  // leaves 21 and gives "121st".
  const std::size_t lastTwo = number % 100;
  const char* suffix = "th";
  if (lastTwo < 11 || lastTwo > 13) {
    suffix = number % 10 == 1 ? "st" : number % 10 == 2 ? "nd" : number % 10 == 3 ? "rd" : "th";
  }
  return std::to_string(number) + suffix;
}

FigureError::FigureError(std::size_t line, std::size_t column, const std::string& message)
    : FigureError(line, column, message, positioned(line, column, message)) {}

FigureError::FigureError(std::size_t line, std::size_t column, std::string message,
                         const std::string& sentence)
    : std::invalid_argument(sentence), line_(line), column_(column), message_(std::move(message)) {}

std::string diagnosticLine(std::string_view name, std::size_t line, std::size_t column,
                           std::string_view what) {
  std::string text(name);
  if (line != 0) {
    text += ':' + std::to_string(line);
    if (column != 0) {
      text += ':' + std::to_string(column);
    }
  }
  return text.append(": ").append(what);
}

std::string cubesText(std::int64_t count) {
  return std::to_string(count) + (count == 1 ? " cube" : " cubes");
}

// The base class is built before reason_ exists, so the reason is worded separately for each.
FileAccessError::FileAccessError(Step step, int errorNumber)
    : std::runtime_error(stepText(step) + reasonOf(errorNumber)),
      step_(step),
      reason_(reasonOf(errorNumber)) {}

}  // namespace soma
