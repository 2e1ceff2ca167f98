/*
 * Writes the dialogue's texts and reads its answers one word at a time. The two asking functions
 * loop until a word is acceptable, and leave otherwise only through the EndOfInput that readWord
 * throws.
 */
#include "dialogue/console.h"

#include <istream>
#include <ostream>

#include "structure/parse_integer.h"

namespace soma {

void Console::lineBreak() {
  out_ << '\n' << std::flush;
}

void Console::say(std::string_view text) {
  lineBreak();
  out_ << text;
  lineBreak();
}

void Console::prompt(std::string_view text) {
  lineBreak();
  out_ << text << std::flush;
}

// Does not use lineBreak, which writes to the other stream.
void Console::complain(std::string_view text) {
  err_ << '\n' << std::flush << text << '\n' << std::flush;
}

std::string Console::readWord() {
  out_ << std::flush;
  std::string word;
  if (!(in_ >> word)) {
    throw EndOfInput{};
  }
  return word;
}

// Whole words are compared, so "oui" is refused. Typing "x y" on one line refuses "x", then takes
// "y" as the answer to the repeated prompt.
bool askYesNo(Console& console, std::string_view question) {
  console.say(question);
  console.out() << "  Entrez y ou o pour oui, ou n pour non :  ";
  for (;;) {
    const std::string answer = console.readWord();
    if (answer == "y" || answer == "Y" || answer == "o" || answer == "O") {
      return true;
    }
    if (answer == "n" || answer == "N") {
      return false;
    }
    console.prompt("  Entrez y ou o pour oui, ou n pour non :  ");
  }
}

// `low` must be above 0 for unreadable words to be refused.
std::int64_t askNumberInRange(Console& console, std::string_view firstPrompt,
                              std::string_view retryPrompt, std::int64_t low, std::int64_t high) {
  console.prompt(firstPrompt);
  for (;;) {
    // A word that does not convert counts as 0, which every caller refuses.
    std::int32_t value = 0;
    parseInteger(console.readWord(), value);
    if (value >= low && value <= high) {
      return value;
    }
    console.prompt(retryPrompt);
  }
}

}  // namespace soma
