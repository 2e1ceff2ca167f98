#include "cli/number_option.h"

#include "structure/figure_error.h"

namespace soma::cli {

WholeNumber readWholeNumber(std::string_view text, std::uint64_t least, std::uint64_t most) {
  using Outcome = WholeNumber::Outcome;
  // A minus sign makes a number below every bound but 0.
  const bool negative = !text.empty() && text.front() == '-';
  if (!text.empty() && (text.front() == '+' || negative)) {
    text.remove_prefix(1);
  }
  if (text.empty() || text.find_first_not_of("0123456789") != std::string_view::npos) {
    return {Outcome::NotANumber, 0};
  }
  std::uint64_t value = 0;
  for (const char digit : text) {
    const auto next = static_cast<std::uint64_t>(digit - '0');
    // value * 10 + next > most, asked without overflow and without
    // subtracting next from a bound it may exceed.
    if (value > most / 10 || (value == most / 10 && next > most % 10)) {
      return {negative ? Outcome::TooSmall : Outcome::TooLarge, 0};
    }
    value = value * 10 + next;
  }
  if ((negative && value != 0) || value < least) {
    return {Outcome::TooSmall, 0};
  }
  return {Outcome::Number, value};
}

std::string wholeNumberFault(const WholeNumber& reading, std::string_view text) {
  // As a file's bytes are shown: a newline or a stray byte in a value must
  // not break the one-line message.
  const std::string shown = soma::quoted(text);
  switch (reading.outcome) {
    case WholeNumber::Outcome::Number:
      break;
    case WholeNumber::Outcome::NotANumber:
      return shown + " is not a number";
    case WholeNumber::Outcome::TooSmall:
      return shown + " is too small";
    case WholeNumber::Outcome::TooLarge:
      return shown + " is too large";
  }
  return {};
}

CLI::Validator wholeNumber(std::uint64_t least, std::uint64_t most) {
  const std::string range =
      "give a whole number from " + std::to_string(least) + " to " + std::to_string(most);
  return CLI::Validator(
      [least, most, range](std::string& text) {
        const WholeNumber reading = readWholeNumber(text, least, most);
        if (reading.outcome != WholeNumber::Outcome::Number) {
          return wholeNumberFault(reading, text) + ": " + range;
        }
        text = std::to_string(reading.value);
        return std::string();
      },
      "");
}

}  // namespace soma::cli
