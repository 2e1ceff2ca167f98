// The split search on a figure of two sets, 54 cubes: nodes per second on one
// thread and the speed-up from 1 to 15 threads. The whole two-set 2 x 3 x 9
// box is about 150 billion nodes (an hour on one core), so each run searches
// one fixed share of its 65255 parts, every 64th (1020 parts, 2.9 billion
// nodes, about a minute on one thread), the same share for every number of
// threads: many parts of every size from all over the list, so that the
// threads stay busy to the end. cores_used is the process's CPU time over the
// wall time: below the threads asked for, other work on the machine took the
// rest (note the load average beside the figures).
//
// Then the solutions in order: ten million handed to a visitor that only counts them, and the
// one solution a billion solutions in, walked to by counting the parts before it.
//
//   build/release/bench/split_bench --benchmark_counters_tabular=true
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <chrono>
#include <cstdint>
#include <span>

#include "bitcover/matrix_search.h"
#include "bitcover/split_search.h"
#include "soma/piece_set.h"
#include "soma/soma_matrix.h"
#include "structure/structure.h"

namespace soma {
namespace {

const SplitSearch& twoSetBox() {
  static const SplitSearch split(setSearchOf(SomaMatrix(Structure(2, 3, 9, true), PrePlacement(),
                                                        PieceSet::fromLetters("AABBLLPPTTVVZZ"))));
  return split;
}

// The CPU time of the whole process (every thread) so far, in seconds.
double processSeconds() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  const auto seconds = [](const timeval& time) {
    return static_cast<double>(time.tv_sec) + static_cast<double>(time.tv_usec) * 1e-6;
  };
  return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

void BM_TwoSetBoxShare(benchmark::State& state) {
  const SplitSearch& split = twoSetBox();
  const auto jobs = static_cast<unsigned>(state.range(0));
  SplitOutcome outcome;
  double cpu = 0;
  double wall = 0;
  for (auto _ : state) {
    const double cpuBefore = processSeconds();
    const auto wallBefore = std::chrono::steady_clock::now();
    outcome = split.run({.jobs = jobs, .share = {0, 32}});
    benchmark::DoNotOptimize(outcome.solutions);
    wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - wallBefore).count();
    cpu += processSeconds() - cpuBefore;
  }
  state.counters["parts"] = static_cast<double>(outcome.partsInShare);
  state.counters["nodes"] = static_cast<double>(outcome.nodes);
  state.counters["solutions"] = static_cast<double>(outcome.solutions);
  state.counters["nodes_per_s"] = benchmark::Counter(
      static_cast<double>(outcome.nodes) * static_cast<double>(state.iterations()),
      benchmark::Counter::kIsRate);
  state.counters["cores_used"] = wall > 0 ? cpu / wall : 0;
}
BENCHMARK(BM_TwoSetBoxShare)
    ->Arg(1)
    ->Arg(2)
    ->Arg(4)
    ->Arg(8)
    ->Arg(15)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1);

// The solutions handed to a visitor that does almost nothing, in the search's order, as a
// listing that keeps a few numbers does: the first ten million, on threads (the hooks make the
// calling thread hand them out, as the command line's do, even on one).
void BM_TwoSetBoxHandOut(benchmark::State& state) {
  const SplitSearch& split = twoSetBox();
  const auto jobs = static_cast<unsigned>(state.range(0));
  SplitHooks hooks;
  std::uint64_t handed = 0;
  for (auto _ : state) {
    handed = 0;
    split.run({.jobs = jobs,
               .maxSolutions = 10000000,
               .visit = [&handed](std::span<const std::uint32_t>) { ++handed; },
               .hooks = &hooks});
  }
  state.counters["solutions"] = static_cast<double>(handed);
  state.counters["solutions_per_s"] =
      benchmark::Counter(static_cast<double>(handed) * static_cast<double>(state.iterations()),
                         benchmark::Counter::kIsRate);
}
BENCHMARK(BM_TwoSetBoxHandOut)
    ->Arg(1)
    ->Arg(4)
    ->Arg(15)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1);

// Solution 1000000000 of the box kept, as `soma draw --solution` asks for it (a cap at that
// number): the parts counted in order up to it, then the one part that holds it walked to it.
// One thread takes some two minutes.
void BM_TwoSetBoxFarSolution(benchmark::State& state) {
  const SplitSearch& split = twoSetBox();
  const auto jobs = static_cast<unsigned>(state.range(0));
  constexpr std::uint64_t kNumber = 1000000000;
  SplitOutcome outcome;
  for (auto _ : state) {
    outcome =
        split.run({.jobs = jobs, .maxSolutions = kNumber, .wanted = {kNumber}, .countAll = true});
    benchmark::DoNotOptimize(outcome.kept);
  }
  state.counters["kept"] = static_cast<double>(outcome.kept.size());
  state.counters["parts_counted"] = static_cast<double>(outcome.partsDone);
}
BENCHMARK(BM_TwoSetBoxFarSolution)
    ->Arg(1)
    ->Arg(4)
    ->Arg(15)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1);

}  // namespace
}  // namespace soma
