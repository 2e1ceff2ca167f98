/*
 * Offers solutions for display until the user declines, or just once when there is only one.
 * Numbers are asked for from 1 and turned into the solver's indexes from 0.
 */
#include "dialogue/solution_display.h"

#include <string>

#include "render/layered_text.h"

namespace soma {
namespace {

constexpr std::string_view kShowTheSolution = "  Voulez-vous afficher la solution?";
constexpr std::string_view kShowASolution = "  Voulez-vous afficher une solution?";
constexpr std::string_view kSolutionNumberPrompt = " Qelle solution voulez-vous afficher?  ";

std::int32_t askSolutionNumber(Console& console, std::uint32_t count) {
  const std::string retryPrompt = "  Veuillez entrer un entier compris entre 1 et " +
                                  std::to_string(count) + " (bornes incluses) :  ";
  // The cast loses nothing, as the number was read into 32 bits.
  return static_cast<std::int32_t>(
      askNumberInRange(console, kSolutionNumberPrompt, retryPrompt, 1, count));
}

}  // namespace

// `count` must be at least 1: with 0, no number typed could fall in the range.
void showSolutions(const DlxSolver& solver, std::uint32_t count, const Structure& structure,
                   Console& console) {
  for (;;) {
    if (!askYesNo(console, count == 1 ? kShowTheSolution : kShowASolution)) {
      return;
    }
    const std::int32_t number = count == 1 ? 1 : askSolutionNumber(console, count);
    // Typing 3 decodes index 2.
    printSolution(structure, solver.decodeSolution(number - 1), console.out());
    if (count == 1) {
      return;
    }
  }
}

}  // namespace soma
