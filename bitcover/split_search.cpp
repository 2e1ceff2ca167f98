// The split search's part list and its run on threads.
//
// Workers take the share's parts in list order through one counter and
// record each finished part under one lock; the calling thread waits on a
// condition variable, waking at least every kPoll to poll the hooks, so a
// stop request or a progress line never waits for a long part to end.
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
  std::vector<std::size_t> todo;
  std::map<std::uint32_t, PartCount> resumed;
  if (request.hooks != nullptr && request.hooks->resume && !request.keepSolutions) {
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

  const auto work = [&] {
    SetSearch search = search_;
    search.stopWhen(&board.stop);
    try {
      for (std::size_t taken = board.next++; taken < todo.size() && !board.stop;
           taken = board.next++) {
        const std::size_t position = todo[taken];
        std::vector<Rows> kept;
        PartCount count;
        if (request.keepSolutions) {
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

  const Clock::time_point start = Clock::now();
  const unsigned threads =
      static_cast<unsigned>(std::min<std::size_t>(std::max(1U, request.jobs), todo.size()));
  board.running = threads;
  SplitHooks* hooks = request.hooks;
  std::vector<std::thread> workers;
  if (threads == 1 && hooks == nullptr) {
    work();  // on the calling thread: a build without threads (the page's) searches too
  } else {
    workers.reserve(threads);
    for (unsigned worker = 0; worker < threads; ++worker) {
      workers.emplace_back(work);
    }
  }
  Clock::time_point lastSave = start;
  {
    std::unique_lock lock(board.mutex);
    while (board.running > 0) {
      board.changed.wait_for(lock, kPoll);
      if (hooks == nullptr) {
        continue;
      }
      if (hooks->stopRequested && hooks->stopRequested()) {
        board.stop = true;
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
      if (!request.keepSolutions) {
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
  outcome.complete = board.capReached || board.done == mine.size();
  return outcome;
}

}  // namespace soma
