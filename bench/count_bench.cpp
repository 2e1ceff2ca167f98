// `soma count` over the figure library, as the command line runs it: every
// file read, its matrix built and searched, the results handed on in order;
// on one thread and on every core, to show what the parallel count buys.
// The cube takes most of the library's time, so one pass over the library
// cannot go faster than the cube alone; eight copies of the library in one
// command (160 files) show the throughput the cores give.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "cli/figure_run.h"
#include "parallel/ordered_work.h"

namespace {

std::vector<std::string> libraryFiles() {
  std::vector<std::string> files;
  for (const auto& entry : std::filesystem::directory_iterator(SOMA_SOURCE_DIR "/figures")) {
    if (entry.path().extension() == ".txt") {
      files.push_back(entry.path().string());
    }
  }
  std::sort(files.begin(), files.end());
  return files;
}

void BM_CountFigureLibrary(benchmark::State& state) {
  const auto jobs = static_cast<unsigned>(state.range(0));
  std::vector<std::string> files;
  for (std::int64_t copy = 0; copy < state.range(1); ++copy) {
    const std::vector<std::string> library = libraryFiles();
    files.insert(files.end(), library.begin(), library.end());
  }
  std::uint64_t solutions = 0;
  for (auto _ : state) {
    std::vector<soma::cli::FigureRun> runs(files.size());
    solutions = 0;
    soma::runInOrder(
        files.size(), jobs,
        [&](std::size_t item) { runs[item] = soma::cli::answerFile(files[item], {}); },
        [&](std::size_t item) { solutions += runs[item].solutionCount; });
    benchmark::DoNotOptimize(solutions);
  }
  state.counters["files"] = static_cast<double>(files.size());
  state.counters["solutions"] = static_cast<double>(solutions);
  state.counters["per_file"] = benchmark::Counter(
      static_cast<double>(files.size()),
      benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_CountFigureLibrary)
    ->ArgNames({"jobs", "copies"})
    ->Args({1, 1})
    ->Args({soma::defaultJobs(), 1})
    ->Args({1, 8})
    ->Args({soma::defaultJobs(), 8})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
