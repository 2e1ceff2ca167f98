// The one place where the command line calls a solver: the row-bitset
// search, which walks the same tree as the dialogue's dancing links.
//
// Solutions are lists of matrix row indices, outermost choice first, in the
// order the dialogue finds them, so that solution K here is the dialogue's
// solution K.
#pragma once

#include <cstdint>
#include <vector>

#include "soma/soma_matrix.h"

namespace soma::cli {

using SolutionRows = std::vector<std::uint32_t>;

inline constexpr std::uint32_t kNoCap = 4294967295U;

// Every solution of an admitted matrix on which every piece has a row, up to
// `maxSolutions`.
std::vector<SolutionRows> findSolutions(const SomaMatrix& matrix, std::uint32_t maxSolutions);

// Their number only: nothing is stored, so a figure with millions of
// solutions costs no memory.
std::uint64_t countSolutions(const SomaMatrix& matrix, std::uint32_t maxSolutions);

}  // namespace soma::cli
