// The workers take the items in order through one counter and mark each done
// under one lock; the calling thread waits on a condition variable of its own,
// waking at least every `every` to tick, so a stop or a progress line never
// waits for a long item to end.
//
// Waking costs a system call and a switch of threads, so nobody is woken who
// cannot go on: a worker wakes the calling thread only when the first item not
// handed on whole (the head) moves and the calling thread is asleep, and the
// calling thread wakes, each on its own condition variable, only the workers
// whose wait is over (room for their item's output, or for their item to
// start). A piece of output is moved, not copied, into its item's list of
// pieces, and the worker gets back an emptied piece that was already handed on,
// so that a steady run allocates nothing per piece.
#include "parallel/ordered_work.h"

#include <algorithm>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <system_error>
#include <thread>
#include <utility>

namespace soma {

class OrderedRun {
 public:
  explicit OrderedRun(const OrderedPlan& plan);

  void run();
  void put(std::size_t item, unsigned worker, std::vector<std::uint32_t>& words);
  bool alone() const { return alone_; }
  const std::atomic<bool>& stopFlag() const { return stop_; }

 private:
  using Clock = std::chrono::steady_clock;
  using Words = std::vector<std::uint32_t>;
  // An item's output waiting to be handed on, in the pieces its worker put.
  struct Waiting {
    std::vector<Words> pieces;
    std::size_t words = 0;
  };
  // What the calling thread hands on at once: one item's waiting pieces.
  struct Piece {
    std::size_t item;
    std::vector<Words> pieces;
    bool whole;
  };
  // A worker asleep until there is room for what it waits to do with its item.
  enum class Wait { None, Start, Put };
  struct Sleeper {
    std::condition_variable wake;
    Wait wait = Wait::None;
    std::size_t item = 0;
    bool woken = false;
  };

  void runAlone();
  void work(unsigned worker);
  bool awaitRoomToStart(std::size_t item, unsigned worker);
  void sleep(unsigned worker, Wait wait, std::size_t item, std::unique_lock<std::mutex>& lock);
  bool roomFor(Wait wait, std::size_t item) const;
  void wakeWorkersWithRoom();
  void wakeEveryone();
  void wakeCaller();
  Words spareWords();
  void finish(std::size_t item);
  void fail(std::size_t item, std::exception_ptr failure);
  void superviseWorkers();
  void awaitHeadOrTick(std::unique_lock<std::mutex>& lock, Clock::time_point until);
  void handOut(std::unique_lock<std::mutex>& lock);
  bool gather(std::vector<Piece>& pieces, std::size_t& words);
  bool emitAll(std::vector<Piece>& pieces, std::unique_lock<std::mutex>& lock);
  void keepSpares(std::vector<Piece>& pieces);
  void tickUnlocked(std::unique_lock<std::mutex>& lock);
  bool readyOrDone() const;
  void stopLocked();
  void rethrowAnyFailure();

