/*
 * Runs parseInteger over a table of texts and checks both of its results: the returned flag and
 * the number written through the reference. One parameterized test serves every row, so a new rule
 * needs only a new ParseCase.
 */
#include "structure/parse_integer.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace soma {
namespace {

struct ParseCase {
  std::string text;
  std::optional<std::int32_t> value;  // nullopt: the conversion fails
};

void PrintTo(const ParseCase& c, std::ostream* os) {
  *os << testing::PrintToString(c.text);
}

class ParseIntegerTest : public testing::TestWithParam<ParseCase> {};

TEST_P(ParseIntegerTest, ConvertsWholeWordsOnly) {
  const ParseCase& c = GetParam();
  // No row expects 4242, so finding it afterwards means the target was not written.
  std::int32_t value = 4242;
  const bool converted = parseInteger(c.text, value);
  ASSERT_EQ(converted, c.value.has_value()) << "text: [" << c.text << "]";
  // A failure must leave the target untouched.
  EXPECT_EQ(value, c.value.value_or(4242)) << "text: [" << c.text << "]";
}

// Blanks are accepted before the number but not after it, and one past either end of the 32-bit
// range fails instead of wrapping. The last row passes its length because a plain literal would
// end at the NUL and leave "1", a valid number.
INSTANTIATE_TEST_SUITE_P(
    Words, ParseIntegerTest,
    testing::Values(ParseCase{"12", 12}, ParseCase{"+7", 7}, ParseCase{"007", 7},
                    ParseCase{"-3", -3}, ParseCase{"0", 0}, ParseCase{"-0", 0},
                    ParseCase{" \t\r\v\f\n5", 5}, ParseCase{"2147483647", 2147483647},
                    ParseCase{"-2147483648", INT32_MIN}, ParseCase{"0000000000000000000000042", 42},
                    ParseCase{"12abc", std::nullopt}, ParseCase{"abc", std::nullopt},
                    ParseCase{"1.5", std::nullopt}, ParseCase{"0x10", std::nullopt},
                    ParseCase{"+", std::nullopt}, ParseCase{"-", std::nullopt},
                    ParseCase{"", std::nullopt}, ParseCase{"   ", std::nullopt},
                    ParseCase{"12 ", std::nullopt}, ParseCase{"+-1", std::nullopt},
                    ParseCase{"+ 1", std::nullopt}, ParseCase{"2147483648", std::nullopt},
                    ParseCase{"-2147483649", std::nullopt},
                    ParseCase{"99999999999999999999", std::nullopt},
                    ParseCase{std::string("1\0", 2), std::nullopt}));

}  // namespace
}  // namespace soma
