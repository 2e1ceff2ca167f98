// The dialogue's entry point to a figure file: the strict coordinate reader,
// its faults folded into the dialogue's two fixed messages. The dialogue
// tells only "cannot be opened" from "malformed"; the line and column of the
// fault are for the command line, which reads through the same reader.
#include <stdexcept>
#include <string>

#include "structure/coordinate_file.h"
#include "structure/figure_error.h"
#include "structure/open_file.h"
#include "structure/structure.h"

namespace soma {

Structure::Structure(const std::string& fileName) {
  FileHandle file;
  try {
    file = openFigureFile(fileName);
  } catch (const FileAccessError&) {
    throw std::runtime_error("File does not exist or cannot be read!");
  }
  try {
    *this = readCoordinates(file.get(), Strictness::Strict);
  } catch (const FigureError&) {
    throw std::invalid_argument("File format not valid!");
  }
}

}  // namespace soma
