// The row-bitset solver against the dancing-links mesh, in the same run: the search for every
// solution of a few figures (the full cube first) and for the cube's first solution. Both
// solvers walk the same tree, so their times divide by the same counts:
//   per_call      time / levels entered (the same number for both with all solutions)
//   per_solution  time / solutions found
// Building the mesh or the bitsets is left out of the time. Run with
// --benchmark_repetitions=N to get a median.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <functional>
#include <vector>

#include "bitcover/matrix_search.h"
#include "dlx/dlx_solver.h"
#include "soma/soma_matrix.h"
#include "structure/structure.h"
#include "tests/support/sample_figures.h"

namespace {

using soma::BitcoverSolver;
using soma::DlxSolver;
using soma::SomaMatrix;
using soma::Structure;

void reportCounts(benchmark::State& state, std::uint64_t calls, std::uint32_t solutions) {
  using benchmark::Counter;
  const auto perIteration = Counter::kIsIterationInvariantRate | Counter::kInvert;
  state.counters["calls"] = static_cast<double>(calls);
  state.counters["solutions"] = solutions;
  state.counters["per_call"] = Counter(static_cast<double>(calls), perIteration);
  if (solutions > 0) {
    state.counters["per_solution"] = Counter(solutions, perIteration);
  }
}

void BM_Mesh(benchmark::State& state, const std::function<Structure()>& figure, std::uint32_t cap) {
  const SomaMatrix matrix(figure());
  std::uint64_t calls = 0;
  std::uint32_t solutions = 0;
  for (auto _ : state) {
    state.PauseTiming();
    DlxSolver solver(matrix.rows(), cap);
    state.ResumeTiming();
    solver.search();
    calls = solver.searchCalls();
    solutions = solver.solutionCount();
  }
  reportCounts(state, calls, solutions);
}

void BM_Bitcover(benchmark::State& state, const std::function<Structure()>& figure,
                 std::uint32_t cap) {
  const SomaMatrix matrix(figure());
  BitcoverSolver solver = soma::bitcoverSolverOf(matrix);
  std::uint64_t calls = 0;
  std::uint32_t solutions = 0;
  for (auto _ : state) {
    // The solutions are visited, as the command line's solve does, but not kept.
    std::uint32_t rowsSeen = 0;
    solutions = solver.search(cap, [&rowsSeen](std::span<const std::uint32_t> rows) {
      rowsSeen += static_cast<std::uint32_t>(rows.size());
    });
    benchmark::DoNotOptimize(rowsSeen);
    calls = solver.searchCalls();
  }
  reportCounts(state, calls, solutions);
}

using soma::samples::fullCube;
using soma::samples::spanningFigure;
using soma::samples::staircase;
using soma::samples::tower;
using soma::samples::wall;
constexpr std::uint32_t kAll = soma::kAllSolutions;

BENCHMARK_CAPTURE(BM_Mesh, CubeAll, fullCube, kAll)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Bitcover, CubeAll, fullCube, kAll)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Mesh, CubeFirst, fullCube, 1)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Bitcover, CubeFirst, fullCube, 1)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Mesh, TowerAll, tower, kAll)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Bitcover, TowerAll, tower, kAll)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Mesh, WallAll, wall, kAll)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Bitcover, WallAll, wall, kAll)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Mesh, StaircaseAll, staircase, kAll)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Bitcover, StaircaseAll, staircase, kAll)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Mesh, SpanningBoxAll, spanningFigure, kAll)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Bitcover, SpanningBoxAll, spanningFigure, kAll)->Unit(benchmark::kMillisecond);

}  // namespace
