// The search for figures of any set of pieces: its counts against a brute
// force and, on one full set, against the row-bitset solver; its parts,
// which must add up to the whole search in the whole search's order.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "bitcover/matrix_search.h"
#include "soma/piece_set.h"
#include "soma/soma_matrix.h"
#include "tests/soma/figures.h"
#include "tests/support/sample_figures.h"

namespace soma {
namespace {

std::array<std::uint32_t, 7> copiesOf(const PieceSet& set) {
  std::array<std::uint32_t, 7> copies{};
  for (std::size_t piece = 0; piece < pieceCount; ++piece) {
    copies[piece] = set.copies(piece);
  }
  return copies;
}

class SetSearchSmallTest : public ::testing::TestWithParam<testkit::SetFigure> {};

TEST_P(SetSearchSmallTest, CountsWhatTheBruteForceCounts) {
  const testkit::SetFigure& c = GetParam();
  const PieceSet set = PieceSet::fromLetters(c.letters);
  const SomaMatrix matrix(c.figure, PrePlacement(), set);
  SetSearch search = setSearchOf(matrix);
  std::vector<std::vector<std::uint32_t>> solutions;
  const std::uint64_t found =
      search.search(~std::uint64_t{0}, [&](std::span<const std::uint32_t> rows) {
        solutions.emplace_back(rows.begin(), rows.end());
      });
  const std::uint64_t brute = testkit::bruteForceCount(c.figure, copiesOf(set));
  EXPECT_EQ(found, brute);
  EXPECT_EQ(found, solutions.size());
  // Every solution uses each piece as often as the set has it, and covers
  // each cube once.
  for (const auto& rows : solutions) {
    std::array<std::uint32_t, 7> used{};
    std::vector<int> covered(static_cast<std::size_t>(c.figure.cellCount()), 0);
    for (const std::uint32_t row : rows) {
      const Placement& placement = matrix.placements()[row];
      ++used[placement.piece];
      for (const std::uint32_t cell : placement.cubes()) {
        ++covered[cell];
      }
    }
    EXPECT_EQ(used, copiesOf(set));
    for (std::int32_t cell = 0; cell < c.figure.cellCount(); ++cell) {
      EXPECT_EQ(covered[static_cast<std::size_t>(cell)], c.figure.isFilled(cell) ? 1 : 0);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(SmallSets, SetSearchSmallTest,
                         ::testing::ValuesIn(testkit::smallSetFigures()),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(SetSearchTest, OneFullSetCountsWhatTheRowBitsetSolverCounts) {
  for (const std::string& name : samples::libraryFigureNames()) {
    const SomaMatrix matrix(samples::libraryFigure(name));
    SetSearch search = setSearchOf(matrix);
    EXPECT_EQ(search.count(), bitcoverSolverOf(matrix).search(kAllSolutions)) << name;
  }
}

TEST(SetSearchTest, RefusedFigureHasNoSolution) {
  const SomaMatrix tooSmall(Structure(1, 3, 4, true), PrePlacement(), PieceSet::fromLetters("LTV"));
  ASSERT_TRUE(tooSmall.parityRejected());
  EXPECT_EQ(setSearchOf(tooSmall).count(), 0U);
}

TEST(SetSearchTest, PartsAddUpToTheWholeSearchInItsOrder) {
  const SomaMatrix matrix(samples::fullCube());
  SetSearch search = setSearchOf(matrix);
  std::vector<std::vector<std::uint32_t>> whole;
  const auto keepIn = [](std::vector<std::vector<std::uint32_t>>& list) {
    return [&list](std::span<const std::uint32_t> rows) {
      list.emplace_back(rows.begin(), rows.end());
    };
  };
  search.search(~std::uint64_t{0}, keepIn(whole));
  ASSERT_EQ(whole.size(), 11520U);
  for (const std::uint32_t depth : {0U, 1U, 2U, 3U, 7U, 9U}) {
    const std::vector<std::vector<std::uint32_t>> parts = search.parts(depth);
    std::vector<std::vector<std::uint32_t>> joined;
    std::uint64_t sum = 0;
    for (const auto& part : parts) {
      sum += search.searchPart(part, ~std::uint64_t{0}, keepIn(joined));
    }
    EXPECT_EQ(sum, 11520U) << depth;
    EXPECT_EQ(joined, whole) << depth;
    // Each node of the tree at the cut is one part, once, in the search's order: rows are tried
    // by increasing index, so the paths increase, and none lies below another. A part ends
    // above the cut only where a solution does.
    for (std::size_t at = 0; at < parts.size(); ++at) {
      const std::vector<std::uint32_t>& part = parts[at];
      if (at > 0) {
        const std::vector<std::uint32_t>& before = parts[at - 1];
        EXPECT_LT(before, part) << depth;
        EXPECT_FALSE(before.size() <= part.size() &&
                     std::equal(before.begin(), before.end(), part.begin()))
            << depth;
      }
      ASSERT_LE(part.size(), depth);
      if (part.size() < depth) {
        EXPECT_EQ(search.searchPart(part, ~std::uint64_t{0}, {}), 1U) << depth;
      }
    }
  }
  // A path the search never takes holds nothing.
  const std::vector<std::uint32_t> notANode = {search.rowCount() - 1, 0};
  EXPECT_EQ(search.searchPart(notANode, ~std::uint64_t{0}, {}), 0U);
}

// Six cells and rows of two pieces: the first open cell is filled first, by its rows in
// increasing index; a row meeting a covered cell, or whose piece has no copy left, never fits.
TEST(SetSearchTest, FillsTheFirstOpenCellByItsRowsInOrder) {
  SetProblem strip;
  strip.cellCount = 6;
  strip.rowCells = {0b111000, 0b000111, 0b011100, 0b100011, 0b001110, 0b110001, 0b000011};
  strip.rowPieces = {0, 0, 0, 0, 1, 0, 1};
  using Solutions = std::vector<std::vector<std::uint32_t>>;
  const struct {
    std::uint32_t firstCopies, secondCopies;
    Solutions expected;
  } cases[] = {
      {2, 1, {{1, 0}, {3, 2}, {5, 4}}},
      {2, 0, {{1, 0}, {3, 2}}},
      {1, 1, {{5, 4}}},
  };
  for (const auto& c : cases) {
    strip.copies[0] = c.firstCopies;
    strip.copies[1] = c.secondCopies;
    SetSearch search(strip);
    Solutions found;
    search.search(~std::uint64_t{0}, [&](std::span<const std::uint32_t> rows) {
      found.emplace_back(rows.begin(), rows.end());
    });
    EXPECT_EQ(found, c.expected) << c.firstCopies << " " << c.secondCopies;
  }
}

// The dead ends a walk remembers are its own: the same search run again, past the point where
// its memory is cleared and its tags start again, enters the same nodes and finds the same
// solutions.
TEST(SetSearchTest, EveryWalkEntersTheSameNodes) {
  const SomaMatrix matrix(samples::fullCube(), PrePlacement(), PieceSet::fromLetters("LLLLLLV"));
  SetSearch search = setSearchOf(matrix);
  const std::uint64_t solutions = search.count();
  const std::uint64_t nodes = search.nodes();
  EXPECT_EQ(solutions, 3120U);
  for (int walk = 0; walk < 300; ++walk) {
    ASSERT_EQ(search.count(), solutions) << walk;
    ASSERT_EQ(search.nodes(), nodes) << walk;
  }
}

TEST(SetSearchTest, StopsAtTheCap) {
  const SomaMatrix matrix(samples::fullCube());
  SetSearch search = setSearchOf(matrix);
  std::uint64_t visited = 0;
  EXPECT_EQ(search.search(5, [&](std::span<const std::uint32_t>) { ++visited; }), 5U);
  EXPECT_EQ(visited, 5U);
}

TEST(SetSearchTest, RefusesProblemsItCannotHold) {
  SetProblem tooWide;
  tooWide.cellCount = 65;
  EXPECT_THROW(SetSearch{tooWide}, std::invalid_argument);
  SetProblem outside;
  outside.cellCount = 3;
  outside.rowCells = {0b1000};
  outside.rowPieces = {0};
  EXPECT_THROW(SetSearch{outside}, std::invalid_argument);
  SetProblem empty = outside;
  empty.rowCells = {0};
  EXPECT_THROW(SetSearch{empty}, std::invalid_argument);
}

}  // namespace
}  // namespace soma
