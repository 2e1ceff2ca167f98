/*
 * Each search starts one character past the last hit, so "aa" counts twice in "aaa".
 */
#include "text_occurrences.h"

namespace soma::render_testing {

std::size_t occurrences(const std::string& text, const std::string& part) {
  std::size_t count = 0;
  for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) {
    ++count;
  }
  return count;
}

}  // namespace soma::render_testing
