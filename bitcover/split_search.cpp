// The split search's part list and its run on threads.
//
// The run is a part scheduler over the ordered hand-out (parallel/ordered_work.h):
// workers take the share's parts in list order, each finished part is recorded
// under one lock, and the calling thread polls the hooks every kPoll, so a
// stop request or a progress line never waits for a long part to end. What a
// part's solutions become is a strategy's: counted only, kept (the first
// maxSolutions in the search's order), or streamed to the visitor in order as
// they are found.
//
// Streamed, a part's solutions wait in batches until every part before it is
// handed out; the calling thread hands them to the visitor, the head part's
// even while it is searched. A worker whose part has kWaitingRows waiting, or
// past the head when kWaitingBudget rows wait in all, or that would start a
// part kPartsAhead past the head, waits: the memory held is bounded, never by
// the count. Parts of a few solutions each run far ahead of the visitor, so
// that the threads seldom wait for one another.
#include "bitcover/split_search.h"

#include <algorithm>
#include <memory>
#include <mutex>
#include <optional>
#include <utility>

#include "parallel/ordered_work.h"

namespace soma {
namespace {

using Rows = std::vector<std::uint32_t>;
using Clock = std::chrono::steady_clock;

constexpr auto kPoll = std::chrono::milliseconds(100);
constexpr auto kSaveEvery = std::chrono::milliseconds(500);
constexpr std::size_t kBatchRows = 4096;
constexpr std::size_t kWaitingRows = std::size_t{1} << 16;
constexpr std::size_t kWaitingBudget = std::size_t{1} << 22;
constexpr std::size_t kPartsAhead = 1024;

// The cut of the tree at the shallowest depth that gives kWantedParts parts; deeper cuts
// stop once the list no longer grows (every path has ended above the cut).
std::vector<Rows> cutTree(SetSearch& search) {
  const std::uint32_t levels = pieceTotal(search.problem().copies);
  std::vector<Rows> parts = search.parts(1);
  for (std::uint32_t depth = 2; parts.size() < SplitSearch::kWantedParts && depth <= levels;
       ++depth) {
    std::vector<Rows> deeper = search.parts(depth);
    if (deeper.size() == parts.size()) {
      break;
    }
    parts = std::move(deeper);
  }
  return parts;
}

class Fingerprint {
 public:
  void add(std::uint64_t value) {
    for (int byte = 0; byte < 8; ++byte) {
      hash_ = (hash_ ^ ((value >> (8 * byte)) & 0xFF)) * 0x100000001B3;
    }
  }
  std::uint64_t value() const { return hash_; }

 private:
  std::uint64_t hash_ = 0xCBF29CE484222325;
};

std::uint64_t fingerprintOf(const SetProblem& problem, const std::vector<Rows>& parts) {
  Fingerprint print;
  print.add(problem.cellCount);
  for (const std::uint32_t copies : problem.copies) {
    print.add(copies);
  }
  for (std::size_t row = 0; row < problem.rowCells.size(); ++row) {
    print.add(problem.rowCells[row]);
    print.add(problem.rowPieces[row]);
  }
  // The paths themselves, not only their number: a search that walks the tree by another rule
  // cuts other parts from the same rows, and its checkpoint must not pass for this one's.
  print.add(parts.size());
  for (const Rows& part : parts) {
    print.add(part.size());
    for (const std::uint32_t row : part) {
      print.add(row);
    }
  }
  return print.value();
}

// The share's parts and which of them are done, with their counts: the workers add to it while
// the hooks read it.
class PartRecord {
 public:
  PartRecord(std::size_t partCount, PartShare share,
             const std::map<std::uint32_t, PartCount>& resumed) {
    for (std::size_t index = share.index; index < partCount; index += share.count) {
      mine_.push_back(static_cast<std::uint32_t>(index));
    }
    counts_.resize(mine_.size());
    for (std::size_t position = 0; position < mine_.size(); ++position) {
      if (const auto found = resumed.find(mine_[position]); found != resumed.end()) {
        counts_[position] = found->second;
        ++done_;
      } else {
        todo_.push_back(position);
      }
    }
  }

