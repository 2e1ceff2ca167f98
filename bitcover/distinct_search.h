// The essentially different solutions of a figure: its solutions up to the figure's
// symmetries (see soma/symmetry.h), counted exactly, without walking every solution of a
// symmetric figure.
//
//   DistinctCount count = countDistinct(SomaMatrix(cube));  // 11520 solutions, 240 distinct,
//                                                           // 48 symmetries
#pragma once

#include <cstdint>
#include <vector>

#include "soma/soma_matrix.h"

namespace soma {

struct DistinctCount {
  std::uint64_t solutions = 0;
  std::uint64_t distinct = 0;
  std::uint32_t symmetries = 1;
};

// All the solutions and the classes they fall into. The search breaks the symmetry: it never
// enumerates all the solutions of a figure that has more symmetries than the identity.
DistinctCount countDistinct(const SomaMatrix& matrix);

// The classes of the given solutions (each a list of matrix rows; all the figure's solutions,
// in the order they are numbered): classOf[i] is the class of solution i, classes numbered
// from 0 in the order of their first members, and firstMembers[k] is the index of the first
// solution of class k.
struct SolutionClasses {
  std::vector<std::uint32_t> classOf;
  std::vector<std::uint32_t> firstMembers;
  std::uint32_t symmetries = 1;
};

SolutionClasses classifySolutions(const SomaMatrix& matrix,
                                  const std::vector<std::vector<std::uint32_t>>& solutions);

}  // namespace soma
