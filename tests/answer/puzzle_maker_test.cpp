// The puzzle maker against a plain counter written here: every solution found by a search of
// its own over the matrix's placements, and every set of pieces drawn from them counted by
// a map, so that the answer's one solution, its minimality, its proof's counts and its choice
// among the smallest sets are checked without the maker's masks and index.
#include "answer/puzzle_maker.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "tests/support/sample_figures.h"

namespace soma {
namespace {

using Rows = std::vector<std::uint32_t>;

// Every solution as ascending rows: the lowest empty cell is filled by each placement that
// starts there with a piece not used yet.
class PlainCounter {
 public:
  // Cells of the box outside the figure are marked covered from the start, so the search never
  // tries to fill them and a placement that reaches one is turned down by the same test that keeps
  // two pieces apart.
  explicit PlainCounter(const SomaMatrix& matrix) : matrix_(matrix) {
    const std::int32_t cells = matrix.structure().cellCount();
    startingAt_.resize(static_cast<std::size_t>(cells));
    covered_.assign(static_cast<std::size_t>(cells), true);
    for (std::int32_t cell = 0; cell < cells; ++cell) {
      covered_[static_cast<std::size_t>(cell)] = !matrix.structure().isFilled(cell);
    }
    for (std::uint32_t row = 0; row < matrix.placements().size(); ++row) {
      // Filing each row under cells[0] relies on that being the placement's lowest cell. Otherwise
      // a piece covering the lowest empty cell would be filed elsewhere and its solutions missed.
      startingAt_[matrix.placements()[row].cells[0]].push_back(row);
    }
  }

  // Meant for one call per counter, since found_ gathers solutions and is not cleared between
  // calls.
  std::vector<Rows> solutions() {
    search();
    return found_;
  }

 private:
  // Backtracks depth first. Exactly one piece of a solution covers the lowest empty cell, so each
  // solution is reached along a single path and found_ holds no duplicates.
  void search() {
    const auto empty = std::find(covered_.begin(), covered_.end(), false);
    if (empty == covered_.end()) {
      // Sorts a copy, because chosen_ must keep its order of placing for the pop_back calls that
      // unwind the search.
      Rows rows = chosen_;
      std::sort(rows.begin(), rows.end());
      found_.push_back(rows);
      return;
    }
    for (const std::uint32_t row :
         startingAt_[static_cast<std::size_t>(empty - covered_.begin())]) {
      const Placement& placement = matrix_.placements()[row];
      // The shift binds tighter than the &, so this reads the piece's own bit: with used_ at
      // binary 101, piece 2 gives 1 and is taken, piece 1 gives 0 and is free.
      const bool fits = (used_ >> placement.piece & 1) == 0 &&
                        std::none_of(placement.cubes().begin(), placement.cubes().end(),
                                     [this](std::uint32_t cell) { return covered_[cell]; });
      if (!fits) {
        continue;
      }
      place(placement, true);
      chosen_.push_back(row);
      search();
      chosen_.pop_back();
      place(placement, false);
    }
  }

  void place(const Placement& placement, bool on) {
    // The XOR flips the bit whatever `on` says, so calls must come in pairs, on then off, for the
    // same placement; search keeps this by undoing each placement right after its recursion.
    used_ ^= 1u << placement.piece;
    for (const std::uint32_t cell : placement.cubes()) {
      covered_[cell] = on;
    }
  }

