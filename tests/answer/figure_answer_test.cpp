// The figure path's modes: what each keeps, counts and hands out, for one full set (the
// dialogue's search) and for other sets (the frontier programme and the split search), and the
// bounds it keeps within.
#include "answer/figure_answer.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "soma/piece_set.h"
#include "soma/pre_placement.h"
#include "tests/support/sample_figures.h"

namespace soma {
namespace {

struct PathCase {
  std::string name;
  Structure figure;
  PieceSet pieces;
  std::uint64_t solutions;  // counted apart: the dialogue's cube, the block of two A's and B's
};

FigureAnswer answered(const PathCase& c, const FigureRequest& request) {
  FigureAnswer answer = admitFigure(c.figure, PrePlacement(), c.pieces);
  answerFigure(answer, request);
  return answer;
}

class FigurePathTest : public testing::TestWithParam<PathCase> {};

TEST_P(FigurePathTest, KeepsTheFirstSolutionsOfTheWholeListAndCountsThemAll) {
  const FigureAnswer all = answered(GetParam(), {.mode = AnswerMode::Keep});
  ASSERT_EQ(all.solutionCount, GetParam().solutions);
  ASSERT_EQ(all.solutions.size(), GetParam().solutions);
  const FigureAnswer three = answered(GetParam(), {.mode = AnswerMode::Keep, .first = 3});
  EXPECT_EQ(three.solutionCount, GetParam().solutions);
  EXPECT_EQ(three.solutions,
            std::vector<SolutionRows>(all.solutions.begin(), all.solutions.begin() + 3));
}

TEST_P(FigurePathTest, ACapCountsAndKeepsWhatTheSearchMetUpToIt) {
  const FigureRequest request{.mode = AnswerMode::Keep, .limit = 4, .first = 4};
  const FigureAnswer capped = answered(GetParam(), request);
  const FigureAnswer all = answered(GetParam(), {.mode = AnswerMode::Keep});
  EXPECT_EQ(capped.solutionCount, 4U);
  EXPECT_TRUE(capped.capped(request.limit));
  EXPECT_EQ(capped.solutions,
            std::vector<SolutionRows>(all.solutions.begin(), all.solutions.begin() + 4));
}

TEST_P(FigurePathTest, StreamsTheSolutionsInTheOrderTheyAreKept) {
  std::vector<SolutionRows> streamed;
  const FigureAnswer answer = answered(
      GetParam(), {.mode = AnswerMode::Stream, .first = 5, .visit = [&streamed](auto rows) {
                     streamed.emplace_back(rows.begin(), rows.end());
                   }});
  const FigureAnswer kept = answered(GetParam(), {.mode = AnswerMode::Keep, .first = 5});
  EXPECT_EQ(answer.solutionCount, 5U);
  EXPECT_TRUE(answer.solutions.empty());
  EXPECT_EQ(streamed, kept.solutions);
}

// A listing's count line comes before its first solution: the stream is told the whole count
// first, may end there, and keeps that count rather than the number it handed out.
TEST_P(FigurePathTest, AStreamIsToldItsCountBeforeItsFirstSolution) {
  const std::string count = "count " + std::to_string(GetParam().solutions);
  for (const bool goOn : {true, false}) {
    std::vector<std::string> events;
    const FigureAnswer answer = answered(
        GetParam(), {.mode = AnswerMode::Stream,
                     .first = 2,
                     .visit = [&events](auto) { events.push_back("solution"); },
                     .counted =
                         [&events, goOn](const FigureAnswer& counted) {
                           events.push_back("count " + std::to_string(counted.solutionCount));
                           return goOn;
                         }});
    EXPECT_EQ(answer.solutionCount, GetParam().solutions);
    const std::vector<std::string> expected =
        goOn ? std::vector<std::string>{count, "solution", "solution"}
             : std::vector<std::string>{count};
    EXPECT_EQ(events, expected);
  }
}

TEST_P(FigurePathTest, KeepsOnlyTheSolutionsOfTheNumbersAsked) {
  const std::uint64_t last = GetParam().solutions;
  const FigureAnswer all = answered(GetParam(), {.mode = AnswerMode::Keep});
  const FigureAnswer some =
      answered(GetParam(), {.mode = AnswerMode::Keep, .only = {2, 5, last, last + 3}});
  EXPECT_EQ(some.solutionCount, last);
  EXPECT_EQ(some.keptNumbers, (std::vector<std::uint64_t>{2, 5, last}));
  EXPECT_EQ(some.solutions, (std::vector<SolutionRows>{all.solutions[1], all.solutions[4],
                                                       all.solutions[last - 1]}));
  // Under a cap the count is what the search met, the numbers past it kept from none.
  const FigureAnswer capped =
      answered(GetParam(), {.mode = AnswerMode::Keep, .limit = 6, .only = {5, 7}});
  EXPECT_EQ(capped.solutionCount, 6U);
  EXPECT_EQ(capped.keptNumbers, (std::vector<std::uint64_t>{5}));
  EXPECT_EQ(capped.solutions, (std::vector<SolutionRows>{all.solutions[4]}));
}

TEST_P(FigurePathTest, ClassesTheKeptSolutionsAsTheCountOfClassesCountsThem) {
  const FigureAnswer classed = answered(GetParam(), {.mode = AnswerMode::KeepClassed});
  const FigureAnswer counted = answered(GetParam(), {.mode = AnswerMode::CountClasses});
  ASSERT_TRUE(classed.distinct && counted.distinct);
  EXPECT_EQ(classed.solutionCount, GetParam().solutions);
  EXPECT_EQ(counted.solutionCount, GetParam().solutions);
  EXPECT_EQ(classed.distinct->count, counted.distinct->count);
  EXPECT_EQ(classed.distinct->firstMembers.size(), classed.distinct->count);
  EXPECT_EQ(classed.distinct->symmetries, counted.distinct->symmetries);
}

INSTANTIATE_TEST_SUITE_P(Sets, FigurePathTest,
                         testing::Values(PathCase{"OneFullSet", samples::fullCube(), PieceSet(),
                                                  11520},
                                         PathCase{"TwoAsAndTwoBs", Structure(2, 2, 4, true),
                                                  PieceSet::fromLetters("AABB"), 72}),
                         [](const auto& info) { return info.param.name; });

// The first classes of a set, found by a walk that stops once they are open, are those that
// classing every solution finds first, with the same counts.
TEST(FigurePathClassesTest, TheFirstClassesOfASetAreThoseOfAllItsClasses) {
  for (const PathCase& c :
       {PathCase{"", Structure(2, 2, 4, true), PieceSet::fromLetters("AABB"), 72},
        PathCase{"", Structure(2, 3, 6, true), PieceSet::fromLetters("AABBLLPTZ"), 81504}}) {
    const FigureAnswer all = answered(c, {.mode = AnswerMode::KeepClassed});
    const FigureAnswer few = answered(c, {.mode = AnswerMode::KeepClassed, .first = 3});
    ASSERT_TRUE(all.distinct && few.distinct);
    EXPECT_EQ(few.solutionCount, c.solutions);
    EXPECT_EQ(few.distinct->count, all.distinct->count);
    const std::vector<std::uint32_t> firstThree(all.distinct->firstMembers.begin(),
                                                all.distinct->firstMembers.begin() + 3);
    EXPECT_EQ(few.distinct->firstMembers, firstThree);
    for (const std::uint32_t member : firstThree) {
      ASSERT_NE(few.keptSolution(member + 1), nullptr);
      EXPECT_EQ(*few.keptSolution(member + 1), all.solutions[member]);
    }
    EXPECT_EQ(few.solutions.size(), 3U);
  }
}

TEST(FigurePathBoundsTest, ASetKeepsNothingPastTheBoundAndSaysHowManyItWouldKeep) {
  const PathCase block{"", Structure(2, 2, 4, true), PieceSet::fromLetters("AABB"), 72};
  const FigureAnswer refused = answered(block, {.mode = AnswerMode::Keep, .mostKept = 71});
  ASSERT_TRUE(refused.keepRefused);
  EXPECT_EQ(refused.keepRefused->solutions, 72U);
  EXPECT_EQ(refused.keepRefused->bound, 71U);
  EXPECT_FALSE(refused.keepRefused->toClass);
  EXPECT_TRUE(refused.solutions.empty());
  EXPECT_EQ(refused.solutionCount, 72U);
  // Only the solutions asked for count against the bound.
  const FigureAnswer few = answered(block, {.mode = AnswerMode::Keep, .first = 71, .mostKept = 71});
  EXPECT_FALSE(few.keepRefused);
  EXPECT_EQ(few.solutions.size(), 71U);
  // Numbers asked for count one each, however far down the listing.
  const FigureAnswer numbered =
      answered(block, {.mode = AnswerMode::Keep, .only = {3, 72}, .mostKept = 1});
  ASSERT_TRUE(numbered.keepRefused);
  EXPECT_EQ(numbered.keepRefused->solutions, 2U);
  EXPECT_TRUE(
      answered(block, {.mode = AnswerMode::Keep, .only = {72}, .mostKept = 1}).keptNumbers ==
      std::vector<std::uint64_t>{72});
  const FigureAnswer classed = answered(block, {.mode = AnswerMode::KeepClassed, .mostKept = 71});
  ASSERT_TRUE(classed.keepRefused);
  EXPECT_TRUE(classed.keepRefused->toClass);
  EXPECT_FALSE(classed.distinct);
}

// The classes come with the count, and a search stopped before its end gives its partial count
// without classes.
TEST(FigurePathBoundsTest, ClassesComeWithTheCountUnlessTheSearchStopped) {
  const PieceSet set = PieceSet::fromLetters("AABBLLPTZ");
  FigureRequest request{.mode = AnswerMode::CountClasses, .method = CountMethod::Search};
  FigureAnswer whole = admitFigure(Structure(2, 3, 6, true), PrePlacement(), set);
  answerFigure(whole, request);
  ASSERT_TRUE(whole.distinct);
  EXPECT_EQ(whole.solutionCount, 81504U);
  EXPECT_EQ(whole.distinct->count, 10188U);
  EXPECT_EQ(whole.distinct->symmetries, 8U);
  SplitHooks hooks;
  hooks.stopRequested = [] { return true; };
  request.hooks = &hooks;
  // Long enough a search (minutes) to be stopped at the first poll.
  FigureAnswer stopped =
      admitFigure(Structure(2, 3, 9, true), PrePlacement(), PieceSet::fullSets(2));
  answerFigure(stopped, request);
  EXPECT_TRUE(stopped.stopped());
  EXPECT_FALSE(stopped.searchedAll());
  EXPECT_FALSE(stopped.distinct);
}

// The frontier programme past its budget: the listener hears why once, before the search
// counts instead, and the answer keeps the reason. Stopped, the programme's answer is its
// own: no count, no parts of a search that never ran.
TEST(FigurePathMethodTest, AChangeOfMethodIsHeardAndKeptAndAStopIsTheProgrammes) {
  std::vector<FrontierGiveUp> heard;
  FigureAnswer block =
      admitFigure(Structure(2, 2, 4, true), PrePlacement(), PieceSet::fromLetters("AABB"));
  answerFigure(block, {.frontier = {.memoryBudget = 1024, .onFallback = [&](const auto& fallback) {
                                      heard.push_back(fallback.reason);
                                    }}});
  EXPECT_EQ(heard, std::vector<FrontierGiveUp>{FrontierGiveUp::OverBudget});
  ASSERT_TRUE(block.fallback);
  EXPECT_EQ(block.fallback->memoryBudget, 1024U);
  EXPECT_EQ(block.method, CountMethod::Search);
  EXPECT_EQ(block.solutionCount, 72U);
  SplitHooks hooks;
  hooks.stopRequested = [] { return true; };
  FigureAnswer stopped =
      admitFigure(Structure(2, 3, 9, true), PrePlacement(), PieceSet::fullSets(2));
  answerFigure(stopped, {.hooks = &hooks});
  EXPECT_TRUE(stopped.frontierStopped);
  EXPECT_TRUE(stopped.stopped());
  EXPECT_FALSE(stopped.split);
  EXPECT_FALSE(stopped.fallback);
  EXPECT_EQ(stopped.method, CountMethod::Frontier);
}

}  // namespace
}  // namespace soma
