// The solutions that `solve --show` asks for: `all`, `none`, or a list of
// numbers and ranges such as `1,5,7-9`.
//
// Numbers count from 1, in the dialogue's order. A list keeps the user's
// order and repeats (`3,1,3` shows solution 3, then 1, then 3 again): it is
// what they asked to see. Parsing happens with the options, before any
// search, so a malformed list is a usage error at once; whether a number
// exists is only known after the search.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace soma::cli {

class SolutionList {
 public:
  // Throws std::invalid_argument with the user's words for a malformed list.
  static SolutionList parse(const std::string& text);

  // The numbers to show among `count` solutions, in the order asked.
  // Returns nullopt when some number is beyond `count`; firstMissing() then
  // names the first such number.
  std::optional<std::vector<std::uint64_t>> numbers(std::uint64_t count) const;
  std::uint64_t firstMissing(std::uint64_t count) const;
  // The largest number asked for (0 for none); nullopt for all.
  std::optional<std::uint64_t> largest() const;
  // The numbers asked for that are among `count` solutions, in the order
  // asked: what a search cut short can still show.
  std::vector<std::uint64_t> numbersWithin(std::uint64_t count) const;
  // Whether each number asked for comes once and after the smaller ones (as with `all`):
  // such a list can be shown as the search finds the solutions.
  bool increasing() const;
  // Of an increasing list: whether `number` is asked for.
  bool asks(std::uint64_t number) const;

 private:
  struct Range {
    std::uint64_t first;
    std::uint64_t last;
  };

  bool all_ = false;
  std::vector<Range> ranges_;
};

}  // namespace soma::cli
