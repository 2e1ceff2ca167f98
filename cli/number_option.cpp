#include "cli/number_option.h"

#include <string>

namespace soma::cli {
namespace {

// Digits beyond the largest bound's twenty are always too large; the check
// stops there so that a megabyte of digits costs nothing.
constexpr std::size_t kMostDigits = 20;

bool readWholeNumber(const std::string& text, std::uint64_t most, std::uint64_t& value) {
  if (text.empty() || text.size() > kMostDigits) {
    return false;
  }
  value = 0;
  for (const char digit : text) {
    if (digit < '0' || digit > '9') {
      return false;
    }
    const auto next = static_cast<std::uint64_t>(digit - '0');
    if (value > (most - next) / 10) {
      return false;
    }
    value = value * 10 + next;
  }
  return true;
}

}  // namespace

CLI::Validator wholeNumber(std::uint64_t least, std::uint64_t most) {
  const std::string range = "from " + std::to_string(least) + " to " + std::to_string(most);
  return CLI::Validator(
      [least, most, range](std::string& text) {
        std::uint64_t value = 0;
        if (readWholeNumber(text, most, value) && value >= least) {
          return std::string();
        }
        return "'" + text + "' is not a whole number " + range;
      },
      "");
}

}  // namespace soma::cli
