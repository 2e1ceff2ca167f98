// The verdict's words as every face shows them: the count first, a reason for
// every zero, cubes where the user put them, and the cube count of a figure
// still being built.
#include <gtest/gtest.h>

#include <string>

#include "render/verdict_text.h"

namespace soma {
namespace {

Verdict counted(std::uint64_t solutions, std::optional<std::uint64_t> distinct = std::nullopt) {
  Verdict verdict;
  verdict.solutions = solutions;
  verdict.distinct = distinct;
  return verdict;
}

Verdict blocked(Obstacle obstacle, std::array<std::int32_t, 3> origin = {}) {
  Verdict verdict;
  verdict.obstacle = std::move(obstacle);
  verdict.origin = origin;
  return verdict;
}

TEST(VerdictText, CountsAndReasons) {
  Verdict refused;
  refused.refused = true;
  refused.balance = -7;
  Verdict offColour = blocked({Obstacle::Kind::PlacedOffColour, 'T', {}, {}, false});
  offColour.balance = 3;
  Verdict shutOff = blocked({Obstacle::Kind::CubeUncovered, 0, {0, 0, 0}, {}, false, 0, 0, true});
  shutOff.balance = -3;
  const struct {
    Verdict verdict;
    std::string text;
  } cases[] = {
      {counted(11520, 240), "11520 solutions, 240 distinct"},
      {counted(1, 1), "1 solution, 1 distinct"},
      {counted(2346), "2346 solutions"},
      {counted(0), "0 solutions (no arrangement of the pieces fills it)"},
      {counted(0, 0), "0 solutions, 0 distinct (no arrangement of the pieces fills it)"},
      {refused, "0 solutions (refused: parity -7, not -5, -3, -1, 1, 3 or 5)"},
      {offColour, "0 solutions (the T placed in the file lies on the wrong colours for parity 3)"},
      {blocked({Obstacle::Kind::PieceFitsNowhere, 'A', {}, {}, false}),
       "0 solutions (piece A fits nowhere)"},
      // The box starts at 2,0,5 in the file: the cube is named as the file has it.
      {blocked({Obstacle::Kind::CubeUncovered, 0, {7, 1, 0}, {}, false}, {2, 0, 5}),
       "0 solutions (no piece can cover the cube 9,1,5)"},
      {shutOff,
       "0 solutions (no piece can cover the cube 0,0,0: those that fit there lie on the wrong "
       "colours for parity -3)"},
      {blocked({Obstacle::Kind::PartUnfillable, 0, {0, 0, 4}, {6}, false}, {1, 1, 1}),
       "0 solutions (the part of 6 cubes from 1,1,5 stands apart, and no set of pieces has 6 "
       "cubes)"},
      {blocked({Obstacle::Kind::PartUnfillable, 0, {0, 2, 0}, {1}, true}),
       "0 solutions (the cube 0,2,0 stands apart, and no set of the pieces not placed has 1 "
       "cube)"},
      {blocked({Obstacle::Kind::PartsShareTheV, 0, {}, {15, 3, 3, 3, 3}, false, 5, 1}),
       "0 solutions (the parts of 15, 3, 3, 3 and 3 cubes need 5 V's (the pieces of 3 cubes) "
       "between them, and there is 1)"},
      // Two sets of pieces: two V's for parts that need three.
      {blocked({Obstacle::Kind::PartsShareTheV, 0, {}, {7, 6}, false, 3, 2}),
       "0 solutions (the parts of 7 and 6 cubes need 3 V's (the pieces of 3 cubes) between "
       "them, and there are 2)"},
  };
  for (const auto& [verdict, text] : cases) {
    EXPECT_EQ(verdictText(verdict), text);
  }
}

TEST(VerdictText, CubeCountSaysWhatIsMissing) {
  const struct {
    std::int64_t cubes;
    std::string text;
  } cases[] = {{0, "0 cubes: 27 to add"},   {1, "1 cube: 26 to add"}, {24, "24 cubes: 3 to add"},
               {26, "26 cubes: 1 to add"},  {27, "27 cubes"},         {28, "28 cubes: 1 too many"},
               {30, "30 cubes: 3 too many"}};
  for (const auto& [cubes, text] : cases) {
    EXPECT_EQ(cubeCountText(cubes), text) << cubes;
  }
  // Two sets of pieces have 54 cubes.
  EXPECT_EQ(cubeCountText(27, 54), "27 cubes: 27 to add");
  EXPECT_EQ(cubeCountText(55, 54), "55 cubes: 1 too many");
}

}  // namespace
}  // namespace soma
