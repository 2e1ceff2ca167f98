// The check that holds the row-bitset solver to the dancing-links mesh on a figure's matrix:
// the same solutions in the same order with all solutions and under caps, and with all
// solutions the same number of search calls.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>

#include "soma/soma_matrix.h"

namespace soma::testing {

// Searches the matrix with both solvers, for all solutions and under caps 1, 2, 3, 5, 8, the
// number of solutions and one less. A matrix without rows, which the mesh refuses, must give
// no solution after a single call. `solutionCount`, when given, receives the number of
// solutions.
::testing::AssertionResult solversAgree(const SomaMatrix& matrix,
                                        std::uint32_t* solutionCount = nullptr);

}  // namespace soma::testing
