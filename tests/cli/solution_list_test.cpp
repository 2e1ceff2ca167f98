// The --show lists: what each form asks for, and which lists are refused.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "cli/solution_list.h"

namespace soma::cli {
namespace {

struct ListCase {
  std::string text;
  // How many solutions the figure is taken to have.
  std::uint64_t count;
  // In the order asked, repeats included.
  std::vector<std::uint64_t> numbers;
  // The first in the list's order that exceeds `count`.
  std::uint64_t firstMissing;  // 0: every number exists
  friend void PrintTo(const ListCase& test, std::ostream* out) {
    *out << test.text << " of " << test.count;
  }
};

class ShowList : public testing::TestWithParam<ListCase> {};

// A list either gives all its numbers or none: one missing number leaves numbers() without a
// value, and firstMissing() names it. That last check stands outside the branches, so complete
// lists have to report 0 as well.
TEST_P(ShowList, AsksForTheseNumbers) {
  const SolutionList list = SolutionList::parse(GetParam().text);
  const auto numbers = list.numbers(GetParam().count);
  if (GetParam().firstMissing == 0) {
    ASSERT_TRUE(numbers.has_value());
    EXPECT_EQ(*numbers, GetParam().numbers);
    // A list shown as the solutions are found: each number once, after the smaller ones.
    const std::vector<std::uint64_t>& asked = GetParam().numbers;
    // adjacent_find looks for a neighbour pair that does not rise. For 3,1,3 it stops at 3 >= 1,
    // so increasing() has to be false; lists of one number or none have no such pair and count as
    // increasing.
    EXPECT_EQ(list.increasing(), std::adjacent_find(asked.begin(), asked.end(),
                                                    std::greater_equal<>()) == asked.end());
    if (list.increasing()) {
      // Goes over all existing numbers, so asks() has to say no to the unlisted ones too.
      for (std::uint64_t number = 1; number <= GetParam().count; ++number) {
        EXPECT_EQ(list.asks(number), std::find(asked.begin(), asked.end(), number) != asked.end())
            << number;
      }
    }
  } else {
    EXPECT_FALSE(numbers.has_value());
  }
  EXPECT_EQ(list.firstMissing(GetParam().count), GetParam().firstMissing);
}

// In "1,3-8" of 5 the numbers up to 5 exist, so 6 is the first missing. "all" of 0 solutions is
// complete, while "1" of 0 is not. 4294967295 is the largest number the parser takes; here it
// parses and is then missing.
INSTANTIATE_TEST_SUITE_P(
    Forms, ShowList,
    testing::Values(ListCase{"all", 3, {1, 2, 3}, 0}, ListCase{"all", 0, {}, 0},
                    ListCase{"none", 5, {}, 0}, ListCase{"1", 1, {1}, 0},
                    ListCase{"1,5,7-9", 9, {1, 5, 7, 8, 9}, 0}, ListCase{"3,1,3", 3, {3, 1, 3}, 0},
                    ListCase{"2-4,3", 4, {2, 3, 4, 3}, 0}, ListCase{"4-4", 4, {4}, 0},
                    ListCase{"007", 7, {7}, 0}, ListCase{"+3-+4", 4, {3, 4}, 0},
                    ListCase{"1", 0, {}, 1}, ListCase{"2,9", 5, {}, 9}, ListCase{"1,3-8", 5, {}, 6},
                    ListCase{"4294967295", 1, {}, 4294967295U}));

// The text of the list, then the whole message expected.
class BadShowList : public testing::TestWithParam<std::pair<std::string, std::string>> {};

TEST_P(BadShowList, IsRefusedInTheUsersWords) {
  try {
    SolutionList::parse(GetParam().first);
    ADD_FAILURE() << "accepted";
  } catch (const std::invalid_argument& error) {
    EXPECT_EQ(std::string(error.what()), GetParam().second);
  }
}

const std::string kNotANumber = " is not a solution number, a range like 7-9, 'all' or 'none'";
const std::string kNumbered = ": solutions are numbered from 1 to 4294967295";

// A message quotes the part at fault, not the whole list: "1-99999999999" is refused for its upper
// bound alone. 4294967296 is one past the limit. "-3" is refused as no number at all, not as too
// small.
INSTANTIATE_TEST_SUITE_P(
    Forms, BadShowList,
    testing::Values(std::pair{std::string(""), "''" + kNotANumber},
                    std::pair{std::string("x"), "'x'" + kNotANumber},
                    std::pair{std::string("1,"), "''" + kNotANumber},
                    std::pair{std::string("-3"), "'-3'" + kNotANumber},
                    std::pair{std::string("1-2-3"), "'1-2-3'" + kNotANumber},
                    std::pair{std::string("ALL"), "'ALL'" + kNotANumber},
                    std::pair{std::string("0"), "'0' is too small" + kNumbered},
                    std::pair{std::string("4294967296"), "'4294967296' is too large" + kNumbered},
                    // A range too large to count is still a range, and says so.
                    std::pair{std::string("99999999999999999999999"),
                              "'99999999999999999999999' is too large" + kNumbered},
                    std::pair{std::string("1-99999999999"),
                              "'99999999999' is too large" + kNumbered},
                    std::pair{std::string("5-2"), std::string("'5-2' runs backwards; write 2-5")}));

}  // namespace
}  // namespace soma::cli
