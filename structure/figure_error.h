// What the figure readers throw when a file cannot be used, in words that
// tell the user where to look and what to change.
//
// FigureError: the content breaks the format. It carries the line and the
// column of the fault (1-based; column 0 when the fault belongs to a whole
// line) and the message without its position, so that a caller can print
// "NAME:LINE:COLUMN: message" the way compilers do. what() is the same fault
// as one sentence, e.g. "line 5, column 3: '1.5' is not a whole number from 0
// to 9".
//
// FileAccessError: the file cannot be opened or read at all; what() is
// "cannot open: REASON" or "cannot read: REASON", REASON being the system's
// own wording (strerror).
#pragma once

#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>

namespace soma {

class FigureError : public std::invalid_argument {
 public:
  // what() is "line L, column C: message", or "line L: message" for column 0.
  FigureError(std::size_t line, std::size_t column, const std::string& message);
  // For a fault whose sentence reads better with the position as its subject
  // ("line 14 repeats the cube 0,1,2 of line 3"): what() is `sentence`.
  FigureError(std::size_t line, std::size_t column, std::string message,
              const std::string& sentence);

  std::size_t line() const { return line_; }
  std::size_t column() const { return column_; }
  const std::string& message() const { return message_; }

 private:
  std::size_t line_;
  std::size_t column_;
  std::string message_;
};

class FileAccessError : public std::runtime_error {
 public:
  enum class Step { Open, Read };
  // `errorNumber` is an errno value; its strerror text becomes the reason.
  FileAccessError(Step step, int errorNumber);

  Step step() const { return step_; }
  const std::string& reason() const { return reason_; }

 private:
  Step step_;
  std::string reason_;
};

// Bytes of a file as a message shows them: in single quotes, a printable
// ASCII byte as itself, tab and CR as \t and \r, any other byte as \xHH, and
// "..." before the closing quote when `cut` says the bytes go on.
std::string quoted(std::string_view bytes, bool cut = false);

// A fault as compilers write it, so that editors jump to it: "NAME:LINE:COLUMN: what", the
// column left out when the fault is a whole line's (column 0), the line when it has no
// position (line 0). Every face that names a file writes its faults so.
std::string diagnosticLine(std::string_view name, std::size_t line, std::size_t column,
                           std::string_view what);

// "1 cube", "27 cubes": the words of a message that counts cubes.
std::string cubesText(std::int64_t count);

// "1st", "2nd", "28th": the words of a message that counts cubes or lines.
std::string ordinal(std::size_t number);

}  // namespace soma
