// The row-bitset solver of figures against the dancing-links mesh: the figure library and
// random figures of every kind, searched by both, must give the same solutions in the same
// order, with the same number of search calls.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "bitcover/matrix_search.h"
#include "solver_agreement.h"
#include "soma/soma_matrix.h"
#include "structure/structure.h"
#include "tests/soma/figures.h"

namespace soma::testing {
namespace {

using testkit::Cube;

TEST(Cube, HasEveryKnownSolutionInTheMeshsNumberOfCalls) {
  const SomaMatrix matrix(Structure(std::string(SOMA_SOURCE_DIR) + "/figures/cube.txt"));
  std::uint64_t calls = 0;
  const auto solutions = firstSolutions(matrix, kAllSolutions, &calls);
  EXPECT_EQ(11520U, solutions.size());
  EXPECT_EQ(144649U, calls);
  // Every solution places the seven pieces once each and covers the 27 cells.
  for (const auto& rows : solutions) {
    const PieceCells pieces = matrix.decode(rows);
    ASSERT_EQ(7U, pieces.size());
    std::size_t cells = 0;
    for (const auto& [letter, covered] : pieces) {
      cells += covered.size();
    }
    ASSERT_EQ(27U, cells);
  }
}

TEST(Cube, FirstSolutionUnderACapOfOneTakesOnlyThePathToIt) {
  const SomaMatrix matrix(Structure(std::string(SOMA_SOURCE_DIR) + "/figures/cube.txt"));
  std::uint64_t calls = 0;
  const auto first = firstSolutions(matrix, 1, &calls);
  ASSERT_EQ(1U, first.size());
  EXPECT_EQ(firstSolutions(matrix, 2).front(), first.front());
  EXPECT_LT(calls, 144649U / 100);
}

TEST(FigureLibrary, BothSolversAgreeOnEveryFigure) {
  std::vector<std::filesystem::path> files;
  for (const auto& entry : std::filesystem::directory_iterator(SOMA_SOURCE_DIR "/figures")) {
    if (entry.path().extension() == ".txt") {
      files.push_back(entry.path());
    }
  }
  std::sort(files.begin(), files.end());
  ASSERT_GE(files.size(), 19U);
  std::size_t solved = 0;
  for (const auto& file : files) {
    const SomaMatrix matrix{Structure(file.string())};
    std::uint32_t count = 0;
    EXPECT_TRUE(solversAgree(matrix, &count)) << file.filename();
    solved += count > 0 ? 1 : 0;
  }
  EXPECT_GE(solved, 15U);
}

// A figure of 27 cells grown one neighbour at a time inside a box of the given extents,
// which it need not fill to its edges. With `stringiness` near 1 it mostly grows from the
// cell added last, into long arms; near 0 from anywhere on its border, into a lump.
Structure grownInBox(std::mt19937& random, const Cube& extents, double stringiness) {
  Structure figure(extents.x, extents.y, extents.z);
  const auto inBox = [&extents](const Cube& c) {
    return c.x >= 0 && c.y >= 0 && c.z >= 0 && c.x < extents.x && c.y < extents.y &&
           c.z < extents.z;
  };
  std::vector<Cube> cells{{std::uniform_int_distribution<int>(0, extents.x - 1)(random),
                           std::uniform_int_distribution<int>(0, extents.y - 1)(random),
                           std::uniform_int_distribution<int>(0, extents.z - 1)(random)}};
  figure.cell(cells[0].x, cells[0].y, cells[0].z) = true;
  std::bernoulli_distribution fromLast(stringiness);
  while (cells.size() < 27) {
    const bool last = fromLast(random);
    std::vector<Cube> free;
    for (std::size_t k = last ? cells.size() - 1 : 0; k < cells.size(); ++k) {
      for (const Cube& step : {Cube{1, 0, 0}, Cube{-1, 0, 0}, Cube{0, 1, 0}, Cube{0, -1, 0},
                               Cube{0, 0, 1}, Cube{0, 0, -1}}) {
        const Cube n{cells[k].x + step.x, cells[k].y + step.y, cells[k].z + step.z};
        if (inBox(n) && !figure.isFilled(n.x, n.y, n.z)) {
          free.push_back(n);
        }
      }
    }
    if (free.empty()) {
      if (last) {
        continue;  // the last cell is walled in: grow from anywhere this time
      }
      break;  // the box is too small to hold 27 connected cells around the start
    }
    const Cube next = free[std::uniform_int_distribution<std::size_t>(0, free.size() - 1)(random)];
    figure.cell(next.x, next.y, next.z) = true;
    cells.push_back(next);
  }
  return figure;
}

// Extents from 1 to 10 on each axis, at least 27 cells.
Cube boxUpToTen(std::mt19937& random) {
  std::uniform_int_distribution<int> extent(1, 10);
  for (;;) {
    const Cube box{extent(random), extent(random), extent(random)};
    if (box.x * box.y * box.z >= 27) {
      return box;
    }
  }
}

// A flat box: one or two cells thick along a random axis, 3 to 10 cells each way in the plane.
// (In one layer only L, T, V and Z fit, so such a figure never has a solution.)
Cube flatBox(std::mt19937& random) {
  std::uniform_int_distribution<int> extent(3, 10);
  Cube box{std::uniform_int_distribution<int>(1, 2)(random), extent(random), extent(random)};
  while (box.x * box.y * box.z < 27) {
    box.z = extent(random);
  }
  const int axis = std::uniform_int_distribution<int>(0, 2)(random);
  return axis == 0 ? box : axis == 1 ? Cube{box.y, box.x, box.z} : Cube{box.y, box.z, box.x};
}

// A bar 27 cells long along a random axis, one to three cells across.
Cube barBox(std::mt19937& random) {
  std::uniform_int_distribution<int> across(1, 3);
  const Cube box{27, across(random), across(random)};
  const int axis = std::uniform_int_distribution<int>(0, 2)(random);
  return axis == 0 ? box : axis == 1 ? Cube{box.y, 27, box.z} : Cube{box.y, box.z, 27};
}

// The small boxes in which 27 cells picked at random leave some pieces room.
Cube denseBox(std::mt19937& random) {
  const std::vector<Cube> boxes{{3, 3, 4}, {4, 3, 3}, {3, 4, 3}, {2, 4, 4}, {4, 4, 2},
                                {2, 3, 5}, {5, 2, 3}, {2, 2, 7}, {3, 2, 6}};
  return boxes[std::uniform_int_distribution<std::size_t>(0, boxes.size() - 1)(random)];
}

struct Family {
  std::string name;
  std::function<Structure(std::mt19937&)> figure;
  int trials;
  std::size_t solvedAtLeast;  // figures with a solution among the trials, as a floor
};

void PrintTo(const Family& family, std::ostream* out) {
  *out << family.name;
}

class RandomFigures : public ::testing::TestWithParam<Family> {};

TEST_P(RandomFigures, BothSolversAgree) {
  std::mt19937 random(20261224);
  std::size_t solved = 0;
  for (int trial = 0; trial < GetParam().trials; ++trial) {
    const SomaMatrix matrix(GetParam().figure(random));
    std::uint32_t count = 0;
    ASSERT_TRUE(solversAgree(matrix, &count)) << "trial " << trial;
    solved += count > 0 ? 1 : 0;
  }
  EXPECT_GE(solved, GetParam().solvedAtLeast);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, RandomFigures,
    ::testing::Values(
        Family{"CompactInTheWholeSpace",
               [](std::mt19937& r) { return testkit::randomFigure(r, 0.8); }, 40, 10},
        Family{"LooseInTheWholeSpace",
               [](std::mt19937& r) { return testkit::randomFigure(r, 0.3); }, 60, 25},
        Family{"LumpsInBoxesUpToTen",
               [](std::mt19937& r) { return grownInBox(r, boxUpToTen(r), 0.2); }, 80, 25},
        Family{"StringyInBoxesUpToTen",
               [](std::mt19937& r) { return grownInBox(r, boxUpToTen(r), 0.9); }, 80, 20},
        Family{"Flat", [](std::mt19937& r) { return grownInBox(r, flatBox(r), 0.3); }, 80, 20},
        Family{"GrownInBars", [](std::mt19937& r) { return grownInBox(r, barBox(r), 0.5); }, 80,
               15},
        Family{"ScatteredInBars",
               [](std::mt19937& r) { return testkit::randomCells(r, barBox(r)); }, 40, 0},
        Family{"ScatteredInSmallBoxes",
               [](std::mt19937& r) { return testkit::randomCells(r, denseBox(r)); }, 60, 25},
        Family{"ScatteredInBoxesUpToTen",
               [](std::mt19937& r) { return testkit::randomCells(r, boxUpToTen(r)); }, 40, 0}),
    [](const ::testing::TestParamInfo<Family>& info) { return info.param.name; });

}  // namespace
}  // namespace soma::testing
