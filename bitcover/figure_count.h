// A figure's answers, the same for every face: its matrix, whether it is refused, what shows
// at a glance that it has no solution (soma/obstacle.h), how many solutions it has (and, when
// asked, the solutions themselves and the essentially different ones). The command line and the
// page both take a figure they have read down this one path; what they do with the answer (lines,
// JSON, a status on the page) is theirs.
//
//   FigureCount cube = countFigure(figure, {}, {});                 // 11520 solutions
//   FigureCount shown = countFigure(figure, {}, {3, true, false});  // the first 3, kept
//
// This is the one place where a face calls a solver for a figure: the row-bitset search,
// which walks the same tree as the dialogue's dancing links, so that solution K here is the
// dialogue's solution K. A count of all solutions without the solutions themselves comes from
// the search that breaks the figure's symmetry (distinct_search.h), which knows the total
// exactly and walks a fraction of the tree. Any other set is counted by the frontier programme
// or its own search, and its essentially different solutions by Burnside's lemma
// (symmetric_count.h).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "bitcover/split_search.h"
#include "soma/index_limits.h"
#include "soma/obstacle.h"
#include "soma/piece_set.h"
#include "soma/pre_placement.h"
#include "soma/soma_matrix.h"
#include "structure/structure.h"

namespace soma {

// A solution as the rows of the matrix chosen, outermost first; SomaMatrix::decode turns it
// into pieces.
using SolutionRows = std::vector<std::uint32_t>;

enum class FigureStatus {
  Solved,   // searched; the count may be 0
  Refused,  // refused by the parity test, not searched
  Error,    // no figure: the face could not read one (and says why itself)
};

// How a count of all solutions is made. One full set is always searched (the symmetry-broken
// search is fastest there); any other set is counted by frontiers (frontier/frontier_count.h)
// unless its states would not fit in memory, and then searched.
enum class CountMethod {
  Auto,
  Search,    // the search, whatever the set
  Frontier,  // the frontier programme, falling back to the search only when it gives up
};

struct SearchRequest {
  std::uint32_t maxSolutions = kAllSolutions;
  // Keep the solutions' rows (to show them), not only their number.
  bool keepSolutions = false;
  // Also count the solutions up to the figure's symmetries.
  bool distinct = false;
  CountMethod method = CountMethod::Auto;
  // Threads for a search split into parts (split_search.h). One full set is split only for a
  // share; its whole search takes milliseconds on one thread.
  unsigned jobs = 1;
  // Only this share of the split search's parts: a count by the search, whatever the set.
  std::optional<PartShare> share = std::nullopt;
  // Progress, stopping and checkpoints of a split search; none when null.
  SplitHooks* hooks = nullptr;
  // A set other than one full set: each solution, up to the cap (none without one), handed to
  // this as the split search finds it, in its order, rather than kept; solutionCount is then
  // the number handed out. One full set ignores it.
  std::function<void(std::span<const std::uint32_t>)> visit = nullptr;
};

// The essentially different solutions of a figure.
struct DistinctSolutions {
  std::uint64_t count = 0;
  std::uint32_t symmetries = 1;
  // With kept solutions: the index of each class's first member, in the order of the classes.
  std::vector<std::uint32_t> firstMembers;
};

struct FigureCount {
  FigureStatus status = FigureStatus::Error;
  std::unique_ptr<SomaMatrix> matrix;  // unless Error
  // What proves that an admitted figure has no solution, found before any search (a piece
  // with no place, a cube no piece covers...): the search is then skipped.
  std::optional<Obstacle> obstacle;
  std::uint64_t solutionCount = 0;
  // How solutionCount was found: by walking a search tree or by the frontier programme.
  CountMethod method = CountMethod::Search;
  std::vector<SolutionRows> solutions;  // when kept
  // When asked for, unless Error or a set's search was stopped before its end.
  std::optional<DistinctSolutions> distinct;
  // When the split search ran: its parts, nodes and whether it finished (kept empty).
  std::optional<SplitOutcome> split;
  std::optional<PartShare> share;  // the share it ran, when asked for one

  // Whether the search stopped at the cap rather than at the last solution.
  bool capped(const SearchRequest& request) const {
    return status == FigureStatus::Solved && solutionCount >= request.maxSolutions;
  }
};

// Builds the figure's matrix (the pieces `fixed` places keep only that placement); refuses
// the figure or finds its obstacle, but does not search.
FigureCount prepareFigureCount(Structure figure, PrePlacement fixed,
                               const PieceSet& pieces = PieceSet());

// Searches a prepared figure as asked; nothing for Error, only the distinct classes (if
// asked) for Refused.
void searchFigureCount(FigureCount& figure, const SearchRequest& request);

// Both steps.
FigureCount countFigure(Structure figure, PrePlacement fixed, const SearchRequest& request,
                        const PieceSet& pieces = PieceSet());

}  // namespace soma
