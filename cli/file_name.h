// A file name as the command line writes it, whatever bytes it holds.
//
// Names come from the user as bytes: they may hold a newline, other control
// bytes, or bytes that are not UTF-8. Written as they are, such a name would
// break the one-line-per-file output, or show two files alike.
//
// Text output quotes a name the way git quotes paths, and only when it must:
// a name holding a control byte, a double quote, a backslash or bytes that are
// not UTF-8 is written in double quotes with C escapes (\n, \t, \", \\, ...)
// and \NNN (three octal digits) for any other such byte; every other name,
// accented letters included, is written as it is:
//   figures/cube.txt   ->  figures/cube.txt
//   two\nlines.txt     ->  "two\nlines.txt"
//   lat\xe9.txt        ->  "lat\351.txt"
//
// JSON keeps every name recoverable, as a field of its own: {"text": NAME}
// when the name is UTF-8, {"bytes": BASE64} (standard alphabet, padded)
// otherwise.
#pragma once

#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace soma::cli {

// The name for a text line or a diagnostic.
std::string shownName(std::string_view name);

// {"text": ...} or {"bytes": ...}.
nlohmann::json nameJson(std::string_view name);

// RFC 4648 base64 with padding.
std::string base64(std::string_view bytes);

}  // namespace soma::cli