  const OrderedPlan& plan_;
  const bool paced_;
  const unsigned threads_;
  bool alone_ = false;
  std::mutex mutex_;
  std::condition_variable callerWake_;
  bool callerAsleep_ = false;
  std::vector<Sleeper> sleepers_;  // by worker
  std::vector<char> done_;
  std::vector<std::exception_ptr> failures_;  // by item: thrown by its work
  std::exception_ptr callerFailure_;          // thrown by emit or tick
  std::vector<Waiting> waiting_;
  std::vector<Words> spares_;  // emptied pieces, for the workers' next ones
  std::size_t head_ = 0;
  std::size_t waitingWords_ = 0;  // of every item
  unsigned running_ = 0;
  std::atomic<bool> failed_{false};  // an item failed: none starts after it
  std::atomic<std::size_t> next_{0};
  std::atomic<bool> stop_{false};
};

OrderedRun::OrderedRun(const OrderedPlan& plan)
    : plan_(plan),
      paced_(plan.emit && (plan.itemsAhead != OrderedPlan::kNoLimit ||
                           plan.waitingWords != OrderedPlan::kNoLimit)),
      threads_(static_cast<unsigned>(std::min<std::size_t>(std::max(1U, plan.jobs), plan.count))),
      sleepers_(threads_),
      done_(plan.count, 0),
      failures_(plan.count),
      waiting_(plan.emit ? plan.count : 0) {}

void OrderedRun::run() {
  // One job and nobody to tick: the items run on the calling thread, so that a build without
  // threads (the page's) runs them too.
  if (threads_ <= 1 && !plan_.tick) {
    runAlone();
    return;
  }
  running_ = threads_;
  std::vector<std::thread> workers;
  workers.reserve(threads_);
  for (unsigned worker = 0; worker < threads_; ++worker) {
    try {
      workers.emplace_back([this, worker] { work(worker); });
    } catch (const std::system_error&) {
      // The system starts no more threads (a memory limit, a cap on processes): the workers
      // started do the work, and the caller hears of it only when none could start. Leaving
      // the started ones unjoined would end the process.
      const std::lock_guard lock(mutex_);
      running_ -= threads_ - worker;
      if (workers.empty()) {
        throw;
      }
      break;
    }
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
    if (paced_ && !awaitRoomToStart(item, worker)) {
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
  callerWake_.notify_one();
}

bool OrderedRun::awaitRoomToStart(std::size_t item, unsigned worker) {
  std::unique_lock lock(mutex_);
  sleep(worker, Wait::Start, item, lock);
  return !stop_ && !failed_;
}

// Until roomFor(wait, item); only the calling thread (or a stop) wakes it.
void OrderedRun::sleep(unsigned worker, Wait wait, std::size_t item,
                       std::unique_lock<std::mutex>& lock) {
  Sleeper& sleeper = sleepers_[worker];
  sleeper.wait = wait;
  sleeper.item = item;
  while (!roomFor(wait, item)) {
    sleeper.woken = false;
    sleeper.wake.wait(lock);
  }
  sleeper.wait = Wait::None;
}

bool OrderedRun::roomFor(Wait wait, std::size_t item) const {
  if (stop_) {
    return true;
  }
  if (wait == Wait::Start) {
    return failed_ || item == head_ ||
           (item < head_ + plan_.itemsAhead && waitingWords_ < plan_.waitingWords);
  }
  return waiting_[item].words < plan_.waitingPerItem &&
         (item == head_ || waitingWords_ < plan_.waitingWords);
}

void OrderedRun::wakeWorkersWithRoom() {
  for (Sleeper& sleeper : sleepers_) {
    if (sleeper.wait != Wait::None && !sleeper.woken && roomFor(sleeper.wait, sleeper.item)) {
      sleeper.woken = true;
      sleeper.wake.notify_one();
    }
  }
}

void OrderedRun::wakeEveryone() {
  for (Sleeper& sleeper : sleepers_) {
    sleeper.woken = true;
    sleeper.wake.notify_one();
  }
  callerWake_.notify_one();
}

void OrderedRun::wakeCaller() {
  if (callerAsleep_) {
    callerAsleep_ = false;
    callerWake_.notify_one();
  }
}

OrderedRun::Words OrderedRun::spareWords() {
  if (spares_.empty()) {
    return {};
  }
  Words spare = std::move(spares_.back());
  spares_.pop_back();
  return spare;
}

void OrderedRun::put(std::size_t item, unsigned worker, std::vector<std::uint32_t>& words) {
  if (alone_) {
    if (!plan_.emit(item, words, false)) {
      stop_ = true;
    }
    words.clear();
    return;
  }
  const std::size_t capacity = words.capacity();
  std::unique_lock lock(mutex_);
  sleep(worker, Wait::Put, item, lock);
  Waiting& waiting = waiting_[item];
  waiting.words += words.size();
  waitingWords_ += words.size();
  waiting.pieces.push_back(std::move(words));
  words = spareWords();
  if (item == head_) {
    wakeCaller();
  }
  lock.unlock();
  words.reserve(capacity);
}

void OrderedRun::finish(std::size_t item) {
  const std::lock_guard lock(mutex_);
  done_[item] = 1;
  if (plan_.emit && item == head_) {
    wakeCaller();
  }
}

// No item starts after one that failed; those before it end and are handed on first.
void OrderedRun::fail(std::size_t item, std::exception_ptr failure) {
  const std::lock_guard lock(mutex_);
  failures_[item] = std::move(failure);
  failed_ = true;
  if (!plan_.emit) {
    stop_ = true;
  }
  wakeEveryone();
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
    awaitHeadOrTick(lock, (plan_.tick ? lastTick : Clock::now()) + plan_.every);
    // Output handed on wakes this thread often; the tick still comes only every `every`.
    if (!plan_.tick || (running_ > 0 && Clock::now() - lastTick < plan_.every)) {
      continue;
    }
    lastTick = Clock::now();
    tickUnlocked(lock);
  }
}

// Asleep until the head has something to hand on, the workers are done, or the tick is due.
void OrderedRun::awaitHeadOrTick(std::unique_lock<std::mutex>& lock, Clock::time_point until) {
  while (!readyOrDone()) {
    callerAsleep_ = true;
    const std::cv_status status = callerWake_.wait_until(lock, until);
    callerAsleep_ = false;
    if (status == std::cv_status::timeout) {
      return;
    }
  }
}

// Hands on what waits of the first items not handed on whole, in order, with the lock released
// while emit runs; stops at the first item neither done nor waiting, or after `every`, for the
// tick to come while the workers keep up with the emits.
void OrderedRun::handOut(std::unique_lock<std::mutex>& lock) {
  const Clock::time_point until = Clock::now() + plan_.every;
  std::vector<Piece> pieces;
  while (!stop_ && head_ < plan_.count && Clock::now() < until) {
    std::size_t words = 0;
    const bool reachedFailure = gather(pieces, words);
    // The head may have moved: a worker may start its item, or put to the new head.
    wakeWorkersWithRoom();
    const bool goOn = pieces.empty() || emitAll(pieces, lock);
    waitingWords_ -= words;
    if (!goOn) {
      return;
    }
    wakeWorkersWithRoom();
    if (reachedFailure) {
      stopLocked();
      return;
    }
    if (pieces.empty()) {
      return;
    }
    keepSpares(pieces);
    pieces.clear();
  }
}

// What waits of the items done at the head and of the first one not done, at once: items of a
// few words each would otherwise cost a wake-up apiece. At most a quarter of the words that may
// wait (and a piece), so that the workers get room back in steps while a long backlog is handed
// on; the words stay counted as waiting until they are handed on, which bounds what is held.
// True when it stopped at an item that failed.
bool OrderedRun::gather(std::vector<Piece>& pieces, std::size_t& words) {
  words = 0;
  const std::size_t most = std::max<std::size_t>(plan_.waitingWords / 4, 1);
  while (head_ < plan_.count && words < most) {
    if (failures_[head_]) {
      return true;
    }
    Waiting& waiting = waiting_[head_];
    Piece piece{head_, {}, false};
    std::size_t taken = 0;
    for (; taken < waiting.pieces.size() && words < most; ++taken) {
      words += waiting.pieces[taken].size();
      waiting.words -= waiting.pieces[taken].size();
      piece.pieces.push_back(std::move(waiting.pieces[taken]));
    }
    waiting.pieces.erase(waiting.pieces.begin(),
                         waiting.pieces.begin() + static_cast<std::ptrdiff_t>(taken));
    piece.whole = done_[head_] != 0 && waiting.pieces.empty();
    const bool whole = piece.whole;
    if (whole || !piece.pieces.empty()) {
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
      const Piece& piece = pieces[at];
      for (std::size_t part = 0; part < piece.pieces.size() && goOn; ++part) {
        const bool last = part + 1 == piece.pieces.size();
        goOn = plan_.emit(piece.item, piece.pieces[part], piece.whole && last);
      }
      if (goOn && piece.whole && piece.pieces.empty()) {
        goOn = plan_.emit(piece.item, {}, true);
      }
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

// A few emptied pieces are kept for the workers; more would only hold memory.
void OrderedRun::keepSpares(std::vector<Piece>& pieces) {
  for (Piece& piece : pieces) {
    for (Words& words : piece.pieces) {
      if (spares_.size() >= 4 * std::size_t{threads_}) {
        return;
      }
      words.clear();
      spares_.push_back(std::move(words));
    }
  }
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
  return done_[head_] != 0 || waiting_[head_].words != 0 || failures_[head_];
}

void OrderedRun::stopLocked() {
  stop_ = true;
  wakeEveryone();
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
  run_.put(item_, worker_, words);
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
