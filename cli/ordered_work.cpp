/*
 * Worker threads claim item indices from one atomic counter and mark each item done in a shared
 * Progress, while the calling thread waits for the items in index order and emits them. A failure
 * travels through Progress as an exception_ptr, and the caller rethrows it when that item's turn
 * comes. When one thread is enough, work and emit simply alternate on the calling thread.
 */
#include "cli/ordered_work.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

namespace soma::cli {
namespace {

// The items done so far, shared by the workers and the caller.
class Progress {
 public:
  explicit Progress(std::size_t count) : done_(count, false), failures_(count) {}

  void finish(std::size_t item, std::exception_ptr failure) {
    {
      // vector<bool> packs the flags of neighbouring items together, so workers finishing
      // different items still need the lock.
      const std::lock_guard lock(mutex_);
      done_[item] = true;
      failures_[item] = std::move(failure);
    }
    changed_.notify_all();
  }

  std::exception_ptr awaitDone(std::size_t item) {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [&] { return done_[item]; });
    return failures_[item];
  }

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  std::vector<bool> done_;
  std::vector<std::exception_ptr> failures_;
};

void runAlone(std::size_t count, const std::function<void(std::size_t)>& work,
              const std::function<void(std::size_t)>& emit) {
  for (std::size_t item = 0; item < count; ++item) {
    work(item);
    emit(item);
  }
}

}  // namespace

void runInOrder(std::size_t count, unsigned jobs, const std::function<void(std::size_t)>& work,
                const std::function<void(std::size_t)>& emit) {
  // Jobs 0 counts as 1, and 8 jobs for 3 items start 3 threads; no items gives 0.
  const std::size_t threads = std::min<std::size_t>(std::max(jobs, 1U), count);
  if (threads <= 1) {
    runAlone(count, work, emit);
    return;
  }
  // The shared state is declared before the workers, so it is destroyed only after they have
  // joined.
  Progress progress(count);
  std::atomic<std::size_t> next{0};
  std::atomic<bool> stopping{false};
  const auto worker = [&] {
    // An index claimed after stopping is set is dropped unmarked; the caller no longer waits by
    // then.
    for (std::size_t item = next++; item < count && !stopping; item = next++) {
      std::exception_ptr failure;
      try {
        work(item);
      } catch (...) {
        failure = std::current_exception();
      }
      progress.finish(item, std::move(failure));
    }
  };
  std::vector<std::jthread> workers;
  workers.reserve(threads);
  for (std::size_t t = 0; t < threads; ++t) {
    workers.emplace_back(worker);
  }
  // However this loop ends, no new item starts; the items already taken
  // finish, and the workers join when they go out of scope (after this guard).
  struct StopOnExit {
    std::atomic<bool>& stopping;
    ~StopOnExit() { stopping = true; }
  } stopOnExit{stopping};
  for (std::size_t item = 0; item < count; ++item) {
    if (std::exception_ptr failure = progress.awaitDone(item)) {
      std::rethrow_exception(failure);
    }
    emit(item);
  }
}

unsigned defaultJobs() {
  return std::max(std::thread::hardware_concurrency(), 1U);
}

}  // namespace soma::cli
