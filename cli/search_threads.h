// How `count` shares its threads (--jobs N) among the figures it counts at once, and gives
// them again to the searches still running as figures finish.
//
// At most N figures are counted at once; each takes an even share of the threads free when it
// starts (15 threads and two figures: 7 and 8). When the last figures are all started, a
// figure that finishes frees its threads, and each search still running on fewer than its
// share of them is stopped and started again on its share: the parts it finished are kept
// (split_control.h), and only a part cut in the middle is searched again. Only a search the
// count asked for is started again (--method search, --part); a count by the frontier
// programme, or a search it gave up to, keeps its threads, since starting again would repeat
// the programme.
//
// A search never has more threads than the machine has cores: more would only share the
// cores, and each costs the memory of a search.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <vector>

namespace soma::cli {

class SplitControl;

// `jobs` threads for one search, at most one per core.
unsigned searchThreadsAtMost(unsigned jobs);

class SearchThreads {
 public:
  // `jobs` threads for `figures` figures, counted by min(jobs, figures) workers; `restartable`
  // says whether a running search may be stopped and started again on more threads.
  SearchThreads(unsigned jobs, std::size_t figures, SplitControl& control, bool restartable);

  // The threads for the figure's next answer, once they are free.
  unsigned take(std::size_t figure);
  // The figure's threads go back: its answer is done, or it stopped to start again.
  void giveBack(std::size_t figure, bool done);

 private:
  unsigned shareFor();  // with mutex_ held

  const unsigned jobs_;
  const unsigned mostPerSearch_;
  const std::size_t figures_;
  const std::size_t workers_;
  SplitControl& control_;
  const bool restartable_;
  std::mutex mutex_;
  std::condition_variable freed_;
  unsigned free_;
  std::vector<unsigned> held_;    // by figure, 0 when it holds none
  std::vector<char> started_;     // by figure
  std::vector<char> restarting_;  // asked to start again, threads not given back yet
  std::size_t startedCount_ = 0;
  std::size_t doneCount_ = 0;
};

}  // namespace soma::cli
