/*
 * Turns a solution into one character per cell and writes them out layer by layer. Both kinds of
 * solution take the same path: a grid of '-' receives the letters of the placed cells, then one
 * routine prints it. The functions that return text run the stream versions into a buffer, so the
 * two outputs cannot drift apart.
 */
#include "render/layered_text.h"

#include <cassert>
#include <cctype>
#include <optional>
#include <ostream>
#include <sstream>

namespace soma {
namespace {

void lineBreak(std::ostream& out) {
  out << '\n' << std::flush;
}

// A break comes before each row, so the one after the loop over y ends the layer's last row; the
// next layer's opening break then leaves a blank line between them.
void printGrid(const Structure& structure, const std::string& grid, std::ostream& out) {
  for (std::int32_t x = 0; x < structure.dimX(); ++x) {
    lineBreak(out);
    out << "  Couche " << x + 1 << " :";
    lineBreak(out);
    for (std::int32_t y = 0; y < structure.dimY(); ++y) {
      lineBreak(out);
      for (std::int32_t z = 0; z < structure.dimZ(); ++z) {
        out << "  " << grid[static_cast<std::size_t>(structure.cellIndex(x, y, z))];
      }
    }
    lineBreak(out);
  }
}

// Every cell must be below the grid's size; a cell listed twice keeps the letter written last.
void markCells(std::string& grid, const std::vector<std::uint32_t>& cells, char letter) {
  for (const std::uint32_t cell : cells) {
    assert(cell < grid.size());
    grid[cell] = letter;
  }
}

}  // namespace

std::string layOut(const Structure& structure, const PieceCells& solution) {
  std::string grid(static_cast<std::size_t>(structure.cellCount()), '-');
  for (const auto& [letter, cells] : solution) {
    markCells(grid, cells, letter);
  }
  return grid;
}

void printSolution(const Structure& structure, const PieceCells& solution, std::ostream& out) {
  printGrid(structure, layOut(structure, solution), out);
}

std::string solutionText(const Structure& structure, const PieceCells& solution) {
  std::ostringstream text;
  printSolution(structure, solution, text);
  return text.str();
}

char shownLetter(const PieceCopy& copy, const PieceSet& pieces) {
  const std::optional<std::uint8_t> piece = pieceOfLetter(copy.letter);
  // Copies count from 0: of two T's, copy 0 shows T and copy 1 shows t. A letter that names no
  // piece comes back unchanged.
  if (piece && pieces.copies(*piece) == 2 && copy.copy == 1) {
    // tolower needs an unsigned char value, as a plain char may be negative.
    return static_cast<char>(std::tolower(static_cast<unsigned char>(copy.letter)));
  }
  return copy.letter;
}

std::string layOut(const Structure& structure, const PieceCopies& solution,
                   const PieceSet& pieces) {
  std::string grid(static_cast<std::size_t>(structure.cellCount()), '-');
  for (const PieceCopy& copy : solution) {
    markCells(grid, copy.cells, shownLetter(copy, pieces));
  }
  return grid;
}

void printSolution(const Structure& structure, const PieceCopies& solution, const PieceSet& pieces,
                   std::ostream& out) {
  printGrid(structure, layOut(structure, solution, pieces), out);
}

std::string solutionText(const Structure& structure, const PieceCopies& solution,
                         const PieceSet& pieces) {
  std::ostringstream text;
  printSolution(structure, solution, pieces, text);
  return text.str();
}

}  // namespace soma
