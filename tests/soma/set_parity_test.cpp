// The parity test generalised to any set of pieces: the balances and placements the set's
// parity admits, held against the pieces' shapes and against the dialogue's parity test on
// one full set.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <set>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

#include "figures.h"
#include "soma/parity.h"
#include "soma/piece_set.h"
#include "soma/set_parity.h"
#include "soma/soma_matrix.h"
#include "tests/support/sample_figures.h"

namespace soma {
namespace {

TEST(SetParityTest, PiecesMakeTheBalancesOfTheirShapes) {
  // Worked out by hand from a checkerboard: the flat L and Z and the two
  // screws cover two cells of each colour, P and T three of one colour.
  const std::vector<std::uint32_t> expected = {
      1U << 4, 1U << 4, 1U << 4, 1U << 2 | 1U << 6, 1U << 2 | 1U << 6, 1U << 3 | 1U << 5, 1U << 4};
  for (std::uint8_t piece = 0; piece < pieceCount; ++piece) {
    EXPECT_EQ(pieceBalances(piece), expected[piece]) << letterOfPiece(piece);
  }
}

TEST(SetParityTest, ReachableBalancesAreSumsOverTheCopies) {
  const Structure cube = samples::fullCube();
  struct Case {
    PieceSet set;
    std::vector<std::int32_t> balances;
  };
  // The largest set that can lean to one side: 30 copies of P and T at +-2
  // each and 15 of V at +-1 make every odd balance up to 75.
  std::vector<std::int32_t> odd;
  for (std::int32_t balance = -75; balance <= 75; balance += 2) {
    odd.push_back(balance);
  }
  const std::vector<Case> cases = {
      {PieceSet(), {-5, -3, -1, 1, 3, 5}},
      {PieceSet::fromLetters(std::string(15, 'P') + std::string(15, 'T') + std::string(15, 'V')),
       odd},
      {PieceSet::fullSets(2), {-10, -8, -6, -4, -2, 0, 2, 4, 6, 8, 10}},
      {PieceSet::fromLetters("VLT"), {-3, -1, 1, 3}},
      {PieceSet::fromLetters("LZAB"), {0}},
      {PieceSet::fromLetters("VV"), {-2, 0, 2}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(SetParity(cube, c.set).reachableBalances(), c.balances) << c.set.letters();
  }
}

// The word the frontier programme tests: bit sum + 64 for each sum, and no
// word at all once a sum lies beyond it, rather than a word that drops it.
TEST(BalanceSumsTest, FitsAWordOnlyWhenEverySumDoes) {
  const auto copiesOf = [](const std::string& letters) {
    const PieceSet set = PieceSet::fromLetters(letters);
    std::array<std::uint32_t, pieceCount> copies{};
    for (std::size_t piece = 0; piece < pieceCount; ++piece) {
      copies[piece] = set.copies(piece);
    }
    return copies;
  };
  const auto bit = [](std::int32_t sum) { return Count128{1} << (sum + 64); };
  EXPECT_EQ(BalanceSums().asWord(), bit(0));
  EXPECT_EQ(BalanceSums(copiesOf("VVL")).asWord(), bit(-2) | bit(0) | bit(2));
  // 15 P and 15 T reach +-60, and three V more every odd sum up to +-63,
  // which the word still holds; a fourth V reaches +64, past its top.
  Count128 odd = 0;
  for (std::int32_t sum = -63; sum <= 63; sum += 2) {
    odd |= bit(sum);
  }
  const std::string many = std::string(15, 'P') + std::string(15, 'T');
  EXPECT_EQ(BalanceSums(copiesOf(many + "VVV")).asWord(), odd);
  EXPECT_EQ(BalanceSums(copiesOf(many + "VVVV")).asWord(), std::nullopt);
}

TEST(SetParityTest, RefusesFiguresOfTheWrongSizeOrBalance) {
  // A 1 x 2 x 6 bar: balance 0, 12 cubes.
  const Structure bar(1, 2, 6, true);
  EXPECT_FALSE(SetParity(bar, PieceSet::fromLetters("LLZ")).rejected());
  EXPECT_FALSE(SetParity(bar, PieceSet::fromLetters("TTL")).rejected());  // +2 - 2 + 0
  // TTT makes only +-2 and +-6.
  EXPECT_FALSE(SetParity(bar, PieceSet::fromLetters("TTT")).balanceReachable());
  const SetParity tooFew(bar, PieceSet::fromLetters("LZ"));
  EXPECT_FALSE(tooFew.cubesMatch());
  EXPECT_TRUE(tooFew.rejected());
  EXPECT_EQ(tooFew.filledCells(), 12);
}

// For one full set the set's filter is the dialogue's: on every figure of
// the parity cases and the library, the same verdict and the same placements.
TEST(SetParityTest, OneFullSetAgreesWithTheDialoguesParityTest) {
  std::vector<Structure> figures;
  for (const testkit::ParityCase& c : testkit::parityCases()) {
    figures.push_back(c.figure);
  }
  for (const std::string& name : samples::libraryFigureNames()) {
    figures.push_back(samples::libraryFigure(name));
  }
  for (const Structure& figure : figures) {
    const ParityTest dialogue(figure);
    const SetParity set(figure, PieceSet());
    ASSERT_EQ(set.rejected(), dialogue.rejected());
    if (dialogue.rejected()) {
      continue;
    }
    for (const testkit::PlacedPiece& placement : testkit::everyPlacement(figure)) {
      const auto piece = static_cast<std::uint8_t>(placement.piece);
      EXPECT_EQ(set.admits(piece, placement.cells), dialogue.admits(piece, placement.cells));
    }
  }
}

// A placement the set's filter keeps has a balance that the other copies can
// make up to the figure's; one it drops has not. The balances a copy can have
// are read off the block's own placements (every rotation of the piece's
// shape at every position, the colours counted cell by cell), and the other
// copies' sums are found by trying one of them per copy, for a few sets on a
// 2 x 2 x 6 block.
TEST(SetParityTest, KeepsExactlyThePlacementsTheOtherCopiesCanBalance) {
  Structure block(2, 2, 6, true);
  block.cell(1, 1, 5) = false;  // 23 cubes, balance +1
  const std::set<testkit::PlacedPiece> placements = testkit::everyPlacement(block);
  std::array<std::set<std::int32_t>, pieceCount> balancesOnBlock;
  for (const testkit::PlacedPiece& placement : placements) {
    balancesOnBlock[static_cast<std::size_t>(placement.piece)].insert(
        testkit::balanceOf(block, placement));
  }
  std::size_t dropped = 0;
  for (const char* letters : {"ABLPTV", "PPTTLV", "TTTTTV", "VLLLLZ"}) {
    const PieceSet set = PieceSet::fromLetters(letters);
    ASSERT_EQ(set.cubeCount(), 23U) << letters;
    const SetParity parity(block, set);
    for (const testkit::PlacedPiece& placement : placements) {
      const auto piece = static_cast<std::uint8_t>(placement.piece);
      if (set.copies(piece) == 0) {
        continue;
      }
      // Every choice of one balance per other copy.
      std::set<std::int32_t> sums{0};
      for (std::uint8_t other = 0; other < pieceCount; ++other) {
        for (std::uint32_t copy = other == piece ? 1 : 0; copy < set.copies(other); ++copy) {
          std::set<std::int32_t> grown;
          for (const std::int32_t sum : sums) {
            for (const std::int32_t balance : balancesOnBlock[other]) {
              grown.insert(sum + balance);
            }
          }
          sums = grown;
        }
      }
      const std::int32_t own = testkit::balanceOf(block, placement);
      const bool balances = sums.count(1 - own) != 0;
      EXPECT_EQ(parity.admits(piece, placement.cells), balances) << letters;
      dropped += balances ? 0 : 1;
    }
  }
  EXPECT_GT(dropped, 0U);  // the filter had something to drop
}

}  // namespace
}  // namespace soma
