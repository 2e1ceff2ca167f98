// What the building order costs: every solution of every figure of the library put in order,
// all at once, as a gallery of every solution or the page stepping through them would ask.
// The whole library is meant to take well under a second, so that one solution's steps never
// keep a face waiting. The solutions are found before the clock starts.
#include <benchmark/benchmark.h>

#include <exception>
#include <string>
#include <utility>
#include <vector>

#include "assembly/building_order.h"
#include "soma/index_limits.h"
#include "tests/support/figure_solutions.h"
#include "tests/support/sample_figures.h"

namespace soma {
namespace {

struct SolvedFigure {
  Structure figure;
  std::vector<PieceCells> solutions;
};

// The library's figures that have solutions, each with all of them.
std::vector<SolvedFigure> solvedLibrary() {
  std::vector<SolvedFigure> library;
  for (const std::string& name : samples::libraryFigureNames()) {
    SolvedFigure solved{samples::libraryFigure(name), {}};
    try {
      solved.solutions = samples::solutionsOf(solved.figure, kAllSolutions);
    } catch (const std::exception&) {
      continue;  // a figure no piece fits: nothing to build
    }
    library.push_back(std::move(solved));
  }
  return library;
}

void BM_BuildingOrderOfTheWholeLibrary(benchmark::State& state) {
  const std::vector<SolvedFigure> library = solvedLibrary();
  std::size_t solutions = 0;
  for (auto _ : state) {
    solutions = 0;
    for (const SolvedFigure& solved : library) {
      for (const PieceCells& solution : solved.solutions) {
        benchmark::DoNotOptimize(buildingOrder(solved.figure, solution));
        ++solutions;
      }
    }
  }
  state.counters["solutions"] = static_cast<double>(solutions);
}
BENCHMARK(BM_BuildingOrderOfTheWholeLibrary)->Unit(benchmark::kMillisecond);

// One solution of the cube, for the cost of one step picture's order.
void BM_BuildingOrderOfOneCubeSolution(benchmark::State& state) {
  const Structure cube = samples::fullCube();
  const PieceCells solution = samples::solutionsOf(cube, 1).at(0);
  for (auto _ : state) {
    benchmark::DoNotOptimize(buildingOrder(cube, solution));
  }
}
BENCHMARK(BM_BuildingOrderOfOneCubeSolution)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace soma
