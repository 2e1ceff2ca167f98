#include "cli/search_threads.h"

#include <algorithm>

#include "cli/split_control.h"
#include "parallel/ordered_work.h"

namespace soma::cli {

unsigned searchThreadsAtMost(unsigned jobs) {
  return std::max(1U, std::min(jobs, defaultJobs()));
}

SearchThreads::SearchThreads(unsigned jobs, std::size_t figures, SplitControl& control,
                             bool restartable)
    : jobs_(std::max(jobs, 1U)),
      mostPerSearch_(searchThreadsAtMost(jobs)),
      figures_(figures),
      workers_(std::max<std::size_t>(1, std::min<std::size_t>(jobs_, figures))),
      control_(control),
      restartable_(restartable),
      free_(jobs_),
      held_(figures, 0),
      started_(figures, 0),
      restarting_(figures, 0) {}

// An even share of what is free and of what the searches asked to start again will free, among
// the figures due to take threads now: those being counted that hold none, and those searches.
unsigned SearchThreads::shareFor() {
  const std::size_t counted = std::min(workers_, figures_ - doneCount_);
  std::size_t holders = 0;
  std::size_t restarting = 0;
  unsigned pool = free_;
  for (std::size_t figure = 0; figure < figures_; ++figure) {
    holders += held_[figure] > 0 ? 1 : 0;
    if (restarting_[figure] != 0) {
      ++restarting;
      pool += held_[figure];
    }
  }
  const std::size_t due =
      std::max<std::size_t>(1, counted - std::min(counted, holders)) + restarting;
  return std::clamp(static_cast<unsigned>(pool / due), 1U, mostPerSearch_);
}

unsigned SearchThreads::take(std::size_t figure) {
  std::unique_lock lock(mutex_);
  if (started_[figure] == 0) {
    started_[figure] = 1;
    ++startedCount_;
  }
  unsigned share = shareFor();
  // What the searches asked to start again hold comes back within a poll of theirs.
  freed_.wait(lock, [&] {
    return free_ >= share ||
           std::none_of(restarting_.begin(), restarting_.end(), [](char r) { return r != 0; });
  });
  share = std::min(share, std::max(free_, 1U));
  free_ -= std::min(free_, share);
  held_[figure] = share;
  return share;
}

void SearchThreads::giveBack(std::size_t figure, bool done) {
  const std::lock_guard lock(mutex_);
  free_ += held_[figure];
  held_[figure] = 0;
  restarting_[figure] = 0;
  if (done) {
    ++doneCount_;
  }
  // While figures wait to start, they take what is freed; once all are started, the searches
  // still running take it.
  if (done && restartable_ && startedCount_ == figures_ && doneCount_ < figures_) {
    const std::size_t counted = std::min(workers_, figures_ - doneCount_);
    const unsigned fair = std::min(mostPerSearch_, static_cast<unsigned>(jobs_ / counted));
    for (std::size_t other = 0; other < figures_; ++other) {
      if (held_[other] > 0 && held_[other] < fair && restarting_[other] == 0 &&
          control_.restart(other)) {
        restarting_[other] = 1;
      }
    }
  }
  freed_.notify_all();
}

}  // namespace soma::cli
