// The workers take the items in order through one counter and mark each done
// under one lock; the calling thread waits on a condition variable, waking at
// least every `every` to tick, so a stop or a progress line never waits for a
// long item to end. Both sides share that one condition variable; each wakes
// the other only when the first item not handed on whole (the head) moves.
#include "parallel/ordered_work.h"

#include <algorithm>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <thread>
#include <utility>

namespace soma {

class OrderedRun {
 public:
  explicit OrderedRun(const OrderedPlan& plan);

  void run();
  void put(std::size_t item, std::vector<std::uint32_t>& words);
  bool alone() const { return alone_; }
  const std::atomic<bool>& stopFlag() const { return stop_; }

 private:
  using Clock = std::chrono::steady_clock;
  // What the calling thread hands on at once: one item's waiting words.
  struct Piece {
    std::size_t item;
    std::vector<std::uint32_t> words;
    bool whole;
  };

  void runAlone();
  void work(unsigned worker);
  bool awaitRoomToStart(std::size_t item);
  void finish(std::size_t item);
  void fail(std::size_t item, std::exception_ptr failure);
  void superviseWorkers();
  void handOut(std::unique_lock<std::mutex>& lock);
  bool gather(std::vector<Piece>& pieces);
  bool emitAll(std::vector<Piece>& pieces, std::unique_lock<std::mutex>& lock);
  void tickUnlocked(std::unique_lock<std::mutex>& lock);
  bool readyOrDone() const;
  void stopLocked();
  void rethrowAnyFailure();

