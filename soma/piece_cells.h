// A solution as the puzzle sees it: which cells each piece covers.
//
// Every solver stores a solution as matrix rows and decodes it here, so the
// dialogue's display, the command line and the pictures all get the same
// map whichever solver found it.
#pragma once

#include <cstdint>
#include <map>
#include <span>
#include <vector>

#include "soma/placement.h"

namespace soma {

// Piece letter -> the ascending cell indices that the piece covers.
using PieceCells = std::map<char, std::vector<std::uint32_t>>;

PieceCells toPieceCells(std::span<const Placement> pieces);

// Adds the cells of one placed piece, keeping the piece's list ascending. For
// a solver whose rows may hold any number of cells.
void addPieceCells(PieceCells& solution, std::uint8_t piece, std::span<const std::uint32_t> cells);

}  // namespace soma
