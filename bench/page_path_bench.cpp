// The work of the page's worker for one request, done natively: the
// yardstick that web/bench/page-bench.mjs holds the WebAssembly build to.
// Each figure goes the whole way from its text, as the page sends it: read,
// matrix with the pre-placed pieces, then
//   Verdict    the count of every solution and of the distinct ones (the
//              search that breaks the symmetry), what the page shows after
//              every edit;
//   Solutions  every solution found and kept in the dialogue's order and
//              sorted into classes, what the first solution shown costs.
#include <benchmark/benchmark.h>

#include <fstream>
#include <sstream>
#include <string>

#include "answer/figure_answer.h"
#include "soma/pieces.h"
#include "soma/pre_placement.h"
#include "structure/figure_file.h"

namespace {

std::string figureText(const std::string& name) {
  std::ifstream file(std::string(SOMA_SOURCE_DIR) + "/figures/" + name + ".txt");
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

soma::FigureAnswer countedFromText(const std::string& text, const soma::FigureRequest& request) {
  soma::FigureFile file = soma::readFigure(text, soma::pieceLetters);
  soma::PrePlacement fixed = soma::PrePlacement::fromMarks(file.figure, file.marks);
  soma::FigureAnswer answer = soma::admitFigure(std::move(file.figure), std::move(fixed));
  soma::answerFigure(answer, request);
  return answer;
}

void BM_Verdict(benchmark::State& state, const std::string& name) {
  const std::string text = figureText(name);
  for (auto _ : state) {
    const soma::FigureAnswer count =
        countedFromText(text, {.mode = soma::AnswerMode::CountClasses});
    benchmark::DoNotOptimize(count.solutionCount);
  }
}

void BM_Solutions(benchmark::State& state, const std::string& name) {
  const std::string text = figureText(name);
  for (auto _ : state) {
    const soma::FigureAnswer count = countedFromText(text, {.mode = soma::AnswerMode::KeepClassed});
    benchmark::DoNotOptimize(count.solutions.data());
  }
}

const bool registered = [] {
  for (const char* name : {"cube", "staircase", "podium"}) {
    benchmark::RegisterBenchmark((std::string("Verdict/") + name).c_str(), BM_Verdict, name)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark((std::string("Solutions/") + name).c_str(), BM_Solutions, name)
        ->Unit(benchmark::kMillisecond);
  }
  return true;
}();

}  // namespace
