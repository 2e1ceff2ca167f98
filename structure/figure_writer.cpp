/*
 * Turns a figure back into file text, in memory, as a coordinate list or a layered picture. Both
 * writers check everything first and throw std::invalid_argument, so a caller gets either a whole
 * text or none. The picture goes through one intermediate string with a character per cell, in the
 * figure's cell order: cubes are drawn first, then marks over them, then lower case over the
 * marks. The rows are cut from that string.
 */
#include "structure/figure_writer.h"

#include <cctype>
#include <stdexcept>

#include "structure/figure_error.h"

namespace soma {
namespace {

// A coordinate is a digit from 0 to 9, so a box that starts at 0 spans at most ten cells on an
// axis.
constexpr std::int32_t kCoordinateExtent = 10;
constexpr std::string_view kAxes = "xyz";

// A figure the readers would not take back with the same limit is refused
// here rather than written into a file nothing reads.
void requireWholeFigure(const Structure& figure, CubeLimit limit) {
  // Counts are compared as signed numbers, hence the cast of the limit. With the default limit
  // only 27 passes; with anyFileCubes, 1 to 64 do, and an empty figure is still refused.
  const std::int32_t cubes = figure.filledCount();
  const auto most = static_cast<std::int32_t>(limit.cubes);
  const std::string has = "the figure has " + cubesText(cubes);
  if (limit.exact && cubes != most) {
    throw std::invalid_argument(has + "; a figure file holds exactly " + std::to_string(most));
  }
  if (!limit.exact && (cubes < 1 || cubes > most)) {
    throw std::invalid_argument(has + "; a figure file holds from 1 to " + std::to_string(most));
  }
}

// A picture's lines, rows and layers hold as many cells as the limit's cubes.
void requirePictureExtents(const Structure& figure, CubeLimit limit) {
  // Listed in the order of kAxes, so that one index gives both the length and the letter the
  // message names.
  const std::int32_t extents[] = {figure.dimX(), figure.dimY(), figure.dimZ()};
  for (std::size_t axis = 0; axis < 3; ++axis) {
    if (extents[axis] > static_cast<std::int32_t>(limit.cubes)) {
      throw std::invalid_argument(
          "the figure is " + std::to_string(extents[axis]) + " cells long along " + kAxes[axis] +
          "; a picture holds at most " + std::to_string(limit.cubes) + " in each direction");
    }
  }
}

// The marked cells: the letter itself.
void markCells(std::string& cells, const Structure& figure, const FigureMarks& marks, bool lower) {
  // Runs twice over the same string, and the lower-case pass depends on the first: it accepts a
  // cell only if it now holds that very capital letter. A cell listed twice for L in that pass is
  // therefore refused, since the first visit has already turned it into l.
  for (const auto& [letter, marked] : marks) {
    for (const std::int32_t cell : marked) {
      // The range is tested before isFilled, so a cell number outside the box is never looked up.
      if (cell < 0 || cell >= figure.cellCount() || !figure.isFilled(cell)) {
        throw std::invalid_argument(std::string("a cell marked ") + letter +
                                    " is not a cube of the figure");
      }
      const auto at = static_cast<std::size_t>(cell);
      if (lower && cells[at] != letter) {
        throw std::invalid_argument(std::string("a cell marked ") + letter +
                                    " in lower case is not marked " + letter);
      }
      // tolower is defined only for EOF and values an unsigned char can hold, so a plain char,
      // possibly negative, is converted first.
      cells[at] =
          lower ? static_cast<char>(std::tolower(static_cast<unsigned char>(letter))) : letter;
    }
  }
}

// The picture's cells in cell order: '#', '.' or a mark's letter, in lower
// case where `lowerCase` says so.
std::string cellCharacters(const Structure& figure, const FigureMarks& marks,
                           const FigureMarks& lowerCase) {
  std::string cells(static_cast<std::size_t>(figure.cellCount()), '.');
  for (std::int32_t i = 0; i < figure.cellCount(); ++i) {
    if (figure.isFilled(i)) {
      cells[static_cast<std::size_t>(i)] = '#';
    }
  }
  markCells(cells, figure, marks, false);
  markCells(cells, figure, lowerCase, true);
  return cells;
}

}  // namespace

std::string writeCoordinates(const Structure& figure, const FigureMarks& marks, CubeLimit limit) {
  requireWholeFigure(figure, limit);
  // An entry counts even if its list of cells is empty; the letters are gathered only for the
  // message.
  if (!marks.empty()) {
    std::string letters;
    for (const auto& entry : marks) {
      if (!letters.empty()) {
        letters += ", ";
      }
      letters += entry.first;
    }
    throw std::invalid_argument("the figure has pre-placed pieces (" + letters +
                                "), which a coordinate file cannot hold; write it as a picture");
  }
  const std::int32_t extents[] = {figure.dimX(), figure.dimY(), figure.dimZ()};
  for (std::size_t axis = 0; axis < 3; ++axis) {
    if (extents[axis] > kCoordinateExtent) {
      throw std::invalid_argument("the figure is " + std::to_string(extents[axis]) +
                                  " cells long along " + kAxes[axis] +
                                  "; a coordinate file holds at most 10 in each direction; "
                                  "write it as a picture");
    }
  }
  std::string text;
  for (std::int32_t x = 0; x < figure.dimX(); ++x) {
    for (std::int32_t y = 0; y < figure.dimY(); ++y) {
      for (std::int32_t z = 0; z < figure.dimZ(); ++z) {
        if (figure.isFilled(x, y, z)) {
          // The break goes before each cube but the first, so none follows the last: the strict
          // reader allows nothing after the 27th line's third number.
          if (!text.empty()) {
            text += '\n';
          }
          text.append(std::to_string(x)).append(",").append(std::to_string(y));
          text.append(",").append(std::to_string(z));
        }
      }
    }
  }
  return text;
}

std::string writePicture(const Structure& figure, const FigureMarks& marks, CubeLimit limit,
                         const FigureMarks& lowerCase) {
  requireWholeFigure(figure, limit);
  requirePictureExtents(figure, limit);
  const std::string cells = cellCharacters(figure, marks, lowerCase);
  std::string text;
  for (std::int32_t x = 0; x < figure.dimX(); ++x) {
    // The empty line ends the layer above it for the picture reader. Layers are numbered from 1,
    // as that reader demands, so x = 0 is written as "Couche 1 :".
    if (x > 0) {
      text += '\n';
    }
    text.append("Couche ").append(std::to_string(x + 1)).append(" :\n");
    for (std::int32_t y = 0; y < figure.dimY(); ++y) {
      // A row is copied as one run of dimZ characters, which relies on cells that differ only in z
      // standing next to each other in cell order.
      const auto first = static_cast<std::size_t>(figure.cellIndex(x, y, 0));
      text.append(cells, first, static_cast<std::size_t>(figure.dimZ()));
      text += '\n';
    }
  }
  return text;
}

}  // namespace soma
