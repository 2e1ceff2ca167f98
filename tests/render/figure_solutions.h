// Figures of the library and their solutions, decoded, for the picture tests.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "soma/piece_cells.h"
#include "structure/structure.h"

namespace soma::render_testing {

// figures/NAME.txt of the repository.
Structure libraryFigure(const std::string& name);

// Up to `most` solutions, in the dialogue's order.
std::vector<PieceCells> solutionsOf(const Structure& figure, std::uint32_t most);

}  // namespace soma::render_testing
