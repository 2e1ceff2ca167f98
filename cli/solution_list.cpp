/*
 * Parses a --show list into ranges kept in the order written, or into a flag for "all", and
 * answers questions about it once the number of solutions is known. "none" is a list without
 * ranges. The queries rely on parse() letting through only ranges with 1 <= first <= last.
 */
#include "cli/solution_list.h"

#include <algorithm>
#include <iterator>
#include <stdexcept>

#include "cli/number_option.h"
#include "soma/index_limits.h"
#include "structure/figure_error.h"

namespace soma::cli {
namespace {

// Solutions are counted in 32 bits; a number above the largest is refused
// rather than risking an overflow.
constexpr std::uint64_t kLargestNumber = kAllSolutions;

// `item` is the whole entry and `text` the one number in it: "7-x" is refused quoting the entry,
// "0-3" quoting just the 0.
std::uint64_t parseNumber(const std::string& text, const std::string& item) {
  const WholeNumber reading = readWholeNumber(text, 1, kLargestNumber);
  switch (reading.outcome) {
    case WholeNumber::Outcome::Number:
      break;
    case WholeNumber::Outcome::NotANumber:
      throw std::invalid_argument(soma::quoted(item) +
                                  " is not a solution number, a range like 7-9, 'all' or 'none'");
    case WholeNumber::Outcome::TooSmall:
    case WholeNumber::Outcome::TooLarge:
      throw std::invalid_argument(wholeNumberFault(reading, text) +
                                  ": solutions are numbered from 1 to " +
                                  std::to_string(kLargestNumber));
  }
  return reading.value;
}

}  // namespace

SolutionList SolutionList::parse(const std::string& text) {
  SolutionList list;
  if (text == "all") {
    list.all_ = true;
    return list;
  }
  if (text == "none") {
    return list;
  }
  std::size_t start = 0;
  for (;;) {
    const std::size_t comma = text.find(',', start);
    // After the last comma `comma` is npos, and the oversized length makes substr take the rest.
    const std::string item = text.substr(start, comma - start);
    const std::size_t dash = item.find('-');
    Range range{};
    range.first = parseNumber(item.substr(0, dash), item);
    range.last = dash == std::string::npos ? range.first : parseNumber(item.substr(dash + 1), item);
    if (range.last < range.first) {
      throw std::invalid_argument(soma::quoted(item) + " runs backwards; write " +
                                  std::to_string(range.last) + "-" + std::to_string(range.first));
    }
    list.ranges_.push_back(range);
    if (comma == std::string::npos) {
      return list;
    }
    start = comma + 1;
  }
}

std::optional<std::vector<std::uint64_t>> SolutionList::numbers(std::uint64_t count) const {
  std::vector<std::uint64_t> shown;
  if (all_) {
    for (std::uint64_t number = 1; number <= count; ++number) {
      shown.push_back(number);
    }
    return shown;
  }
  for (const Range& range : ranges_) {
    // Checked before the range is expanded, so a huge range beyond `count` costs no memory.
    if (range.last > count) {
      return std::nullopt;
    }
    for (std::uint64_t number = range.first; number <= range.last; ++number) {
      shown.push_back(number);
    }
  }
  return shown;
}

// "none" gives 0, since no range raises the start value; nullopt is kept for "all", which has no
// upper end.
std::optional<std::uint64_t> SolutionList::largest() const {
  if (all_) {
    return std::nullopt;
  }
  std::uint64_t largest = 0;
  for (const Range& range : ranges_) {
    largest = std::max(largest, range.last);
  }
  return largest;
}

std::vector<std::uint64_t> SolutionList::numbersWithin(std::uint64_t count) const {
  std::vector<std::uint64_t> shown;
  const auto add = [&](std::uint64_t first, std::uint64_t last) {
    // Clips instead of refusing: 7-9 among 8 solutions adds 7 and 8, and among 5 adds nothing.
    for (std::uint64_t number = first; number <= std::min(last, count); ++number) {
      shown.push_back(number);
    }
  };
  if (all_) {
    add(1, count);
    return shown;
  }
  for (const Range& range : ranges_) {
    add(range.first, range.last);
  }
  return shown;
}

// Comparing neighbours is enough because no range runs backwards. "1-3,4" passes; "1-3,3" fails,
// as 3 <= 3. "all" and "none" have no ranges and pass.
bool SolutionList::increasing() const {
  return std::adjacent_find(ranges_.begin(), ranges_.end(),
                            [](const Range& before, const Range& after) {
                              return after.first <= before.last;
                            }) == ranges_.end();
}

bool SolutionList::asks(std::uint64_t number) const {
  if (all_) {
    return true;
  }
  // The ranges of an increasing list are sorted: only the last one starting at or before
  // `number` can hold it.
  const auto after = std::upper_bound(
      ranges_.begin(), ranges_.end(), number,
      [](std::uint64_t wanted, const Range& range) { return wanted < range.first; });
  // For "1,5,7-9" and 6, `after` is 7-9 and the range before it ends at 5, so 6 is not asked for.
  // When `after` is the first range, every range starts above `number`.
  return after != ranges_.begin() && number <= std::prev(after)->last;
}

// Goes by the list's order, not by size. For 7-9, a count of 5 gives 7, and a count of 8 gives 9,
// the first number past the count. 0 can mean that nothing is missing because solutions are
// numbered from 1.
std::uint64_t SolutionList::firstMissing(std::uint64_t count) const {
  for (const Range& range : ranges_) {
    if (range.last > count) {
      return range.first > count ? range.first : count + 1;
    }
  }
  return 0;
}

}  // namespace soma::cli
