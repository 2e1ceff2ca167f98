// What the figure readers' fuzz targets share: a failed check aborts, which
// libFuzzer reports with the input that caused it, and the same bytes are
// read again through a C stream so that a reader must give the same verdict
// from a file as from memory.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "structure/figure_error.h"

namespace fuzzing {

inline void check(bool condition) {
  if (!condition) {
    std::abort();
  }
}

// `readFile(file)` on a stream over a copy of `text`: its verdict as text, or
// the refusal's whole sentence. The text must not be empty: a stream over no
// bytes cannot be opened in memory.
template <class ReadFile>
std::string verdictFromStream(std::string_view text, ReadFile readFile) {
  std::string copy(text);
  std::FILE* file = ::fmemopen(copy.data(), copy.size(), "rb");
  check(file != nullptr);
  std::string result;
  try {
    result = readFile(file);
  } catch (const soma::FigureError& error) {
    result = error.what();
  }
  std::fclose(file);
  return result;
}

}  // namespace fuzzing
