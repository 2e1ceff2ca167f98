// The largest 32-bit unsigned value, and the two meanings it carries.
//
// Counts of solutions, caps, row indices and cell indices are unsigned 32-bit throughout
// (a matrix has far fewer rows, a box far fewer cells, and a figure far fewer solutions).
// Their largest value can therefore never be a real one, and stands for:
//   - kAllSolutions, as a cap on solutions: no cap at all;
//   - kNoIndex, in place of a row or cell index: none.
#pragma once

#include <cstdint>
#include <limits>

namespace soma {

inline constexpr std::uint32_t kAllSolutions = std::numeric_limits<std::uint32_t>::max();
inline constexpr std::uint32_t kNoIndex = kAllSolutions;

}  // namespace soma