  std::size_t size() const { return mine_.size(); }
  std::uint32_t index(std::size_t position) const { return mine_[position]; }
  // The positions in the share still to search, in order.
  const std::vector<std::size_t>& todo() const { return todo_; }

  void finish(std::size_t position, PartCount count) {
    const std::lock_guard lock(mutex_);
    counts_[position] = count;
    ++done_;
    unsaved_ = true;
  }

  SplitProgress progress(Clock::duration elapsed) const {
    const std::lock_guard lock(mutex_);
    SplitProgress progress{done_, mine_.size(), 0, elapsed};
    for (const auto& count : counts_) {
      progress.solutions += count ? count->solutions : 0;
    }
    return progress;
  }

  // Every part finished so far, if some finished since the last call.
  std::optional<std::map<std::uint32_t, PartCount>> takeUnsaved() {
    const std::lock_guard lock(mutex_);
    if (!unsaved_) {
      return std::nullopt;
    }
    unsaved_ = false;
    std::map<std::uint32_t, PartCount> finished;
    for (std::size_t position = 0; position < mine_.size(); ++position) {
      if (counts_[position]) {
        finished.emplace(mine_[position], *counts_[position]);
      }
    }
    return finished;
  }

  // Once the workers are joined.
  std::size_t done() const { return done_; }
  const std::optional<PartCount>& count(std::size_t position) const { return counts_[position]; }
  std::size_t firstUnfinished() const {
    std::size_t position = 0;
    while (position < counts_.size() && counts_[position]) {
      ++position;
    }
    return position;
  }

 private:
  std::vector<std::uint32_t> mine_;
  std::vector<std::size_t> todo_;
  mutable std::mutex mutex_;
  std::vector<std::optional<PartCount>> counts_;  // by position in the share
  std::size_t done_ = 0;
  bool unsaved_ = false;
};

// What the parts' solutions become.
class PartStrategy {
 public:
  virtual ~PartStrategy() = default;
  // On a worker: the part's search, its solutions going where the strategy wants them; the
  // search's stopped() tells a part cut short.
  virtual std::uint64_t search(SetSearch& search, std::size_t position, const Rows& part,
                               OrderedOutlet& outlet) = 0;
  // Parts handed on in order (emit) and the pace of the workers ahead of them.
  virtual bool handsOn() const { return false; }
  virtual void pace(OrderedPlan&) const {}
  // On the calling thread, in the share's order; false stops the run.
  virtual bool emit(std::size_t, std::span<const std::uint32_t>, bool) { return true; }
  // The solutions of the outcome, and whether the run ended at the cap.
  virtual void conclude(const PartRecord& record, SplitOutcome& outcome) = 0;
};

class CountStrategy final : public PartStrategy {
 public:
  std::uint64_t search(SetSearch& search, std::size_t, const Rows& part, OrderedOutlet&) override {
    return search.searchPart(part, ~std::uint64_t{0}, {});
  }
  void conclude(const PartRecord& record, SplitOutcome& outcome) override {
    for (std::size_t position = 0; position < record.size(); ++position) {
      outcome.solutions += record.count(position) ? record.count(position)->solutions : 0;
    }
  }
};

// Each part keeps its own solutions, those met before a stop too; in the end the parts before
// the first unfinished one and that one's give the first solutions, in order. With a cap, the
// parts handed on in order tell when the first maxSolutions are all found.
class KeepStrategy final : public PartStrategy {
 public:
  KeepStrategy(std::size_t parts, std::uint64_t maxSolutions)
      : kept_(parts), maxSolutions_(maxSolutions) {}

