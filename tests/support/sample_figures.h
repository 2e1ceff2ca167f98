// A few figures built in code, and the figures of the repository's library,
// shared by the tests and the benchmarks so that both measure and check the
// same problems, and so that the library is found in one way only.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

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

// The cube's 27 cells as coordinate lines "x,y,z", x slowest, with no line
// end after the last: the same figure as fullCube() in the other format.
std::string cubeCoordinates();

// A picture file of layers written one string each, its rows split by '/', bottom layer first:
// {"AAZ/LAP/TPP", ...} is "Layer 1\nAAZ\nLAP\nTPP\n...".
std::string layersPicture(std::initializer_list<std::string_view> layers);

// The names NAME of the figures/NAME.txt files of the repository, sorted, so
// that a test over the whole library grows with it.
std::vector<std::string> libraryFigureNames();
// figures/NAME.txt of the repository.
Structure libraryFigure(const std::string& name);
// NAME without its hyphens ("step-pyramid" becomes "steppyramid"): a test
// over the library is named after the figure, and a test name allows no hyphen.
std::string libraryFigureTestName(std::string name);

}  // namespace soma::samples
