#include "cli/file_name.h"

#include <array>
#include <cstdint>

namespace soma::cli {
namespace {

// The length of the UTF-8 sequence at the start of `bytes`, or 0 when it is
// not a well-formed one.
std::size_t sequenceLength(std::string_view bytes) {
  const auto lead = static_cast<unsigned char>(bytes[0]);
  if (lead < 0x80) {
    return 1;
  }
  std::size_t length = 0;
  unsigned char low = 0x80;   // the bounds of the second byte, which rule out
  unsigned char high = 0xBF;  // overlong forms, surrogates and beyond U+10FFFF
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    low = lead == 0xE0 ? 0xA0 : 0x80;
    high = lead == 0xED ? 0x9F : 0xBF;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    low = lead == 0xF0 ? 0x90 : 0x80;
    high = lead == 0xF4 ? 0x8F : 0xBF;
  } else {
    return 0;
  }
  if (bytes.size() < length) {
    return 0;
  }
  for (std::size_t i = 1; i < length; ++i) {
    const auto next = static_cast<unsigned char>(bytes[i]);
    if (next < (i == 1 ? low : 0x80) || next > (i == 1 ? high : 0xBF)) {
      return 0;
    }
  }
  return length;
}

bool isControl(unsigned char byte) {
  return byte < 0x20 || byte == 0x7F;
}

bool needsQuotes(std::string_view name) {
  for (const char c : name) {
    const auto byte = static_cast<unsigned char>(c);
    if (isControl(byte) || c == '"' || c == '\\') {
      return true;
    }
  }
  return !isUtf8(name);
}

void appendEscaped(std::string& out, unsigned char byte) {
  static constexpr std::string_view kLetters = "abtnvfr";  // \a (7) to \r (13)
  if (byte >= 7 && byte <= 13) {
    out.append({'\\', kLetters[byte - 7]});
    return;
  }
  if (byte == '"' || byte == '\\') {
    out.append({'\\', static_cast<char>(byte)});
    return;
  }
  out.append({'\\', static_cast<char>('0' + (byte >> 6)), static_cast<char>('0' + (byte >> 3 & 7)),
              static_cast<char>('0' + (byte & 7))});
}

}  // namespace

bool isUtf8(std::string_view bytes) {
  while (!bytes.empty()) {
    const std::size_t length = sequenceLength(bytes);
    if (length == 0) {
      return false;
    }
    bytes.remove_prefix(length);
  }
  return true;
}

std::string shownName(std::string_view name) {
  if (!needsQuotes(name)) {
    return std::string(name);
  }
  std::string out = "\"";
  while (!name.empty()) {
    const auto byte = static_cast<unsigned char>(name[0]);
    // A well-formed letter beyond ASCII stays as it is; a stray byte does not.
    const std::size_t length = sequenceLength(name);
    if (length > 1) {
      out.append(name.substr(0, length));
      name.remove_prefix(length);
      continue;
    }
    if (length == 0 || isControl(byte) || byte == '"' || byte == '\\') {
      appendEscaped(out, byte);
    } else {
      out.push_back(static_cast<char>(byte));
    }
    name.remove_prefix(1);
  }
  return out + "\"";
}

std::string base64(std::string_view bytes) {
  static constexpr std::string_view kAlphabet =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  out.reserve((bytes.size() + 2) / 3 * 4);
  for (std::size_t at = 0; at < bytes.size(); at += 3) {
    const std::size_t taken = std::min<std::size_t>(3, bytes.size() - at);
    std::uint32_t group = 0;
    for (std::size_t i = 0; i < 3; ++i) {
      group = group << 8 | (i < taken ? static_cast<unsigned char>(bytes[at + i]) : 0U);
    }
    for (std::size_t i = 0; i < 4; ++i) {
      out.push_back(i <= taken ? kAlphabet[group >> (18 - 6 * i) & 63] : '=');
    }
  }
  return out;
}

nlohmann::json nameJson(std::string_view name) {
  if (isUtf8(name)) {
    return {{"text", std::string(name)}};
  }
  return {{"bytes", base64(name)}};
}

}  // namespace soma::cli
