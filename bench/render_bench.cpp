// What a picture costs to draw: the cube's figure, one of its solutions with
// the exploded view and legend, its building steps, the pieces, and a
// gallery page of the lighthouse's four solutions. A picture is meant to
// take well under a millisecond, so a page of hundreds stays quick.
#include <benchmark/benchmark.h>

#include <sstream>

#include "assembly/building_order.h"
#include "render/html_gallery.h"
#include "render/pieces_picture.h"
#include "render/steps_picture.h"
#include "render/svg_picture.h"
#include "tests/support/figure_solutions.h"
#include "tests/support/sample_figures.h"

namespace soma {
namespace {

using samples::solutionsOf;

void BM_FigurePicture(benchmark::State& state) {
  const Structure cube = samples::fullCube();
  for (auto _ : state) {
    benchmark::DoNotOptimize(figurePicture(cube, PictureOptions()));
  }
}
BENCHMARK(BM_FigurePicture)->Unit(benchmark::kMicrosecond);

void BM_SolutionPicture(benchmark::State& state) {
  const Structure cube = samples::fullCube();
  const PieceCells solution = solutionsOf(cube, 1).at(0);
  std::size_t bytes = 0;
  for (auto _ : state) {
    const std::string svg = solutionPicture(cube, solution, PictureOptions());
    bytes = svg.size();
    benchmark::DoNotOptimize(svg.data());
  }
  state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_SolutionPicture)->Unit(benchmark::kMicrosecond);

void BM_StepsPicture(benchmark::State& state) {
  const Structure cube = samples::fullCube();
  const PieceCells solution = solutionsOf(cube, 1).at(0);
  for (auto _ : state) {
    benchmark::DoNotOptimize(
        stepsPicture(cube, solution, buildingOrder(cube, solution), PictureOptions()));
  }
}
BENCHMARK(BM_StepsPicture)->Unit(benchmark::kMicrosecond);

void BM_PiecesPicture(benchmark::State& state) {
  for (auto _ : state) {
    benchmark::DoNotOptimize(piecesPicture(PictureOptions()));
  }
}
BENCHMARK(BM_PiecesPicture)->Unit(benchmark::kMicrosecond);

// Per picture: the page of the cube's first 100 solutions.
void BM_GalleryPage(benchmark::State& state) {
  const Structure cube = samples::fullCube();
  const std::vector<PieceCells> solutions = solutionsOf(cube, 100);
  for (auto _ : state) {
    std::ostringstream page;
    GalleryWriter gallery(page, cube, "cube", "11520 solutions; the first 100 shown");
    for (const PieceCells& solution : solutions) {
      gallery.add("Solution", solution);
    }
    gallery.finish();
    benchmark::DoNotOptimize(page.str().size());
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(solutions.size()));
}
BENCHMARK(BM_GalleryPage)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace soma
