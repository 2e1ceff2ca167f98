#include "render/utf8.h"

namespace soma {

std::size_t utf8Length(std::string_view bytes) {
  const auto lead = static_cast<unsigned char>(bytes[0]);
  if (lead < 0x80U) {
    return 1;
  }
  // The second byte's range depends on the first: it is what rules out
  // overlong forms, surrogates and code points beyond U+10FFFF. The later
  // bytes are any continuation bytes.
  std::size_t length = 0;
  unsigned char secondLow = 0x80U;
  unsigned char secondHigh = 0xBFU;
  if (lead >= 0xC2U && lead <= 0xDFU) {
    length = 2;
  } else if (lead >= 0xE0U && lead <= 0xEFU) {
    length = 3;
    secondLow = lead == 0xE0U ? 0xA0U : 0x80U;
    secondHigh = lead == 0xEDU ? 0x9FU : 0xBFU;
  } else if (lead >= 0xF0U && lead <= 0xF4U) {
    length = 4;
    secondLow = lead == 0xF0U ? 0x90U : 0x80U;
    secondHigh = lead == 0xF4U ? 0x8FU : 0xBFU;
  } else {
    return 0;
  }
  if (bytes.size() < length) {
    return 0;
  }
  for (std::size_t i = 1; i < length; ++i) {
    const auto next = static_cast<unsigned char>(bytes[i]);
    const unsigned char low = i == 1 ? secondLow : 0x80U;
    const unsigned char high = i == 1 ? secondHigh : 0xBFU;
    if (next < low || next > high) {
      return 0;
    }
  }
  return length;
}

bool isUtf8(std::string_view bytes) {
  while (!bytes.empty()) {
    const std::size_t length = utf8Length(bytes);
    if (length == 0) {
      return false;
    }
    bytes.remove_prefix(length);
  }
  return true;
}

}  // namespace soma
