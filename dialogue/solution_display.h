// Showing solutions: the display loop that offers them one by one. The
// picture of one solution is drawn by render/layered_text.h, which the
// command line shares.
#pragma once

#include <cstdint>

#include "dialogue/console.h"
#include "dlx/dlx_solver.h"
#include "structure/structure.h"

namespace soma {

// Offers the `count` (at least 1) stored solutions of a searched solver until
// the user declines; with a single solution it is offered once.
void showSolutions(const DlxSolver& solver, std::uint32_t count, const Structure& structure,
                   Console& console);

}  // namespace soma
