// A figure's solutions, decoded, for the tests and benchmarks that draw or
// check them: one way to ask the dialogue's solver for them, so the pictures'
// tests and their benchmarks work on the same solutions in the same order.
#pragma once

#include <cstdint>
#include <vector>

#include "soma/piece_cells.h"
#include "structure/structure.h"

namespace soma::samples {

// Up to `most` solutions, in the dialogue's order.
std::vector<PieceCells> solutionsOf(const Structure& figure, std::uint32_t most);

}  // namespace soma::samples
