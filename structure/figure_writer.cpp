#include "structure/figure_writer.h"

#include <stdexcept>

namespace soma {
namespace {

constexpr std::int32_t kCoordinateExtent = 10;
constexpr std::string_view kAxes = "xyz";

void requireWholeFigure(const Structure& figure) {
  const std::int32_t cubes = figure.filledCount();
  if (cubes != figureCubeCount) {
    throw std::invalid_argument("the figure has " + std::to_string(cubes) +
                                " cubes; a figure file holds exactly 27");
  }
}

// The picture's cells in cell order: '#', '.' or a mark's letter.
std::string cellCharacters(const Structure& figure, const FigureMarks& marks) {
  std::string cells(static_cast<std::size_t>(figure.cellCount()), '.');
  for (std::int32_t i = 0; i < figure.cellCount(); ++i) {
    if (figure.isFilled(i)) {
      cells[static_cast<std::size_t>(i)] = '#';
    }
  }
  for (const auto& [letter, marked] : marks) {
    for (const std::int32_t cell : marked) {
      if (cell < 0 || cell >= figure.cellCount() || !figure.isFilled(cell)) {
        throw std::invalid_argument(std::string("a cell marked ") + letter +
                                    " is not a cube of the figure");
      }
      cells[static_cast<std::size_t>(cell)] = letter;
    }
  }
  return cells;
}

}  // namespace

std::string writeCoordinates(const Structure& figure, const FigureMarks& marks) {
  requireWholeFigure(figure);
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

std::string writePicture(const Structure& figure, const FigureMarks& marks) {
  requireWholeFigure(figure);
  const std::string cells = cellCharacters(figure, marks);
  std::string text;
  for (std::int32_t x = 0; x < figure.dimX(); ++x) {
    if (x > 0) {
      text += '\n';
    }
    text.append("Couche ").append(std::to_string(x + 1)).append(" :\n");
    for (std::int32_t y = 0; y < figure.dimY(); ++y) {
      const auto first = static_cast<std::size_t>(figure.cellIndex(x, y, 0));
      text.append(cells, first, static_cast<std::size_t>(figure.dimZ()));
      text += '\n';
    }
  }
  return text;
}

}  // namespace soma
