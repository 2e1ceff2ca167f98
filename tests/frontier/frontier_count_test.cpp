// The counting programme against the brute force on small sets, against the
// row-bitset solver on every figure of the library, against the set search on
// larger sets, and its memory budget.
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>

#include "bitcover/figure_solver.h"
#include "frontier/frontier_count.h"
#include "soma/piece_set.h"
#include "soma/soma_matrix.h"
#include "tests/soma/figures.h"
#include "tests/support/sample_figures.h"

namespace soma {
namespace {

Count128 frontierCount(const SomaMatrix& matrix) {
  const std::optional<FrontierCount> count = countByFrontier(matrix, {});
  EXPECT_TRUE(count.has_value());
  return count ? count->solutions : 0;
}

class FrontierSmallTest : public ::testing::TestWithParam<testkit::SetFigure> {};

TEST_P(FrontierSmallTest, CountsWhatTheBruteForceCounts) {
  const testkit::SetFigure& c = GetParam();
  const PieceSet set = PieceSet::fromLetters(c.letters);
  std::array<std::uint32_t, 7> copies{};
  for (std::size_t piece = 0; piece < pieceCount; ++piece) {
    copies[piece] = set.copies(piece);
  }
  const SomaMatrix matrix(c.figure, PrePlacement(), set);
  EXPECT_EQ(frontierCount(matrix), Count128{testkit::bruteForceCount(c.figure, copies)});
}

INSTANTIATE_TEST_SUITE_P(SmallSets, FrontierSmallTest,
                         ::testing::ValuesIn(testkit::smallSetFigures()),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(FrontierCountTest, OneFullSetCountsWhatTheRowBitsetSolverCounts) {
  for (const std::string& name : samples::libraryFigureNames()) {
    const SomaMatrix matrix(samples::libraryFigure(name));
    EXPECT_EQ(frontierCount(matrix), Count128{figureSolver(matrix).search(kAllSolutions)}) << name;
  }
}

TEST(FrontierCountTest, LargerSetsCountWhatTheSetSearchCounts) {
  struct Case {
    Structure figure;
    const char* letters;
  };
  const std::vector<Case> cases = {
      {Structure(2, 3, 6, true), "AABBLLPTZ"},
      {Structure(2, 4, 4, true), "LLPPTTZZ"},
  };
  for (const Case& c : cases) {
    const SomaMatrix matrix(c.figure, PrePlacement(), PieceSet::fromLetters(c.letters));
    if (matrix.parityRejected()) {
      ADD_FAILURE() << c.letters << " refused";
      continue;
    }
    const std::uint64_t searched = figureSetSearch(matrix).count();
    EXPECT_GT(searched, 0U) << c.letters;
    EXPECT_EQ(frontierCount(matrix), Count128{searched}) << c.letters;
  }
}

// The two-set 2 x 3 x 9 box: billions of solutions, too many to search here, counted in
// two orders of the axes: the long axis slowest, then the short one (a frontier of 15 cells)
// or the middle one (16). Each order has its own states, so agreeing counts check each other.
TEST(FrontierCountTest, EveryCellOrderCountsTheSameTwoSetBox) {
  const SomaMatrix box(Structure(2, 3, 9, true), PrePlacement(), PieceSet::fullSets(2));
  const std::optional<FrontierCount> narrowest = countByFrontier(box, {});
  ASSERT_TRUE(narrowest.has_value());
  EXPECT_EQ(narrowest->width, 15U);
  EXPECT_GT(narrowest->solutions, Count128{1} << 32);
  for (const std::array<int, 3> axes : {std::array<int, 3>{2, 0, 1}}) {
    FrontierLimits limits;
    limits.axes = axes;
    const std::optional<FrontierCount> other = countByFrontier(box, limits);
    ASSERT_TRUE(other.has_value());
    EXPECT_NE(other->width, narrowest->width);
    EXPECT_EQ(other->solutions, narrowest->solutions);
  }
}

TEST(FrontierCountTest, GivesUpBeyondItsMemoryBudget) {
  const SomaMatrix cube(samples::fullCube());
  const std::optional<FrontierCount> roomy = countByFrontier(cube, {});
  ASSERT_TRUE(roomy.has_value());
  EXPECT_GT(roomy->peakStates, 1000U);
  EXPECT_LE(roomy->peakBytes, FrontierLimits{}.memoryBudget);
  FrontierLimits tight;
  tight.memoryBudget = std::size_t{64} << 10;
  EXPECT_FALSE(countByFrontier(cube, tight).has_value());
}

}  // namespace
}  // namespace soma
