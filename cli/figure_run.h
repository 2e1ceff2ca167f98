// One figure file on the common path of every command: read it, build its
// matrix (with the pieces the file places itself), search it.
//
// A FigureRun is what the output helpers report, whichever command made it;
// a command that needs more of a figure (its solutions to show, its distinct
// count) adds it here, so that the text line and the JSON object of every
// command come from one place.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "cli/figure_input.h"
#include "cli/figure_search.h"
#include "soma/obstacle.h"
#include "soma/soma_matrix.h"

namespace soma::cli {

enum class FigureStatus {
  kSolved,   // searched; the count may be 0
  kRefused,  // refused by the parity test, not searched
  kError,    // no figure: the file could not be opened, read, or is malformed
};

struct SearchRequest {
  std::uint32_t maxSolutions = kNoCap;
  // Keep the solutions' rows (to show them), not only their number.
  bool keepSolutions = false;
  // Also count the solutions up to the figure's symmetries.
  bool distinct = false;
};

// The essentially different solutions of a figure (--distinct).
struct DistinctRun {
  std::uint64_t count = 0;
  std::uint32_t symmetries = 1;
  // With kept solutions: the index of each class's first member, in the order of the classes.
  std::vector<std::uint32_t> firstMembers;
};

struct FigureRun {
  std::string name;  // the argument as given
  FigureStatus status = FigureStatus::kError;
  InputProblem problem;                // when kError
  std::unique_ptr<SomaMatrix> matrix;  // unless kError
  // What proves that an admitted figure has no solution, found before any
  // search (a piece with no place, a cube no piece covers...): the search is
  // then skipped.
  std::optional<Obstacle> obstacle;
  std::uint64_t solutionCount = 0;
  std::vector<SolutionRows> solutions;  // when kept
  std::optional<DistinctRun> distinct;  // when asked for, unless kError

  // Whether the search stopped at the cap rather than at the last solution.
  bool capped(const SearchRequest& request) const {
    return status == FigureStatus::kSolved && solutionCount >= request.maxSolutions;
  }
};

// Reads the file and builds its matrix; refuses it or finds its obstacle,
// but does not search.
FigureRun prepareFigure(const std::string& name);

// Searches a prepared figure that is neither an error nor refused.
void searchFigure(FigureRun& run, const SearchRequest& request);

// Both steps.
FigureRun runFigure(const std::string& name, const SearchRequest& request);

}  // namespace soma::cli
