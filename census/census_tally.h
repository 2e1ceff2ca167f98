// What a census adds up to: how many figures, how many can be built, how many have exactly one
// solution and exactly one distinct solution, the sum of their counts, a histogram of the
// counts and the figures with the most solutions. A tally of shares added together is the
// tally of the whole, whatever the order: the leaders are ordered by their count, then their
// code.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace soma {

struct CensusLeader {
  std::string code;
  std::uint64_t solutions = 0;
  std::uint64_t distinct = 0;

  friend bool operator==(const CensusLeader&, const CensusLeader&) = default;
};

// The histogram's bins: 0, 1, 2, 3-4, 5-8, ..., each up to a power of two.
struct CountBin {
  std::uint64_t from = 0;
  std::uint64_t to = 0;
};
std::size_t binOf(std::uint64_t solutions);
CountBin countBin(std::size_t bin);

struct CensusTally {
  // The leaders kept.
  static constexpr std::size_t kLeaders = 10;

  std::uint64_t figures = 0;
  std::uint64_t buildable = 0;
  std::uint64_t oneSolution = 0;
  std::uint64_t oneDistinct = 0;
  std::uint64_t solutions = 0;
  std::vector<std::uint64_t> histogram;  // figures by binOf(solutions)
  std::vector<CensusLeader> leaders;     // most solutions first, then by code

  void add(const std::string& code, std::uint64_t solutions, std::uint64_t distinct);
  void add(const CensusTally& other);

  friend bool operator==(const CensusTally&, const CensusTally&) = default;
};

}  // namespace soma
