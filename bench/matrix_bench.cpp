// Cost of building the placement matrix: the full 3 x 3 x 3 cube (616 rows,
// every anchor busy), and sparse figures whose box is the largest a figure
// file allows (10 x 10 x 10), where nearly all of the 92000 candidates must be
// thrown out cheaply.
#include <benchmark/benchmark.h>

#include <array>
#include <cstdint>
#include <vector>

#include "soma/soma_matrix.h"
#include "structure/structure.h"

namespace {

struct Cell {
  std::int32_t x;
  std::int32_t y;
  std::int32_t z;
};

soma::Structure figureOf(std::int32_t extent, const std::vector<Cell>& cells) {
  soma::Structure figure(extent, extent, extent);
  for (const Cell& c : cells) {
    figure.cell(c.x, c.y, c.z) = true;
  }
  return figure;
}

// Two opposite corners of the box and a 3 x 3 x 3 block in its middle less
// one black and one white cell: 14 black and 13 white cells, parity 1.
soma::Structure cornersAndChunk() {
  std::vector<Cell> cells{{0, 0, 0}, {9, 9, 9}};
  for (std::int32_t x = 4; x < 7; ++x) {
    for (std::int32_t y = 4; y < 7; ++y) {
      for (std::int32_t z = 4; z < 7; ++z) {
        const bool dropped = x == 4 && y == 4 && (z == 4 || z == 5);
        if (!dropped) {
          cells.push_back({x, y, z});
        }
      }
    }
  }
  return figureOf(10, cells);
}

// Nine three-cube corners strung along the diagonal of the box, each one a
// V shape that only a few placements fit: 27 cells spread over the whole box.
soma::Structure diagonalCorners() {
  std::vector<Cell> cells;
  for (std::int32_t i = 0; i < 9; ++i) {
    const std::int32_t base = i;
    cells.push_back({base, base, base});
    cells.push_back({base + 1, base, base});
    cells.push_back({base, base + 1, base});
  }
  return figureOf(10, cells);
}

void buildMatrix(benchmark::State& state, const soma::Structure& figure) {
  {
    const soma::SomaMatrix probe(figure);
    if (probe.parityRejected()) {
      state.SkipWithError("the figure fails the parity test, nothing would be enumerated");
      return;
    }
    state.counters["rows"] = static_cast<double>(probe.rows().size());
  }
  for (auto _ : state) {
    const soma::SomaMatrix matrix(figure);
    benchmark::DoNotOptimize(matrix.rows().data());
  }
}

void BM_FullCube(benchmark::State& state) {
  buildMatrix(state, soma::Structure(3, 3, 3, true));
}
BENCHMARK(BM_FullCube)->Unit(benchmark::kMicrosecond);

void BM_CornersAndChunkIn10Box(benchmark::State& state) {
  buildMatrix(state, cornersAndChunk());
}
BENCHMARK(BM_CornersAndChunkIn10Box)->Unit(benchmark::kMicrosecond);

void BM_DiagonalCornersIn10Box(benchmark::State& state) {
  buildMatrix(state, diagonalCorners());
}
BENCHMARK(BM_DiagonalCornersIn10Box)->Unit(benchmark::kMicrosecond);

}  // namespace
