// The dialogue's layered text of a solution, byte for byte.
#include "render/layered_text.h"

#include <gtest/gtest.h>

#include <sstream>

namespace soma {
namespace {

TEST(PrintSolutionTest, OneLayerWithEmptySpace) {
  const PieceCells solution = {{'A', {0, 1}}, {'V', {2, 4, 5}}};
  EXPECT_EQ(solutionText(Structure(1, 2, 3), solution),
            "\n  Couche 1 :\n"
            "\n  A  A  V"
            "\n  -  V  V\n");
}

TEST(PrintSolutionTest, LayersFollowTheFirstAxis) {
  // Three layers of two lines of four cells; cell i carries a letter that
  // tells its layer, so a mixed-up axis shows.
  PieceCells solution;
  const char letters[] = {'A', 'B', 'L'};
  for (std::uint32_t i = 0; i < 24; ++i) {
    if (i % 4 != 3) {
      solution[letters[i / 8]].push_back(i);
    }
  }
  const std::string expected =
      "\n  Couche 1 :\n\n  A  A  A  -\n  A  A  A  -\n"
      "\n  Couche 2 :\n\n  B  B  B  -\n  B  B  B  -\n"
      "\n  Couche 3 :\n\n  L  L  L  -\n  L  L  L  -\n";
  EXPECT_EQ(solutionText(Structure(3, 2, 4), solution), expected);
}

TEST(PrintSolutionTest, LinesFollowTheSecondAxisAndCellsTheThird) {
  const PieceCells solution = {{'P', {1}}, {'T', {2}}, {'Z', {3}}};
  EXPECT_EQ(solutionText(Structure(1, 2, 2), solution), "\n  Couche 1 :\n\n  -  P\n  T  Z\n");
}

TEST(PrintSolutionTest, TenLayersAreNumberedInDecimal) {
  const std::string text = solutionText(Structure(10, 1, 1), {{'V', {9}}});
  EXPECT_NE(text.find("\n  Couche 10 :\n\n  V\n"), std::string::npos) << text;
  EXPECT_NE(text.find("\n  Couche 9 :\n\n  -\n"), std::string::npos) << text;
}

TEST(PrintSolutionTest, FlushesAtEveryLineBreak) {
  // A stream that counts its flushes: the dialogue's console shows every line
  // as soon as it ends, so the printed solution must flush after each newline.
  class FlushCounter : public std::stringbuf {
   public:
    int flushes = 0;

   protected:
    int sync() override {
      ++flushes;
      return 0;
    }
  };
  FlushCounter buffer;
  std::ostream out(&buffer);
  printSolution(Structure(2, 1, 2), {{'A', {0, 1}}, {'V', {3}}}, out);
  EXPECT_EQ(buffer.str(), "\n  Couche 1 :\n\n  A  A\n\n  Couche 2 :\n\n  -  V\n");
  EXPECT_EQ(buffer.flushes, 8);
}

// The copies of a piece the set holds twice are told apart by case, the second (by lowest cell)
// in lower case, as a picture places them; a piece held once, or three times (more than a picture
// can tell apart by case), shows in upper case.
TEST(PrintCopiesTest, SecondOfTwoCopiesIsLowerCase) {
  const PieceCopies solution = {{'A', 0, {0, 1}}, {'A', 1, {2, 3}}, {'L', 0, {4}},
                                {'V', 0, {5, 6}}, {'V', 1, {7}},    {'V', 2, {8, 9}}};
  EXPECT_EQ(layOut(Structure(1, 1, 11), solution, PieceSet::fromLetters("AALVVV")), "AAaaLVVVVV-");
  EXPECT_EQ(solutionText(Structure(1, 1, 4), {{'B', 0, {1}}, {'B', 1, {2, 3}}},
                         PieceSet::fromLetters("BB")),
            "\n  Couche 1 :\n\n  -  B  b  b\n");
}

// One full set has one copy of each piece: the dialogue's display, byte for byte.
TEST(PrintCopiesTest, OneFullSetIsTheDialoguesDisplay) {
  const Structure box(2, 2, 3);
  const PieceCells solution = {{'A', {0, 1, 3}}, {'V', {2, 4, 5}}, {'Z', {6, 7, 9}}};
  EXPECT_EQ(solutionText(box, asPieceCopies(solution), PieceSet()), solutionText(box, solution));
}

}  // namespace
}  // namespace soma
