// The conventions every text of the dialogue follows, in one place.
//
// Questions and results go to `out`, messages of caught errors to `err`.
// Every line break is a newline followed by a flush of its stream, and `out`
// is flushed before every read, so a prompt is always visible while the
// program waits. An answer is one word: white space ahead of it is skipped,
// and whatever follows it on the line is left for the next question.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <string>
#include <string_view>

namespace soma {

// Thrown when standard input ends (or fails) while an answer is awaited. It
// deliberately does not derive from std::exception, so that the error
// handlers of a pass let it through to the end of the dialogue.
struct EndOfInput {};

class Console {
 public:
  Console(std::istream& in, std::ostream& out, std::ostream& err) : in_(in), out_(out), err_(err) {}

  std::ostream& out() { return out_; }
  std::ostream& err() { return err_; }

  // A line break on standard output.
  void lineBreak();
  // A line break, the text and a line break: a question or a report.
  void say(std::string_view text);
  // A line break and the text, with no line break after it: a prompt.
  void prompt(std::string_view text);
  // A line break, the text and a line break, on standard error.
  void complain(std::string_view text);

  // Flushes standard output, then reads one word; throws EndOfInput.
  std::string readWord();

 private:
  std::istream& in_;
  std::ostream& out_;
  std::ostream& err_;
};

// Asks a yes/no question until "y", "Y", "o" or "O" (yes) or "n", "N" (no)
// is typed; only the short prompt is repeated after a wrong word.
bool askYesNo(Console& console, std::string_view question);

// Reads words until parseInteger turns one into a value from `low` to `high`;
// the first read follows `firstPrompt`, each further one `retryPrompt`.
std::int64_t askNumberInRange(Console& console, std::string_view firstPrompt,
                              std::string_view retryPrompt, std::int64_t low, std::int64_t high);

}  // namespace soma
