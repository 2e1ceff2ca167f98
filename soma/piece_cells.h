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

// One piece of a solution as a picture shows it: a set of several copies of
// a letter has several pieces of that letter, each drawn as a piece of its
// own. Copies of one letter are numbered from 0 by their lowest cell, so the
// numbering depends on the solution only, not on the solver's row order.
struct PieceCopy {
  char letter = 0;
  std::uint8_t copy = 0;
  std::vector<std::uint32_t> cells;  // ascending

  friend bool operator==(const PieceCopy&, const PieceCopy&) = default;
};

// The pieces of a solution by letter, copies of one letter by copy number.
using PieceCopies = std::vector<PieceCopy>;

PieceCopies toPieceCopies(std::span<const Placement> pieces);

// Every letter's cells as one piece, copy 0: a solution of one full set, or
// pieces that are known by letter only.
PieceCopies asPieceCopies(const PieceCells& solution);

// Adds the cells of one placed piece, keeping the piece's list ascending. For
// a solver whose rows may hold any number of cells.
void addPieceCells(PieceCells& solution, std::uint8_t piece, std::span<const std::uint32_t> cells);

}  // namespace soma
