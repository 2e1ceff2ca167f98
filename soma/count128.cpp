/*
 * Writes a count in decimal, taking the digits off from the last to the first.
 */
#include "soma/count128.h"

#include <algorithm>

namespace soma {

std::string toDecimal(Count128 count) {
  std::string digits;
  // The body runs once even for 0, which gives "0".
  do {
    digits.push_back(static_cast<char>('0' + static_cast<int>(count % 10)));
    count /= 10;
  } while (count != 0);
  std::reverse(digits.begin(), digits.end());
  return digits;
}

}  // namespace soma
