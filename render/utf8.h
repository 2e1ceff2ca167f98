// Well-formed UTF-8, the one reading of it for every face that shows a name
// it was given as bytes: pictures and pages (which replace what is not
// UTF-8) and the command line's text and JSON (which quote or encode it).
//
// Well-formed is the table of the Unicode standard: no overlong form, no
// surrogate, nothing above U+10FFFF, no sequence cut short. "\xC3\xA9" (é)
// is one character of 2 bytes; "\xE9" alone, "\xC0\xAF" and "\xED\xA0\x80"
// start none.
#pragma once

#include <cstddef>
#include <string_view>

namespace soma {

// The length of the well-formed UTF-8 character that `bytes` starts with,
// from 1 to 4, or 0 when it starts with none; `bytes` is not empty.
std::size_t utf8Length(std::string_view bytes);

// Whether `bytes` is well-formed UTF-8 from end to end.
bool isUtf8(std::string_view bytes);

}  // namespace soma
