// The set search split into parts for threads and for other machines.
//
// The tree of a set search (set_search.h) is cut near its root into a fixed
// list of parts: the shallowest cut that gives at least kWantedParts parts
// (or every path, when the tree is smaller). The list depends on the problem
// only, never on the threads or the machine, so that part I is the same part
// for every run, a checkpoint written by one run means the same to the next,
// and the shares of several machines add up to the whole.
//
// A share K of N (K from 0) holds the parts whose index leaves K when divided
// by N: neighbouring parts are often of like size, so dealing them out in
// turn balances the shares better than cutting the list into N runs.
//
// Parts are searched on `jobs` threads, each taking the next part not yet
// taken; the solutions kept are those of the parts in list order, so they
// come out in the whole search's order for every number of threads (or, handed
// out as found, leave in that order: see SplitRequest::visit). The
// calling thread only waits and, a few times a second, asks the caller's
// hooks whether to stop and tells them what has been done.
//
//   SplitSearch split(setSearchOf(matrix));
//   SplitOutcome all = split.run({.jobs = 8});
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <vector>

#include "bitcover/set_search.h"
#include "parallel/split_parts.h"

namespace soma {

struct SplitRequest {
  unsigned jobs = 1;
  PartShare share = {};
  // Keep the solutions' rows, the first maxSolutions of the share in the search's order.
  // A run stopped early keeps those of the parts finished before the first unfinished one,
  // and the solutions that one had met: still the first ones, in order.
  bool keepSolutions = false;
  std::uint64_t maxSolutions = ~std::uint64_t{0};
  // Given, the first maxSolutions solutions of the share are handed to it on the calling thread
  // as they are found, in the search's order, and none is kept: a listing of billions starts at
  // once and holds only a few parts' worth at a time. Stopped early, it has had the solutions
  // of the parts before the first unfinished one and some of that one's, in order.
  std::function<void(std::span<const std::uint32_t>)> visit = nullptr;
  SplitHooks* hooks = nullptr;
  // Given (increasing, from 1, no repeats), only the solutions of these numbers in the share's
  // order are kept, with their numbers (SplitOutcome::kept and keptNumbers), up to
  // maxSolutions: the parts are counted in order on every thread, the fastest the search goes,
  // until the count reaches the last number wanted, and only the parts that hold one are walked
  // for their solutions, each no further than its last. `solutions` is then the count of the
  // parts counted, through the one that holds the last number wanted (at most maxSolutions).
  // Stopped early, `solutions` counts the parts finished before the first unfinished one, and
  // the solutions kept are those wanted among them (a stop while the parts that hold them are
  // walked keeps those met): each the right one.
  std::vector<std::uint64_t> wanted = {};
  // With wanted: the count goes on past the last number wanted to maxSolutions or the share's
  // end, so that `solutions` is what a count capped at maxSolutions would give.
  bool countAll = false;
};

class SplitSearch {
 public:
  static constexpr std::size_t kWantedParts = 16384;

  explicit SplitSearch(SetSearch search);

  std::size_t partCount() const { return parts_.size(); }
  const std::vector<std::uint32_t>& part(std::size_t index) const { return parts_[index]; }
  // A number that tells this problem's part list from others', for checkpoints.
  std::uint64_t fingerprint() const { return fingerprint_; }

  SplitOutcome run(const SplitRequest& request) const;

 private:
  SplitOutcome runWanted(const SplitRequest& request) const;

  SetSearch search_;
  std::vector<std::vector<std::uint32_t>> parts_;
  std::uint64_t fingerprint_ = 0;
};

}  // namespace soma
