// The census on one thread: figures a second per core, for the whole 2x4x4 box (generation and
// counts) and for the generation alone, and for the first parts of the 3x3x4 box, where its
// figures are thickest. Threads multiply the rate: the parts share nothing.
#include <benchmark/benchmark.h>

#include <cstdint>

#include "census/box_census.h"
#include "soma/piece_set.h"

namespace {

void runParts(benchmark::State& state, const soma::BoxCensus& census, std::size_t parts,
              bool counted) {
  soma::CensusWorker worker;
  std::uint64_t figures = 0;
  for (auto _ : state) {
    for (std::size_t part = 0; part < parts; ++part) {
      census.runPart(
          part, worker, [&figures](const soma::CensusFigure&) { ++figures; }, nullptr, counted);
    }
  }
  state.counters["figures/s"] =
      benchmark::Counter(static_cast<double>(figures), benchmark::Counter::kIsRate);
}

void BM_Census2x4x4(benchmark::State& state) {
  const soma::BoxCensus census({2, 4, 4}, soma::PieceSet());
  runParts(state, census, census.partCount(), true);
}
BENCHMARK(BM_Census2x4x4)->Unit(benchmark::kMillisecond);

void BM_Census2x4x4GenerationAlone(benchmark::State& state) {
  const soma::BoxCensus census({2, 4, 4}, soma::PieceSet());
  runParts(state, census, census.partCount(), false);
}
BENCHMARK(BM_Census2x4x4GenerationAlone)->Unit(benchmark::kMillisecond);

// The 3x3x4 box's first parts: some tens of thousands of figures.
void BM_Census3x3x4FirstParts(benchmark::State& state) {
  const soma::BoxCensus census({3, 3, 4}, soma::PieceSet());
  runParts(state, census, 3, true);
}
BENCHMARK(BM_Census3x3x4FirstParts)->Unit(benchmark::kMillisecond);

}  // namespace
