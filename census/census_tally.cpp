/*
 * Folds single figures or whole tallies into running sums, a histogram that grows on demand and a
 * short list of leaders, kept sorted by one helper that both ways of adding share.
 */
#include "census/census_tally.h"

#include <algorithm>
#include <bit>

namespace soma {
namespace {

bool leads(const CensusLeader& a, const CensusLeader& b) {
  return a.solutions != b.solutions ? a.solutions > b.solutions : a.code < b.code;
}

void addLeader(std::vector<CensusLeader>& leaders, const CensusLeader& leader) {
  if (leader.solutions == 0) {
    return;
  }
  if (leaders.size() == CensusTally::kLeaders && !leads(leader, leaders.back())) {
    return;
  }
  leaders.insert(std::upper_bound(leaders.begin(), leaders.end(), leader, leads), leader);
  if (leaders.size() > CensusTally::kLeaders) {
    leaders.pop_back();
  }
}

}  // namespace

// Zero is taken apart because solutions - 1 would wrap round. Counts 5 to 8 become 4 to 7, three
// bits wide, hence bin 4, which countBin() turns back into 5 to 8.
std::size_t binOf(std::uint64_t solutions) {
  return solutions == 0 ? 0 : 1 + static_cast<std::size_t>(std::bit_width(solutions - 1));
}

CountBin countBin(std::size_t bin) {
  if (bin < 2) {
    return {bin, bin};
  }
  return {(std::uint64_t{1} << (bin - 2)) + 1, std::uint64_t{1} << (bin - 1)};
}

void CensusTally::add(const std::string& code, std::uint64_t count, std::uint64_t distinct) {
  ++figures;
  buildable += count > 0 ? 1 : 0;
  oneSolution += count == 1 ? 1 : 0;
  oneDistinct += distinct == 1 ? 1 : 0;
  solutions += count;
  const std::size_t bin = binOf(count);
  // Sized to the highest bin met and no further, so that equal tallies compare equal.
  if (histogram.size() <= bin) {
    histogram.resize(bin + 1, 0);
  }
  ++histogram[bin];
  addLeader(leaders, {code, count, distinct});
}

void CensusTally::add(const CensusTally& other) {
  figures += other.figures;
  buildable += other.buildable;
  oneSolution += other.oneSolution;
  oneDistinct += other.oneDistinct;
  solutions += other.solutions;
  if (histogram.size() < other.histogram.size()) {
    histogram.resize(other.histogram.size(), 0);
  }
  for (std::size_t bin = 0; bin < other.histogram.size(); ++bin) {
    histogram[bin] += other.histogram[bin];
  }
  // Leaders cut from the other tally are not missed: each had kLeaders ahead of it there.
  for (const CensusLeader& leader : other.leaders) {
    addLeader(leaders, leader);
  }
}

}  // namespace soma
