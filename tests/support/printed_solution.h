// The exact text that printSolution writes for a solution, captured from an
// in-memory console, for tests that compare pictures.
#pragma once

#include <string>

#include "dlx/dlx_solver.h"
#include "structure/structure.h"

namespace soma::samples {

// Fails the current test if anything is written to standard error.
std::string printedSolution(const Structure& structure, const PieceCells& solution);

}  // namespace soma::samples
