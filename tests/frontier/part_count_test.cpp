// The two-set boxes have billions of solutions: no test can search them whole, and the
// counting programme alone gives their counts. Both are checked here through the parts of
// the split search. A part is the subtree below a path of rows, so its solutions are those
// of a smaller problem: the box less the cells of those rows, built from the set less their
// pieces. That problem goes through the normal path (figure, set, matrix) to the programme,
// which must count what the search of the part finds; and the programme's counts of every
// part of a shallow cut must add up to its count of the whole box.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <ostream>
#include <span>
#include <string>
#include <vector>

#include "bitcover/matrix_search.h"
#include "bitcover/split_search.h"
#include "frontier/frontier_count.h"
#include "soma/piece_set.h"
#include "soma/soma_matrix.h"

namespace soma {
namespace {

using Path = std::vector<std::uint32_t>;

// The figure and the set left to fill below a path of rows.
struct Rest {
  Structure figure;
  PieceSet pieces;
};

Rest restBelow(const SomaMatrix& matrix, std::span<const std::uint32_t> path) {
  Rest rest{matrix.structure(), matrix.pieces()};
  std::string letters = matrix.pieces().letters();
  for (const std::uint32_t row : path) {
    const Placement& placement = matrix.placements()[row];
    for (const std::uint32_t cell : placement.cubes()) {
      const auto [x, y, z] = rest.figure.cellCoordinates(static_cast<std::int32_t>(cell));
      EXPECT_TRUE(rest.figure.isFilled(x, y, z)) << "two rows of a path share a cell";
      rest.figure.cell(x, y, z) = false;
    }
    const std::size_t at = letters.find(letterOfPiece(placement.piece));
    EXPECT_NE(at, std::string::npos) << "a path uses more copies than the set has";
    if (at != std::string::npos) {
      letters.erase(at, 1);
    }
  }
  rest.pieces = PieceSet::fromLetters(letters);
  return rest;
}

// The programme's count of what is left below the path; a figure refused by its colours has
// no solution.
Count128 frontierCount(const Rest& rest) {
  const SomaMatrix matrix(rest.figure, PrePlacement(), rest.pieces);
  if (matrix.parityRejected()) {
    return 0;
  }
  const FrontierCount count = countByFrontier(matrix, {});
  EXPECT_EQ(count.outcome, FrontierOutcome::Counted) << "the programme gave up on a part";
  return count.solutions;
}

// n indices spread evenly over a list of `size`, each in the middle of its stretch.
std::vector<std::size_t> spread(std::size_t size, std::size_t n) {
  std::vector<std::size_t> indices;
  for (std::size_t k = 0; k < std::min(n, size); ++k) {
    indices.push_back((2 * k + 1) * size / (2 * std::min(n, size)));
  }
  return indices;
}

struct BoxCase {
  const char* name;
  Structure box;
  std::uint32_t depth;     // of the cut
  std::size_t spreadOut;   // parts searched, spread over the list
  std::size_t candidates;  // parts counted by the programme, of which the heaviest are searched
  std::size_t heaviest;
};

// Parts spread over the list, which have from none (a cell no row can still cover, or a rest
// its colours refuse) to tens of thousands of solutions, and the heaviest of a wider spread,
// whose subtrees of a million nodes and more are the largest the search walks here.
std::vector<std::size_t> sampleOf(const SomaMatrix& matrix, const std::vector<Path>& parts,
                                  const BoxCase& c) {
  std::vector<std::size_t> sample = spread(parts.size(), c.spreadOut);
  std::vector<std::pair<Count128, std::size_t>> weighed;
  for (const std::size_t index : spread(parts.size(), c.candidates)) {
    weighed.emplace_back(frontierCount(restBelow(matrix, parts[index])), index);
  }
  std::sort(weighed.rbegin(), weighed.rend());
  for (std::size_t k = 0; k < std::min(c.heaviest, weighed.size()); ++k) {
    sample.push_back(weighed[k].second);
  }
  return sample;
}

void PrintTo(const BoxCase& c, std::ostream* out) {
  *out << c.name;
}

class PartCountTest : public ::testing::TestWithParam<BoxCase> {};

TEST_P(PartCountTest, EveryPartSampledCountsWhatTheFrontierCountsBelowIt) {
  const BoxCase& c = GetParam();
  const SomaMatrix matrix(c.box, PrePlacement(), PieceSet::fullSets(2));
  SetSearch search = setSearchOf(matrix);
  const std::vector<Path> parts = search.parts(c.depth);
  ASSERT_GT(parts.size(), c.candidates);
  Count128 solutionsChecked = 0;
  for (const std::size_t index : sampleOf(matrix, parts, c)) {
    const Count128 counted = frontierCount(restBelow(matrix, parts[index]));
    EXPECT_EQ(Count128{search.searchPart(parts[index], ~std::uint64_t{0}, {})}, counted)
        << "part " << index << " of " << parts.size();
    solutionsChecked += counted;
  }
  // The sample holds parts with solutions, not only dead ends that both count as none.
  EXPECT_GT(solutionsChecked, Count128{10000});
}

INSTANTIATE_TEST_SUITE_P(
    TwoSetBoxes, PartCountTest,
    ::testing::Values(BoxCase{"Box2x3x9", Structure(2, 3, 9, true), 5, 12, 64, 2},
                      BoxCase{"Box3x3x6", Structure(3, 3, 6, true), 5, 12, 64, 2}),
    [](const auto& info) { return std::string(info.param.name); });

// A share of `count --part` is some parts of the split's own list, dealt out by index; the
// search of the share must find what the programme counts below those parts.
TEST(ShareCountTest, AShareOfTheTwoSetBoxCountsWhatTheFrontierCountsBelowItsParts) {
  const SomaMatrix matrix(Structure(2, 3, 9, true), PrePlacement(), PieceSet::fullSets(2));
  const SplitSearch split(setSearchOf(matrix));
  const PartShare share{.index = 0, .count = 5000};
  Count128 counted = 0;
  for (std::size_t index = share.index; index < split.partCount(); index += share.count) {
    counted += frontierCount(restBelow(matrix, split.part(index)));
  }
  const SplitOutcome searched = split.run({.jobs = 2, .share = share});
  ASSERT_TRUE(searched.complete);
  EXPECT_GT(searched.partsInShare, 1U);
  EXPECT_GT(searched.solutions, 100000U);
  EXPECT_EQ(Count128{searched.solutions}, counted);
}

// The parts of a cut share no solution and miss none, so the programme's counts of the parts
// add up to its count of the whole: that holds the cut to the programme, and the programme's
// counts of some tens of figures of 50 and 51 cubes to its count of the box.
TEST(ShallowCutTest, PartsOfTheTwoSetBoxAddUpToTheWhole) {
  const SomaMatrix matrix(Structure(2, 3, 9, true), PrePlacement(), PieceSet::fullSets(2));
  const FrontierCount whole = countByFrontier(matrix, {});
  ASSERT_EQ(whole.outcome, FrontierOutcome::Counted);
  const std::vector<Path> parts = setSearchOf(matrix).parts(1);
  ASSERT_GT(parts.size(), 1U);
  Count128 sum = 0;
  for (const Path& part : parts) {
    sum += frontierCount(restBelow(matrix, part));
  }
  EXPECT_EQ(toDecimal(sum), toDecimal(whole.solutions));
}

}  // namespace
}  // namespace soma
