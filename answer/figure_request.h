// What a face asks of a figure: one mode, which says what becomes of the solutions, and the
// few options that do not depend on it.
//
//   {.mode = AnswerMode::Count}                               how many solutions
//   {.mode = AnswerMode::CountClasses}                        and how many essentially different
//   {.mode = AnswerMode::Keep, .first = 3}                    the first 3 kept, all counted
//   {.mode = AnswerMode::Keep, .limit = 10, .first = 10}      a search capped at 10, all kept
//   {.mode = AnswerMode::Keep, .only = {2, 5000000}}          those two kept, all counted
//   {.mode = AnswerMode::KeepClassed}                         every solution kept and classed
//   {.mode = AnswerMode::Stream, .first = 5, .visit = print}  the first 5 handed out in order
//
// The path decides how (the symmetry-broken search, the frontier programme, the split search,
// a count before a keep) from the mode and the figure's set of pieces; a face never runs it
// twice to patch one answer into another.
#pragma once

#include <cstdint>
#include <functional>
#include <limits>
#include <optional>
#include <span>
#include <vector>

#include "parallel/split_parts.h"
#include "soma/index_limits.h"
#include "soma/memory_budget.h"

namespace soma {

enum class AnswerMode {
  Count,         // the number of solutions, up to `limit`
  CountClasses,  // and of the classes up to the figure's symmetries (every solution)
  Keep,          // the first `first` solutions kept in the search's order; their number too
  KeepClassed,   // every solution up to `limit` kept and classed, each class by its first member;
                 // with `first`, only the first members of the first `first` classes
  Stream,        // the first `first` solutions handed to `visit` in order, none kept
};

// How a count of every solution is made. One full set is searched (the symmetry-broken search
// is fastest there); any other set is counted by frontiers (frontier/frontier_count.h) unless
// its states would not fit in memory, and then searched.
enum class CountMethod {
  Auto,
  Search,    // the search, whatever the set
  Frontier,  // the frontier programme, falling back to the search only when it gives up
};

// Why the frontier programme left a count to the search.
enum class FrontierGiveUp {
  OverBudget,   // its states would take more than its memory budget
  OutOfMemory,  // the system refused memory that the budget allowed
  TooWide,      // its frontier and the pieces left pass a state's 63 bits
};

struct FrontierFallback {
  FrontierGiveUp reason = FrontierGiveUp::OverBudget;
  std::size_t memoryBudget = 0;  // the budget it had
};

// The frontier programme's share of a request: the memory it may hold and who hears that it
// gave up.
struct FrontierPolicy {
  // Bytes its tables may hold at any one moment (frontier/frontier_count.h).
  std::size_t memoryBudget = kDefaultFrontierBudget;
  // Called when the programme gives up, before the search that counts instead starts, on
  // the thread that counts: a face says that the method changed while it still matters.
  std::function<void(const FrontierFallback&)> onFallback = nullptr;
};

// No bound on the solutions kept or handed out.
inline constexpr std::uint64_t kEverySolution = std::numeric_limits<std::uint64_t>::max();

// The most solutions the path keeps at once for a set other than one full set: about a
// gigabyte of rows. Classing keeps every solution, and past a million the classes take
// gigabytes; their number is counted without keeping them.
inline constexpr std::uint64_t kMostKept = 10000000;
inline constexpr std::uint64_t kMostClassed = 1000000;

struct FigureAnswer;

struct FigureRequest {
  AnswerMode mode = AnswerMode::Count;
  // The search stops at this many solutions, as the dialogue's cap does; the count is then the
  // number found. Count, Keep and KeepClassed.
  std::uint32_t limit = kAllSolutions;
  // Keep and Stream: how many of the first solutions are kept or handed out. KeepClassed: how
  // many of the first classes (each by its first member) are kept.
  std::uint64_t first = kEverySolution;
  // Keep: when not empty, only the solutions of these numbers in the search's order (from 1,
  // increasing, no repeats) are kept: one solution far down a listing costs the count of the
  // parts before it and the walk of its own part, not the memory of all before it. `first` is
  // then unused.
  std::vector<std::uint64_t> only = {};
  // Keep and KeepClassed, for a set other than one full set: the most solutions kept; beyond,
  // nothing is kept and the answer says how many it would have kept. By default kMostKept
  // (kMostClassed for classes when nothing caps the search).
  std::optional<std::uint64_t> mostKept = std::nullopt;
  // Count and CountClasses.
  CountMethod method = CountMethod::Auto;
  // Count: only this share of the split search's parts, by the search whatever the set.
  std::optional<PartShare> share = std::nullopt;
  // Threads for a search split into parts. One full set is split only for a share: its whole
  // search takes milliseconds on one thread.
  unsigned jobs = 1;
  // Progress, stopping and checkpoints of a split search; none when null.
  SplitHooks* hooks = nullptr;
  // Stream: each solution as the rows of the matrix, on the calling thread.
  std::function<void(std::span<const std::uint32_t>)> visit = nullptr;
  // Stream: when given, every solution is counted first and the answer, count and all, is told
  // to it before the first solution is handed out (a listing prints its count line first);
  // false ends the answer there. A refused figure, or one proved empty, is told its 0 alone.
  std::function<bool(const FigureAnswer&)> counted = nullptr;
  // A count of every solution (and the count before a keep) by the frontier programme.
  FrontierPolicy frontier = {};
  // Count and CountClasses: by the split search whatever the set and the method, one full
  // set included, so that its parts are there to be kept (a checkpoint) and taken up again.
  bool inParts = false;
};

}  // namespace soma
