// The memory a count by frontiers may hold at any one moment unless told otherwise: 1.5 GiB,
// below the 2 GB a large two-set figure may use on a shared machine. The programme holds it
// (frontier/frontier_count.h), the figure path passes it on, and the command line lowers it to
// what the machine has or sets it from --memory.
#pragma once

#include <cstddef>

namespace soma {

inline constexpr std::size_t kDefaultFrontierBudget = std::size_t{3} << 29;

}  // namespace soma
