// Burnside's count of essentially different solutions against classes found another way: on
// one full set, the distinct search's least images over every figure of the library; on small
// sets, least images of the brute force's solutions under the motions of space worked out in
// figure_motions, with the mirrors left out when the set has not as many A's as B's, and the
// classes of the set search's solutions.
#include "bitcover/symmetric_count.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <set>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

#include "bitcover/distinct_search.h"
#include "bitcover/matrix_search.h"
#include "figure_motions.h"
#include "soma/piece_set.h"
#include "soma/pre_placement.h"
#include "soma/soma_matrix.h"
#include "tests/soma/figures.h"
#include "tests/support/sample_figures.h"

namespace soma {
namespace {

using testkit::FigureMotion;
using testkit::PlacedPiece;

// A solution as its placements, sorted: equal solutions are equal whatever order of copies.
using Solution = std::vector<PlacedPiece>;

Solution imageOf(const FigureMotion& motion, const Solution& solution) {
  Solution image;
  for (const PlacedPiece& placement : solution) {
    PlacedPiece moved{placement.piece, {}};
    if (motion.motion().determinant() < 0) {
      moved.piece = mirrorPiece(static_cast<std::uint8_t>(placement.piece));
    }
    for (const std::int32_t cell : placement.cells) {
      moved.cells.push_back(motion.imageOfCell(cell));
    }
    std::sort(moved.cells.begin(), moved.cells.end());
    image.push_back(moved);
  }
  std::sort(image.begin(), image.end());
  return image;
}

std::array<std::uint32_t, pieceCount> copiesOf(const PieceSet& set) {
  std::array<std::uint32_t, pieceCount> copies{};
  for (std::size_t piece = 0; piece < pieceCount; ++piece) {
    copies[piece] = set.copies(piece);
  }
  return copies;
}

// The classes of the brute force's solutions: how many least images there are.
std::uint64_t classesByLeastImages(const Structure& figure, const PieceSet& set) {
  const std::array<std::uint32_t, pieceCount> copies = copiesOf(set);
  std::vector<FigureMotion> group;
  for (const FigureMotion& motion : testkit::symmetriesOf(figure)) {
    if (motion.motion().determinant() > 0 || copies[pieceA] == copies[pieceB]) {
      group.push_back(motion);
    }
  }
  std::set<Solution> leastImages;
  for (Solution solution : testkit::bruteForceSolutions(figure, copies)) {
    std::sort(solution.begin(), solution.end());
    Solution least = solution;
    for (const FigureMotion& motion : group) {
      least = std::min(least, imageOf(motion, solution));
    }
    leastImages.insert(least);
  }
  return leastImages.size();
}

struct SmallSetCase {
  std::string name;
  Structure figure;
  std::string letters;
};

void PrintTo(const SmallSetCase& c, std::ostream* out) {
  *out << c.name;
}

// The small set figures, and sets with more A's than B's, whose mirrors join no solutions.
std::vector<SmallSetCase> smallSetCases() {
  std::vector<SmallSetCase> cases;
  for (const testkit::SetFigure& figure : testkit::smallSetFigures()) {
    cases.push_back({figure.name, figure.figure, figure.letters});
  }
  cases.push_back({"BlockAALL", Structure(2, 2, 4, true), "AALL"});
  cases.push_back({"BlockAAPP", Structure(2, 2, 4, true), "AAPP"});
  cases.push_back({"BlockAABLLL", Structure(2, 3, 4, true), "AABLLL"});
  return cases;
}

class SmallSetClassesTest : public ::testing::TestWithParam<SmallSetCase> {};

TEST_P(SmallSetClassesTest, BurnsideCountsTheClassesOfLeastImages) {
  const SmallSetCase& c = GetParam();
  const PieceSet set = PieceSet::fromLetters(c.letters);
  const SomaMatrix matrix(c.figure, PrePlacement(), set);
  const FigureSymmetries symmetries(matrix);
  // The identity's orbits are single rows: the orbit search then counts every solution.
  const std::uint64_t solutions = countFixedSolutions(matrix, symmetries, 0).solutions;
  ASSERT_EQ(solutions, testkit::bruteForceCount(c.figure, copiesOf(set)));
  const SymmetricCount count = countClasses(matrix, solutions);
  EXPECT_EQ(count.classes, classesByLeastImages(c.figure, set));
  EXPECT_EQ(count.symmetries, symmetries.count());
  // The classes of the set search's solutions, which solve shows, are the same.
  std::vector<std::vector<std::uint32_t>> found;
  setSearchOf(matrix).search(~std::uint64_t{0}, [&](std::span<const std::uint32_t> rows) {
    found.emplace_back(rows.begin(), rows.end());
  });
  const SolutionClasses classes = classifySetSolutions(matrix, found);
  EXPECT_EQ(classes.firstMembers.size(), count.classes);
  EXPECT_EQ(classes.classOf.size(), found.size());
}

INSTANTIATE_TEST_SUITE_P(SmallSets, SmallSetClassesTest, ::testing::ValuesIn(smallSetCases()),
                         [](const auto& info) { return info.param.name; });

// Pre-placed copies: one or two copies of a piece (two in upper and lower case) as some
// brute-force solution has them, the first such that a motion other than the identity maps
// them onto themselves. The classes expected are those of the solutions that hold them, under
// the motions that map them onto themselves.
struct PlacedCase {
  std::string name;
  Structure figure;
  std::string letters;
  char placed;
  std::size_t copies;
};

void PrintTo(const PlacedCase& c, std::ostream* out) {
  *out << c.name;
}

// The motions that keep the set and map the placed copies onto themselves.
std::vector<FigureMotion> motionsKeeping(const Structure& figure, const PieceSet& set,
                                         const Solution& placed) {
  std::vector<FigureMotion> group;
  for (const FigureMotion& motion : testkit::symmetriesOf(figure)) {
    const bool keepsSet =
        motion.motion().determinant() > 0 || set.copies(pieceA) == set.copies(pieceB);
    if (keepsSet && imageOf(motion, placed) == placed) {
      group.push_back(motion);
    }
  }
  return group;
}

PrePlacement prePlacementOf(const Structure& figure, const PieceSet& set, char letter,
                            const Solution& placed) {
  PrePlacement::Marks marks;
  PrePlacement::Marks lowerCase;
  for (std::size_t k = 0; k < placed.size(); ++k) {
    marks[letter].insert(marks[letter].end(), placed[k].cells.begin(), placed[k].cells.end());
    if (k == 1) {
      lowerCase[letter] = placed[k].cells;
    }
  }
  return PrePlacement::fromMarks(figure, marks, lowerCase, set);
}

class PlacedCopiesClassesTest : public ::testing::TestWithParam<PlacedCase> {};

TEST_P(PlacedCopiesClassesTest, BurnsideCountsTheClassesOfLeastImages) {
  const PlacedCase& c = GetParam();
  const PieceSet set = PieceSet::fromLetters(c.letters);
  const std::vector<Solution> all = testkit::bruteForceSolutions(c.figure, copiesOf(set));
  const int piece = *pieceOfLetter(c.placed);
  Solution placed;
  std::vector<FigureMotion> group;
  for (const Solution& solution : all) {
    placed.clear();
    for (const PlacedPiece& placement : solution) {
      if (placement.piece == piece && placed.size() < c.copies) {
        placed.push_back(placement);
      }
    }
    group = motionsKeeping(c.figure, set, placed);
    if (group.size() > 1) {
      break;
    }
  }
  ASSERT_GT(group.size(), 1U);
  std::set<Solution> leastImages;
  for (const Solution& solution : all) {
    if (std::includes(solution.begin(), solution.end(), placed.begin(), placed.end())) {
      Solution least = solution;
      for (const FigureMotion& motion : group) {
        least = std::min(least, imageOf(motion, solution));
      }
      leastImages.insert(least);
    }
  }
  const SomaMatrix matrix(c.figure, prePlacementOf(c.figure, set, c.placed, placed), set);
  const SymmetricCount count = countClasses(matrix, setSearchOf(matrix).count());
  EXPECT_EQ(count.symmetries, group.size());
  EXPECT_EQ(count.classes, leastImages.size());
}

INSTANTIATE_TEST_SUITE_P(
    SmallSets, PlacedCopiesClassesTest,
    ::testing::Values(PlacedCase{"BlockAABBTwoA", Structure(2, 2, 4, true), "AABB", 'A', 2},
                      PlacedCase{"BlockAATTTwoT", Structure(2, 2, 4, true), "AATT", 'T', 2},
                      PlacedCase{"BlockAAPPTwoA", Structure(2, 2, 4, true), "AAPP", 'A', 2},
                      PlacedCase{"BlockAABLLLTwoL", Structure(2, 3, 4, true), "AABLLL", 'L', 2},
                      PlacedCase{"BlockAABLLLTwoA", Structure(2, 3, 4, true), "AABLLL", 'A', 2},
                      PlacedCase{"BarVLTZOneT", Structure(1, 3, 5, true), "VLTZ", 'T', 1}),
    [](const auto& info) { return info.param.name; });

// One full set: the command line keeps the distinct search there, and Burnside agrees with it.
TEST(OneFullSetClassesTest, BurnsideCountsWhatTheDistinctSearchCountsOnTheLibrary) {
  for (const std::string& name : samples::libraryFigureNames()) {
    const SomaMatrix matrix(samples::libraryFigure(name));
    if (matrix.parityRejected()) {
      continue;
    }
    const DistinctCount expected = countDistinct(matrix);
    const SymmetricCount found = countClasses(matrix, expected.solutions);
    EXPECT_EQ(found.classes, expected.distinct) << name;
    EXPECT_EQ(found.symmetries, expected.symmetries) << name;
  }
}

// The cube with one piece of a solution pre-placed, for each piece of the cube's first
// solution and of its 100th: no mirror keeps an A or a B, few turns keep the others.
TEST(OneFullSetClassesTest, BurnsideCountsWhatTheDistinctSearchCountsWithAPiecePlaced) {
  const Structure cube = samples::fullCube();
  const SomaMatrix free(cube);
  const std::vector<std::vector<std::uint32_t>> solutions = firstSolutions(free, 100);
  for (const std::size_t solution : {std::size_t{0}, std::size_t{99}}) {
    for (const std::uint32_t row : solutions[solution]) {
      const Placement& placement = free.placements()[row];
      const PrePlacement fixed = PrePlacement::fromMarks(
          cube, {{letterOfPiece(placement.piece),
                  std::vector<std::int32_t>(placement.cubes().begin(), placement.cubes().end())}});
      const SomaMatrix matrix(cube, fixed);
      const DistinctCount expected = countDistinct(matrix);
      const SymmetricCount found = countClasses(matrix, expected.solutions);
      EXPECT_EQ(found.classes, expected.distinct) << letterOfPiece(placement.piece);
      EXPECT_EQ(found.symmetries, expected.symmetries) << letterOfPiece(placement.piece);
    }
  }
}

// The orbit search and the set search keep a figure's cubes in one 64-bit mask: a figure of 65
// cubes is refused by both, in the same words.
TEST(SymmetricCountTest, RefusesAFigureOfMoreCubesThanAMaskHolds) {
  const SomaMatrix matrix(Structure(1, 5, 13, true), PrePlacement(),
                          PieceSet::fromLetters("TTTTTTTTTTTTTTVVV"));
  ASSERT_FALSE(matrix.parityRejected());
  const FigureSymmetries symmetries(matrix);
  ASSERT_GT(symmetries.count(), 1U);
  const auto refusal = [](const auto& search) -> std::string {
    try {
      search();
    } catch (const std::invalid_argument& error) {
      return error.what();
    }
    return "no refusal";
  };
  const std::string words = "a figure of more than 64 cubes is too large to search";
  EXPECT_EQ(refusal([&] { (void)countFixedSolutions(matrix, symmetries, 1); }), words);
  EXPECT_EQ(refusal([&] { (void)setSearchOf(matrix); }), words);
}

TEST(AverageOverGroupTest, IsExactOrAnInternalError) {
  EXPECT_EQ(averageOverGroup(std::vector<std::uint64_t>{11520, 0, 0, 0}), 2880U);
  EXPECT_EQ(averageOverGroup(std::vector<std::uint64_t>{72, 4, 8, 4}), 22U);
  // A sum past 64 bits still divides exactly.
  const std::uint64_t large = ~std::uint64_t{0} - 1;
  EXPECT_EQ(averageOverGroup(std::vector<std::uint64_t>{large, large}), large);
  EXPECT_THROW(averageOverGroup(std::vector<std::uint64_t>{72, 4, 8, 5}), std::runtime_error);
  EXPECT_THROW(averageOverGroup(std::vector<std::uint64_t>{large, 1}), std::runtime_error);
}

}  // namespace
}  // namespace soma
