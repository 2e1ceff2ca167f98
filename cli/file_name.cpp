/*
 * Makes file names of arbitrary bytes fit for output. shownName copies a plain name unchanged and
 * otherwise rebuilds it in quotes, letter by letter; nameJson keeps the exact bytes, through
 * base64 when they are not UTF-8.
 */
#include "cli/file_name.h"

#include <array>
#include <cstdint>

#include "render/utf8.h"

namespace soma::cli {
namespace {

bool isControl(unsigned char byte) {
  return byte < 0x20 || byte == 0x7F;
}

bool needsQuotes(std::string_view name) {
  for (const char c : name) {
    // Plain char may be signed, and a byte such as 0xE9 would then be negative and pass for a
    // control byte.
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
    // Tab is 9, so index 2 picks 't'.
    out.append({'\\', kLetters[byte - 7]});
    return;
  }
  if (byte == '"' || byte == '\\') {
    out.append({'\\', static_cast<char>(byte)});
    return;
  }
  // Always three digits, so a digit that follows in the name cannot be read as part of the escape.
  // 0xE9 splits into 3, 5 and 1, giving \351.
  out.append({'\\', static_cast<char>('0' + (byte >> 6)), static_cast<char>('0' + (byte >> 3 & 7)),
              static_cast<char>('0' + (byte & 7))});
}

}  // namespace

std::string shownName(std::string_view name) {
  if (!needsQuotes(name)) {
    return std::string(name);
  }
  std::string out = "\"";
  while (!name.empty()) {
    const auto byte = static_cast<unsigned char>(name[0]);
    // A well-formed letter beyond ASCII stays as it is; a stray byte does not.
    const std::size_t length = utf8Length(name);
    if (length > 1) {
      out.append(name.substr(0, length));
      name.remove_prefix(length);
      continue;
    }
    // Length 0 marks a byte that starts no well-formed letter; it is escaped alone and reading
    // resumes at the next byte.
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
      // A group of n bytes gives n + 1 letters, the rest is padding: "M" alone becomes 0x4D0000
      // and is written "TQ==".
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
