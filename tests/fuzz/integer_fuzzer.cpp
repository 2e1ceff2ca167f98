// Fuzz target: parseInteger, which reads every answer of the dialogue and
// every field of a figure file, on arbitrary bytes. A number is defined as what
// a formatted extraction of a signed 32-bit integer from a stream over the text
// takes, with nothing left over; the target holds parseInteger to exactly that,
// and to leaving its output untouched when it fails.
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>
#include <string_view>

#include "structure/parse_integer.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);

  std::istringstream in(text);
  std::int32_t expected = 0;
  const bool expectedOk =
      static_cast<bool>(in >> expected) && in.peek() == std::istringstream::traits_type::eof();

  constexpr std::int32_t kUntouched = 0x5eed;
  std::int32_t value = kUntouched;
  const bool ok = soma::parseInteger(text, value);
  if (ok != expectedOk || value != (ok ? expected : kUntouched)) {
    std::abort();
  }
  return 0;
}