  std::uint64_t search(SetSearch& search, std::size_t position, const Rows& part,
                       OrderedOutlet&) override {
    std::vector<Rows>& kept = kept_[position];
    return search.searchPart(part, maxSolutions_, [&kept](std::span<const std::uint32_t> rows) {
      kept.emplace_back(rows.begin(), rows.end());
    });
  }
  bool handsOn() const override { return maxSolutions_ != ~std::uint64_t{0}; }
  bool emit(std::size_t position, std::span<const std::uint32_t>, bool whole) override {
    if (whole) {
      keptInOrder_ += kept_[position].size();
    }
    capReached_ = keptInOrder_ >= maxSolutions_;
    return !capReached_;
  }
  void conclude(const PartRecord& record, SplitOutcome& outcome) override {
    const std::size_t listed = std::min(record.firstUnfinished() + 1, record.size());
    for (std::size_t position = 0; position < listed; ++position) {
      for (Rows& rows : kept_[position]) {
        if (outcome.kept.size() < maxSolutions_) {
          outcome.kept.push_back(std::move(rows));
        }
      }
    }
    outcome.solutions = outcome.kept.size();
    outcome.complete = outcome.complete || capReached_;
  }

 private:
  std::vector<std::vector<Rows>> kept_;  // by position in the share; each written by one worker
  std::uint64_t maxSolutions_;
  std::uint64_t keptInOrder_ = 0;
  bool capReached_ = false;
};

// On the calling thread the visitor is called straight from the search; on workers the part's
// solutions go out in batches, flat (a solution's number of rows, then its rows).
class StreamStrategy final : public PartStrategy {
 public:
  StreamStrategy(const SplitRequest& request)
      : visit_(request.visit), maxSolutions_(request.maxSolutions) {}

  std::uint64_t search(SetSearch& search, std::size_t, const Rows& part,
                       OrderedOutlet& outlet) override {
    if (outlet.alone()) {
      return search.searchPart(part, maxSolutions_ - handed_,
                               [this](std::span<const std::uint32_t> rows) {
                                 visit_(rows);
                                 ++handed_;
                               });
    }
    std::vector<std::uint32_t> batch;
    const std::uint64_t found =
        search.searchPart(part, ~std::uint64_t{0}, [&](std::span<const std::uint32_t> rows) {
          batch.push_back(static_cast<std::uint32_t>(rows.size()));
          batch.insert(batch.end(), rows.begin(), rows.end());
          if (batch.size() >= kBatchRows) {
            outlet.put(batch);
          }
        });
    if (!batch.empty()) {
      outlet.put(batch);
    }
    return found;
  }
  bool handsOn() const override { return true; }
  void pace(OrderedPlan& plan) const override {
    plan.itemsAhead = kPartsAhead;
    plan.waitingWords = kWaitingBudget;
    plan.waitingPerItem = kWaitingRows;
  }
  // The visitor's calls, up to the cap.
  bool emit(std::size_t, std::span<const std::uint32_t> flat, bool) override {
    for (std::size_t at = 0; at < flat.size() && handed_ < maxSolutions_;
         at += flat[at] + std::size_t{1}) {
      visit_(flat.subspan(at + 1, flat[at]));
      ++handed_;
    }
    capReached_ = handed_ >= maxSolutions_;
    return !capReached_;
  }
  void conclude(const PartRecord&, SplitOutcome& outcome) override {
    outcome.solutions = handed_;
    outcome.complete = outcome.complete || capReached_;
  }

 private:
  const std::function<void(std::span<const std::uint32_t>)>& visit_;
  std::uint64_t maxSolutions_;
  std::uint64_t handed_ = 0;
  bool capReached_ = false;
};

std::unique_ptr<PartStrategy> strategyFor(const SplitRequest& request, std::size_t parts) {
  if (request.visit) {
    return std::make_unique<StreamStrategy>(request);
  }
  if (request.keepSolutions) {
    return std::make_unique<KeepStrategy>(parts, request.maxSolutions);
  }
  return std::make_unique<CountStrategy>();
}

// Asked a few times a second while the parts are searched: stop, progress, checkpoint.
class HookPoll {
 public:
  explicit HookPoll(SplitHooks& hooks) : hooks_(hooks) {}

