// A figure's canonical form and code, as a census and `soma identify` ask for them:
//   Canonicalise/NAME   canonicalise(cubes, form) with the form reused: the census's call
//   Code/NAME           codeOf(form): the printable code of a form already made
//   Identity/NAME       canonicalForm(figure) then codeOf: what identify does per figure
// on figures of 27 cubes whose boxes make the canonical form try 48, 16 and 8 isometries:
//   cube          3x3x3 box, every one of the 48 isometries keeps it ascending
//   well          4x3x3 box: 16
//   dog           4x2x5 box: 8
//   exploded-cube 7x7x7 box: all 48, each image a sorted list of cells (a box of over 64 cells)
// `bench/identify_library.sh` times the whole program on the library against `--version`.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "soma/figure_code.h"
#include "structure/structure.h"
#include "tests/support/sample_figures.h"

namespace {

std::vector<soma::CubePosition> cubesOf(const soma::Structure& figure) {
  std::vector<soma::CubePosition> cubes;
  for (std::int32_t cell = 0; cell < figure.cellCount(); ++cell) {
    if (figure.isFilled(cell)) {
      const auto [x, y, z] = figure.cellCoordinates(cell);
      cubes.push_back({x, y, z});
    }
  }
  return cubes;
}

void Canonicalise(benchmark::State& state, const std::string& name) {
  const std::vector<soma::CubePosition> cubes = cubesOf(soma::samples::libraryFigure(name));
  soma::CanonicalForm form;
  for (auto _ : state) {
    soma::canonicalise(cubes, form);
    benchmark::DoNotOptimize(form.turns);
  }
}

void Code(benchmark::State& state, const std::string& name) {
  const soma::CanonicalForm form = soma::canonicalForm(soma::samples::libraryFigure(name));
  for (auto _ : state) {
    std::string code = soma::codeOf(form);
    benchmark::DoNotOptimize(code);
  }
}

void Identity(benchmark::State& state, const std::string& name) {
  const soma::Structure figure = soma::samples::libraryFigure(name);
  for (auto _ : state) {
    std::string code = soma::codeOf(soma::canonicalForm(figure));
    benchmark::DoNotOptimize(code);
  }
}

}  // namespace

BENCHMARK_CAPTURE(Canonicalise, cube, std::string("cube"))->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(Canonicalise, well, std::string("well"))->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(Canonicalise, dog, std::string("dog"))->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(Canonicalise, explodedcube, std::string("exploded-cube"))
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(Code, cube, std::string("cube"))->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(Code, dog, std::string("dog"))->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(Identity, cube, std::string("cube"))->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(Identity, dog, std::string("dog"))->Unit(benchmark::kMicrosecond);