  const OrderedPlan& plan_;
  const bool paced_;
  bool alone_ = false;
  std::mutex mutex_;
  std::condition_variable changed_;
  std::vector<char> done_;
  std::vector<std::exception_ptr> failures_;  // by item: thrown by its work
  std::exception_ptr callerFailure_;          // thrown by emit or tick
  std::vector<std::vector<std::uint32_t>> waiting_;
  std::size_t head_ = 0;
  std::size_t waitingWords_ = 0;  // of every item
  unsigned blocked_ = 0;          // workers waiting for room or for the head to come nearer
  unsigned running_ = 0;
  std::atomic<bool> failed_{false};  // an item failed: none starts after it
  std::atomic<std::size_t> next_{0};
  std::atomic<bool> stop_{false};
};

OrderedRun::OrderedRun(const OrderedPlan& plan)
    : plan_(plan),
      paced_(plan.emit && (plan.itemsAhead != OrderedPlan::kNoLimit ||
                           plan.waitingWords != OrderedPlan::kNoLimit)),
      done_(plan.count, 0),
      failures_(plan.count),
      waiting_(plan.emit ? plan.count : 0) {}

void OrderedRun::run() {
  const auto threads =
      static_cast<unsigned>(std::min<std::size_t>(std::max(1U, plan_.jobs), plan_.count));
  // One job and nobody to tick: the items run on the calling thread, so that a build without
  // threads (the page's) runs them too.
  if (threads <= 1 && !plan_.tick) {
    runAlone();
    return;
  }
  running_ = threads;
  std::vector<std::thread> workers;
  workers.reserve(threads);
  for (unsigned worker = 0; worker < threads; ++worker) {
    workers.emplace_back([this, worker] { work(worker); });
  }
  superviseWorkers();
  for (std::thread& worker : workers) {
    worker.join();
  }
  rethrowAnyFailure();
}

// Exceptions go straight to the caller: the item that threw is the last one begun.
void OrderedRun::runAlone() {
  alone_ = true;
  for (std::size_t item = 0; item < plan_.count && !stop_; ++item) {
    OrderedOutlet outlet(*this, item, 0);
    if (!plan_.work(item, outlet)) {
      return;
    }
    if (plan_.emit && !plan_.emit(item, {}, true)) {
      stop_ = true;
    }
  }
}

void OrderedRun::work(unsigned worker) {
  for (std::size_t item = next_++; item < plan_.count && !stop_ && !failed_; item = next_++) {
    if (paced_ && !awaitRoomToStart(item)) {
      break;
    }
    bool finished = false;
    try {
      OrderedOutlet outlet(*this, item, worker);
      finished = plan_.work(item, outlet);
    } catch (...) {
      fail(item, std::current_exception());
      break;
    }
    if (!finished) {
      break;
    }
    finish(item);
  }
  const std::lock_guard lock(mutex_);
  --running_;
  changed_.notify_all();
}

bool OrderedRun::awaitRoomToStart(std::size_t item) {
  std::unique_lock lock(mutex_);
  ++blocked_;
  changed_.wait(lock, [&] {
    return stop_ || failed_ || item == head_ ||
           (item < head_ + plan_.itemsAhead && waitingWords_ < plan_.waitingWords);
  });
  --blocked_;
  return !stop_ && !failed_;
}

void OrderedRun::put(std::size_t item, std::vector<std::uint32_t>& words) {
  if (alone_) {
    if (!plan_.emit(item, words, false)) {
      stop_ = true;
    }
    words.clear();
    return;
  }
  std::unique_lock lock(mutex_);
  ++blocked_;
  changed_.wait(lock, [&] {
    return stop_ || (waiting_[item].size() < plan_.waitingPerItem &&
                     (item == head_ || waitingWords_ < plan_.waitingWords));
  });
  --blocked_;
  std::vector<std::uint32_t>& waiting = waiting_[item];
  waiting.insert(waiting.end(), words.begin(), words.end());
  waitingWords_ += words.size();
  words.clear();
  if (item == head_) {
    changed_.notify_all();
  }
}

void OrderedRun::finish(std::size_t item) {
  const std::lock_guard lock(mutex_);
  done_[item] = 1;
  if (plan_.emit && item == head_) {
    changed_.notify_all();
  }
}

// No item starts after one that failed; those before it end and are handed on first.
void OrderedRun::fail(std::size_t item, std::exception_ptr failure) {
  const std::lock_guard lock(mutex_);
  failures_[item] = std::move(failure);
  failed_ = true;
  if (!plan_.emit) {
    stopLocked();
  }
  changed_.notify_all();
}

void OrderedRun::superviseWorkers() {
  std::unique_lock lock(mutex_);
  Clock::time_point lastTick = Clock::now();
  for (;;) {
    if (plan_.emit) {
      handOut(lock);
    }
    // Once the workers are done, what waits is handed out to the end (unless stopped).
    if (running_ == 0 && (!plan_.emit || stop_ || head_ >= plan_.count)) {
      return;
    }
    changed_.wait_for(lock, plan_.every, [&] { return readyOrDone(); });
    // Output handed on wakes this thread often; the tick still comes only every `every`.
    if (!plan_.tick || (running_ > 0 && Clock::now() - lastTick < plan_.every)) {
      continue;
    }
    lastTick = Clock::now();
    tickUnlocked(lock);
  }
}

// Hands on what waits of the first items not handed on whole, in order, with the lock released
// while emit runs; stops at the first item neither done nor waiting, or after `every`, for the
// tick to come while the workers keep up with the emits.
void OrderedRun::handOut(std::unique_lock<std::mutex>& lock) {
  const Clock::time_point until = Clock::now() + plan_.every;
  std::vector<Piece> pieces;
  while (!stop_ && head_ < plan_.count && Clock::now() < until) {
    const bool reachedFailure = gather(pieces);
    if (blocked_ > 0) {
      changed_.notify_all();
    }
    if (!pieces.empty() && !emitAll(pieces, lock)) {
      return;
    }
    if (reachedFailure) {
      stopLocked();
      return;
    }
    if (pieces.empty()) {
      return;
    }
    pieces.clear();
  }
}

// What waits of the items done at the head and of the first one not done, at once: items of a
// few words each would otherwise cost a wake-up apiece. True when it stopped at an item that
// failed.
bool OrderedRun::gather(std::vector<Piece>& pieces) {
  std::size_t words = 0;
  while (head_ < plan_.count && words < plan_.waitingWords) {
    if (failures_[head_]) {
      return true;
    }
    Piece piece{head_, {}, done_[head_] != 0};
    piece.words.swap(waiting_[head_]);
    waitingWords_ -= piece.words.size();
    words += piece.words.size();
    const bool whole = piece.whole;
    if (whole || !piece.words.empty()) {
      pieces.push_back(std::move(piece));
    }
    if (!whole) {
      break;
    }
    ++head_;
  }
  return false;
}

// False when an emit stopped the run (or threw).
bool OrderedRun::emitAll(std::vector<Piece>& pieces, std::unique_lock<std::mutex>& lock) {
  lock.unlock();
  bool goOn = true;
  try {
    for (std::size_t at = 0; at < pieces.size() && goOn; ++at) {
      goOn = plan_.emit(pieces[at].item, pieces[at].words, pieces[at].whole);
    }
  } catch (...) {
    lock.lock();
    callerFailure_ = std::current_exception();
    stopLocked();
    return false;
  }
  lock.lock();
  if (!goOn) {
    stopLocked();
  }
  return goOn;
}

void OrderedRun::tickUnlocked(std::unique_lock<std::mutex>& lock) {
  lock.unlock();
  bool goOn = true;
  try {
    goOn = plan_.tick();
  } catch (...) {
    lock.lock();
    callerFailure_ = std::current_exception();
    stopLocked();
    return;
  }
  lock.lock();
  if (!goOn) {
    stopLocked();
  }
}

bool OrderedRun::readyOrDone() const {
  if (running_ == 0) {
    return true;
  }
  if (!plan_.emit || stop_ || head_ >= plan_.count) {
    return false;
  }
  return done_[head_] != 0 || !waiting_[head_].empty() || failures_[head_];
}

void OrderedRun::stopLocked() {
  stop_ = true;
  changed_.notify_all();
}

void OrderedRun::rethrowAnyFailure() {
  if (callerFailure_) {
    std::rethrow_exception(callerFailure_);
  }
  for (const std::exception_ptr& failure : failures_) {
    if (failure) {
      std::rethrow_exception(failure);
    }
  }
}

void OrderedOutlet::put(std::vector<std::uint32_t>& words) {
  run_.put(item_, words);
}

bool OrderedOutlet::alone() const {
  return run_.alone();
}

const std::atomic<bool>& OrderedOutlet::stopFlag() const {
  return run_.stopFlag();
}

void runOrdered(const OrderedPlan& plan) {
  OrderedRun run(plan);
  run.run();
}

void runInOrder(std::size_t count, unsigned jobs, const std::function<void(std::size_t)>& work,
                const std::function<void(std::size_t)>& emit) {
  OrderedPlan plan;
  plan.count = count;
  plan.jobs = jobs;
  plan.work = [&work](std::size_t item, OrderedOutlet&) {
    work(item);
    return true;
  };
  plan.emit = [&emit](std::size_t item, std::span<const std::uint32_t>, bool whole) {
    if (whole) {
      emit(item);
    }
    return true;
  };
  runOrdered(plan);
}

unsigned defaultJobs() {
  return std::max(std::thread::hardware_concurrency(), 1U);
}

}  // namespace soma
