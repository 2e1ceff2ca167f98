/*
 * Turns a solution into text in two stages: the letters are first written into one flat string by
 * cell index, then that string is read out layer by layer, row by row.
 */
#include "render/layered_text.h"

#include <cassert>
#include <ostream>
#include <sstream>

namespace soma {
namespace {

void lineBreak(std::ostream& out) {
  out << '\n' << std::flush;
}

}  // namespace

std::string layOut(const Structure& structure, const PieceCells& solution) {
  // Cells that no piece claims keep this '-'; if two pieces claim one cell, the later in iteration
  // order wins.
  std::string grid(static_cast<std::size_t>(structure.cellCount()), '-');
  for (const auto& [letter, cells] : solution) {
    for (const std::uint32_t cell : cells) {
      assert(cell < grid.size());
      grid[cell] = letter;
    }
  }
  return grid;
}

void printSolution(const Structure& structure, const PieceCells& solution, std::ostream& out) {
  const std::string grid = layOut(structure, solution);
  for (std::int32_t x = 0; x < structure.dimX(); ++x) {
    lineBreak(out);
    out << "  Couche " << x + 1 << " :";
    lineBreak(out);
    for (std::int32_t y = 0; y < structure.dimY(); ++y) {
      // Breaking before each row, not after it, leaves the blank line under the heading; the break
      // after the loop ends the last row.
      lineBreak(out);
      for (std::int32_t z = 0; z < structure.dimZ(); ++z) {
        out << "  " << grid[static_cast<std::size_t>(structure.cellIndex(x, y, z))];
      }
    }
    lineBreak(out);
  }
}

std::string solutionText(const Structure& structure, const PieceCells& solution) {
  std::ostringstream text;
  printSolution(structure, solution, text);
  return text.str();
}

}  // namespace soma
