// The one rule for whole numbers on the command line, at its bounds: a digit
// above a one-digit bound, the largest 64-bit values, signs and zeros.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "cli/number_option.h"

namespace soma::cli {
namespace {

using Outcome = WholeNumber::Outcome;

TEST(WholeNumber, ReadsWithinItsBoundsOnly) {
  constexpr std::uint64_t kMost64 = 18446744073709551615U;
  const struct {
    std::string text;
    std::uint64_t least;
    std::uint64_t most;
    Outcome outcome;
    std::uint64_t value;
  } cases[] = {
      {"5", 1, 5, Outcome::Number, 5},
      // A digit above the bound itself: (most - digit) must not wrap.
      {"6", 1, 5, Outcome::TooLarge, 0},
      {"9", 1, 5, Outcome::TooLarge, 0},
      {"0", 1, 5, Outcome::TooSmall, 0},
      {"05", 1, 5, Outcome::Number, 5},
      {"+5", 1, 5, Outcome::Number, 5},
      {"-5", 1, 5, Outcome::TooSmall, 0},
      {"-0", 0, 5, Outcome::Number, 0},
      {"51", 1, 5, Outcome::TooLarge, 0},
      {"1024", 1, 1024, Outcome::Number, 1024},
      {"1025", 1, 1024, Outcome::TooLarge, 0},
      {"4294967295", 1, 4294967295U, Outcome::Number, 4294967295U},
      {"4294967296", 1, 4294967295U, Outcome::TooLarge, 0},
      {"18446744073709551615", 0, kMost64, Outcome::Number, kMost64},
      {"18446744073709551616", 0, kMost64, Outcome::TooLarge, 0},
      {std::string(1000, '9'), 1, kMost64, Outcome::TooLarge, 0},
      {std::string(1000, '0') + "7", 1, 9, Outcome::Number, 7},
      {"", 1, 5, Outcome::NotANumber, 0},
      {"+", 1, 5, Outcome::NotANumber, 0},
      {"3x", 1, 5, Outcome::NotANumber, 0},
      {" 3", 1, 5, Outcome::NotANumber, 0},
      {"++3", 1, 5, Outcome::NotANumber, 0},
      {"0x3", 1, 5, Outcome::NotANumber, 0},
  };
  for (const auto& test : cases) {
    const WholeNumber reading = readWholeNumber(test.text, test.least, test.most);
    EXPECT_EQ(reading.outcome, test.outcome) << test.text.substr(0, 30);
    EXPECT_EQ(reading.value, test.value) << test.text.substr(0, 30);
  }
}

// The option's own text is rewritten to plain digits for the parser, which
// would read "010" as octal.
TEST(WholeNumber, HandsTheParserPlainDigits) {
  const CLI::Validator validator = wholeNumber(1, 100);
  for (const auto& [given, handed] : {std::pair{"010", "10"}, {"+7", "7"}, {"100", "100"}}) {
    std::string text = given;
    EXPECT_EQ(validator(text), "");
    EXPECT_EQ(text, handed);
  }
  std::string tooLarge = "101";
  EXPECT_EQ(validator(tooLarge), "'101' is too large: give a whole number from 1 to 100");
}

}  // namespace
}  // namespace soma::cli
