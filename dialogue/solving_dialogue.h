// The solving half of a pass: build the figure's placement matrix, refuse it
// on parity, ask for all solutions or a cap, search, report the count and
// offer the solutions. It catches nothing; errors go to the dialogue loop.
#pragma once

#include "dialogue/console.h"
#include "structure/structure.h"

namespace soma {

void solveStructure(const Structure& structure, Console& console);

}  // namespace soma
