// The searches over orbits behind count --distinct for a set: for each symmetry other than
// the identity, the solutions it maps onto themselves. The identity's share is the plain count,
// measured in sets_bench; this is what --distinct adds to it.
#include <benchmark/benchmark.h>

#include <cstdint>

#include "bitcover/symmetric_count.h"
#include "soma/piece_set.h"
#include "soma/soma_matrix.h"

namespace soma {
namespace {

void fixedSolutionsOfBox(benchmark::State& state, Structure box, const char* letters) {
  const PieceSet set = PieceSet::fromLetters(letters);
  const SomaMatrix matrix(std::move(box), PrePlacement(), set);
  const FigureSymmetries symmetries(matrix);
  std::uint64_t nodes = 0;
  std::uint64_t fixed = 0;
  for (auto _ : state) {
    nodes = 0;
    fixed = 0;
    for (std::uint32_t symmetry = 1; symmetry < symmetries.count(); ++symmetry) {
      const FixedSolutions found = countFixedSolutions(matrix, symmetries, symmetry);
      nodes += found.nodes;
      fixed += found.solutions;
    }
    benchmark::DoNotOptimize(fixed);
  }
  state.counters["fixed"] = static_cast<double>(fixed);
  state.counters["nodes"] = static_cast<double>(nodes);
  state.counters["nodes_per_second"] =
      benchmark::Counter(static_cast<double>(nodes), benchmark::Counter::kIsIterationInvariantRate);
}

void BM_FixedSolutionsBox2x3x6(benchmark::State& state) {
  fixedSolutionsOfBox(state, Structure(2, 3, 6, true), "AABBLLPTZ");
}
void BM_FixedSolutionsBox2x3x9TwoSets(benchmark::State& state) {
  fixedSolutionsOfBox(state, Structure(2, 3, 9, true), "AABBLLPPTTVVZZ");
}
void BM_FixedSolutionsBox3x3x6TwoSets(benchmark::State& state) {
  fixedSolutionsOfBox(state, Structure(3, 3, 6, true), "AABBLLPPTTVVZZ");
}

BENCHMARK(BM_FixedSolutionsBox2x3x6)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FixedSolutionsBox2x3x9TwoSets)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FixedSolutionsBox3x3x6TwoSets)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace soma
