// The census against a second enumeration that shares nothing with it: every subset of the
// box's cells of the set's size, kept when connected, named by a plain canonical form (the
// least of the 24 turned copies, moved to the origin, as sorted coordinates). Both must give
// the same figures, the census each exactly once, in the same order on every run.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "census/box_census.h"
#include "soma/piece_set.h"
#include "tests/soma/shape_geometry.h"

namespace soma {
namespace {

using testkit::Cube;
using testkit::Shape;

// The least of the figure's 24 turned copies, each moved to the origin and sorted.
Shape plainCanonical(const Shape& cubes) {
  Shape best;
  for (const testkit::Rotation& turn : testkit::cubeRotations()) {
    Shape turned = testkit::normalized(testkit::rotated(cubes, turn));
    if (best.empty() || turned < best) {
      best = std::move(turned);
    }
  }
  return best;
}

bool plainConnected(const Shape& cubes) {
  std::vector<bool> reached(cubes.size(), false);
  std::vector<std::size_t> stack{0};
  reached[0] = true;
  std::size_t count = 1;
  while (!stack.empty()) {
    const Cube at = cubes[stack.back()];
    stack.pop_back();
    for (std::size_t i = 0; i < cubes.size(); ++i) {
      const Cube& c = cubes[i];
      const int distance = std::abs(c.x - at.x) + std::abs(c.y - at.y) + std::abs(c.z - at.z);
      if (!reached[i] && distance == 1) {
        reached[i] = true;
        ++count;
        stack.push_back(i);
      }
    }
  }
  return count == cubes.size();
}

// Every connected figure of `cubes` cubes in the box, by its plain canonical form.
std::set<Shape> everySubset(const std::array<std::int32_t, 3>& box, std::uint32_t cubes) {
  const std::uint32_t cells = static_cast<std::uint32_t>(box[0] * box[1] * box[2]);
  std::set<Shape> figures;
  for (std::uint64_t set = 0; set < (std::uint64_t{1} << cells); ++set) {
    if (static_cast<std::uint32_t>(std::popcount(set)) != cubes) {
      continue;
    }
    Shape shape;
    for (std::uint32_t cell = 0; cell < cells; ++cell) {
      if ((set >> cell & 1U) != 0) {
        const auto i = static_cast<std::int32_t>(cell);
        shape.push_back({i / (box[1] * box[2]), i / box[2] % box[1], i % box[2]});
      }
    }
    if (plainConnected(shape)) {
      figures.insert(plainCanonical(shape));
    }
  }
  return figures;
}

struct CensusRun {
  std::vector<Shape> figures;  // plain canonical forms, in the census's order
  std::vector<std::string> codes;
};

CensusRun runWhole(const BoxCensus& census) {
  CensusRun run;
  CensusWorker worker;
  for (std::size_t part = 0; part < census.partCount(); ++part) {
    EXPECT_TRUE(census.runPart(part, worker, [&](const CensusFigure& figure) {
      Shape shape;
      for (const std::uint32_t cell : *figure.cells) {
        const auto i = static_cast<std::int32_t>(cell);
        shape.push_back({i / (figure.box[1] * figure.box[2]), i / figure.box[2] % figure.box[1],
                         i % figure.box[2]});
      }
      run.figures.push_back(plainCanonical(shape));
      run.codes.push_back(figure.code);
    }));
  }
  return run;
}

struct BoxCase {
  std::array<std::int32_t, 3> box;
  const char* pieces;
};

class CensusAgainstSubsets : public ::testing::TestWithParam<BoxCase> {};

TEST_P(CensusAgainstSubsets, GivesEveryConnectedFigureOnceUpToTurns) {
  const BoxCase& given = GetParam();
  const PieceSet pieces = PieceSet::fromLetters(given.pieces);
  const BoxCensus census(given.box, pieces);
  const CensusRun run = runWhole(census);
  const std::set<Shape> found(run.figures.begin(), run.figures.end());
  EXPECT_EQ(found.size(), run.figures.size()) << "a figure came twice";
  EXPECT_EQ(found, everySubset(given.box, pieces.cubeCount()));
  EXPECT_EQ(std::set<std::string>(run.codes.begin(), run.codes.end()).size(), run.codes.size());
  EXPECT_EQ(runWhole(census).codes, run.codes) << "another order on another run";
}

// Boxes with two or three equal sides (more turns map them onto themselves), figures of fewer
// and of more cubes than half the box (cubes or empty cells generated), sets with as many A as
// B (chiral pairs generated once) and without, and sets whose figures fit in smaller boxes.
INSTANTIATE_TEST_SUITE_P(SmallBoxes, CensusAgainstSubsets,
                         ::testing::Values(BoxCase{{2, 2, 2}, "V"}, BoxCase{{2, 2, 2}, "VL"},
                                           BoxCase{{2, 2, 3}, "VL"}, BoxCase{{3, 2, 2}, "AB"},
                                           BoxCase{{2, 2, 3}, "AL"}, BoxCase{{2, 3, 3}, "VLT"},
                                           BoxCase{{3, 3, 2}, "AT"}, BoxCase{{2, 2, 4}, "ZPV"},
                                           BoxCase{{1, 3, 4}, "LT"}, BoxCase{{1, 3, 3}, "VL"},
                                           BoxCase{{2, 3, 3}, "ABLZ"}));

TEST(BoxCensus, GivesTheCubeAloneInItsBox) {
  const BoxCensus census({3, 3, 3}, PieceSet());
  std::vector<CensusFigure> figures;
  CensusWorker worker;
  for (std::size_t part = 0; part < census.partCount(); ++part) {
    census.runPart(part, worker, [&](const CensusFigure& figure) { figures.push_back(figure); });
  }
  ASSERT_EQ(figures.size(), 1U);
  EXPECT_EQ(figures[0].code, "v1-a-3x3x3-zzzzzr");
  EXPECT_EQ(figures[0].solutions, 11520U);
  EXPECT_EQ(figures[0].distinct, 240U);
}

TEST(BoxCensus, SharesItsPartsInConsecutiveRunsThatCoverThemAll) {
  const BoxCensus census({3, 3, 4}, PieceSet());
  for (const std::uint32_t shares : {1U, 2U, 7U, 100000U}) {
    std::size_t next = 0;
    for (std::uint32_t share = 0; share < shares; ++share) {
      const auto [first, end] = census.shareParts(share, shares);
      EXPECT_EQ(first, next) << share << " of " << shares;
      EXPECT_LE(first, end);
      next = end;
    }
    EXPECT_EQ(next, census.partCount()) << shares;
  }
}

TEST(BoxCensus, StopsAPartWhenAsked) {
  const BoxCensus census({2, 3, 3}, PieceSet::fromLetters("VLT"));
  const std::atomic<bool> stop{true};
  CensusWorker worker;
  std::size_t seen = 0;
  EXPECT_FALSE(census.runPart(
      0, worker, [&](const CensusFigure&) { ++seen; }, &stop));
  EXPECT_EQ(seen, 0U);
}

TEST(BoxCensus, RefusesBoxesItCannotHold) {
  EXPECT_THROW(BoxCensus({0, 3, 3}, PieceSet()), std::invalid_argument);
  EXPECT_THROW(BoxCensus({4, 4, 5}, PieceSet()), std::invalid_argument);
  EXPECT_NO_THROW(BoxCensus({4, 4, 4}, PieceSet()));
}

TEST(ReadCensusBox, ReadsThreeSidesAndRefusesTheRest) {
  EXPECT_EQ(readCensusBox("3x3x4"), (std::array<std::int32_t, 3>{3, 3, 4}));
  EXPECT_EQ(readCensusBox("5X2x3"), (std::array<std::int32_t, 3>{5, 2, 3}));
  for (const char* bad : {"", "3x3", "3x3x4x1", "3x0x4", "3x-3x4", "3xx4", "3x3x4 ", "ax3x4"}) {
    EXPECT_THROW(readCensusBox(bad), std::invalid_argument) << bad;
  }
}

}  // namespace
}  // namespace soma
