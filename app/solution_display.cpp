/*
 * Offers a solver's stored solutions in a question loop and draws the chosen one layer by layer.
 * The number typed becomes an index into the solver, the decoded pieces are laid onto a flat grid
 * of letters, and that grid is printed by x, y and z.
 */
#include "app/solution_display.h"

#include <cassert>
#include <ostream>
#include <string>

namespace soma {
namespace {

constexpr std::string_view kShowTheSolution = "  Voulez-vous afficher la solution?";
constexpr std::string_view kShowASolution = "  Voulez-vous afficher une solution?";
constexpr std::string_view kSolutionNumberPrompt = " Qelle solution voulez-vous afficher?  ";

std::int32_t askSolutionNumber(Console& console, std::uint32_t count) {
  const std::string retryPrompt = "  Veuillez entrer un entier compris entre 1 et " +
                                  std::to_string(count) + " (bornes incluses) :  ";
  return static_cast<std::int32_t>(
      askNumberInRange(console, kSolutionNumberPrompt, retryPrompt, 1, count));
}

// Starts with a dash for each cell of the box, so cells no piece covers keep it. Cell numbers in
// the solution must follow Structure::cellIndex, because printSolution reads the grid back through
// it.
std::string layOut(const Structure& structure, const PieceCells& solution) {
  std::string grid(static_cast<std::size_t>(structure.cellCount()), '-');
  for (const auto& [letter, cells] : solution) {
    for (const std::uint32_t cell : cells) {
      assert(cell < grid.size());
      grid[cell] = letter;
    }
  }
  return grid;
}

}  // namespace

void showSolutions(const DlxSolver& solver, std::uint32_t count, const Structure& structure,
                   Console& console) {
  for (;;) {
    if (!askYesNo(console, count == 1 ? kShowTheSolution : kShowASolution)) {
      return;
    }
    // A single solution leaves nothing to choose, so the number question is skipped.
    const std::int32_t number = count == 1 ? 1 : askSolutionNumber(console, count);
    // Users count from 1, the solver from 0: answer 3 decodes index 2.
    printSolution(structure, solver.decodeSolution(number - 1), console);
    if (count == 1) {
      return;
    }
  }
}

void printSolution(const Structure& structure, const PieceCells& solution, Console& console) {
  const std::string grid = layOut(structure, solution);
  std::ostream& out = console.out();
  for (std::int32_t x = 0; x < structure.dimX(); ++x) {
    console.lineBreak();
    out << "  Couche " << x + 1 << " :";
    console.lineBreak();
    for (std::int32_t y = 0; y < structure.dimY(); ++y) {
      console.lineBreak();
      for (std::int32_t z = 0; z < structure.dimZ(); ++z) {
        out << "  " << grid[static_cast<std::size_t>(structure.cellIndex(x, y, z))];
      }
    }
    console.lineBreak();
  }
}

}  // namespace soma
