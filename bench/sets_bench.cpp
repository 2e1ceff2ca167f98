// Counting figures of other sets of pieces: the frontier programme on the
// two-set 2 x 3 x 9 box and on the cube (where the search is faster and is
// what one full set uses), and the set search on a box of nine pieces, so that
// the choice between them rests on measurements. The states, nodes and
// solutions are reported beside the times. The two-set 3 x 3 x 6 box takes
// seconds and a gigabyte: run with --benchmark_filter=336 to measure it.
#include <benchmark/benchmark.h>

#include <optional>

#include "bitcover/matrix_search.h"
#include "frontier/frontier_count.h"
#include "soma/piece_set.h"
#include "soma/soma_matrix.h"

namespace {

void countByFrontiers(benchmark::State& state, soma::Structure box, soma::PieceSet pieces) {
  const soma::SomaMatrix matrix(std::move(box), soma::PrePlacement(), pieces);
  soma::FrontierCount count;
  for (auto _ : state) {
    count = soma::countByFrontier(matrix, {});
    benchmark::DoNotOptimize(count);
  }
  if (count.outcome == soma::FrontierOutcome::Counted) {
    state.counters["solutions"] = static_cast<double>(count.solutions);
    state.counters["states"] = static_cast<double>(count.states);
    state.counters["peakStates"] = static_cast<double>(count.peakStates);
    state.counters["width"] = count.width;
  }
}

void BM_FrontierTwoSetBox239(benchmark::State& state) {
  countByFrontiers(state, soma::Structure(2, 3, 9, true), soma::PieceSet::fullSets(2));
}
BENCHMARK(BM_FrontierTwoSetBox239)->Unit(benchmark::kMillisecond);

void BM_FrontierTwoSetBox336(benchmark::State& state) {
  countByFrontiers(state, soma::Structure(3, 3, 6, true), soma::PieceSet::fullSets(2));
}
BENCHMARK(BM_FrontierTwoSetBox336)->Unit(benchmark::kSecond)->Iterations(1);

void BM_FrontierCube(benchmark::State& state) {
  countByFrontiers(state, soma::Structure(3, 3, 3, true), soma::PieceSet());
}
BENCHMARK(BM_FrontierCube)->Unit(benchmark::kMillisecond);

void BM_SetSearchBox236(benchmark::State& state) {
  const soma::SomaMatrix matrix(soma::Structure(2, 3, 6, true), soma::PrePlacement(),
                                soma::PieceSet::fromLetters("AABBLLPTZ"));
  std::uint64_t solutions = 0;
  std::uint64_t nodes = 0;
  for (auto _ : state) {
    soma::SetSearch search = soma::setSearchOf(matrix);
    solutions = search.count();
    nodes = search.nodes();
  }
  state.counters["solutions"] = static_cast<double>(solutions);
  state.counters["nodes"] = static_cast<double>(nodes);
  state.counters["nodesPerSecond"] =
      benchmark::Counter(static_cast<double>(nodes), benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_SetSearchBox236)->Unit(benchmark::kMillisecond);

}  // namespace
