// The puzzle maker, as `soma puzzle` runs it:
//   Whole/NAME   makePuzzle on an admitted figure: every solution kept, then the puzzle found
//   Find/NAME    findPuzzle alone, on solutions kept once: the masks, the index and the choice
// on the figures with the most solutions in the library (cube 11520, podium 2442, staircase
// 2346, tower 1520). `bench/puzzle_library.sh` times the whole program on every library figure.
#include <benchmark/benchmark.h>

#include <string>

#include "answer/puzzle_maker.h"
#include "tests/support/sample_figures.h"

namespace {

soma::Structure figureNamed(const std::string& name) {
  return name == "cube" ? soma::samples::fullCube() : soma::samples::libraryFigure(name);
}

void Whole(benchmark::State& state, const std::string& name) {
  const soma::Structure figure = figureNamed(name);
  for (auto _ : state) {
    soma::FigureAnswer answer = soma::admitFigure(figure, {});
    const soma::PuzzleAnswer made = soma::makePuzzle(answer);
    benchmark::DoNotOptimize(made.puzzle.given.size());
  }
}

void Find(benchmark::State& state, const std::string& name) {
  soma::FigureAnswer answer = soma::admitFigure(figureNamed(name), {});
  soma::answerFigure(answer, {.mode = soma::AnswerMode::Keep});
  for (auto _ : state) {
    const soma::Puzzle puzzle = soma::findPuzzle(*answer.matrix, answer.solutions);
    benchmark::DoNotOptimize(puzzle.given.size());
  }
  state.counters["solutions"] = static_cast<double>(answer.solutions.size());
}

}  // namespace

BENCHMARK_CAPTURE(Whole, cube, std::string("cube"))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Whole, podium, std::string("podium"))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Whole, staircase, std::string("staircase"))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Whole, tower, std::string("tower"))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Find, cube, std::string("cube"))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Find, podium, std::string("podium"))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Find, tower, std::string("tower"))->Unit(benchmark::kMillisecond);
