// Fuzz target: figureOfCode and the catalogue's reader, on arbitrary bytes, as a code typed or
// pasted where a file would be and a catalogue edited by hand reach them. A text is either
// refused with std::invalid_argument (CatalogueError for a catalogue) or read; a code read is
// a figure that has exactly that code, so that every code the program accepts is one it writes.
#include <cstdint>
#include <cstdlib>
#include <stdexcept>
#include <string>

#include "answer/figure_catalogue.h"
#include "soma/figure_code.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  try {
    const soma::Structure figure = soma::figureOfCode(text);
    if (soma::codeOf(soma::canonicalForm(figure)) != text) {
      std::abort();
    }
  } catch (const std::invalid_argument&) {
  }
  try {
    const soma::FigureCatalogue catalogue(text);
    for (const soma::CatalogueEntry& entry : catalogue.entries()) {
      if (catalogue.find(entry.code).empty()) {
        std::abort();
      }
    }
  } catch (const soma::CatalogueError&) {
  }
  return 0;
}
