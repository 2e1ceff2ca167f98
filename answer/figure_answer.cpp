#include "answer/figure_answer.h"

#include <algorithm>
#include <limits>
#include <optional>
#include <span>
#include <stdexcept>
#include <utility>

#include "bitcover/distinct_search.h"
#include "bitcover/matrix_search.h"
#include "bitcover/split_search.h"
#include "bitcover/symmetric_count.h"
#include "frontier/frontier_count.h"

namespace soma {
namespace {

bool searchable(const FigureAnswer& figure) {
  return figure.status == FigureStatus::Admitted && !figure.obstacle;
}

// Keeps the solutions whose numbers a request lists as they pass, in the order met.
class NumberedKeep {
 public:
  NumberedKeep(const std::vector<std::uint64_t>& only, FigureAnswer& figure)
      : only_(only), figure_(figure) {}
  void operator()(std::span<const std::uint32_t> rows) {
    ++number_;
    if (next_ < only_.size() && only_[next_] == number_) {
      figure_.solutions.emplace_back(rows.begin(), rows.end());
      figure_.keptNumbers.push_back(number_);
      ++next_;
    }
  }

 private:
  const std::vector<std::uint64_t>& only_;
  FigureAnswer& figure_;
  std::uint64_t number_ = 0;
  std::size_t next_ = 0;
};

// --- One full set: the dialogue's tree, in the dialogue's order ------------------------------

// Without a cap, the search that breaks the figure's symmetry knows the total as exactly as the
// full search and walks a fraction of its tree (the cube: 3014 levels instead of 144649). A cap
// asks for the first solutions of the full search, which stops there.
std::uint64_t countFullSet(const SomaMatrix& matrix, std::uint32_t limit) {
  if (limit == kAllSolutions) {
    return countDistinct(matrix).solutions;
  }
  return bitcoverSolverOf(matrix).search(limit);
}

void countFullSetClasses(FigureAnswer& figure) {
  const DistinctCount count = countDistinct(*figure.matrix);
  figure.solutionCount = count.solutions;
  figure.distinct = DistinctSolutions{count.distinct, count.symmetries, {}};
}

// The first solutions are kept; the rest are counted by the faster search when the cap leaves
// any uncounted.
void keepFullSet(FigureAnswer& figure, const FigureRequest& request) {
  if (!request.only.empty()) {
    const auto last =
        static_cast<std::uint32_t>(std::min<std::uint64_t>(request.only.back(), request.limit));
    NumberedKeep keep(request.only, figure);
    bitcoverSolverOf(*figure.matrix).search(last, [&keep](auto rows) { keep(rows); });
    figure.solutionCount = countFullSet(*figure.matrix, request.limit);
    return;
  }
  if (request.first >= request.limit) {
    figure.solutions = firstSolutions(*figure.matrix, request.limit);
    figure.solutionCount = figure.solutions.size();
    return;
  }
  if (request.first > 0) {
    figure.solutions = firstSolutions(*figure.matrix, static_cast<std::uint32_t>(request.first));
  }
  figure.solutionCount = countFullSet(*figure.matrix, request.limit);
}

void keepClassedFullSet(FigureAnswer& figure, const FigureRequest& request) {
  if (searchable(figure)) {
    figure.solutions = firstSolutions(*figure.matrix, request.limit);
  }
  figure.solutionCount = figure.solutions.size();
  SolutionClasses classes = classifySolutions(*figure.matrix, figure.solutions);
  // One full set's thousands of solutions are all kept to class them; only the first members
  // asked for are named.
  const std::uint64_t count = classes.firstMembers.size();
  if (request.first < count) {
    classes.firstMembers.resize(request.first);
  }
  figure.distinct = DistinctSolutions{count, classes.symmetries, std::move(classes.firstMembers)};
}

void streamFullSet(FigureAnswer& figure, const FigureRequest& request) {
  const auto most =
      static_cast<std::uint32_t>(std::min<std::uint64_t>(request.first, request.limit));
  if (!request.counted) {
    figure.solutionCount = bitcoverSolverOf(*figure.matrix).search(most, request.visit);
    return;
  }
  figure.solutionCount = countFullSet(*figure.matrix, request.limit);
  if (request.counted(figure)) {
    bitcoverSolverOf(*figure.matrix).search(most, request.visit);
  }
}

// --- Any other set: the frontier programme and the split search -------------------------------

struct SplitPlan {
  bool keep = false;
  std::uint64_t most = kEverySolution;  // solutions kept, handed out or counted at most
  std::function<void(std::span<const std::uint32_t>)> visit = nullptr;
};

// The split search of the set on the request's threads, for its share of the parts.
void splitSearch(FigureAnswer& figure, const FigureRequest& request, const SplitPlan& plan) {
  const SplitSearch split(setSearchOf(*figure.matrix));
  SplitOutcome outcome = split.run({.jobs = request.jobs,
                                    .share = request.share.value_or(PartShare{}),
                                    .keepSolutions = plan.keep,
                                    .maxSolutions = plan.most,
                                    .visit = plan.visit,
                                    .hooks = request.hooks});
  figure.solutionCount = outcome.solutions;
  if (plan.keep) {
    figure.solutions = std::move(outcome.kept);
    outcome.kept.clear();
  }
  figure.split = std::move(outcome);
  figure.share = request.share;
  figure.method = CountMethod::Search;
}

FrontierGiveUp giveUpOf(FrontierOutcome outcome) {
  switch (outcome) {
    case FrontierOutcome::TooWide:
      return FrontierGiveUp::TooWide;
    case FrontierOutcome::OutOfMemory:
      return FrontierGiveUp::OutOfMemory;
    default:
      return FrontierGiveUp::OverBudget;
  }
}

// The count by the frontier programme: false when it gave up, and then the answer says why
// and the request's listener has heard it. Stopped, the answer is the programme's own, with
// no count: a search in its place would only stop at once and count parts it never ran.
bool countedByFrontier(FigureAnswer& figure, const FigureRequest& request) {
  FrontierLimits limits;
  limits.memoryBudget = request.frontier.memoryBudget;
  if (request.hooks != nullptr) {
    limits.stopRequested = request.hooks->stopRequested;
  }
  const FrontierCount count = countByFrontier(*figure.matrix, limits);
  switch (count.outcome) {
    case FrontierOutcome::Counted:
      if (count.solutions > std::numeric_limits<std::uint64_t>::max()) {
        throw std::overflow_error("the count passes 64 bits");
      }
      figure.solutionCount = static_cast<std::uint64_t>(count.solutions);
      figure.method = CountMethod::Frontier;
      return true;
    case FrontierOutcome::Stopped:
      figure.frontierStopped = true;
      figure.method = CountMethod::Frontier;
      return true;
    default:
      figure.fallback = FrontierFallback{giveUpOf(count.outcome), limits.memoryBudget};
      if (request.frontier.onFallback) {
        request.frontier.onFallback(*figure.fallback);
      }
      return false;
  }
}

// Every solution counted, by the programme unless the request asks for the search, its parts,
// a share or a cap; the programme gives up past its memory budget, and the search counts
// instead.
void countSet(FigureAnswer& figure, const FigureRequest& request) {
  if (request.limit == kAllSolutions && request.method != CountMethod::Search && !request.share &&
      !request.inParts && countedByFrontier(figure, request)) {
    return;
  }
  splitSearch(figure, request,
              {.most = request.limit == kAllSolutions ? kEverySolution : request.limit});
}

// The count of every solution that another mode makes first, as the request would make it.
FigureRequest countingFor(const FigureRequest& request) {
  return {.method = request.method,
          .jobs = request.jobs,
          .hooks = request.hooks,
          .frontier = request.frontier,
          .inParts = request.inParts};
}

// Runs `walk` (a keep or a hand-out) after the count it follows: the answer keeps the count's
// total, method and parts, which the walk's own search overwrites, unless the walk stopped
// first and its partial answer is what there is.
template <class Walk>
void walkAfterCount(FigureAnswer& figure, Walk walk) {
  const std::uint64_t total = figure.solutionCount;
  const CountMethod method = figure.method;
  std::optional<SplitOutcome> counted = figure.split;
  walk();
  if (!figure.stopped()) {
    figure.solutionCount = total;
    figure.method = method;
    figure.split = std::move(counted);
  }
}

// Counts every solution before a keep that might pass `bound`: past it, the keep is refused.
// True when the keep may go on; a count stopped early keeps its partial answer.
bool boundKeeping(FigureAnswer& figure, const FigureRequest& request, std::uint64_t wanted,
                  std::uint64_t bound, bool toClass) {
  countSet(figure, countingFor(request));
  if (figure.stopped()) {
    return false;
  }
  const std::uint64_t kept = std::min(wanted, figure.solutionCount);
  if (kept > bound) {
    figure.keepRefused = KeepRefusal{kept, bound, toClass};
    return false;
  }
  return true;
}

// The solutions of the numbers `wanted` kept, with their numbers, by the split search on the
// request's threads: it counts the parts in order up to the part that holds the last of them,
// and walks only the parts that hold one (to a far solution, only its own part's solutions
// pass by). `solutions` is the count of the parts counted (with countAll, of every part up to
// `most`).
void keepNumbers(FigureAnswer& figure, const FigureRequest& request,
                 std::vector<std::uint64_t> wanted, std::uint64_t most, bool countAll) {
  const SplitSearch split(setSearchOf(*figure.matrix));
  SplitOutcome outcome = split.run({.jobs = request.jobs,
                                    .share = request.share.value_or(PartShare{}),
                                    .maxSolutions = most,
                                    .hooks = request.hooks,
                                    .wanted = std::move(wanted),
                                    .countAll = countAll});
  figure.solutionCount = outcome.solutions;
  figure.solutions = std::move(outcome.kept);
  figure.keptNumbers = std::move(outcome.keptNumbers);
  outcome.kept.clear();
  outcome.keptNumbers.clear();
  figure.split = std::move(outcome);
  figure.share = request.share;
  figure.method = CountMethod::Search;
}

// Only the numbers asked for are kept. Under a cap, the count is that of the search up to the
// cap, as the parts counted give it; without one, the count comes first (by the method that
// pays), and the numbers past it are not looked for.
void keepNumberedSet(FigureAnswer& figure, const FigureRequest& request) {
  if (request.limit != kAllSolutions) {
    keepNumbers(figure, request, request.only, request.limit, true);
    return;
  }
  const std::uint64_t bound = request.mostKept.value_or(kMostKept);
  if (!boundKeeping(figure, request, request.only.size(), bound, false)) {
    return;
  }
  std::vector<std::uint64_t> within(
      request.only.begin(),
      std::upper_bound(request.only.begin(), request.only.end(), figure.solutionCount));
  if (within.empty()) {
    return;
  }
  walkAfterCount(figure,
                 [&] { keepNumbers(figure, request, std::move(within), kEverySolution, false); });
}

// A cap searches as far as it and keeps what it met. Without one, the count comes first, by the
// method that pays (two sets' billions are counted in a second, never held), and the search
// stops after the last solution kept.
void keepSet(FigureAnswer& figure, const FigureRequest& request) {
  if (!request.only.empty()) {
    keepNumberedSet(figure, request);
    return;
  }
  const std::uint64_t bound = request.mostKept.value_or(kMostKept);
  if (request.limit != kAllSolutions) {
    const std::uint64_t wanted = std::min<std::uint64_t>(request.first, request.limit);
    if (wanted > bound && !boundKeeping(figure, request, wanted, bound, false)) {
      return;
    }
    splitSearch(figure, request, {.keep = true, .most = request.limit});
    if (figure.solutions.size() > wanted) {
      figure.solutions.resize(wanted);
    }
    return;
  }
  if (!boundKeeping(figure, request, request.first, bound, false)) {
    return;
  }
  const std::uint64_t kept = std::min(request.first, figure.solutionCount);
  if (kept == 0) {
    return;
  }
  walkAfterCount(figure, [&] { splitSearch(figure, request, {.keep = true, .most = kept}); });
}

// The solutions handed out in order; with a listener for the count, the count comes first (by
// the method that pays) and is told before any solution, and the answer keeps it.
void streamSet(FigureAnswer& figure, const FigureRequest& request) {
  if (!request.counted) {
    splitSearch(figure, request, {.most = request.first, .visit = request.visit});
    return;
  }
  countSet(figure, countingFor(request));
  if (!request.counted(figure) || figure.stopped()) {
    return;
  }
  walkAfterCount(figure, [&] {
    splitSearch(figure, request, {.most = request.first, .visit = request.visit});
  });
}

void classSet(FigureAnswer& figure) {
  if (!searchable(figure)) {
    figure.distinct = DistinctSolutions{0, FigureSymmetries(*figure.matrix).count(), {}};
    return;
  }
  SolutionClasses classes = classifySetSolutions(*figure.matrix, figure.solutions);
  figure.distinct =
      DistinctSolutions{classes.firstMembers.size(), classes.symmetries, classes.firstMembers};
}

void countSetClasses(FigureAnswer& figure, const FigureRequest& request);

// The first members of the first `request.first` classes only. Both counts come from Burnside's
// lemma; the members from a walk in the search's order that stops once that many classes are
// open, so that the first few classes of billions of solutions cost a fraction of the walk and
// only their own images in memory.
void keepFirstClassesSet(FigureAnswer& figure, const FigureRequest& request) {
  FigureRequest counting = countingFor(request);
  counting.mode = AnswerMode::CountClasses;
  countSetClasses(figure, counting);
  if (figure.stopped() || !figure.distinct) {
    return;
  }
  const std::uint64_t wanted = std::min<std::uint64_t>(request.first, figure.distinct->count);
  if (wanted == 0) {
    return;
  }
  const std::uint64_t total = figure.solutionCount;
  const CountMethod method = figure.method;
  const std::optional<SplitOutcome> countSplit = figure.split;
  DistinctSolutions distinct = *figure.distinct;
  SetSolutionClasses classes(*figure.matrix);
  std::uint64_t number = 0;
  bool enough = false;
  SplitHooks hooks = request.hooks != nullptr ? *request.hooks : SplitHooks{};
  hooks.stopRequested = [&enough, polled = hooks.stopRequested] {
    return enough || (polled && polled());
  };
  std::vector<std::uint32_t> firstMembers;
  const auto meet = [&](std::span<const std::uint32_t> rows) {
    ++number;
    if (enough) {
      return;
    }
    const std::uint32_t opened = classes.classCount();
    if (classes.classOf(rows) < opened) {
      return;
    }
    figure.solutions.emplace_back(rows.begin(), rows.end());
    figure.keptNumbers.push_back(number);
    firstMembers.push_back(static_cast<std::uint32_t>(number - 1));
    enough = firstMembers.size() == wanted;
  };
  FigureRequest walk = request;
  walk.hooks = &hooks;
  splitSearch(figure, walk, {.visit = meet});
  if (!enough) {
    // Stopped from outside before the classes were found: a partial walk, as any other.
    figure.distinct.reset();
    return;
  }
  figure.solutionCount = total;
  figure.method = method;
  figure.split = countSplit;
  distinct.firstMembers = std::move(firstMembers);
  figure.distinct = std::move(distinct);
}

// Every solution, kept to be classed: counted first, refused past the bound.
void keepClassedSet(FigureAnswer& figure, const FigureRequest& request) {
  if (searchable(figure) && request.first != kEverySolution && request.limit == kAllSolutions) {
    keepFirstClassesSet(figure, request);
    return;
  }
  if (searchable(figure)) {
    const bool whole = request.limit == kAllSolutions;
    const std::uint64_t bound = request.mostKept.value_or(whole ? kMostClassed : kMostKept);
    const std::uint64_t wanted = whole ? kEverySolution : request.limit;
    if ((whole || wanted > bound) && !boundKeeping(figure, request, wanted, bound, whole)) {
      return;
    }
    splitSearch(figure, request,
                {.keep = true, .most = whole ? kEverySolution : std::uint64_t{request.limit}});
    // A search stopped before its end has only part of the solutions, which no class can use.
    if (figure.stopped()) {
      return;
    }
  }
  classSet(figure);
}

// Classes by Burnside's lemma, from the count and the solutions each other symmetry fixes. A
// refused figure or one with an obstacle has no class, only its symmetries; a search stopped
// early has no distinct count.
void countSetClasses(FigureAnswer& figure, const FigureRequest& request) {
  if (request.share) {
    throw std::invalid_argument("the essentially different solutions are counted whole");
  }
  if (!searchable(figure)) {
    classSet(figure);
    return;
  }
  countSet(figure, countingFor(request));
  if (figure.stopped()) {
    return;
  }
  const SymmetricCount classes = countClasses(*figure.matrix, figure.solutionCount);
  figure.distinct = DistinctSolutions{classes.classes, classes.symmetries, {}};
}

void answerFullSet(FigureAnswer& figure, const FigureRequest& request) {
  if (request.mode == AnswerMode::CountClasses) {
    countFullSetClasses(figure);
    return;
  }
  if (request.mode == AnswerMode::KeepClassed) {
    keepClassedFullSet(figure, request);
    return;
  }
  if (!searchable(figure)) {
    return;
  }
  switch (request.mode) {
    case AnswerMode::Count:
      figure.solutionCount = countFullSet(*figure.matrix, request.limit);
      return;
    case AnswerMode::Keep:
      keepFullSet(figure, request);
      return;
    default:
      streamFullSet(figure, request);
      return;
  }
}

void answerSet(FigureAnswer& figure, const FigureRequest& request) {
  if (request.mode == AnswerMode::CountClasses) {
    countSetClasses(figure, request);
    return;
  }
  if (request.mode == AnswerMode::KeepClassed) {
    keepClassedSet(figure, request);
    return;
  }
  if (!searchable(figure)) {
    return;
  }
  switch (request.mode) {
    case AnswerMode::Count:
      countSet(figure, request);
      return;
    case AnswerMode::Keep:
      keepSet(figure, request);
      return;
    default:
      streamSet(figure, request);
      return;
  }
}

// One full set keeps its own search, in the dialogue's order, unless the request asks for a
// share of the split search, its parts or the programme's count.
bool takesSetPath(const FigureAnswer& figure, const FigureRequest& request) {
  if (!figure.matrix->pieces().isOneFullSet()) {
    return true;
  }
  const bool counting =
      request.mode == AnswerMode::Count || request.mode == AnswerMode::CountClasses;
  return (counting && request.inParts) ||
         (request.mode == AnswerMode::Count &&
          (request.share || request.method == CountMethod::Frontier));
}

}  // namespace

const SolutionRows* FigureAnswer::keptSolution(std::uint64_t number) const {
  if (keptNumbers.empty()) {
    return number >= 1 && number <= solutions.size() ? &solutions[number - 1] : nullptr;
  }
  const auto found = std::lower_bound(keptNumbers.begin(), keptNumbers.end(), number);
  if (found == keptNumbers.end() || *found != number) {
    return nullptr;
  }
  return &solutions[static_cast<std::size_t>(found - keptNumbers.begin())];
}

FigureAnswer admitFigure(Structure figure, PrePlacement fixed, const PieceSet& pieces,
                         std::array<std::int32_t, 3> origin) {
  FigureAnswer answer;
  answer.origin = origin;
  answer.matrix = std::make_unique<SomaMatrix>(std::move(figure), std::move(fixed), pieces);
  if (answer.matrix->parityRejected()) {
    answer.status = FigureStatus::Refused;
    return answer;
  }
  answer.status = FigureStatus::Admitted;
  answer.obstacle = findObstacle(*answer.matrix);
  return answer;
}

void answerFigure(FigureAnswer& figure, const FigureRequest& request) {
  if (figure.status == FigureStatus::Error || !figure.matrix) {
    return;
  }
  if (request.mode == AnswerMode::Stream && request.counted && !searchable(figure)) {
    // Refused, or proved empty: the count, 0, is all there is to tell.
    request.counted(figure);
    return;
  }
  if (takesSetPath(figure, request)) {
    answerSet(figure, request);
  } else {
    answerFullSet(figure, request);
  }
}

}  // namespace soma
