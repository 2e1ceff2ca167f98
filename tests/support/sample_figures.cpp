#include "tests/support/sample_figures.h"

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
  const int corner[4][3] = {{0, 0, 0}, {0, 0, 1}, {0, 1, 0}, {1, 0, 0}};
  for (const auto& cube : corner) {
    figure.cell(cube[0], cube[1], cube[2]) = false;
    figure.cell(8 + cube[0], 8 + cube[1], 8 + cube[2]) = true;
  }
  return figure;
}

}  // namespace soma::samples
