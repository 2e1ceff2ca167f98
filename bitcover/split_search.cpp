// The split search's part list and its run on threads.
//
// Workers take the share's parts in list order through one counter and
// record each finished part under one lock; the calling thread waits on a
// condition variable, waking at least every kPoll to poll the hooks, so a
// stop request or a progress line never waits for a long part to end.
//
// Handed out as found, a part's solutions wait in batches on the board until
// every part before it is handed out; the calling thread hands them to the
// visitor, the head part's even while it is searched. A worker whose part has
// kWaitingRows waiting, or past the head when kWaitingBudget rows wait in all,
// or that would start a part kPartsAhead past the head, waits: the memory held
// is bounded, never by the count. Parts of a few solutions each run far ahead
// of the visitor, so that the threads seldom wait for one another.
#include "bitcover/split_search.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <optional>
#include <thread>
#include <utility>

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
  std::uint32_t levels = 0;
  for (const std::uint32_t copies : search.problem().copies) {
    levels += copies;
  }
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

// What the workers and the calling thread share.
struct Board {
  std::mutex mutex;
  std::condition_variable changed;
  std::vector<std::optional<PartCount>> counts;  // by position in the share
  std::vector<std::vector<Rows>> kept;
  std::size_t done = 0;
  std::size_t keptPrefix = 0;  // with a cap: the parts before it are all done
  std::uint64_t keptSolutions = 0;
  // With a visitor: each part's solutions not yet handed out, flat (a solution's number of
  // rows, then its rows); the parts before handedPrefix are handed out whole.
  std::vector<std::vector<std::uint32_t>> waiting;
  std::size_t handedPrefix = 0;
  std::size_t waitingRows = 0;  // of every part
  unsigned blocked = 0;         // workers waiting for room or for the head to come nearer
  std::uint64_t handed = 0;
  bool capReached = false;
  bool unsaved = false;
  unsigned running = 0;
  std::exception_ptr failure;
  std::atomic<std::size_t> next{0};
  std::atomic<bool> stop{false};
};

}  // namespace

SplitSearch::SplitSearch(SetSearch search) : search_(std::move(search)) {
  parts_ = cutTree(search_);
  fingerprint_ = fingerprintOf(search_.problem(), parts_);
}

