// The split search on a figure of two sets, 54 cubes: nodes per second on one
// thread and the speed-up from 1 to 15 threads. The whole 2 x 3 x 9 box is
// some hundred billion nodes, so each run searches one fixed share of its
// parts (every 1024th), the same share for every number of threads.
//
//   build/release/bench/split_bench --benchmark_counters_tabular=true
#include <benchmark/benchmark.h>

#include "bitcover/figure_solver.h"
#include "bitcover/split_search.h"
#include "soma/piece_set.h"
#include "soma/soma_matrix.h"
#include "structure/structure.h"

namespace soma {
namespace {

const SplitSearch& twoSetBox() {
  static const SplitSearch split(figureSetSearch(SomaMatrix(
      Structure(2, 3, 9, true), PrePlacement(), PieceSet::fromLetters("AABBLLPPTTVVZZ"))));
  return split;
}

void BM_TwoSetBoxShare(benchmark::State& state) {
  const SplitSearch& split = twoSetBox();
  const auto jobs = static_cast<unsigned>(state.range(0));
  SplitOutcome outcome;
  for (auto _ : state) {
    outcome = split.run({.jobs = jobs, .share = {0, 1024}});
    benchmark::DoNotOptimize(outcome.solutions);
  }
  state.counters["parts"] = static_cast<double>(outcome.partsInShare);
  state.counters["nodes"] = static_cast<double>(outcome.nodes);
  state.counters["solutions"] = static_cast<double>(outcome.solutions);
  state.counters["nodes_per_s"] = benchmark::Counter(
      static_cast<double>(outcome.nodes) * static_cast<double>(state.iterations()),
      benchmark::Counter::kIsRate);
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

}  // namespace
}  // namespace soma
