// The number of figures in a census against Burnside's lemma, a method that names no figure:
// the figures of a box up to turns are the average, over the turns that map the box onto
// itself, of the number of figures each turn leaves in place (a figure a turn leaves in place
// is a union of the turn's cycles of cells). The census's own generation is run without the
// counts, and the two must agree box by box; the 3x3x4 box takes some seconds of each.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <vector>

#include "census/box_census.h"
#include "soma/piece_set.h"
#include "tests/soma/shape_geometry.h"

namespace soma {
namespace {

using Extents = std::array<std::int32_t, 3>;
using Matrix = testkit::Rotation;

// The turns that map the box onto itself: each axis onto one of the same extent.
std::vector<Matrix> turnsOf(const Extents& box) {
  std::vector<Matrix> turns;
  for (const Matrix& turn : testkit::cubeRotations()) {
    bool keepsBox = true;
    for (int row = 0; row < 3; ++row) {
      for (int col = 0; col < 3; ++col) {
        keepsBox = keepsBox && (turn[row][col] == 0 || box[row] == box[col]);
      }
    }
    if (keepsBox) {
      turns.push_back(turn);
    }
  }
  return turns;
}

struct BoxCells {
  Extents box;
  std::int32_t cells;
  std::vector<std::uint64_t> neighbours;  // by cell
  std::array<std::uint64_t, 6> faces{};

  explicit BoxCells(const Extents& extents)
      : box(extents), cells(extents[0] * extents[1] * extents[2]), neighbours(cells, 0) {
    for (std::int32_t cell = 0; cell < cells; ++cell) {
      const Extents at = coordinates(cell);
      for (int axis = 0; axis < 3; ++axis) {
        for (const int step : {-1, 1}) {
          Extents next = at;
          next[axis] += step;
          if (next[axis] >= 0 && next[axis] < box[axis]) {
            neighbours[cell] |= std::uint64_t{1} << index(next);
          }
        }
        if (at[axis] == 0) {
          faces[2 * axis] |= std::uint64_t{1} << cell;
        }
        if (at[axis] == box[axis] - 1) {
          faces[2 * axis + 1] |= std::uint64_t{1} << cell;
        }
      }
    }
  }
  Extents coordinates(std::int32_t cell) const {
    return {cell / (box[1] * box[2]), cell / box[2] % box[1], cell % box[2]};
  }
  std::int32_t index(const Extents& at) const { return (at[0] * box[1] + at[1]) * box[2] + at[2]; }

  bool isFigure(std::uint64_t set) const {
    for (const std::uint64_t face : faces) {
      if ((set & face) == 0) {
        return false;
      }
    }
    std::uint64_t reached = set & (~set + 1);
    std::uint64_t fresh = reached;
    while (fresh != 0) {
      std::uint64_t next = 0;
      for (std::uint64_t left = fresh; left != 0; left &= left - 1) {
        next |= neighbours[static_cast<std::size_t>(std::countr_zero(left))];
      }
      fresh = next & set & ~reached;
      reached |= fresh;
    }
    return reached == set;
  }
};

// The cycles of cells of a turn of the box.
std::vector<std::uint64_t> cyclesOf(const BoxCells& cells, const Matrix& m) {
  std::vector<std::int32_t> image(cells.cells);
  for (std::int32_t cell = 0; cell < cells.cells; ++cell) {
    const Extents at = cells.coordinates(cell);
    Extents to{};
    for (int row = 0; row < 3; ++row) {
      for (int col = 0; col < 3; ++col) {
        if (m[row][col] != 0) {
          to[row] = m[row][col] > 0 ? at[col] : cells.box[row] - 1 - at[col];
        }
      }
    }
    image[cell] = cells.index(to);
  }
  std::vector<std::uint64_t> cycles;
  std::uint64_t seen = 0;
  for (std::int32_t cell = 0; cell < cells.cells; ++cell) {
    std::uint64_t cycle = 0;
    for (std::int32_t at = cell; (seen >> at & 1U) == 0; at = image[at]) {
      seen |= std::uint64_t{1} << at;
      cycle |= std::uint64_t{1} << at;
    }
    if (cycle != 0) {
      cycles.push_back(cycle);
    }
  }
  return cycles;
}

// Figures of `cubes` cubes made of whole cycles, from cycle `next` on.
std::uint64_t fixedFigures(const BoxCells& cells, const std::vector<std::uint64_t>& cycles,
                           std::size_t next, std::uint64_t set, std::int32_t cubes,
                           std::int32_t left) {
  if (cubes == 0) {
    return cells.isFigure(set) ? 1 : 0;
  }
  if (next == cycles.size() || left < cubes) {
    return 0;
  }
  const auto size = std::popcount(cycles[next]);
  std::uint64_t found = fixedFigures(cells, cycles, next + 1, set, cubes, left - size);
  if (size <= cubes) {
    found += fixedFigures(cells, cycles, next + 1, set | cycles[next], cubes - size, left - size);
  }
  return found;
}

std::uint64_t figuresByBurnside(Extents box, std::int32_t cubes) {
  std::sort(box.begin(), box.end());
  std::uint64_t figures = 0;
  for (std::int32_t a = 1; a <= box[0]; ++a) {
    for (std::int32_t b = a; b <= box[1]; ++b) {
      for (std::int32_t c = b; c <= box[2]; ++c) {
        if (a * b * c < cubes) {
          continue;
        }
        const BoxCells cells({a, b, c});
        const std::vector<Matrix> turns = turnsOf({a, b, c});
        std::uint64_t fixed = 0;
        for (const Matrix& turn : turns) {
          fixed += fixedFigures(cells, cyclesOf(cells, turn), 0, 0, cubes, cells.cells);
        }
        EXPECT_EQ(fixed % turns.size(), 0U) << a << "x" << b << "x" << c;
        figures += fixed / turns.size();
      }
    }
  }
  return figures;
}

std::uint64_t figuresOfCensus(const BoxCensus& census) {
  std::uint64_t figures = 0;
  CensusWorker worker;
  for (std::size_t part = 0; part < census.partCount(); ++part) {
    census.runPart(
        part, worker, [&figures](const CensusFigure&) { ++figures; }, nullptr, false);
  }
  return figures;
}

struct CountCase {
  Extents box;
  const char* pieces;
};

class FigureCount : public ::testing::TestWithParam<CountCase> {};

TEST_P(FigureCount, IsTheOneBurnsidesLemmaGives) {
  const PieceSet pieces = PieceSet::fromLetters(GetParam().pieces);
  const BoxCensus census(GetParam().box, pieces);
  EXPECT_EQ(figuresOfCensus(census),
            figuresByBurnside(GetParam().box, static_cast<std::int32_t>(pieces.cubeCount())));
}

INSTANTIATE_TEST_SUITE_P(
    Boxes, FigureCount,
    ::testing::Values(CountCase{{2, 3, 5}, "ABLPTVZ"}, CountCase{{2, 4, 4}, "ABLPTVZ"},
                      CountCase{{3, 3, 4}, "ABLPTVZ"}, CountCase{{2, 3, 6}, "ABLPTVZ"},
                      CountCase{{3, 3, 3}, "ABLPTVZ"}, CountCase{{2, 3, 3}, "VLT"},
                      CountCase{{2, 2, 3}, "AL"}, CountCase{{3, 3, 3}, "VL"},
                      CountCase{{2, 3, 4}, "VLT"}));

}  // namespace
}  // namespace soma
