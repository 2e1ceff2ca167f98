// Conversion of one word of text into a signed 32-bit integer.
//
// It reads the way a formatted `int` extraction from a stream over the text
// does with default settings: white space ahead of the number is skipped, an
// optional sign and one or more decimal digits follow, and the number must end
// exactly at the end of the text. "12", "+7", "007", "-3" convert; "12abc",
// "1.5", "0x10", "+", "", "12 " and "2147483648" do not.
//
// Both the console answers and the fields of a figure file go through it, so
// a number means the same thing wherever the user writes it.
#pragma once

#include <cstdint>
#include <string_view>

namespace soma {

// Returns true and stores the value on success; on failure returns false and
// leaves `value` untouched.
bool parseInteger(std::string_view text, std::int32_t& value);

}  // namespace soma
