// Sets of pieces: the letters a set is named by, and what is no set.
#include <gtest/gtest.h>

#include <cstdint>
#include <stdexcept>
#include <string>

#include "soma/piece_set.h"

namespace soma {
namespace {

struct LettersCase {
  const char* letters;
  const char* normalised;
  std::uint32_t cubes;
};

TEST(PieceSetTest, LettersNameAMultisetInPieceOrder) {
  // V counts three cubes and each other letter four, so VLT makes 3 + 4 + 4 = 11 and two of
  // everything 2 * 3 + 12 * 4 = 54.
  const std::vector<LettersCase> cases = {
      {"VLT", "LTV", 11},
      {"ZVTPLBA", "ABLPTVZ", 27},
      {"aabbLLppTTvvZZ", "AABBLLPPTTVVZZ", 54},
      {"v", "V", 3},
  };
  for (const LettersCase& c : cases) {
    const PieceSet set = PieceSet::fromLetters(c.letters);
    EXPECT_EQ(set.letters(), c.normalised) << c.letters;
    EXPECT_EQ(set.cubeCount(), c.cubes) << c.letters;
    // Each letter is one copy, so the normalised length gives the total, 14 for the doubled set.
    EXPECT_EQ(set.pieceTotal(), std::string(c.normalised).size()) << c.letters;
  }
  EXPECT_TRUE(PieceSet::fromLetters("ablptvz").isOneFullSet());
  EXPECT_FALSE(PieceSet::fromLetters("ABLPTV").isOneFullSet());
  EXPECT_EQ(PieceSet::fullSets(2), PieceSet::fromLetters("AABBLLPPTTVVZZ"));
  EXPECT_EQ(PieceSet::fullSets(2).mostCopies(), 2U);
}

TEST(PieceSetTest, RefusesWhatIsNoSet) {
  // One stray character spoils a string whose other letters are valid; the sixteen T's fail by
  // their number alone.
  for (const std::string& letters :
       std::vector<std::string>{"", "VLX", "V L", "C", std::string(16, 'T')}) {
    EXPECT_THROW((void)PieceSet::fromLetters(letters), std::invalid_argument) << letters;
  }
  // Fifteen copies of one piece is the most accepted.
  EXPECT_NO_THROW((void)PieceSet::fromLetters(std::string(15, 'T')));
  // Whole sets keep to the same bound, since n sets hold n copies of each piece.
  EXPECT_THROW((void)PieceSet::fullSets(0), std::invalid_argument);
  EXPECT_THROW((void)PieceSet::fullSets(16), std::invalid_argument);
}

}  // namespace
}  // namespace soma
