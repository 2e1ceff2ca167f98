// The counting programme against the brute force on small sets, against the
// row-bitset solver on every figure of the library, against the set search on
// larger sets, and its memory budget.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <set>
#include <string>

#include "bitcover/matrix_search.h"
#include "frontier/frontier_count.h"
#include "soma/piece_set.h"
#include "soma/soma_matrix.h"
#include "tests/soma/figures.h"
#include "tests/support/sample_figures.h"

namespace soma {
namespace {

Count128 frontierCount(const SomaMatrix& matrix) {
  const FrontierCount count = countByFrontier(matrix, {});
  EXPECT_EQ(count.outcome, FrontierOutcome::Counted);
  return count.solutions;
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
    EXPECT_EQ(frontierCount(matrix), Count128{bitcoverSolverOf(matrix).search(kAllSolutions)})
        << name;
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
    const std::uint64_t searched = setSearchOf(matrix).count();
    EXPECT_GT(searched, 0U) << c.letters;
    EXPECT_EQ(frontierCount(matrix), Count128{searched}) << c.letters;
  }
}

// A 2 x 3 x 5 box of copies of L, Z and V in every order of the axes: its three extents differ,
// so each order sweeps it with states of its own (frontiers of 15 to 26 cells), and every count
// is the set search's.
TEST(FrontierCountTest, EveryCellOrderCountsTheSame) {
  const SomaMatrix box(Structure(2, 3, 5, true), PrePlacement(), PieceSet::fromLetters("LLPTZZVV"));
  const std::uint64_t searched = setSearchOf(box).count();
  ASSERT_GT(searched, 0U);
  AxisOrder axes{0, 1, 2};
  std::set<std::uint32_t> widths;
  do {
    FrontierLimits limits;
    limits.axes = axes;
    const FrontierCount count = countByFrontier(box, limits);
    const std::string order = {char('x' + axes[0]), char('x' + axes[1]), char('x' + axes[2])};
    EXPECT_EQ(count.outcome, FrontierOutcome::Counted) << order;
    EXPECT_EQ(count.solutions, Count128{searched}) << order;
    widths.insert(count.width);
  } while (std::next_permutation(axes.begin(), axes.end()));
  EXPECT_EQ(widths.size(), 5U);  // two orders of the six span 26 cells
}

// The two-set 2 x 3 x 9 box: billions of solutions, too many to search here, counted in the
// two orders with the long axis slowest, the short one next (the narrowest, a frontier of 15
// cells) or the middle one (16). Each has its own states, so agreeing counts check each other;
// the four orders with the long axis faster pass the default budget.
TEST(FrontierCountTest, BothLongAxisSlowestOrdersCountTheSameTwoSetBox) {
  const SomaMatrix box(Structure(2, 3, 9, true), PrePlacement(), PieceSet::fullSets(2));
  const FrontierCount narrowest = countByFrontier(box, {});
  ASSERT_EQ(narrowest.outcome, FrontierOutcome::Counted);
  EXPECT_EQ(narrowest.width, 15U);
  EXPECT_GT(narrowest.solutions, Count128{1} << 32);
  FrontierLimits limits;
  limits.axes = AxisOrder{2, 0, 1};
  const FrontierCount other = countByFrontier(box, limits);
  ASSERT_EQ(other.outcome, FrontierOutcome::Counted);
  EXPECT_EQ(other.width, 16U);
  EXPECT_EQ(other.solutions, narrowest.solutions);
}

TEST(FrontierCountTest, GivesUpBeyondItsMemoryBudget) {
  const SomaMatrix cube(samples::fullCube());
  const FrontierCount roomy = countByFrontier(cube, {});
  ASSERT_EQ(roomy.outcome, FrontierOutcome::Counted);
  EXPECT_GT(roomy.peakStates, 1000U);
  EXPECT_LE(roomy.peakBytes, FrontierLimits{}.memoryBudget);
  FrontierLimits tight;
  tight.memoryBudget = std::size_t{64} << 10;
  EXPECT_EQ(countByFrontier(cube, tight).outcome, FrontierOutcome::OverBudget);
}

// A 2 x 2 x 27 bar swept with its long axis fastest: a P across both short axes spans more
// than 64 cells of that order, more than a state's key holds.
TEST(FrontierCountTest, GivesUpOnAFrontierTooWideForAState) {
  const SomaMatrix bar(Structure(2, 2, 27, true), PrePlacement(),
                       PieceSet::fromLetters(std::string(15, 'L') + std::string(12, 'P')));
  ASSERT_FALSE(bar.parityRejected());
  FrontierLimits limits;
  limits.axes = AxisOrder{0, 1, 2};
  const FrontierCount count = countByFrontier(bar, limits);
  EXPECT_EQ(count.outcome, FrontierOutcome::TooWide);
  EXPECT_GT(count.width, 64U);
}

// A stop asked for between two cells ends the count there, told apart from a budget passed.
TEST(FrontierCountTest, StopsBetweenTwoCellsWhenAsked) {
  const SomaMatrix cube(samples::fullCube());
  std::uint32_t polls = 0;
  FrontierLimits limits;
  limits.stopRequested = [&polls] { return ++polls == 10; };
  const FrontierCount stopped = countByFrontier(cube, limits);
  EXPECT_EQ(stopped.outcome, FrontierOutcome::Stopped);
  EXPECT_EQ(polls, 10U);
  EXPECT_GT(stopped.peakStates, 0U);
}

}  // namespace
}  // namespace soma
