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
// Streamed, a part's solutions wait, packed (SolutionPacker), until every part
// before it is handed out; the calling thread hands them to the visitor, the
// head part's even while it is searched. A cheap visitor keeps up with every
// thread, so the listing goes as fast as the threads can search ahead of the
// head part: the parts ahead must be able to wait whole. A worker whose part
// has kWaitingPerPart words waiting (some million solutions), or past the head
// when kWaitingBudget words wait in all (64 MB), or that would start a part
// kPartsAhead past the head, waits: the memory held is bounded, never by the
// count. A visitor slower than the search (one that prints) fills that
// budget and then sets the pace.
#include "bitcover/split_search.h"

#include <algorithm>
#include <cassert>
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
constexpr std::size_t kBatchWords = std::size_t{1} << 14;
constexpr std::size_t kWaitingPerPart = std::size_t{1} << 22;
constexpr std::size_t kWaitingBudget = std::size_t{1} << 24;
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
    advancePrefix();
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
    advancePrefix();
  }

  // The solutions of the parts before `position`, once every one of them is finished.
  std::optional<std::uint64_t> solutionsBefore(std::size_t position) const {
    const std::lock_guard lock(mutex_);
    if (prefixParts_ != position) {
      return std::nullopt;
    }
    return prefixSolutions_;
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

  // A part finished, while the workers run.
  PartCount finished(std::size_t position) const {
    const std::lock_guard lock(mutex_);
    return *counts_[position];
  }

  // Once the workers are joined.
  std::size_t done() const { return done_; }
  std::uint64_t nodes() const {
    std::uint64_t nodes = 0;
    for (const auto& count : counts_) {
      nodes += count ? count->nodes : 0;
    }
    return nodes;
  }
  const std::optional<PartCount>& count(std::size_t position) const { return counts_[position]; }
  std::size_t firstUnfinished() const {
    std::size_t position = 0;
    while (position < counts_.size() && counts_[position]) {
      ++position;
    }
    return position;
  }

 private:
  void advancePrefix() {
    for (; prefixParts_ < counts_.size() && counts_[prefixParts_]; ++prefixParts_) {
      prefixSolutions_ += counts_[prefixParts_]->solutions;
    }
  }

  std::vector<std::uint32_t> mine_;
  std::vector<std::size_t> todo_;
  mutable std::mutex mutex_;
  std::vector<std::optional<PartCount>> counts_;  // by position in the share
  std::size_t done_ = 0;
  bool unsaved_ = false;
  std::size_t prefixParts_ = 0;  // the parts finished before the first unfinished one
  std::uint64_t prefixSolutions_ = 0;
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

// A part's solutions as they wait for the visitor, each told against the one before it in the
// same part: one word, how many of its first rows it shares with that one (high half) and how
// many rows follow (low half), then those rows. Neighbouring solutions of a search differ in
// their last few rows, so a solution of 14 rows waits in about 4 words instead of 15, and four
// times the parts fit in the same memory ahead of the visitor. A part's first solution shares
// nothing, so each part reads alone.
class SolutionPacker {
 public:
  void add(std::span<const std::uint32_t> rows, std::vector<std::uint32_t>& words) {
    std::size_t shared = 0;
    while (shared < rows.size() && shared < previous_.size() && rows[shared] == previous_[shared]) {
      ++shared;
    }
    words.push_back(static_cast<std::uint32_t>(shared << 16 | (rows.size() - shared)));
    words.insert(words.end(), rows.begin() + static_cast<std::ptrdiff_t>(shared), rows.end());
    previous_.assign(rows.begin(), rows.end());
  }

 private:
  Rows previous_;
};

class SolutionUnpacker {
 public:
  // The solution that starts at words[at], valid until the next call; `at` moves past it.
  std::span<const std::uint32_t> next(std::span<const std::uint32_t> words, std::size_t& at) {
    const std::uint32_t shared = words[at] >> 16;
    const std::uint32_t fresh = words[at] & 0xFFFF;
    rows_.resize(shared);
    rows_.insert(rows_.end(), words.begin() + static_cast<std::ptrdiff_t>(at + 1),
                 words.begin() + static_cast<std::ptrdiff_t>(at + 1 + fresh));
    at += std::size_t{1} + fresh;
    return rows_;
  }

 private:
  Rows rows_;
};

// On the calling thread the visitor is called straight from the search; on workers the part's
// solutions go out packed, in batches.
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
    SolutionPacker packer;
    std::vector<std::uint32_t> batch;
    // Room for one solution more than a batch, so that a batch never grows past its first size.
    batch.reserve(kBatchWords + SetSearch::kMaxCells + 1);
    const std::uint64_t found =
        search.searchPart(part, ~std::uint64_t{0}, [&](std::span<const std::uint32_t> rows) {
          packer.add(rows, batch);
          if (batch.size() >= kBatchWords) {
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
    plan.waitingPerItem = kWaitingPerPart;
  }
  // The visitor's calls, up to the cap.
  bool emit(std::size_t, std::span<const std::uint32_t> packed, bool) override {
    for (std::size_t at = 0; at < packed.size() && handed_ < maxSolutions_;) {
      visit_(unpacker_.next(packed, at));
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
  SolutionUnpacker unpacker_;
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

// The parts counted in the share's order, and which of them hold the solutions wanted: a part
// holds number N when the parts before it have fewer than N solutions and it takes the count to
// N or past it.
class WantedCount {
 public:
  // A part that holds some of the numbers wanted: the solutions of the parts before it, and the
  // numbers within it (from 1), increasing.
  struct Holding {
    std::size_t position = 0;
    std::uint64_t before = 0;
    std::vector<std::uint64_t> within;
  };

  explicit WantedCount(const SplitRequest& request)
      : wanted_(request.wanted),
        most_(request.maxSolutions),
        enough_(request.countAll ? most_ : std::min(most_, request.wanted.back())) {}

  // The next part in order; false once the count has gone as far as it must.
  bool add(std::size_t position, std::uint64_t solutions) {
    const std::uint64_t before = counted_;
    counted_ += solutions;
    const std::uint64_t upTo = std::min(counted_, most_);
    if (next_ < wanted_.size() && wanted_[next_] <= upTo) {
      Holding& holding = holding_.emplace_back(Holding{position, before, {}});
      for (; next_ < wanted_.size() && wanted_[next_] <= upTo; ++next_) {
        holding.within.push_back(wanted_[next_] - before);
      }
    }
    enough_reached_ = counted_ >= enough_;
    return !enough_reached_;
  }
  bool enough() const { return enough_reached_; }
  // Whether a part after `before` solutions may hold a number wanted.
  bool wantsPast(std::uint64_t before) const {
    const auto next = std::upper_bound(wanted_.begin(), wanted_.end(), before);
    return next != wanted_.end() && *next <= most_;
  }
  std::uint64_t solutions() const { return std::min(counted_, most_); }
  const std::vector<Holding>& holding() const { return holding_; }

 private:
  const std::vector<std::uint64_t>& wanted_;
  std::uint64_t most_;
  std::uint64_t enough_;
  std::uint64_t counted_ = 0;
  std::size_t next_ = 0;
  bool enough_reached_ = false;
  std::vector<Holding> holding_;
};

// A part walked for its solutions as it is counted, every part before it counted already: the
// solutions wanted that it met, with their numbers, and how many it met (before a stop too).
struct WalkedPart {
  std::vector<Rows> kept;
  std::vector<std::uint64_t> numbers;
  std::uint64_t met = 0;
};

void walkCounting(SetSearch& search, const Rows& part, std::uint64_t before,
                  const SplitRequest& request, WalkedPart& walked) {
  auto next = std::upper_bound(request.wanted.begin(), request.wanted.end(), before);
  std::uint64_t number = before;
  walked.met = search.searchPart(part, ~std::uint64_t{0}, [&](std::span<const std::uint32_t> rows) {
    ++number;
    if (next != request.wanted.end() && *next == number && number <= request.maxSolutions) {
      walked.kept.emplace_back(rows.begin(), rows.end());
      walked.numbers.push_back(number);
      ++next;
    }
  });
}

// The solutions wanted of one part, with their numbers in the share: the part walked no further
// than the last of them.
void walkHolding(SetSearch& search, const Rows& part, const WantedCount::Holding& holding,
                 std::vector<Rows>& kept) {
  std::uint64_t met = 0;
  std::size_t next = 0;
  search.searchPart(part, holding.within.back(), [&](std::span<const std::uint32_t> rows) {
    if (holding.within[next] == ++met) {
      kept.emplace_back(rows.begin(), rows.end());
      ++next;
    }
  });
}

// The solutions kept, by increasing number: those of each part that holds some, walked as it
// was counted or after; then those a part cut short met. A part walked after the count and cut
// short leaves the outcome incomplete.
void collectKept(const std::vector<WantedCount::Holding>& holdings,
                 const std::vector<std::unique_ptr<WalkedPart>>& walked,
                 const std::vector<std::vector<Rows>>& walkedAfter, const WalkedPart* cut,
                 SplitOutcome& outcome) {
  const auto take = [&outcome](const WalkedPart& part) {
    outcome.kept.insert(outcome.kept.end(), part.kept.begin(), part.kept.end());
    outcome.keptNumbers.insert(outcome.keptNumbers.end(), part.numbers.begin(), part.numbers.end());
  };
  std::size_t item = 0;
  for (const WantedCount::Holding& holding : holdings) {
    if (const WalkedPart* part = walked[holding.position].get()) {
      take(*part);
      continue;
    }
    const std::vector<Rows>& rows = walkedAfter[item++];
    outcome.complete = outcome.complete && rows.size() == holding.within.size();
    for (std::size_t at = 0; at < rows.size(); ++at) {
      outcome.kept.push_back(rows[at]);
      outcome.keptNumbers.push_back(holding.before + holding.within[at]);
    }
  }
  if (cut != nullptr) {
    take(*cut);
  }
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

class WorkerSearches {
 public:
  WorkerSearches(const SetSearch& search, unsigned jobs)
      : search_(search), searches_(std::max(1U, jobs)) {}

  // The search of the outlet's worker, stopped by the outlet's run.
  SetSearch& of(OrderedOutlet& outlet) {
    std::optional<SetSearch>& search = searches_[outlet.worker()].search;
    if (!search) {
      search.emplace(search_);
    }
    search->stopWhen(&outlet.stopFlag());
    return *search;
  }

 private:
  const SetSearch& search_;
  std::vector<WorkerSearch> searches_;
};

unsigned threadsFor(unsigned jobs, std::size_t items) {
  return static_cast<unsigned>(std::min<std::size_t>(std::max(1U, jobs), items));
}

// A run over `items` parts on at most `jobs` threads, its hooks polled every kPoll.
OrderedPlan planOf(std::size_t items, unsigned jobs) {
  OrderedPlan plan;
  plan.count = items;
  plan.jobs = threadsFor(jobs, items);
  plan.every = kPoll;
  return plan;
}

}  // namespace

SplitSearch::SplitSearch(SetSearch search) : search_(std::move(search)) {
  parts_ = cutTree(search_);
  fingerprint_ = fingerprintOf(search_.problem(), parts_);
}

// Claims the share's parts in order, records each one finished, and polls the hooks; the
// strategy says what a part's solutions become.
SplitOutcome SplitSearch::run(const SplitRequest& request) const {
  if (!request.wanted.empty()) {
    return runWanted(request);
  }
  SplitHooks* hooks = request.hooks;
  std::map<std::uint32_t, PartCount> resumed;
  if (hooks != nullptr && hooks->resume && !request.keepSolutions && !request.visit) {
    resumed = hooks->resume(PartList(fingerprint_, parts_.size()));
  }
  PartRecord record(parts_.size(), request.share, resumed);
  const std::unique_ptr<PartStrategy> strategy = strategyFor(request, record.size());
  const std::vector<std::size_t>& todo = record.todo();

  OrderedPlan plan = planOf(todo.size(), request.jobs);
  WorkerSearches searches(search_, plan.jobs);
  plan.work = [&](std::size_t item, OrderedOutlet& outlet) {
    SetSearch& search = searches.of(outlet);
    const std::size_t position = todo[item];
    PartCount count;
    count.solutions = strategy->search(search, position, parts_[record.index(position)], outlet);
    count.nodes = search.nodes();
    // A part cut in the middle counts for nothing.
    if (search.stopped()) {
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
  outcome.nodes = record.nodes();
  outcome.complete = record.done() == record.size();
  strategy->conclude(record, outcome);
  return outcome;
}

// Two passes over the parts, each on every thread: the count, in order, until it reaches the
// last number wanted; then the parts that hold the numbers wanted, each walked to the last of
// its own. A part started once every part before it is counted is walked for its solutions as
// it is counted (the first part always, and on one thread every part): it needs no second
// pass, and a stop in it keeps the solutions it met, as a listing would have shown them. The
// count's parts are the checkpoint's and the progress's, as in a count; nothing is resumed,
// since the numbers depend on every part before them.
SplitOutcome SplitSearch::runWanted(const SplitRequest& request) const {
  assert(std::is_sorted(request.wanted.begin(), request.wanted.end()) && request.wanted[0] > 0);
  SplitHooks* hooks = request.hooks;
  PartRecord record(parts_.size(), request.share, {});
  SplitOutcome outcome;
  outcome.partCount = parts_.size();
  outcome.partsInShare = record.size();
  if (request.maxSolutions == 0) {
    outcome.complete = true;
    return outcome;
  }
  WorkerSearches searches(search_, request.jobs);
  std::optional<HookPoll> poll;
  if (hooks != nullptr) {
    poll.emplace(*hooks);
  }
  // By position, each written by the worker that walked it.
  std::vector<std::unique_ptr<WalkedPart>> walked(record.size());

  WantedCount live(request);  // on the calling thread, to stop the count once it is enough
  OrderedPlan counting = planOf(record.size(), request.jobs);
  counting.work = [&](std::size_t position, OrderedOutlet& outlet) {
    SetSearch& search = searches.of(outlet);
    const Rows& part = parts_[record.index(position)];
    std::uint64_t solutions = 0;
    const std::optional<std::uint64_t> before = record.solutionsBefore(position);
    if (before && live.wantsPast(*before)) {
      walked[position] = std::make_unique<WalkedPart>();
      walkCounting(search, part, *before, request, *walked[position]);
      solutions = walked[position]->met;
    } else {
      solutions = search.searchPart(part, ~std::uint64_t{0}, {});
    }
    if (search.stopped()) {
      return false;
    }
    record.finish(position, {solutions, search.nodes()});
    return true;
  };
  counting.emit = [&](std::size_t position, std::span<const std::uint32_t>, bool whole) {
    return !whole || live.add(position, record.finished(position).solutions);
  };
  if (poll) {
    counting.tick = [&] { return (*poll)(record); };
  }
  runOrdered(counting);
  if (hooks != nullptr && hooks->saveFinished) {
    if (const auto finished = record.takeUnsaved()) {
      hooks->saveFinished(*finished);
    }
  }
  outcome.partsDone = record.done();
  outcome.nodes = record.nodes();

  // The parts finished in order, up to the one that holds the last number wanted (or the first
  // unfinished one, after a stop).
  WantedCount count(request);
  std::size_t position = 0;
  while (position < record.size() && record.count(position) &&
         count.add(position, record.count(position)->solutions)) {
    ++position;
  }
  const bool counted = count.enough() || record.done() == record.size();
  outcome.solutions = count.solutions();
  // Stopped, the first unfinished part counts the solutions it met if it was walked.
  const WalkedPart* cut = !counted && position < record.size() ? walked[position].get() : nullptr;
  if (cut != nullptr) {
    outcome.solutions = std::min(request.maxSolutions, outcome.solutions + cut->met);
  }

  // Stopped before the count went far enough, the parts that hold numbers among those counted
  // are still walked, without the hooks: some parts' walk, for a partial answer that has every
  // solution wanted up to its count, as a listing would have had.
  std::vector<const WantedCount::Holding*> toWalk;
  for (const WantedCount::Holding& holding : count.holding()) {
    if (!walked[holding.position]) {
      toWalk.push_back(&holding);
    }
  }
  std::vector<std::vector<Rows>> kept(toWalk.size());
  OrderedPlan walking = planOf(toWalk.size(), request.jobs);
  walking.work = [&](std::size_t item, OrderedOutlet& outlet) {
    SetSearch& search = searches.of(outlet);
    walkHolding(search, parts_[record.index(toWalk[item]->position)], *toWalk[item], kept[item]);
    return !search.stopped();
  };
  if (poll && counted) {
    walking.tick = [&] { return (*poll)(record); };
  }
  runOrdered(walking);

  outcome.complete = counted;
  collectKept(count.holding(), walked, kept, cut, outcome);
  return outcome;
}

}  // namespace soma
