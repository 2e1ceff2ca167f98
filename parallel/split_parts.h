// What a caller sees of a search split into parts (bitcover/split_search.h): which share of
// the parts it runs, the hooks that watch, stop and checkpoint it, and what it did. Words of
// any search cut into parts, none of figures; a face gets them through the figure path
// (answer/figure_request.h) and never meets the search itself.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <vector>

namespace soma {

// The fixed list of a problem's parts, as a checkpoint names it: a number that tells it from
// other problems' lists, and its length.
class PartList {
 public:
  PartList(std::uint64_t fingerprint, std::size_t partCount)
      : fingerprint_(fingerprint), partCount_(partCount) {}
  std::uint64_t fingerprint() const { return fingerprint_; }
  std::size_t partCount() const { return partCount_; }

 private:
  std::uint64_t fingerprint_;
  std::size_t partCount_;
};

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
  std::function<std::map<std::uint32_t, PartCount>(const PartList&)> resume;
  // Called with every part finished so far (those given included) after new ones finished,
  // at most a few times a second and once more at the end.
  std::function<void(const std::map<std::uint32_t, PartCount>&)> saveFinished;
};

struct SplitOutcome {
  std::uint64_t solutions = 0;  // of the parts finished (at most maxSolutions when kept)
  std::uint64_t nodes = 0;      // entered below the parts' roots, roots included
  std::size_t partCount = 0;    // of the whole list
  std::size_t partsInShare = 0;
  std::size_t partsDone = 0;  // of the share
  bool complete = false;      // every part of the share searched (or the cap reached)
  std::vector<std::vector<std::uint32_t>> kept;
  // The number of each solution kept, from 1 in the share's order, when only some are kept.
  std::vector<std::uint64_t> keptNumbers;
};

}  // namespace soma
