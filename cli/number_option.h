// Whole numbers on the command line (`--jobs N`, `--max N`, the numbers of
// `--show 1,5,7-9`), read by one rule everywhere: decimal digits, which leading
// zeros and a sign do not change, as in the figure files and the dialogue's
// answers (a negative number is simply too small). So `--max 007`, `--max=+7` and `--max 7` are the
// same, and `--max 010` is ten, never octal eight.
//
// A refused number gets one message for every option, naming it and what it
// takes: "--jobs: '0' is too small: give a whole number from 1 to 1024".
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include <CLI/CLI.hpp>

namespace soma::cli {

struct WholeNumber {
  enum class Outcome { Number, NotANumber, TooSmall, TooLarge };
  Outcome outcome = Outcome::NotANumber;
  std::uint64_t value = 0;  // when Number
};

// Reads `text` as a whole number from `least` to `most`. A number of any
// length is told too large, not "not a number", and costs nothing to refuse.
WholeNumber readWholeNumber(std::string_view text, std::uint64_t least, std::uint64_t most);

// What is wrong with `text`, for a refusal: "'0' is too small", "'x' is not a
// whole number"; empty for a number.
std::string wholeNumberFault(const WholeNumber& reading, std::string_view text);

// For `->transform(...)`: refuses what readWholeNumber refuses, and hands the
// option its value as plain decimal digits, so that the parser's own
// conversion (which reads a leading 0 as octal) never sees the zeros.
CLI::Validator wholeNumber(std::uint64_t least, std::uint64_t most);

}  // namespace soma::cli
