#include "structure/parse_integer.h"

#include <cstddef>

namespace soma {
namespace {

bool isBlank(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

bool isDigit(char c) {
  return c >= '0' && c <= '9';
}

}  // namespace

bool parseInteger(std::string_view text, std::int32_t& value) {
  std::size_t pos = 0;
  while (pos < text.size() && isBlank(text[pos])) {
    ++pos;
  }
  bool negative = false;
  if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) {
    negative = text[pos] == '-';
    ++pos;
  }
  if (pos == text.size() || !isDigit(text[pos])) {
    return false;
  }
  // The magnitude is kept in 64 bits and checked after each digit, so it can
  // never overflow however many digits follow.
  constexpr std::int64_t kLargestMagnitude = std::int64_t{INT32_MAX} + 1;
  std::int64_t magnitude = 0;
  for (; pos < text.size() && isDigit(text[pos]); ++pos) {
    magnitude = magnitude * 10 + (text[pos] - '0');
    if (magnitude > kLargestMagnitude) {
      return false;
    }
  }
  if (pos != text.size()) {
    return false;
  }
  if (!negative && magnitude > INT32_MAX) {
    return false;
  }
  value = static_cast<std::int32_t>(negative ? -magnitude : magnitude);
  return true;
}

}  // namespace soma
