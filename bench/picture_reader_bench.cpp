// Cost of reading figure files through the command line's entry point: a
// picture of the largest box (27 x 27 x 27 cells, 27 cubes on its diagonal),
// drawn compactly and in the dialogue's spaced display style; the cube as a
// picture and as coordinates for scale; and a 64 MiB file of blanks, which
// must be refused after the same few kilobytes however long it is.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <stdexcept>
#include <string>

#include "soma/pieces.h"
#include "structure/figure_error.h"
#include "structure/figure_file.h"
#include "tests/support/sample_figures.h"

namespace {

// 27 layers of 27 lines of 27 cells, a cube where x = y = z.
std::string diagonalPicture(const std::string& cellGap) {
  std::string text;
  for (int x = 0; x < 27; ++x) {
    text += "Couche " + std::to_string(x + 1) + " :\n";
    for (int y = 0; y < 27; ++y) {
      for (int z = 0; z < 27; ++z) {
        text += cellGap;
        text += x == y && y == z ? '#' : '.';
      }
      text += '\n';
    }
    text += '\n';
  }
  return text;
}

void readFromMemory(benchmark::State& state, const std::string& text) {
  for (auto _ : state) {
    soma::FigureFile file = soma::readFigure(text, soma::pieceLetters);
    benchmark::DoNotOptimize(file);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
  state.counters["bytes"] = static_cast<double>(text.size());
}

void BM_DiagonalPictureCompact(benchmark::State& state) {
  readFromMemory(state, diagonalPicture(""));
}
BENCHMARK(BM_DiagonalPictureCompact);

void BM_DiagonalPictureDisplayStyle(benchmark::State& state) {
  readFromMemory(state, diagonalPicture("  "));
}
BENCHMARK(BM_DiagonalPictureDisplayStyle);

void BM_CubePicture(benchmark::State& state) {
  readFromMemory(state, "###\n###\n###\n\n###\n###\n###\n\n###\n###\n###\n");
}
BENCHMARK(BM_CubePicture);

void BM_CubeCoordinates(benchmark::State& state) {
  readFromMemory(state, soma::samples::cubeCoordinates());
}
BENCHMARK(BM_CubeCoordinates);

// Through a C stream, as a file is read: the refusal comes after the bytes
// that decide the format and the longest line, not after the file.
void BM_BlanksRefusedFromStream(benchmark::State& state) {
  std::string blanks(std::size_t{64} << 20, ' ');
  for (auto _ : state) {
    std::FILE* file = ::fmemopen(blanks.data(), blanks.size(), "rb");
    try {
      soma::readFigure(file, soma::pieceLetters);
      state.SkipWithError("blanks were accepted");
    } catch (const soma::FigureError& error) {
      benchmark::DoNotOptimize(error.line());
    }
    state.counters["bytes_taken"] = static_cast<double>(std::ftell(file));
    std::fclose(file);
  }
  state.counters["file_bytes"] = static_cast<double>(blanks.size());
}
BENCHMARK(BM_BlanksRefusedFromStream);

}  // namespace
