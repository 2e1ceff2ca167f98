// Parallel inside, ordered outside: work items done on several threads,
// their results handed on in the order of the items.
//
// runInOrder is the simple form: work(i) runs on some worker thread, at most
// `jobs` at a time; emit(i) runs on the calling thread, for i = 0, 1, 2, ...,
// each as soon as item i and every item before it are done. So the output of
// a long list starts with the first item, and a slow item holds back only
// what comes after it. An exception thrown by work(i) is rethrown by the
// caller in place of emit(i), after the workers have stopped.
//
// runOrdered is the whole form, for items whose output comes while they run
// and may be large: a worker hands its item's output on in pieces of 32-bit
// words (OrderedOutlet::put), which wait until every item before it has been
// handed on; the calling thread hands the first item's pieces on even while
// it runs. The pace bounds what waits: a worker whose item has
// waitingPerItem words waiting, or that is past the first item when
// waitingWords wait in all, or that would start an item itemsAhead past the
// first, waits, so the memory held is bounded by the pace, never by the
// output; what is being handed on counts as waiting until it has been. Nobody
// is woken who cannot go on: only the first item's progress wakes the calling
// thread, and it wakes only the workers whose wait is over, so that pieces of
// some thousands of words cost no more than a lock each. Every `every`,
// the calling thread also runs `tick`, which can stop the run; an item that
// sees the stop flag may end early and say it did not finish.
//
//   runInOrder(files.size(), defaultJobs(), [&](std::size_t i) { results[i] = solve(files[i]); },
//              [&](std::size_t i) { print(results[i]); });
#pragma once

#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <limits>
#include <span>
#include <vector>

namespace soma {

void runInOrder(std::size_t count, unsigned jobs, const std::function<void(std::size_t)>& work,
                const std::function<void(std::size_t)>& emit);

// Every core, or 1 when the system does not say.
unsigned defaultJobs();

class OrderedRun;

// A worker's hold on the run, for the item it works on.
class OrderedOutlet {
 public:
  OrderedOutlet(OrderedRun& run, std::size_t item, unsigned worker)
      : run_(run), item_(item), worker_(worker) {}

  // Hands `words` on as the item's next output and empties it (its capacity kept, so that a
  // worker filling pieces of one size allocates none); waits while the pace allows no more to
  // wait. On the calling thread (alone()), they are emitted at once.
  void put(std::vector<std::uint32_t>& words);
  // The item runs on the calling thread between the emits of the items before and after it:
  // it may hand its output on itself, straight away, instead of through put.
  bool alone() const;
  // Turns true when the run stops: the item should end soon and say it did not finish.
  const std::atomic<bool>& stopFlag() const;
  // Which of the run's threads works on the item, from 0 (0 on the calling thread): for state
  // kept from one item to the next.
  unsigned worker() const { return worker_; }

 private:
  OrderedRun& run_;
  std::size_t item_;
  unsigned worker_;
};

struct OrderedPlan {
  static constexpr std::size_t kNoLimit = std::numeric_limits<std::size_t>::max();

  std::size_t count = 0;
  unsigned jobs = 1;
  std::size_t itemsAhead = kNoLimit;
  std::size_t waitingWords = kNoLimit;
  std::size_t waitingPerItem = kNoLimit;
  std::chrono::steady_clock::duration every = std::chrono::milliseconds(100);
  // On a worker (or, with one job and no tick, on the calling thread): the item's work; false
  // when it ended early because of a stop, which also ends that worker's run.
  std::function<bool(std::size_t item, OrderedOutlet& outlet)> work;
  // On the calling thread, in item order: output of the item, then (whole) once when the item
  // is done and all its output was handed on. False stops the run. May be empty: the items'
  // order then does not matter and nothing is handed on.
  std::function<bool(std::size_t item, std::span<const std::uint32_t> words, bool whole)> emit;
  // On the calling thread, every `every` while the workers run and once as they end; false
  // stops the run. May be empty.
  std::function<bool()> tick;
};

// Runs the plan to its end or its stop. Once stopped, no item starts and nothing more is
// emitted; the items running end as their work does. An exception from an item is rethrown in
// place of its emit (or, without emits, once the workers are done); one from emit or tick stops
// the run and is rethrown once the workers are done.
void runOrdered(const OrderedPlan& plan);

}  // namespace soma