  // Held by reference, so the matrix must outlive the counter.
  const SomaMatrix& matrix_;
  std::vector<std::vector<std::uint32_t>> startingAt_;
  std::vector<bool> covered_;
  std::uint32_t used_ = 0;
  Rows chosen_;
  std::vector<Rows> found_;
};

// How many solutions hold each set of `size` rows drawn from some solution.
std::map<Rows, std::uint64_t> holdersOfSets(const std::vector<Rows>& solutions, std::size_t size) {
  std::map<Rows, std::uint64_t> holders;
  for (const Rows& rows : solutions) {
    std::vector<bool> pick(rows.size(), false);
    // Starting with the chosen flags in front gives the greatest arrangement, from which
    // prev_permutation visits each choice once: 2 rows out of 7 make 21 sets. Size 0 makes one
    // empty set per solution, and size must not exceed the rows of a solution.
    std::fill(pick.begin(), pick.begin() + static_cast<std::ptrdiff_t>(size), true);
    do {
      Rows set;
      for (std::size_t i = 0; i < rows.size(); ++i) {
        if (pick[i]) {
          set.push_back(rows[i]);
        }
      }
      // The rows were ascending and are picked in order, so the same set drawn from two solutions
      // gives the same key and its count is the number of solutions holding it.
      ++holders[set];
    } while (std::prev_permutation(pick.begin(), pick.end()));
  }
  return holders;
}

std::uint32_t cubesOf(const SomaMatrix& matrix, const Rows& rows) {
  std::uint32_t cubes = 0;
  for (const std::uint32_t row : rows) {
    cubes += matrix.placements()[row].cubeCount;
  }
  return cubes;
}

std::string lettersOf(const SomaMatrix& matrix, const Rows& rows) {
  std::string letters;
  for (const std::uint32_t row : rows) {
    letters.push_back(letterOfPiece(matrix.placements()[row].piece));
  }
  // Sorted so that two sets compare by their letters alone, whatever the order of their rows.
  std::sort(letters.begin(), letters.end());
  return letters;
}

class PuzzleOfLibraryFigure : public ::testing::TestWithParam<std::string> {};

TEST_P(PuzzleOfLibraryFigure, LeavesOneSolutionAndNoSmallerSetDoesWithTheProofCounted) {
  const Structure figure =
      GetParam() == "cube" ? samples::fullCube() : samples::libraryFigure(GetParam());
  FigureAnswer answer = admitFigure(figure, {});
  const PuzzleAnswer made = makePuzzle(answer);
  ASSERT_EQ(made.refusal, PuzzleRefusal::None);
  const Puzzle& puzzle = made.puzzle;
  const SomaMatrix& matrix = *answer.matrix;
  const std::vector<Rows> solutions = PlainCounter(matrix).solutions();
  ASSERT_EQ(puzzle.solutions, solutions.size());
  ASSERT_GE(solutions.size(), 2u);

  // The keys of holdersOfSets are ascending, so the given rows must be sorted before they are
  // looked up.
  Rows given = puzzle.given;
  std::sort(given.begin(), given.end());
  const std::size_t size = given.size();
  const std::map<Rows, std::uint64_t> ofSize = holdersOfSets(solutions, size);
  ASSERT_EQ(ofSize.count(given), 1u);
  EXPECT_EQ(ofSize.at(given), 1u) << "the pieces given leave one solution";
  EXPECT_EQ(cubesOf(matrix, given), puzzle.cubesGiven);

  ASSERT_EQ(puzzle.smallerSets.size(), size);
  // Begins at the empty set, which all the solutions share, so smallerSets[0] is 1. Every set here
  // comes from some solution and has at least one holder; a count of exactly 1 would mean that
  // fewer pieces suffice.
  for (std::size_t smaller = 0; smaller < size; ++smaller) {
    const std::map<Rows, std::uint64_t> sets = holdersOfSets(solutions, smaller);
    EXPECT_EQ(puzzle.smallerSets[smaller], sets.size()) << "sets of " << smaller;
    for (const auto& [set, holders] : sets) {
      EXPECT_GE(holders, 2u) << "a set of " << smaller << " pieces leaves one solution";
    }
  }

  std::uint64_t pinning = 0;
  std::uint32_t fewestCubes = cubesOf(matrix, given);
  std::string firstLetters = lettersOf(matrix, given);
  for (const auto& [set, holders] : ofSize) {
    if (holders != 1) {
      continue;
    }
    ++pinning;
    const std::uint32_t cubes = cubesOf(matrix, set);
    EXPECT_GE(cubes, puzzle.cubesGiven) << "a set of as many pieces gives fewer cubes";
    if (cubes == puzzle.cubesGiven) {
      // Starts from the letters of the set given and can only move earlier in the alphabet, so the
      // final comparison fails if an equally small set with as few cubes comes first.
      firstLetters = std::min(firstLetters, lettersOf(matrix, set));
    }
    fewestCubes = std::min(fewestCubes, cubes);
  }
  EXPECT_EQ(puzzle.tiedSets, pinning);
  EXPECT_EQ(firstLetters, lettersOf(matrix, given));
}

INSTANTIATE_TEST_SUITE_P(CubeAndLibrary, PuzzleOfLibraryFigure,
                         ::testing::Values("cube", "tower", "dog", "podium", "staircase", "chair",
                                           "lighthouse", "snake", "well"),
                         [](const auto& info) {
                           return samples::libraryFigureTestName(info.param);
                         });

TEST(PuzzleMaker, NeedsNoPieceForOneSolutionAndHasNoneForNoSolution) {
  FigureAnswer camel = admitFigure(samples::libraryFigure("camel"), {});
  const PuzzleAnswer one = makePuzzle(camel);
  EXPECT_EQ(one.refusal, PuzzleRefusal::None);
  EXPECT_EQ(one.puzzle.solutions, 1u);
  EXPECT_TRUE(one.puzzle.given.empty());
  // With no piece given there is no smaller size to prove anything about, hence no counts.
  EXPECT_TRUE(one.puzzle.smallerSets.empty());

  for (const char* name : {"exploded-cube", "pegboard", "bridge"}) {
    FigureAnswer none = admitFigure(samples::libraryFigure(name), {});
    const PuzzleAnswer made = makePuzzle(none);
    EXPECT_EQ(made.refusal, PuzzleRefusal::None) << name;
    EXPECT_EQ(made.puzzle.solutions, 0u) << name;
    EXPECT_TRUE(made.puzzle.given.empty()) << name;
  }
}

TEST(PuzzleMaker, GivesTheSameAnswerOnAnyNumberOfThreads) {
  for (const char* name : {"cube", "tower"}) {
    FigureAnswer figure = admitFigure(
        std::string(name) == "cube" ? samples::fullCube() : samples::libraryFigure(name), {});
    // findPuzzle works on the solutions kept in the answer, so they are listed first; the run on
    // one thread is then the reference for the others.
    answerFigure(figure, {.mode = AnswerMode::Keep});
    const Puzzle alone = findPuzzle(*figure.matrix, figure.solutions, 1);
    for (const unsigned jobs : {2u, 3u, 8u}) {
      const Puzzle shared = findPuzzle(*figure.matrix, figure.solutions, jobs);
      EXPECT_EQ(shared.solution, alone.solution) << name << jobs;
      EXPECT_EQ(shared.given, alone.given) << name << jobs;
      EXPECT_EQ(shared.smallerSets, alone.smallerSets) << name << jobs;
      EXPECT_EQ(shared.tiedSets, alone.tiedSets) << name << jobs;
    }
  }
}

TEST(PuzzleMaker, RefusesMoreSolutionsThanItsBoundBeforeKeepingAny) {
  FigureAnswer cube = admitFigure(samples::fullCube(), {});
  // The bound is inclusive: 11519 refuses the cube's 11520 solutions while 11520 admits them. A
  // refusal still reports the full count.
  const PuzzleAnswer made = makePuzzle(cube, 1, 11519);
  EXPECT_EQ(made.refusal, PuzzleRefusal::TooMany);
  EXPECT_EQ(made.puzzle.solutions, 11520u);
  EXPECT_TRUE(cube.solutions.empty());
  FigureAnswer within = admitFigure(samples::fullCube(), {});
  EXPECT_EQ(makePuzzle(within, 1, 11520).refusal, PuzzleRefusal::None);
}

}  // namespace
}  // namespace soma
