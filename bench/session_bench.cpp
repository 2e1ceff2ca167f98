// One whole scripted session of the program, in process: the full cube is
// read from its file, every solution is searched and counted, none is shown.
// A second case asks for one solution and prints it, to price the display.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "dialogue/dialogue.h"

namespace {

std::string writeFullCube() {
  const std::filesystem::path path =
      std::filesystem::temp_directory_path() / ("session_bench_cube_" + std::to_string(::getpid()));
  std::ofstream file(path, std::ios::binary);
  for (int i = 0; i < 27; ++i) {
    file << (i == 0 ? "" : "\n") << i / 9 << ',' << i / 3 % 3 << ',' << i % 3;
  }
  return path.string();
}

void runScript(benchmark::State& state, const std::string& script) {
  for (auto _ : state) {
    std::istringstream in(script);
    std::ostringstream out;
    std::ostringstream err;
    soma::Console console(in, out, err);
    benchmark::DoNotOptimize(soma::runDialogue(console));
    benchmark::DoNotOptimize(out.str().size());
  }
}

void BM_SessionAllSolutionsOfTheCube(benchmark::State& state) {
  const std::string file = writeFullCube();
  runScript(state, file + "\no\nn\nn\n");
  std::filesystem::remove(file);
}
BENCHMARK(BM_SessionAllSolutionsOfTheCube)->Unit(benchmark::kMillisecond);

void BM_SessionOneSolutionShown(benchmark::State& state) {
  const std::string file = writeFullCube();
  runScript(state, file + "\nn\n1\no\nn\n");
  std::filesystem::remove(file);
}
BENCHMARK(BM_SessionOneSolutionShown)->Unit(benchmark::kMicrosecond);

}  // namespace
