#include "bitcover/figure_count.h"

#include <limits>
#include <optional>
#include <span>
#include <stdexcept>
#include <utility>

#include "bitcover/distinct_search.h"
#include "bitcover/figure_solver.h"
#include "bitcover/symmetric_count.h"
#include "frontier/frontier_count.h"

namespace soma {
namespace {

bool searchable(const FigureCount& figure) {
  return figure.status == FigureStatus::Solved && !figure.obstacle;
}

// Without kept solutions, the distinct search counts both numbers without walking every
// solution; with them, the classes of the solutions found give each class's first member.
void searchDistinct(FigureCount& figure, const SearchRequest& request) {
  DistinctSolutions& distinct = figure.distinct.emplace();
  if (!request.keepSolutions) {
    const DistinctCount count = countDistinct(*figure.matrix);
    figure.solutionCount = count.solutions;
    distinct.count = count.distinct;
    distinct.symmetries = count.symmetries;
    return;
  }
  if (searchable(figure)) {
    figure.solutions = solveFigure(*figure.matrix, request.maxSolutions);
  }
  figure.solutionCount = figure.solutions.size();
  SolutionClasses classes = classifySolutions(*figure.matrix, figure.solutions);
  distinct.count = classes.firstMembers.size();
  distinct.symmetries = classes.symmetries;
  distinct.firstMembers = std::move(classes.firstMembers);
}

// The number of solutions up to the cap. Without a cap, the search that breaks the figure's
// symmetry knows the total as exactly as the full search and walks a fraction of its tree
// (the cube: 3014 levels instead of 144649). A cap asks for the first solutions of the full
// search, which stops there.
std::uint64_t countSolutions(const SomaMatrix& matrix, std::uint32_t maxSolutions) {
  if (maxSolutions == kAllSolutions) {
    return countDistinct(matrix).solutions;
  }
  return figureSolver(matrix).search(maxSolutions);
}

// The split search of any set, on the request's threads, for its share of the parts.
void splitSearch(FigureCount& figure, const SearchRequest& request) {
  const SplitSearch split(figureSetSearch(*figure.matrix));
  SplitRequest run;
  run.jobs = request.jobs;
  run.share = request.share.value_or(PartShare{});
  run.keepSolutions = request.keepSolutions;
  run.maxSolutions = request.maxSolutions;
  run.hooks = request.hooks;
  run.visit = request.visit;
  if (request.visit && request.maxSolutions == kAllSolutions) {
    run.maxSolutions = ~std::uint64_t{0};  // handed out, not kept: past 32 bits too
  }
  SplitOutcome outcome = split.run(run);
  figure.solutionCount = outcome.solutions;
  figure.solutions = std::move(outcome.kept);
  outcome.kept.clear();
  figure.split = std::move(outcome);
  figure.share = request.share;
  figure.method = CountMethod::Search;
}

// A set other than one full set: its solutions from the set search, in its order; their
// number by the method asked for.
void searchSet(FigureCount& figure, const SearchRequest& request) {
  if (!searchable(figure)) {
    return;
  }
  const SomaMatrix& matrix = *figure.matrix;
  if (!request.keepSolutions && !request.visit && request.maxSolutions == kAllSolutions &&
      request.method != CountMethod::Search && !request.share) {
    // Stopped, the programme gives up and the split search below stops at once too, so the
    // count is marked partial with the parts it finished.
    FrontierLimits limits;
    if (request.hooks != nullptr) {
      limits.stopRequested = request.hooks->stopRequested;
    }
    if (const FrontierCount count = countByFrontier(matrix, limits);
        count.outcome == FrontierOutcome::Counted) {
      if (count.solutions > std::numeric_limits<std::uint64_t>::max()) {
        throw std::overflow_error("the count passes 64 bits");
      }
      figure.solutionCount = static_cast<std::uint64_t>(count.solutions);
      figure.method = CountMethod::Frontier;
      return;
    }
  }
  splitSearch(figure, request);
}

// A set other than one full set: its solutions counted by the method asked for, and their
// classes by Burnside's lemma, from that count and the solutions each other symmetry fixes;
// or, with kept solutions, the classes of the solutions found. A refused figure or one with an
// obstacle has no class, only its symmetries; a search stopped early has no distinct count.
void countSetClasses(FigureCount& figure, const SearchRequest& request) {
  if (request.share) {
    throw std::invalid_argument("the essentially different solutions are counted whole");
  }
  searchSet(figure, request);
  // A search stopped before its end has only part of the count, which no average can use.
  if (figure.split && !figure.split->complete) {
    return;
  }
  DistinctSolutions& distinct = figure.distinct.emplace();
  if (!searchable(figure)) {
    distinct.symmetries = FigureSymmetries(*figure.matrix).count();
    return;
  }
  if (request.keepSolutions) {
    SolutionClasses classes = classifySetSolutions(*figure.matrix, figure.solutions);
    distinct.count = classes.firstMembers.size();
    distinct.symmetries = classes.symmetries;
    distinct.firstMembers = std::move(classes.firstMembers);
    return;
  }
  const SymmetricCount classes = countClasses(*figure.matrix, figure.solutionCount);
  distinct.count = classes.classes;
  distinct.symmetries = classes.symmetries;
}

}  // namespace

FigureCount prepareFigureCount(Structure figure, PrePlacement fixed, const PieceSet& pieces) {
  FigureCount count;
  count.matrix = std::make_unique<SomaMatrix>(std::move(figure), std::move(fixed), pieces);
  if (count.matrix->parityRejected()) {
    count.status = FigureStatus::Refused;
    return count;
  }
  count.status = FigureStatus::Solved;
  count.obstacle = findObstacle(*count.matrix);
  return count;
}

void searchFigureCount(FigureCount& figure, const SearchRequest& request) {
  // One full set keeps its own search, in the dialogue's order, unless the
  // request asks for a share of the split search or for the programme's count.
  const bool setPath = request.share || (request.method == CountMethod::Frontier &&
                                         !request.distinct && !request.keepSolutions);
  if (figure.matrix && (!figure.matrix->pieces().isOneFullSet() || setPath)) {
    if (request.distinct) {
      countSetClasses(figure, request);
      return;
    }
    searchSet(figure, request);
    return;
  }
  if (request.distinct && figure.status != FigureStatus::Error) {
    searchDistinct(figure, request);
    return;
  }
  if (!searchable(figure)) {
    return;
  }
  if (!request.keepSolutions) {
    figure.solutionCount = countSolutions(*figure.matrix, request.maxSolutions);
    return;
  }
  figure.solutions = solveFigure(*figure.matrix, request.maxSolutions);
  figure.solutionCount = figure.solutions.size();
}

FigureCount countFigure(Structure figure, PrePlacement fixed, const SearchRequest& request,
                        const PieceSet& pieces) {
  FigureCount count = prepareFigureCount(std::move(figure), std::move(fixed), pieces);
  searchFigureCount(count, request);
  return count;
}

}  // namespace soma
