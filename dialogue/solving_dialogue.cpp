/*
 * Takes one figure from placement matrix to displayed solutions, leaving early when parity rejects
 * it or the search stores nothing. The solver is local and owns the stored solutions, so they are
 * shown before it goes out of scope.
 */
#include "dialogue/solving_dialogue.h"

#include <cstdint>
#include <ostream>

#include "dialogue/solution_display.h"
#include "dlx/dlx_solver.h"
#include "soma/soma_matrix.h"

namespace soma {
namespace {

constexpr std::string_view kParityRejection =
    "  La structure n'a pas de solution car sa parite est differente de -5, -3, -1, 1, 3 et 5!";
constexpr std::string_view kAllSolutionsQuestion =
    "  Voulez-vous que l'algorithme DLX tente de trouver toutes les solutions de la structure, "
    "s'il y en a?";
constexpr std::string_view kCapPrompt =
    " Combien de solutions souhaitez-vous que l'algorithme DLX calcule au maximum?  ";
constexpr std::string_view kCapRetryPrompt = "  Veuillez entrer un entier > 0 :  ";
constexpr std::string_view kNoSolution = "  La structure n'a pas de solution!";
constexpr std::string_view kOneSolution = "  L'algorithme DLX a trouve la solution!";

std::uint32_t askCap(Console& console) {
  // With a cap of 0 the search would stop at its first level and the figure would be reported as
  // unsolvable, hence the minimum of 1.
  return static_cast<std::uint32_t>(
      askNumberInRange(console, kCapPrompt, kCapRetryPrompt, 1, INT32_MAX));
}

// A count equal to the cap does not tell whether more solutions exist.
void reportCount(Console& console, std::uint32_t count) {
  if (count == 1) {
    console.say(kOneSolution);
    return;
  }
  console.lineBreak();
  console.out() << "  L'algorithme DLX a trouve " << count << " solutions!";
  console.lineBreak();
}

}  // namespace

void solveStructure(const Structure& structure, Console& console) {
  const SomaMatrix matrix(structure);
  // Comes before the solver, which gives no header to a cube that no row covers; that is right
  // only for figures the parity test admits.
  if (matrix.parityRejected()) {
    console.say(kParityRejection);
    return;
  }
  std::uint32_t cap = DlxSolver::kAllSolutions;
  if (!askYesNo(console, kAllSolutionsQuestion)) {
    cap = askCap(console);
  }
  DlxSolver solver(matrix.rows(), cap);
  solver.search();
  const std::uint32_t count = solver.solutionCount();
  // Zero must leave here, since showSolutions needs at least one solution.
  if (count == 0) {
    console.say(kNoSolution);
    return;
  }
  reportCount(console, count);
  showSolutions(solver, count, structure, console);
}

}  // namespace soma