  bool operator()(PartRecord& record) {
    const bool goOn = !(hooks_.stopRequested && hooks_.stopRequested());
    if (hooks_.progress) {
      hooks_.progress(record.progress(Clock::now() - start_));
    }
    if (hooks_.saveFinished && Clock::now() - lastSave_ >= kSaveEvery) {
      if (const auto finished = record.takeUnsaved()) {
        lastSave_ = Clock::now();
        hooks_.saveFinished(*finished);
      }
    }
    return goOn;
  }

 private:
  SplitHooks& hooks_;
  Clock::time_point start_ = Clock::now();
  Clock::time_point lastSave_ = start_;
};

// One search per worker, copied from the split's on the worker's own thread (its tables grow
// there) and each on cache lines of its own: the walk writes to it at every solution.
struct alignas(64) WorkerSearch {
  std::optional<SetSearch> search;
};

}  // namespace

SplitSearch::SplitSearch(SetSearch search) : search_(std::move(search)) {
  parts_ = cutTree(search_);
  fingerprint_ = fingerprintOf(search_.problem(), parts_);
}

// Claims the share's parts in order, records each one finished, and polls the hooks; the
// strategy says what a part's solutions become.
SplitOutcome SplitSearch::run(const SplitRequest& request) const {
  SplitHooks* hooks = request.hooks;
  std::map<std::uint32_t, PartCount> resumed;
  if (hooks != nullptr && hooks->resume && !request.keepSolutions && !request.visit) {
    resumed = hooks->resume(PartList(fingerprint_, parts_.size()));
  }
  PartRecord record(parts_.size(), request.share, resumed);
  const std::unique_ptr<PartStrategy> strategy = strategyFor(request, record.size());
  const std::vector<std::size_t>& todo = record.todo();

  OrderedPlan plan;
  plan.count = todo.size();
  plan.jobs = static_cast<unsigned>(std::min<std::size_t>(std::max(1U, request.jobs), todo.size()));
  plan.every = kPoll;
  std::vector<WorkerSearch> searches(std::max(1U, plan.jobs));
  plan.work = [&](std::size_t item, OrderedOutlet& outlet) {
    std::optional<SetSearch>& search = searches[outlet.worker()].search;
    if (!search) {
      search.emplace(search_);
      search->stopWhen(&outlet.stopFlag());
    }
    const std::size_t position = todo[item];
    PartCount count;
    count.solutions = strategy->search(*search, position, parts_[record.index(position)], outlet);
    count.nodes = search->nodes();
    // A part cut in the middle counts for nothing.
    if (search->stopped()) {
      return false;
    }
    record.finish(position, count);
    return true;
  };
  if (strategy->handsOn()) {
    strategy->pace(plan);
    plan.emit = [&](std::size_t item, std::span<const std::uint32_t> words, bool whole) {
      return strategy->emit(todo[item], words, whole);
    };
  }
  std::optional<HookPoll> poll;
  if (hooks != nullptr) {
    poll.emplace(*hooks);
    plan.tick = [&] { return (*poll)(record); };
  }
  runOrdered(plan);
  if (hooks != nullptr && hooks->saveFinished) {
    if (const auto finished = record.takeUnsaved()) {
      hooks->saveFinished(*finished);
    }
  }

  SplitOutcome outcome;
  outcome.partCount = parts_.size();
  outcome.partsInShare = record.size();
  outcome.partsDone = record.done();
  for (std::size_t position = 0; position < record.size(); ++position) {
    outcome.nodes += record.count(position) ? record.count(position)->nodes : 0;
  }
  outcome.complete = record.done() == record.size();
  strategy->conclude(record, outcome);
  return outcome;
}

}  // namespace soma
