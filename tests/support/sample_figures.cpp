/*
 * Builds sample figures cell by cell and loads the library's from the source tree. Each figure
 * built in code fills exactly 27 cells, so a cell added or removed must be balanced by another.
 * Library names are file stems: libraryFigureNames lists them, and libraryFigure turns one back
 * into a path.
 */
#include "tests/support/sample_figures.h"

#include <algorithm>
#include <filesystem>

namespace soma::samples {

Structure fullCube() {
  return Structure(3, 3, 3, true);
}

Structure tower() {
  Structure figure(7, 2, 2, true);
  figure.cell(6, 1, 1) = false;
  return figure;
}

Structure wall() {
  Structure figure(5, 3, 2, true);
  figure.cell(4, 2, 1) = false;
  figure.cell(4, 2, 0) = false;
  figure.cell(4, 1, 1) = false;
  return figure;
}

Structure staircase() {
  Structure figure(4, 3, 3, false);
  // Filled cells: (1 + 2 + 3 + 3) * 3 = 27.
  const int heights[] = {1, 2, 3, 3};
  for (int x = 0; x < 4; ++x) {
    for (int y = 0; y < heights[x]; ++y) {
      for (int z = 0; z < 3; ++z) {
        figure.cell(x, y, z) = true;
      }
    }
  }
  return figure;
}

Structure spanningFigure() {
  Structure figure(10, 10, 10, false);
  for (int x = 0; x < 3; ++x) {
    for (int y = 0; y < 3; ++y) {
      for (int z = 0; z < 3; ++z) {
        figure.cell(x, y, z) = true;
      }
    }
  }
  // These four cubes reappear shifted by 8 on each axis, so the highest index is 9, the last in a
  // box of 10.
  const int corner[4][3] = {{0, 0, 0}, {0, 0, 1}, {0, 1, 0}, {1, 0, 0}};
  for (const auto& cube : corner) {
    figure.cell(cube[0], cube[1], cube[2]) = false;
    figure.cell(8 + cube[0], 8 + cube[1], 8 + cube[2]) = true;
  }
  return figure;
}

std::string cubeCoordinates() {
  std::string text;
  for (int i = 0; i < 27; ++i) {
    if (i > 0) {
      text += '\n';
    }
    // For i = 14: 14 / 9 = 1, 14 / 3 % 3 = 1 and 14 % 3 = 2, giving "1,1,2".
    text += std::to_string(i / 9) + ',' + std::to_string(i / 3 % 3) + ',' + std::to_string(i % 3);
  }
  return text;
}

std::string layersPicture(std::initializer_list<std::string_view> layers) {
  std::string text;
  int layer = 1;
  for (const std::string_view rows : layers) {
    text += "Layer " + std::to_string(layer++) + "\n";
    for (const char cell : rows) {
      text += cell == '/' ? '\n' : cell;
    }
    // Ends the layer's last row; a closing '/' in the string would add a blank line.
    text += '\n';
  }
  return text;
}

namespace {

const std::filesystem::path kFigureFolder = std::filesystem::path(SOMA_SOURCE_DIR) / "figures";

}  // namespace

std::vector<std::string> libraryFigureNames() {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(kFigureFolder)) {
    if (entry.path().extension() == ".txt") {
      names.push_back(entry.path().stem().string());
    }
  }
  // Directory iteration has no specified order, so sorting keeps the list the same between runs.
  std::sort(names.begin(), names.end());
  return names;
}

Structure libraryFigure(const std::string& name) {
  return Structure((kFigureFolder / (name + ".txt")).string());
}

std::string libraryFigureTestName(std::string name) {
  // Names differing only in hyphens would yield the same test name.
  std::erase(name, '-');
  return name;
}

}  // namespace soma::samples
