// A figure's answer, the same for every face: its matrix, whether it is refused, what shows at a
// glance that it has no solution (soma/obstacle.h), how many solutions it has and, as the
// request's mode asks, the solutions themselves and the essentially different ones. The command
// line and the page both take a figure they have read (figure_reading.h) down this one path;
// what they do with the answer (lines, JSON, a status on the page) is theirs.
//
//   FigureAnswer cube = admitFigure(figure, {});
//   answerFigure(cube, {.mode = AnswerMode::Count});                // 11520 solutions
//   answerFigure(cube, {.mode = AnswerMode::Keep, .first = 3});     // the first 3, kept
//
// This is the one place where a face reaches a solver. One full set is searched by the
// row-bitset search, which walks the same tree as the dialogue's dancing links, so that solution
// K here is the dialogue's solution K; a count without the solutions themselves comes from the
// search that breaks the figure's symmetry (bitcover/distinct_search.h), which knows the total
// exactly and walks a fraction of the tree. Any other set is counted by the frontier programme
// or by its own search split into parts, and its essentially different solutions by Burnside's
// lemma (bitcover/symmetric_count.h).
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "answer/figure_request.h"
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
  Admitted,  // the parity test let it through: searched as asked, the count may be 0
  Refused,   // refused by the parity test, not searched
  Error,     // no figure: the face could not read one (and says why itself)
};

// The essentially different solutions of a figure.
struct DistinctSolutions {
  std::uint64_t count = 0;
  std::uint32_t symmetries = 1;
  // With kept solutions: the index of each class's first member, in the order of the classes.
  std::vector<std::uint32_t> firstMembers;
};

// Why a set's solutions were not kept: keeping them would pass the request's bound.
struct KeepRefusal {
  std::uint64_t solutions = 0;  // that many would have been kept
  std::uint64_t bound = 0;      // the most the request let the path keep
  bool toClass = false;         // every solution, kept to class them
};

struct FigureAnswer {
  FigureStatus status = FigureStatus::Error;
  std::unique_ptr<SomaMatrix> matrix;  // unless Error
  // Where the figure's box starts in the user's coordinates (the file's, the page's), so that
  // an answer names a cube where the user put it.
  std::array<std::int32_t, 3> origin{};
  // What proves that an admitted figure has no solution, found before any search (a piece
  // with no place, a cube no piece covers...): the search is then skipped.
  std::optional<Obstacle> obstacle;
  std::uint64_t solutionCount = 0;
  // How solutionCount was found: by walking a search tree or by the frontier programme.
  CountMethod method = CountMethod::Search;
  // The frontier programme gave up and the search counted instead: why.
  std::optional<FrontierFallback> fallback;
  // The frontier programme was stopped between two cells: it counts nothing before its last,
  // so the answer has no count (solutionCount 0) and no parts.
  bool frontierStopped = false;
  std::vector<SolutionRows> solutions;  // when kept
  // With FigureRequest::only, the number of each solution kept (those beyond the last
  // solution are not there).
  std::vector<std::uint64_t> keptNumbers;
  // When counted or classed, unless Error or a set's search was stopped before its end.
  std::optional<DistinctSolutions> distinct;
  // When the split search ran: its parts, nodes and whether it finished (kept empty).
  std::optional<SplitOutcome> split;
  std::optional<PartShare> share;  // the share it ran, when asked for one
  std::optional<KeepRefusal> keepRefused;

  // The kept solution of that number (from 1, in the search's order), or null when it is not
  // among those kept.
  const SolutionRows* keptSolution(std::uint64_t number) const;
  // Whether the search stopped at the cap rather than at the last solution.
  bool capped(std::uint32_t limit) const {
    return status == FigureStatus::Admitted && solutionCount >= limit;
  }
  // A count stopped before its end: a split search's is that of the parts it finished, the
  // frontier programme's is none.
  bool stopped() const { return frontierStopped || (split && !split->complete); }
  // Every solution was looked for: not stopped, and not a share of the parts that left some
  // to other shares (a share may hold every part: a tree of no parts, or of one).
  bool searchedAll() const {
    const bool whole =
        !share || share->count == 1 || (split && split->partsInShare == split->partCount);
    return whole && !stopped();
  }
};

// Builds the figure's matrix (the pieces `fixed` places keep only that placement); refuses
// the figure or finds its obstacle, but does not search. `origin` is the box's corner in the
// user's coordinates.
FigureAnswer admitFigure(Structure figure, PrePlacement fixed, const PieceSet& pieces = PieceSet(),
                         std::array<std::int32_t, 3> origin = {});

// Answers an admitted figure as the request asks; nothing for an Error, only the symmetries
// (when classes are asked for) for a refused figure.
void answerFigure(FigureAnswer& figure, const FigureRequest& request);

}  // namespace soma
