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

// The bookkeeping behind classifySolutions, for any key that names a solution: `keyOf(i)` is
// solution i's key and `imageOf(g, key)` its image under symmetry g. The first member met of
// a class opens it, and its images (the whole class) enter `classOfMember` with its number.
template <class ClassOfMember, class KeyOf, class ImageOf>
SolutionClasses classesOfKeys(std::uint32_t solutions, std::uint32_t symmetries,
                              ClassOfMember& classOfMember, KeyOf keyOf, ImageOf imageOf) {
  SolutionClasses classes;
  classes.symmetries = symmetries;
  for (std::uint32_t index = 0; index < solutions; ++index) {
    const auto key = keyOf(index);
    const auto met = classOfMember.find(key);
    if (met != classOfMember.end()) {
      classes.classOf.push_back(met->second);
      continue;
    }
    const auto opened = static_cast<std::uint32_t>(classes.firstMembers.size());
    classes.firstMembers.push_back(index);
    classes.classOf.push_back(opened);
    for (std::uint32_t symmetry = 0; symmetry < symmetries; ++symmetry) {
      classOfMember.emplace(imageOf(symmetry, key), opened);
    }
  }
  return classes;
}

}  // namespace soma
