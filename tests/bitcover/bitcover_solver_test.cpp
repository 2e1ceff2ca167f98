// The row-bitset solver on hand-made and random matrices: its errors, its order, its cap, row
// exclusion, and agreement with the reference search of the dancing-links tests.
#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <random>
#include <stdexcept>
#include <string>

#include "bitcover/bitcover_solver.h"
#include "tests/support/reference_search.h"

namespace soma::testing {
namespace {

using Masks = std::vector<std::uint64_t>;

// The solutions of a search, collected through its visitor.
struct Collected {
  Solutions solutions;
  std::uint32_t found = 0;
  std::uint64_t calls = 0;
};

Collected collect(BitcoverSolver& solver, std::uint32_t cap) {
  Collected result;
  result.found = solver.search(cap, [&result](std::span<const std::uint32_t> rows) {
    result.solutions.emplace_back(rows.begin(), rows.end());
  });
  result.calls = solver.searchCalls();
  return result;
}

Collected collect(const Masks& rows, std::uint32_t columns, std::uint32_t cap,
                  std::uint64_t countFirst = 0) {
  BitcoverSolver solver(rows, columns, countFirst);
  return collect(solver, cap);
}

// The same problem as the reference search reads it: `columns` bits per row.
Rows referenceRows(const Masks& rows, std::uint32_t columns) {
  Rows bits(rows.size(), std::vector<bool>(columns, false));
  for (std::size_t row = 0; row < rows.size(); ++row) {
    for (std::uint32_t column = 0; column < columns; ++column) {
      bits[row][column] = (rows[row] >> column & 1U) != 0;
    }
  }
  return bits;
}

struct ErrorCase {
  std::string name;
  Masks rows;
  std::uint32_t columns;
  std::string message;
};

void PrintTo(const ErrorCase& c, std::ostream* out) {
  *out << c.name;
}

class ConstructorErrors : public ::testing::TestWithParam<ErrorCase> {};

TEST_P(ConstructorErrors, NameTheFault) {
  try {
    BitcoverSolver solver(GetParam().rows, GetParam().columns);
    FAIL() << "accepted";
  } catch (const std::invalid_argument& error) {
    EXPECT_EQ(GetParam().message, error.what());
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ConstructorErrors,
    ::testing::Values(ErrorCase{"SixtyFiveColumns",
                                {1},
                                65,
                                "A row-bitset problem has at most 64 columns, not 65"},
                      ErrorCase{"ManyColumnsNoRows",
                                {},
                                4294967295U,
                                "A row-bitset problem has at most 64 columns, not 4294967295"},
                      ErrorCase{"RowBeyondTheColumns",
                                {0b1, 0b11, std::uint64_t{1} << 34 | 1},
                                34,
                                "Row 2 covers column 34, but the problem has 34 columns"},
                      ErrorCase{"TopBitOfSixtyThree",
                                {std::uint64_t{1} << 63},
                                63,
                                "Row 0 covers column 63, but the problem has 63 columns"},
                      ErrorCase{"AnyBitWithoutColumns",
                                {0, 0b100},
                                0,
                                "Row 1 covers column 2, but the problem has 0 columns"}),
    [](const ::testing::TestParamInfo<ErrorCase>& info) { return info.param.name; });

TEST(Constructor, TakesSixtyFourColumnsAndAnyNumberOfRows) {
  const Masks rows(1000, ~std::uint64_t{0});
  BitcoverSolver solver(rows, 64);
  EXPECT_EQ(1000U, solver.rowCount());
  EXPECT_EQ(1000U, collect(solver, kAllSolutions).found);
}

TEST(ExcludeRow, RefusesARowThatDoesNotExist) {
  BitcoverSolver solver({1, 1}, 1);
  EXPECT_NO_THROW(solver.excludeRow(1));
  EXPECT_THROW(solver.excludeRow(2), std::out_of_range);
}

struct KnownAnswer {
  std::string name;
  Masks rows;
  std::uint32_t columns;
  Solutions solutions;
  std::uint64_t calls;
};

void PrintTo(const KnownAnswer& c, std::ostream* out) {
  *out << c.name;
}

class KnownSolutions : public ::testing::TestWithParam<KnownAnswer> {};

TEST_P(KnownSolutions, ComeInTheOrderOfTheChoiceRule) {
  const KnownAnswer& c = GetParam();
  const Collected all = collect(c.rows, c.columns, kAllSolutions);
  EXPECT_EQ(c.solutions, all.solutions);
  EXPECT_EQ(c.solutions.size(), all.found);
  EXPECT_EQ(c.calls, all.calls);
}

INSTANTIATE_TEST_SUITE_P(
    Matrices, KnownSolutions,
    ::testing::Values(
        // Column 0 has rows 0 and 3; row 3 leaves column 1 one row and column 2 two.
        KnownAnswer{"TwoWays", {0b011, 0b100, 0b110, 0b001}, 3, {{0, 1}, {3, 2}}, 5},
        // Columns 0 and 1 both have two rows: column 0 goes first, so row 2 comes before row 1
        // in the second solution (choosing column 1 would list it the other way round).
        KnownAnswer{
            "TieGoesToTheLowestColumn", {0b0011, 0b0110, 0b1001, 0b1100}, 4, {{0, 3}, {2, 1}}, 5},
        // Column 2 has no row: the outermost level gives up at once.
        KnownAnswer{"ColumnWithoutRows", {0b011, 0b001, 0b010}, 3, {}, 1},
        // Column 1, without rows, beats column 0 with one: the branch ends before any row.
        KnownAnswer{"EmptyColumnBeatsALowerOne", {0b001, 0b100}, 3, {}, 1},
        KnownAnswer{"NoColumnsOneEmptySolution", {0, 0}, 0, {{}}, 1},
        KnownAnswer{"NoRowsNoSolution", {}, 5, {}, 1}),
    [](const ::testing::TestParamInfo<KnownAnswer>& info) { return info.param.name; });

// Random problems of 7 to 64 columns and up to 325 rows (up to 6 words of rows): the rows of a
// planted solution, near copies of them (a column more or less) and random rows, shuffled. The
// planted rows cover every column, so each column has a row, as the reference needs: it leaves
// a column without any open nowhere.
struct RandomProblem {
  Masks rows;
  std::uint32_t columns = 0;
};

RandomProblem randomProblem(std::mt19937& random) {
  const auto pick = [&random](std::uint32_t low, std::uint32_t high) {
    return std::uniform_int_distribution<std::uint32_t>(low, high)(random);
  };
  const std::uint32_t width = pick(7, 64);
  const std::uint64_t all = width == 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << width) - 1;
  Masks planted;
  std::uint64_t left = all;
  while (left != 0) {
    std::uint64_t row = 0;
    for (std::uint32_t size = pick(1, 6); size != 0 && left != 0; --size) {
      const std::uint64_t bit = left & (~left + 1);  // lowest open column
      const std::uint64_t other = std::uint64_t{1} << pick(0, width - 1);
      row |= (left & other) != 0 ? other : bit;
      left &= ~row;
    }
    planted.push_back(row);
  }
  Masks rows = planted;
  for (std::uint32_t copy = pick(0, 60); copy != 0; --copy) {
    const std::uint64_t flip = std::uint64_t{1} << pick(0, width - 1);
    rows.push_back((planted[pick(0, static_cast<std::uint32_t>(planted.size()) - 1)] ^ flip) & all);
  }
  for (std::uint32_t extra = pick(0, 200); extra != 0; --extra) {
    std::uint64_t row = 0;
    for (std::uint32_t size = pick(3, 10); size != 0; --size) {
      row |= std::uint64_t{1} << pick(0, width - 1);
    }
    rows.push_back(row);
  }
  std::shuffle(rows.begin(), rows.end(), random);
  return {rows, width};
}

// Without its piece rule: a column is to be covered when some row has a 1 there.
ReferenceResult reference(const RandomProblem& problem, std::uint32_t cap) {
  return referenceSearch(referenceRows(problem.rows, problem.columns), false, cap);
}

TEST(RandomProblems, MatchTheReferenceSolutionsAndSearchCalls) {
  std::mt19937 random(20261224);
  std::size_t solved = 0;
  for (int trial = 0; trial < 300; ++trial) {
    const RandomProblem problem = randomProblem(random);
    const ReferenceResult expected = reference(problem, kAllSolutions);
    // Which columns are counted first must not change anything but the speed.
    const std::uint64_t countFirst = trial % 3 == 0 ? 0 : std::uint64_t{random()} << 32 | random();
    const Collected all = collect(problem.rows, problem.columns, kAllSolutions, countFirst);
    ASSERT_TRUE(sameSolutions(expected.solutions, all.solutions)) << "trial " << trial;
    ASSERT_EQ(expected.searchCalls, all.calls) << "trial " << trial;
    solved += all.found > 1 ? 1 : 0;
  }
  EXPECT_GT(solved, 100U);  // many with more than the planted solution
}

// Beyond some 8000 rows the solver stops storing which rows conflict with which and works it out
// from the columns: 9000 excluded rows more must leave the search as it was.
TEST(RandomProblems, WithThousandsOfRowsMoreExcludedSearchTheSame) {
  std::mt19937 random(20261228);
  for (int trial = 0; trial < 20; ++trial) {
    const RandomProblem problem = randomProblem(random);
    Masks padded = problem.rows;
    for (int extra = 0; extra < 9000; ++extra) {
      padded.push_back(problem.rows[random() % problem.rows.size()]);
    }
    BitcoverSolver solver(padded, problem.columns);
    for (auto row = static_cast<std::uint32_t>(problem.rows.size()); row < padded.size(); ++row) {
      solver.excludeRow(row);
    }
    const Collected expected = collect(problem.rows, problem.columns, kAllSolutions);
    const Collected found = collect(solver, kAllSolutions);
    ASSERT_TRUE(sameSolutions(expected.solutions, found.solutions)) << "trial " << trial;
    ASSERT_EQ(expected.calls, found.calls) << "trial " << trial;
  }
}

// Under a cap the search stops once the last solution wanted is found; the reference goes on
// entering the levels still open, so it counts at least as many calls.
TEST(RandomProblems, UnderACapGiveTheFirstSolutionsAndStopAtOnce) {
  std::mt19937 random(20261225);
  for (int trial = 0; trial < 200; ++trial) {
    const RandomProblem problem = randomProblem(random);
    const Solutions everything = collect(problem.rows, problem.columns, kAllSolutions).solutions;
    Collected previous;
    for (const std::uint32_t cap : {1U, 2U, 3U, 5U, 8U}) {
      const Collected capped = collect(problem.rows, problem.columns, cap);
      const ReferenceResult expected = reference(problem, cap);
      ASSERT_EQ(expected.solutions, capped.solutions) << "trial " << trial << ", cap " << cap;
      ASSERT_EQ(std::min<std::size_t>(cap, everything.size()), capped.found);
      ASSERT_LE(capped.calls, expected.searchCalls) << "trial " << trial << ", cap " << cap;
      // Each solution is a level of its own, entered after the previous one was found.
      ASSERT_LE(previous.calls, capped.calls);
      if (capped.found > previous.found) {
        ASSERT_LT(previous.calls, capped.calls);
      }
      previous = capped;
    }
  }
}

// Excluding rows is searching the matrix without them, with the row numbers of the whole.
TEST(RandomProblems, WithRowsExcludedMatchTheMatrixWithoutThem) {
  std::mt19937 random(20261226);
  for (int trial = 0; trial < 150; ++trial) {
    RandomProblem problem = randomProblem(random);
    BitcoverSolver solver(problem.rows, problem.columns);
    std::vector<std::uint32_t> kept;
    RandomProblem smaller{{}, problem.columns};
    for (std::uint32_t row = 0; row < problem.rows.size(); ++row) {
      if (random() % 4 == 0) {
        solver.excludeRow(row);
      } else {
        kept.push_back(row);
        smaller.rows.push_back(problem.rows[row]);
      }
    }
    Solutions expected = reference(smaller, kAllSolutions).solutions;
    for (auto& solution : expected) {
      for (auto& row : solution) {
        row = kept[row];
      }
    }
    const Collected first = collect(solver, kAllSolutions);
    ASSERT_EQ(expected, first.solutions) << "trial " << trial;
    // A solver searches as often as asked, each time from the same start.
    const Collected second = collect(solver, kAllSolutions);
    ASSERT_EQ(first.solutions, second.solutions) << "trial " << trial;
    ASSERT_EQ(first.calls, second.calls) << "trial " << trial;
  }
}

// 64 columns of one row each, except the last ten, which have two equal rows: 1024 solutions of
// 64 rows, 65 levels deep, the deepest the stack can be.
TEST(DeepestProblem, FillsTheWholeStack) {
  Masks rows;
  for (std::uint32_t column = 0; column < 64; ++column) {
    rows.push_back(std::uint64_t{1} << column);
    if (column >= 54) {
      rows.push_back(std::uint64_t{1} << column);
    }
  }
  BitcoverSolver solver(rows, 64);
  const Collected all = collect(solver, kAllSolutions);
  ASSERT_EQ(1024U, all.found);
  EXPECT_EQ(64U, all.solutions.front().size());
  const ReferenceResult expected = referenceSearch(referenceRows(rows, 64), false);
  EXPECT_EQ(expected.solutions, all.solutions);
  EXPECT_EQ(expected.searchCalls, all.calls);
}

TEST(CountOnly, FindsWhatTheVisitorSees) {
  std::mt19937 random(20261227);
  for (int trial = 0; trial < 50; ++trial) {
    const RandomProblem problem = randomProblem(random);
    BitcoverSolver solver(problem.rows, problem.columns);
    const Collected all = collect(solver, kAllSolutions);
    EXPECT_EQ(all.found, solver.search(kAllSolutions));
    EXPECT_EQ(all.calls, solver.searchCalls());
    EXPECT_EQ(std::min(all.found, 2U), solver.search(2));
  }
}

TEST(CapZero, FindsNothing) {
  BitcoverSolver solver({0b01, 0b10}, 2);
  EXPECT_EQ(0U, collect(solver, 0).found);
  EXPECT_EQ(1U, solver.searchCalls());
}

}  // namespace
}  // namespace soma::testing
