// The search split into parts: for every number of threads the same count and
// the same solutions in the whole search's order; shares that add up to the
// whole for any number of them; finished parts taken from an earlier run; a
// stop that keeps only the parts it finished; the solutions of some numbers
// kept, the same as the whole search's of those numbers.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <map>
#include <span>
#include <string>
#include <vector>

#include "bitcover/matrix_search.h"
#include "bitcover/split_search.h"
#include "soma/piece_set.h"
#include "soma/soma_matrix.h"
#include "tests/support/sample_figures.h"

namespace soma {
namespace {

using Rows = std::vector<std::uint32_t>;

// The name becomes part of a gtest test name, so it must be unique and hold only letters, digits
// and underscores.
struct SplitCase {
  const char* name;
  Structure figure;
  const char* letters;
};

std::vector<SplitCase> cases() {
  return {{"CubeSixFourCubePiecesAndV", samples::fullCube(), "VLLPPTT"},
          {"CubeOneFullSet", samples::fullCube(), "ABLPTVZ"},
          {"StaircaseOneFullSet", samples::staircase(), "ABLPTVZ"},
          {"CubeWithoutSolution", samples::fullCube(), "VAABBZZ"}};
}

SetSearch searchOf(const SplitCase& c) {
  return setSearchOf(SomaMatrix(c.figure, PrePlacement(), PieceSet::fromLetters(c.letters)));
}

// Gives the reference list, found on one thread without any splitting. The cap of 2^64 - 1 is too
// high to be reached.
std::vector<Rows> wholeSearch(SetSearch search) {
  std::vector<Rows> solutions;
  search.search(~std::uint64_t{0}, [&](std::span<const std::uint32_t> rows) {
    solutions.emplace_back(rows.begin(), rows.end());
  });
  return solutions;
}

class SplitSearchTest : public ::testing::TestWithParam<SplitCase> {};

TEST_P(SplitSearchTest, EveryNumberOfThreadsFindsTheWholeSearchInItsOrder) {
  const std::vector<Rows> whole = wholeSearch(searchOf(GetParam()));
  const SplitSearch split(searchOf(GetParam()));
  for (const unsigned jobs : {1U, 2U, 7U}) {
    SCOPED_TRACE(jobs);
    const SplitOutcome counted = split.run({.jobs = jobs});
    EXPECT_EQ(counted.solutions, whole.size());
    EXPECT_TRUE(counted.complete);
    EXPECT_EQ(counted.partsDone, split.partCount());
    const SplitOutcome kept = split.run({.jobs = jobs, .keepSolutions = true});
    // Comparing the lists, not just their sizes, also checks that the parts are joined in the
    // whole search's order, whichever worker finishes first.
    EXPECT_EQ(kept.kept, whole);
    // A cap keeps the first solutions of the whole search, not the first found.
    const std::uint64_t cap = whole.size() / 3 + 1;
    const SplitOutcome capped =
        split.run({.jobs = jobs, .keepSolutions = true, .maxSolutions = cap});
    // The cap is a third of the solutions plus one: 11520 would give 3841. For a case without
    // solutions it is 1, more than the list holds, and the minimum keeps the end iterator inside
    // the empty list.
    EXPECT_EQ(
        capped.kept,
        std::vector<Rows>(whole.begin(), whole.begin() + std::min<std::size_t>(cap, whole.size())));
    // Handed out as found, from workers or straight from the calling thread's search, they
    // come in the same order, up to the same cap.
    SplitHooks silent;
    // A run without hooks and one with hooks whose callbacks are left unset must behave alike. The
    // cast gives both list elements one type, which the loop needs to deduce it.
    for (SplitHooks* hooks : {static_cast<SplitHooks*>(nullptr), &silent}) {
      for (const std::uint64_t most : {cap, ~std::uint64_t{0}}) {
        std::vector<Rows> handed;
        const SplitOutcome outcome = split.run({.jobs = jobs,
                                                .maxSolutions = most,
                                                .visit =
                                                    [&handed](std::span<const std::uint32_t> rows) {
                                                      // The list grows without a lock, so the test counts
                                                      // on visits coming one at a time for any number of
                                                      // jobs.
                                                      handed.emplace_back(rows.begin(), rows.end());
                                                    },
                                                .hooks = hooks});
        EXPECT_EQ(handed,
                  std::vector<Rows>(whole.begin(),
                                    whole.begin() + std::min<std::size_t>(most, whole.size())));
        EXPECT_EQ(outcome.solutions, handed.size());
        // Reaching the cap still counts as complete; nothing is kept because keepSolutions was
        // left off.
        EXPECT_TRUE(outcome.complete);
        EXPECT_TRUE(outcome.kept.empty());
      }
    }
  }
}

// Shares are numbered from 0 to one less than their count. Equal sums of solutions, nodes and
// parts show that no part is dropped or searched twice. If there are fewer than 5000 parts, the
// last round has empty shares, which must add nothing.
TEST_P(SplitSearchTest, SharesAddUpToTheWhole) {
  const SplitSearch split(searchOf(GetParam()));
  const SplitOutcome whole = split.run({.jobs = 3});
  for (const std::uint32_t shares : {1U, 2U, 3U, 7U, 5000U}) {
    SCOPED_TRACE(shares);
    std::uint64_t solutions = 0;
    std::uint64_t nodes = 0;
    std::size_t parts = 0;
    for (std::uint32_t share = 0; share < shares; ++share) {
      const SplitOutcome one = split.run({.jobs = 1, .share = {share, shares}});
      solutions += one.solutions;
      nodes += one.nodes;
      parts += one.partsInShare;
    }
    EXPECT_EQ(solutions, whole.solutions);
    EXPECT_EQ(nodes, whole.nodes);
    EXPECT_EQ(parts, split.partCount());
  }
}

INSTANTIATE_TEST_SUITE_P(Figures, SplitSearchTest, ::testing::ValuesIn(cases()),
                         [](const auto& info) { return std::string(info.param.name); });

// Part indexes name the same work in two runs only if the cutting repeats exactly, which shares
// and resumed counts depend on.
TEST(SplitSearchTest, CutsIntoManyPartsTheSameWayEachTime) {
  const SplitSearch first(searchOf(cases()[0]));
  const SplitSearch again(searchOf(cases()[0]));
  EXPECT_GE(first.partCount(), SplitSearch::kWantedParts);
  ASSERT_EQ(first.partCount(), again.partCount());
  for (std::size_t part = 0; part < first.partCount(); ++part) {
    ASSERT_EQ(first.part(part), again.part(part));
  }
  EXPECT_EQ(first.fingerprint(), again.fingerprint());
  // Cases 0 and 1 fill the same cube with different pieces, so the fingerprint has to depend on
  // more than the figure.
  EXPECT_NE(first.fingerprint(), SplitSearch(searchOf(cases()[1])).fingerprint());
}

TEST(SplitSearchTest, PartsFinishedEarlierAreTakenAsTheyWereAndNotSearchedAgain) {
  const SplitSearch split(searchOf(cases()[0]));
  const SplitOutcome whole = split.run({.jobs = 2});
  std::map<std::uint32_t, PartCount> saved;
  SplitHooks hooks;
  // Counts no search would give for parts 0 and 5: the total shows they were taken.
  hooks.resume = [](const PartList&) {
    return std::map<std::uint32_t, PartCount>{{0, {1000000, 7}}, {5, {2000000, 9}}};
  };
  hooks.saveFinished = [&saved](const std::map<std::uint32_t, PartCount>& finished) {
    saved = finished;
  };
  SplitRequest request{.jobs = 3};
  request.hooks = &hooks;
  const SplitOutcome resumed = split.run(request);
  const SplitOutcome part0 =
      split.run({.share = {0, static_cast<std::uint32_t>(split.partCount())}});
  const SplitOutcome part5 =
      split.run({.share = {5, static_cast<std::uint32_t>(split.partCount())}});
  EXPECT_EQ(resumed.solutions, whole.solutions - part0.solutions - part5.solutions + 3000000);
  ASSERT_EQ(saved.size(), split.partCount());
  EXPECT_EQ(saved.at(5), (PartCount{2000000, 9}));
  EXPECT_EQ(saved.at(1).solutions,
            split.run({.share = {1, static_cast<std::uint32_t>(split.partCount())}}).solutions);
}

// A share of the two-set 2 x 3 x 9 box is seconds of search on two threads: a stop at the first
// poll after a part is finished finds it mid-run.
TEST(SplitSearchTest, AStopKeepsOnlyThePartsFinished) {
  const SplitSearch split(setSearchOf(SomaMatrix(Structure(2, 3, 9, true), PrePlacement(),
                                                 PieceSet::fromLetters("AABBLLPPTTVVZZ"))));
  SplitHooks hooks;
  std::size_t doneWhenPolled = 0;
  hooks.progress = [&doneWhenPolled](const SplitProgress& progress) {
    doneWhenPolled = progress.partsDone;
  };
  hooks.stopRequested = [&doneWhenPolled] { return doneWhenPolled > 0; };
  std::map<std::uint32_t, PartCount> saved;
  hooks.saveFinished = [&saved](const std::map<std::uint32_t, PartCount>& finished) {
    saved = finished;
  };
  SplitRequest request{.jobs = 2, .share = {0, 64}};
  request.hooks = &hooks;
  const SplitOutcome stopped = split.run(request);
  EXPECT_GT(stopped.partsDone, 0U);
  EXPECT_LT(stopped.partsDone, stopped.partsInShare);
  EXPECT_FALSE(stopped.complete);
  ASSERT_EQ(saved.size(), stopped.partsDone);
  // Each part finished counts what it counts searched alone; the parts cut in the middle add
  // nothing.
  std::uint64_t solutions = 0;
  for (const auto& [index, part] : saved) {
    EXPECT_EQ(index % 64, 0U);
    const SplitOutcome alone =
        split.run({.share = {index, static_cast<std::uint32_t>(split.partCount())}});
    EXPECT_EQ(part, (PartCount{alone.solutions, alone.nodes})) << index;
    solutions += alone.solutions;
  }
  EXPECT_EQ(stopped.solutions, solutions);
}

// Solutions kept by number, on figures whose parts hold several solutions each: the numbers
// that open and close a part, two in one part, the first and the last of all, and one past the
// last, from the count of the parts in order and the walk of the parts that hold them.
struct WantedCase {
  const char* name;
  Structure figure;
  const char* letters;
};

class SplitWantedTest : public ::testing::TestWithParam<WantedCase> {
 protected:
  SetSearch searchOfCase() const {
    return setSearchOf(
        SomaMatrix(GetParam().figure, PrePlacement(), PieceSet::fromLetters(GetParam().letters)));
  }
};

// The solutions of the parts before each part and in it, by the parts searched alone.
std::vector<std::uint64_t> partStarts(const SplitSearch& split, SetSearch search) {
  std::vector<std::uint64_t> starts = {0};
  for (std::size_t part = 0; part < split.partCount(); ++part) {
    starts.push_back(starts.back() + search.searchPart(split.part(part), ~std::uint64_t{0}, {}));
  }
  return starts;
}

// The numbers that open and close the first, a middle and the last part of several solutions,
// and the ends.
std::vector<std::uint64_t> numbersAtBoundaries(const std::vector<std::uint64_t>& starts) {
  std::vector<std::size_t> several;
  for (std::size_t part = 0; part + 1 < starts.size(); ++part) {
    if (starts[part + 1] - starts[part] >= 2) {
      several.push_back(part);
    }
  }
  const std::uint64_t total = starts.back();
  std::vector<std::uint64_t> numbers = {1, total, total + 1};
  for (const std::size_t part : {several.front(), several[several.size() / 2], several.back()}) {
    numbers.insert(numbers.end(), {starts[part] + 1, starts[part] + 2, starts[part + 1]});
  }
  std::sort(numbers.begin(), numbers.end());
  numbers.erase(std::unique(numbers.begin(), numbers.end()), numbers.end());
  return numbers;
}

TEST_P(SplitWantedTest, KeepsTheWholeSearchsSolutionsOfTheNumbersWanted) {
  const std::vector<Rows> whole = wholeSearch(searchOfCase());
  const SplitSearch split(searchOfCase());
  const std::vector<std::uint64_t> starts = partStarts(split, searchOfCase());
  ASSERT_EQ(starts.back(), whole.size());
  const std::vector<std::uint64_t> wanted = numbersAtBoundaries(starts);
  ASSERT_GE(wanted.size(), 8U);
  SplitHooks silent;
  for (const unsigned jobs : {1U, 3U, 8U}) {
    for (SplitHooks* hooks : {static_cast<SplitHooks*>(nullptr), &silent}) {
      SCOPED_TRACE(testing::Message() << jobs << " jobs, hooks " << (hooks != nullptr));
      // A cap keeps the numbers up to it; counted on, the count is the search's up to the cap.
      for (const std::uint64_t cap : {~std::uint64_t{0}, wanted[wanted.size() / 2]}) {
        for (const bool countAll : {false, true}) {
          const SplitOutcome outcome = split.run({.jobs = jobs,
                                                  .maxSolutions = cap,
                                                  .hooks = hooks,
                                                  .wanted = wanted,
                                                  .countAll = countAll});
          std::vector<std::uint64_t> numbers;
          std::vector<Rows> rows;
          for (const std::uint64_t number : wanted) {
            if (number <= std::min<std::uint64_t>(cap, whole.size())) {
              numbers.push_back(number);
              rows.push_back(whole[number - 1]);
            }
          }
          EXPECT_EQ(outcome.keptNumbers, numbers);
          EXPECT_EQ(outcome.kept, rows);
          EXPECT_TRUE(outcome.complete);
          const std::uint64_t upTo = std::min<std::uint64_t>(cap, whole.size());
          // Without countAll, the parts are counted through the one holding the last number.
          const std::uint64_t throughHolding =
              *std::lower_bound(starts.begin(), starts.end(), std::min(upTo, wanted.back()));
          EXPECT_EQ(outcome.solutions, countAll ? upTo : std::min(cap, throughHolding));
        }
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Figures, SplitWantedTest,
                         ::testing::Values(WantedCase{"TwoByTwoByFourAABB",
                                                      Structure(2, 2, 4, true), "AABB"},
                                           WantedCase{"TwoByThreeBySixAABBLLPTZ",
                                                      Structure(2, 3, 6, true), "AABBLLPTZ"}),
                         [](const auto& info) { return std::string(info.param.name); });

const SplitSearch& twoSetBox() {
  static const SplitSearch split(setSearchOf(SomaMatrix(Structure(2, 3, 9, true), PrePlacement(),
                                                        PieceSet::fromLetters("AABBLLPPTTVVZZ"))));
  return split;
}

// Stopped on its way to a far number, the run is partial: it has counted the first parts in
// order and kept every solution wanted up to its count, each the right one. Stopped after some
// parts are finished (the 2 x 3 x 9 box, whose first part holds 61526 solutions: the second
// part, searched beside it and only counted, is walked after the stop), or in the first part
// (the 3 x 3 x 6 box's, a second of search), which is walked as it is counted and keeps the
// solutions it met, as a listing would have shown them.
TEST(SplitWantedTest, AStopOnTheWayToAFarSolutionKeepsTheRightRowsUpToItsCount) {
  struct StopCase {
    Structure box;
    bool inFirstPart;
  };
  const std::vector<std::uint64_t> asked = {1, 2, 5, 61527, 61530};
  for (const StopCase& c :
       {StopCase{Structure(2, 3, 9, true), false}, StopCase{Structure(3, 3, 6, true), true}}) {
    SCOPED_TRACE(c.inFirstPart);
    const SplitSearch split(
        setSearchOf(SomaMatrix(c.box, PrePlacement(), PieceSet::fromLetters("AABBLLPPTTVVZZ"))));
    std::vector<Rows> first;
    split.run(
        {.maxSolutions = asked.back(), .visit = [&first](std::span<const std::uint32_t> rows) {
           first.emplace_back(rows.begin(), rows.end());
         }});
    ASSERT_EQ(first.size(), asked.back());
    SplitHooks hooks;
    std::size_t doneWhenPolled = 0;
    hooks.progress = [&doneWhenPolled](const SplitProgress& progress) {
      doneWhenPolled = progress.partsDone;
    };
    hooks.stopRequested = [&] { return c.inFirstPart || doneWhenPolled > 0; };
    std::vector<std::uint64_t> wanted = asked;
    wanted.push_back(4000000000);
    const SplitOutcome stopped = split.run({.jobs = 2, .hooks = &hooks, .wanted = wanted});
    EXPECT_FALSE(stopped.complete);
    EXPECT_LT(stopped.partsDone, stopped.partsInShare);
    EXPECT_GT(stopped.solutions, 0U);
    std::vector<std::uint64_t> numbers;
    std::vector<Rows> rows;
    for (const std::uint64_t number : asked) {
      if (number <= stopped.solutions) {
        numbers.push_back(number);
        rows.push_back(first[number - 1]);
      }
    }
    EXPECT_EQ(stopped.keptNumbers, numbers);
    EXPECT_EQ(stopped.kept, rows);
  }
}

// Parts of tens of thousands of solutions each go to the visitor in many batches, packed against
// the solution before: on threads they come as the calling thread's own search hands them.
TEST(SplitSearchTest, LargePartsHandedOutOnThreadsComeAsTheSearchFindsThem) {
  const SplitSearch& split = twoSetBox();
  const auto digestOf = [&split](unsigned jobs, SplitHooks* hooks) {
    std::uint64_t digest = 0xCBF29CE484222325;
    std::uint64_t solutions = 0;
    split.run({.jobs = jobs,
               .share = {0, 16000},
               .visit =
                   [&](std::span<const std::uint32_t> rows) {
                     ++solutions;
                     for (const std::uint32_t row : rows) {
                       digest = (digest ^ row) * 0x100000001B3;
                     }
                     digest = (digest ^ 0xFFFFFFFF) * 0x100000001B3;
                   },
               .hooks = hooks});
    return std::pair{solutions, digest};
  };
  const auto alone = digestOf(1, nullptr);
  ASSERT_GT(alone.first, 100000U);
  SplitHooks silent;
  EXPECT_EQ(digestOf(1, &silent), alone);
  EXPECT_EQ(digestOf(4, &silent), alone);
}

}  // namespace
}  // namespace soma
