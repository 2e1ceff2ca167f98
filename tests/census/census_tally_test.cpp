// A census's tally: what each field counts, and that shares added up in any order give the
// tally of the whole.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "census/census_tally.h"

namespace soma {
namespace {

TEST(CensusTally, CountsEachField) {
  CensusTally tally;
  tally.add("z", 0, 0);
  tally.add("a", 1, 1);
  tally.add("b", 4, 1);
  tally.add("c", 5, 3);
  EXPECT_EQ(tally.figures, 4U);
  EXPECT_EQ(tally.buildable, 3U);
  EXPECT_EQ(tally.oneSolution, 1U);
  // Both a and b have one distinct solution; b has four solutions in all, so oneSolution counts a
  // alone.
  EXPECT_EQ(tally.oneDistinct, 2U);
  EXPECT_EQ(tally.solutions, 10U);
  // The counts 0 and 1 each have a bin of their own, no figure has 2, 4 closes the bin from 3 to
  // 4, and 5 opens the one from 5 to 8.
  EXPECT_EQ(tally.histogram, (std::vector<std::uint64_t>{1, 1, 0, 1, 1}));
  ASSERT_EQ(tally.leaders.size(), 3U);  // a figure without solutions leads nothing
  EXPECT_EQ(tally.leaders[0].code, "c");
  EXPECT_EQ(tally.leaders[2].code, "a");
}

TEST(CensusTally, BinsEndAtPowersOfTwo) {
  // From bin 1 on, bin k ends at 2 to the power k-1: 11520 lies above 8192 and below 16384, so its
  // bin is 15.
  const std::vector<std::pair<std::uint64_t, std::size_t>> cases = {
      {0, 0}, {1, 1}, {2, 2}, {3, 3}, {4, 3}, {5, 4}, {8, 4}, {9, 5}, {11520, 15}};
  for (const auto& [solutions, bin] : cases) {
    EXPECT_EQ(binOf(solutions), bin) << solutions;
    EXPECT_LE(countBin(bin).from, solutions);
    EXPECT_GE(countBin(bin).to, solutions);
  }
}

TEST(CensusTally, SharesAddUpToTheWholeInAnyOrder) {
  CensusTally whole;
  std::vector<CensusTally> shares(3);
  for (std::uint64_t i = 0; i < 40; ++i) {
    // The counts repeat after 23 figures, so ties fall in different shares: f1 and f24 both have
    // 14 solutions, in shares 1 and 0.
    const std::uint64_t solutions = (i * 37) % 23;
    std::string code = "f";
    code += std::to_string(i);
    whole.add(code, solutions, solutions / 2);
    shares[i % 3].add(code, solutions, solutions / 2);
  }
  CensusTally forwards;
  CensusTally backwards;
  for (std::size_t i = 0; i < 3; ++i) {
    forwards.add(shares[i]);
    backwards.add(shares[2 - i]);
  }
  EXPECT_EQ(forwards, whole);
  EXPECT_EQ(backwards, whole);
  EXPECT_EQ(whole.leaders.size(), CensusTally::kLeaders);
}

}  // namespace
}  // namespace soma
