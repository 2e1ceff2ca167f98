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

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <span>
#include <vector>

#include "bitcover/set_search.h"

namespace soma {

struct PartCount {
  std::uint64_t solutions = 0;
  std::uint64_t nodes = 0;
  bool operator==(const PartCount&) const = default;
};

// Which of N fixed shares of the parts a run does; index from 0.
struct PartShare {
  std::uint32_t index = 0;
  std::uint32_t count = 1;
};

// What a run has done so far, as the hooks see it.
struct SplitProgress {
  std::size_t partsDone = 0;
  std::size_t partsInShare = 0;
  std::uint64_t solutions = 0;
  std::chrono::steady_clock::duration elapsed{};
};

struct SplitHooks {
  // Polled a few times a second; true stops the run, which then keeps only the parts it
  // finished (a part cut in the middle counts for nothing).
  std::function<bool()> stopRequested;
  // Called a few times a second with what has been done.
  std::function<void(const SplitProgress&)> progress;
  // Called once before the search with the part list: the parts an earlier run finished,
  // by index, which are not searched again. May throw to refuse the run.
  std::function<std::map<std::uint32_t, PartCount>(const class SplitSearch&)> resume;
  // Called with every part finished so far (those given included) after new ones finished,
  // at most a few times a second and once more at the end.
  std::function<void(const std::map<std::uint32_t, PartCount>&)> saveFinished;
};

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
};

struct SplitOutcome {
  std::uint64_t solutions = 0;  // of the parts finished (at most maxSolutions when kept)
  std::uint64_t nodes = 0;      // entered below the parts' roots, roots included
  std::size_t partCount = 0;    // of the whole list
  std::size_t partsInShare = 0;
  std::size_t partsDone = 0;  // of the share
  bool complete = false;      // every part of the share searched (or the cap reached)
  std::vector<std::vector<std::uint32_t>> kept;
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
  SetSearch search_;
  std::vector<std::vector<std::uint32_t>> parts_;
  std::uint64_t fingerprint_ = 0;
};

}  // namespace soma
