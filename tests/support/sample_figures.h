// A few figures built in code, shared by the solver's tests and its
// benchmarks so that both measure and check the same problems.
#pragma once

#include "structure/structure.h"

namespace soma::samples {

// The 3 x 3 x 3 cube: 11520 solutions.
Structure fullCube();
// A 7 x 2 x 2 column with one corner cube left out.
Structure tower();
// A 5 x 3 x 2 wall with three cubes of one top corner left out.
Structure wall();
// Steps of heights 1, 2, 3, 3, three cubes wide.
Structure staircase();
// The cube with a P-shaped corner moved to the far corner of the
// 10 x 10 x 10 box: 1007 matrix columns, of which 34 get a header.
Structure spanningFigure();

}  // namespace soma::samples
