// Benchmarks of the distinct search against the all-solutions search of the same row-bitset
// solver, on figures with 48, 4, 2 and no symmetries, each from its built
// matrix to its count:
//   All/NAME        bitcoverSolverOf(matrix).search(all): what `soma count` does
//   Distinct/NAME   countDistinct(matrix): the symmetries, the kept placements, one search
// and what `soma solve --distinct` adds for the cube: every solution stored, then each one's
// least image under the 48 symmetries.
//   cube          48 symmetries, 11520 solutions, 240 distinct
//   step-pyramid   4 symmetries,   348 solutions,  87 distinct
//   bathtub        4 symmetries,   316 solutions,  79 distinct
//   staircase      2 symmetries,  2346 solutions, 1173 distinct
//   tower          2 symmetries,  1520 solutions,  760 distinct
//   dog            no symmetry,     71 solutions
//   moved-corner   no symmetry,   4527 solutions (built here: the cube with a corner moved)
// Run with --benchmark_repetitions=N to get a median.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "bitcover/distinct_search.h"
#include "bitcover/matrix_search.h"
#include "soma/soma_matrix.h"
#include "structure/structure.h"

namespace {

using soma::SomaMatrix;

// The cube with its corner (2, 2, 2) moved beside the face x = 2, at (3, 0, 1): no symmetry,
// and a search about as large as the staircase's.
soma::Structure movedCorner() {
  soma::Structure figure(4, 3, 3);
  for (std::int32_t x = 0; x < 3; ++x) {
    for (std::int32_t y = 0; y < 3; ++y) {
      for (std::int32_t z = 0; z < 3; ++z) {
        figure.cell(x, y, z) = x != 2 || y != 2 || z != 2;
      }
    }
  }
  figure.cell(3, 0, 1) = true;
  return figure;
}

SomaMatrix libraryMatrix(const std::string& name) {
  if (name == "moved-corner") {
    return SomaMatrix(movedCorner());
  }
  return SomaMatrix(soma::Structure(std::string(SOMA_SOURCE_DIR) + "/figures/" + name + ".txt"));
}

void BM_All(benchmark::State& state, const std::string& name) {
  const SomaMatrix matrix = libraryMatrix(name);
  std::uint64_t solutions = 0;
  for (auto _ : state) {
    solutions = soma::bitcoverSolverOf(matrix).search(soma::kAllSolutions);
    benchmark::DoNotOptimize(solutions);
  }
  state.counters["solutions"] = static_cast<double>(solutions);
}

void BM_Distinct(benchmark::State& state, const std::string& name) {
  const SomaMatrix matrix = libraryMatrix(name);
  soma::DistinctCount count;
  for (auto _ : state) {
    count = soma::countDistinct(matrix);
    benchmark::DoNotOptimize(count.distinct);
  }
  state.counters["solutions"] = static_cast<double>(count.solutions);
  state.counters["distinct"] = static_cast<double>(count.distinct);
  state.counters["symmetries"] = count.symmetries;
}

void BM_SolveCube(benchmark::State& state) {
  const SomaMatrix matrix = libraryMatrix("cube");
  for (auto _ : state) {
    const auto solutions = soma::firstSolutions(matrix, soma::kAllSolutions);
    benchmark::DoNotOptimize(solutions.data());
  }
}
BENCHMARK(BM_SolveCube)->Unit(benchmark::kMillisecond);

void BM_SolveAndClassifyCube(benchmark::State& state) {
  const SomaMatrix matrix = libraryMatrix("cube");
  for (auto _ : state) {
    const auto solutions = soma::firstSolutions(matrix, soma::kAllSolutions);
    const soma::SolutionClasses classes = soma::classifySolutions(matrix, solutions);
    benchmark::DoNotOptimize(classes.firstMembers.data());
  }
}
BENCHMARK(BM_SolveAndClassifyCube)->Unit(benchmark::kMillisecond);

// Registered in pairs, so that each distinct search sits next to its yardstick.
const bool registered = [] {
  for (const char* name :
       {"cube", "step-pyramid", "bathtub", "staircase", "tower", "dog", "moved-corner"}) {
    benchmark::RegisterBenchmark((std::string("All/") + name).c_str(), BM_All, name)
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark((std::string("Distinct/") + name).c_str(), BM_Distinct, name)
        ->Unit(benchmark::kMicrosecond);
  }
  return true;
}();

}  // namespace
