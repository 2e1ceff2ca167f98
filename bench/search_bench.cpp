// Benchmarks of the dancing-links solver: building the mesh of the full cube, and the search
// for all solutions (or the first) of a few figures. Each search run reports the solver's own
// counters, and the time of one search divided by them, so that figures can be compared:
//   per_update    time / link updates, as the solver counts them: those of the plain search,
//                 although it relinks only about two thirds of them (printed with a unit
//                 prefix: "3.5n" is 3.5 ns)
//   per_call      time / levels entered
//   per_solution  time / solutions stored
// Run with --benchmark_repetitions=N to get a median.
#include <benchmark/benchmark.h>

#include <functional>
#include <utility>
#include <vector>

#include "dlx/dlx_solver.h"
#include "soma/soma_matrix.h"
#include "structure/structure.h"
#include "tests/support/sample_figures.h"

namespace {

using soma::DlxSolver;
using soma::kAllSolutions;
using soma::SomaMatrix;
using soma::Structure;
using Rows = std::vector<std::vector<bool>>;

using soma::samples::fullCube;
using soma::samples::spanningFigure;
using soma::samples::staircase;
using soma::samples::tower;
using soma::samples::wall;

Rows matrixRows(const Structure& figure) {
  return SomaMatrix(figure).rows();
}

void BM_BuildCubeMesh(benchmark::State& state) {
  const Rows rows = matrixRows(fullCube());
  for (auto _ : state) {
    DlxSolver solver(rows, kAllSolutions);
    benchmark::DoNotOptimize(solver.nodeCount());
  }
  state.counters["nodes"] = DlxSolver(rows, 1).nodeCount();
}
BENCHMARK(BM_BuildCubeMesh);

void BM_Search(benchmark::State& state, const std::function<Structure()>& figure,
               std::uint32_t cap) {
  const Rows rows = matrixRows(figure());
  std::uint64_t updates = 0;
  std::uint64_t calls = 0;
  std::uint32_t solutions = 0;
  for (auto _ : state) {
    state.PauseTiming();
    DlxSolver solver(rows, cap);
    state.ResumeTiming();
    solver.search();
    updates = solver.plainLinkUpdates();
    calls = solver.searchCalls();
    solutions = solver.solutionCount();
  }
  using benchmark::Counter;
  const auto perIteration = Counter::kIsIterationInvariantRate | Counter::kInvert;
  state.counters["solutions"] = solutions;
  state.counters["calls"] = static_cast<double>(calls);
  state.counters["updates"] = static_cast<double>(updates);
  state.counters["per_update"] = Counter(static_cast<double>(updates), perIteration);
  state.counters["per_call"] = Counter(static_cast<double>(calls), perIteration);
  if (solutions > 0) {
    state.counters["per_solution"] = Counter(solutions, perIteration);
  }
}
BENCHMARK_CAPTURE(BM_Search, CubeAll, fullCube, kAllSolutions)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Search, CubeFirst, fullCube, 1)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Search, TowerAll, tower, kAllSolutions)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Search, WallAll, wall, kAllSolutions)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Search, StaircaseAll, staircase, kAllSolutions)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Search, SpanningBoxAll, spanningFigure, kAllSolutions)
    ->Unit(benchmark::kMillisecond);

}  // namespace