SplitOutcome SplitSearch::run(const SplitRequest& request) const {
  const PartShare share = request.share;
  std::vector<std::uint32_t> mine;
  for (std::size_t index = share.index; index < parts_.size(); index += share.count) {
    mine.push_back(static_cast<std::uint32_t>(index));
  }
  Board board;
  board.counts.resize(mine.size());
  board.kept.resize(request.keepSolutions ? mine.size() : 0);
  board.waiting.resize(request.visit ? mine.size() : 0);
  std::vector<std::size_t> todo;
  std::map<std::uint32_t, PartCount> resumed;
  if (request.hooks != nullptr && request.hooks->resume && !request.keepSolutions &&
      !request.visit) {
    resumed = request.hooks->resume(*this);
  }
  for (std::size_t position = 0; position < mine.size(); ++position) {
    {
      if (const auto found = resumed.find(mine[position]); found != resumed.end()) {
        board.counts[position] = found->second;
        ++board.done;
        continue;
      }
    }
    todo.push_back(position);
  }

  const unsigned threads =
      static_cast<unsigned>(std::min<std::size_t>(std::max(1U, request.jobs), todo.size()));
  SplitHooks* hooks = request.hooks;
  const bool onCallingThread = threads == 1 && hooks == nullptr;

  // On the calling thread the visitor is called straight from the search; on workers the
  // part's solutions go to the board in batches, waiting for room there.
  const auto streamPart = [&](SetSearch& search, std::size_t position) {
    const std::vector<std::uint32_t>& part = parts_[mine[position]];
    if (onCallingThread) {
      const std::uint64_t found = search.searchPart(part, request.maxSolutions - board.handed,
                                                    [&](std::span<const std::uint32_t> rows) {
                                                      request.visit(rows);
                                                      ++board.handed;
                                                    });
      if (board.handed >= request.maxSolutions) {
        board.capReached = true;
        board.stop = true;
      }
      return found;
    }
    std::vector<std::uint32_t> batch;
    const auto handOver = [&] {
      std::unique_lock lock(board.mutex);
      ++board.blocked;
      board.changed.wait(lock, [&] {
        return board.stop ||
               (board.waiting[position].size() < kWaitingRows &&
                (position == board.handedPrefix || board.waitingRows < kWaitingBudget));
      });
      --board.blocked;
      std::vector<std::uint32_t>& waiting = board.waiting[position];
      waiting.insert(waiting.end(), batch.begin(), batch.end());
      board.waitingRows += batch.size();
      batch.clear();
      // Only the head's solutions are handed out: waking the calling thread for others would
      // cost more than it gives.
      if (position == board.handedPrefix) {
        board.changed.notify_all();
      }
    };
    const std::uint64_t found =
        search.searchPart(part, ~std::uint64_t{0}, [&](std::span<const std::uint32_t> rows) {
          batch.push_back(static_cast<std::uint32_t>(rows.size()));
          batch.insert(batch.end(), rows.begin(), rows.end());
          if (batch.size() >= kBatchRows) {
            handOver();
          }
        });
    if (!batch.empty()) {
      handOver();
    }
    return found;
  };

  const auto work = [&] {
    SetSearch search = search_;
    search.stopWhen(&board.stop);
    try {
      for (std::size_t taken = board.next++; taken < todo.size() && !board.stop;
           taken = board.next++) {
        const std::size_t position = todo[taken];
        if (request.visit && !onCallingThread) {
          std::unique_lock lock(board.mutex);
          ++board.blocked;
          board.changed.wait(lock, [&] {
            return board.stop || position == board.handedPrefix ||
                   (position < board.handedPrefix + kPartsAhead &&
                    board.waitingRows < kWaitingBudget);
          });
          --board.blocked;
          if (board.stop) {
            break;
          }
        }
        std::vector<Rows> kept;
        PartCount count;
        if (request.visit) {
          count.solutions = streamPart(search, position);
        } else if (request.keepSolutions) {
          count.solutions = search.searchPart(parts_[mine[position]], request.maxSolutions,
                                              [&kept](std::span<const std::uint32_t> rows) {
                                                kept.emplace_back(rows.begin(), rows.end());
                                              });
        } else {
          count.solutions = search.searchPart(parts_[mine[position]], ~std::uint64_t{0}, {});
        }
        count.nodes = search.nodes();
        if (search.stopped()) {
          // A part cut in the middle counts for nothing, but the solutions it met are its
          // first: when it is the first part not finished, they go on the list.
          if (request.keepSolutions) {
            const std::lock_guard lock(board.mutex);
            board.kept[position] = std::move(kept);
          }
          break;
        }
        const std::lock_guard lock(board.mutex);
        board.counts[position] = count;
        ++board.done;
        board.unsaved = true;
        if (request.visit && position == board.handedPrefix) {
          board.changed.notify_all();
        }
        if (request.keepSolutions) {
          board.kept[position] = std::move(kept);
          while (board.keptPrefix < mine.size() && board.counts[board.keptPrefix]) {
            board.keptSolutions += board.counts[board.keptPrefix]->solutions;
            ++board.keptPrefix;
          }
          if (board.keptSolutions >= request.maxSolutions) {
            board.capReached = true;
            board.stop = true;
          }
        }
      }
    } catch (...) {
      const std::lock_guard lock(board.mutex);
      board.failure = std::current_exception();
      board.stop = true;
      board.changed.notify_all();
    }
    const std::lock_guard lock(board.mutex);
    --board.running;
    board.changed.notify_all();
  };

  const auto finishedSoFar = [&] {
    std::map<std::uint32_t, PartCount> finished;
    for (std::size_t position = 0; position < mine.size(); ++position) {
      if (board.counts[position]) {
        finished.emplace(mine[position], *board.counts[position]);
      }
    }
    return finished;
  };
  const auto progressSoFar = [&](Clock::time_point start) {
    SplitProgress progress{board.done, mine.size(), 0, Clock::now() - start};
    for (const auto& count : board.counts) {
      progress.solutions += count ? count->solutions : 0;
    }
    return progress;
  };

  // The visitor's calls, up to the cap; false once it is reached.
  const auto visitWaiting = [&](const std::vector<std::uint32_t>& flat) {
    for (std::size_t at = 0; at < flat.size(); at += flat[at] + std::size_t{1}) {
      request.visit(std::span(flat).subspan(at + 1, flat[at]));
      if (++board.handed >= request.maxSolutions) {
        return false;
      }
    }
    return true;
  };
  // Hands out what waits of the first parts not handed out whole, in order, with the lock
  // released while the visitor runs; stops at the first part neither finished nor waiting,
  // or after kPoll, for the hooks to be heard while the workers keep up with the visitor.
  const auto handOut = [&](std::unique_lock<std::mutex>& lock) {
    const Clock::time_point until = Clock::now() + kPoll;
    while (!board.stop && board.handedPrefix < mine.size() && Clock::now() < until) {
      // What waits of the finished parts at the head and of the first unfinished one, at
      // once: parts of a few solutions each would otherwise cost a wake-up apiece.
      std::vector<std::uint32_t> flat;
      while (board.handedPrefix < mine.size() && flat.size() < kWaitingBudget) {
        std::vector<std::uint32_t> waiting;
        waiting.swap(board.waiting[board.handedPrefix]);
        board.waitingRows -= waiting.size();
        flat.insert(flat.end(), waiting.begin(), waiting.end());
        if (!board.counts[board.handedPrefix]) {
          break;
        }
        ++board.handedPrefix;
      }
      if (board.blocked > 0) {
        board.changed.notify_all();
      }
      if (flat.empty()) {
        return;
      }
      lock.unlock();
      bool goOn = false;
      try {
        goOn = visitWaiting(flat);
      } catch (...) {
        lock.lock();
        board.failure = std::current_exception();
        board.stop = true;
        board.changed.notify_all();
        return;
      }
      lock.lock();
      if (!goOn) {
        board.capReached = true;
        board.stop = true;
        board.changed.notify_all();
      }
    }
  };
  const auto readyOrDone = [&] {
    if (board.running == 0) {
      return true;
    }
    if (!request.visit || board.stop || board.handedPrefix >= mine.size()) {
      return false;
    }
    return board.counts[board.handedPrefix].has_value() ||
           !board.waiting[board.handedPrefix].empty();
  };

  const Clock::time_point start = Clock::now();
  board.running = threads;
  std::vector<std::thread> workers;
  if (onCallingThread) {
    work();  // on the calling thread: a build without threads (the page's) searches too
  } else {
    workers.reserve(threads);
    for (unsigned worker = 0; worker < threads; ++worker) {
      workers.emplace_back(work);
    }
  }
  Clock::time_point lastSave = start;
  Clock::time_point lastPoll = start;
  {
    std::unique_lock lock(board.mutex);
    for (;;) {
      if (request.visit) {
        handOut(lock);
      }
      // Once the workers are done, what waits is handed out to the end (unless stopped).
      if (board.running == 0 &&
          (!request.visit || board.stop || board.handedPrefix >= mine.size())) {
        break;
      }
      board.changed.wait_for(lock, kPoll, readyOrDone);
      // Solutions handed out wake this thread often; the hooks still hear from it a few times
      // a second.
      if (hooks == nullptr || (board.running > 0 && Clock::now() - lastPoll < kPoll)) {
        continue;
      }
      lastPoll = Clock::now();
      if (hooks->stopRequested && hooks->stopRequested()) {
        board.stop = true;
        board.changed.notify_all();
      }
      if (hooks->progress) {
        const SplitProgress progress = progressSoFar(start);
        lock.unlock();
        hooks->progress(progress);
        lock.lock();
      }
      if (hooks->saveFinished && board.unsaved && Clock::now() - lastSave >= kSaveEvery) {
        board.unsaved = false;
        lastSave = Clock::now();
        const auto finished = finishedSoFar();
        lock.unlock();
        // The workers are still running: a checkpoint that cannot be written stops them and
        // is reported once they are joined, as a worker's own failure is.
        try {
          hooks->saveFinished(finished);
        } catch (...) {
          lock.lock();
          board.failure = std::current_exception();
          board.stop = true;
          continue;
        }
        lock.lock();
      }
    }
  }
  for (std::thread& worker : workers) {
    worker.join();
  }
  if (board.failure) {
    std::rethrow_exception(board.failure);
  }
  if (hooks != nullptr && hooks->saveFinished && board.unsaved) {
    hooks->saveFinished(finishedSoFar());
  }

  SplitOutcome outcome;
  outcome.partCount = parts_.size();
  outcome.partsInShare = mine.size();
  outcome.partsDone = board.done;
  for (std::size_t position = 0; position < mine.size(); ++position) {
    if (const auto& count = board.counts[position]) {
      outcome.nodes += count->nodes;
      if (!request.keepSolutions && !request.visit) {
        outcome.solutions += count->solutions;
      }
    }
  }
  if (request.keepSolutions) {
    const std::size_t listed = std::min(board.keptPrefix + 1, mine.size());
    for (std::size_t position = 0; position < listed; ++position) {
      for (Rows& rows : board.kept[position]) {
        if (outcome.kept.size() < request.maxSolutions) {
          outcome.kept.push_back(std::move(rows));
        }
      }
    }
    outcome.solutions = outcome.kept.size();
  }
  if (request.visit) {
    outcome.solutions = board.handed;
  }
  outcome.complete = board.capReached || board.done == mine.size();
  return outcome;
}

}  // namespace soma
