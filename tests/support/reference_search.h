// A reference exact-cover search that shares no code or data structure with the solvers, and
// the check that every solver of figures is held to: the same solutions, in the same order.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "soma/index_limits.h"

namespace soma::testing {

using Rows = std::vector<std::vector<bool>>;
using Solutions = std::vector<std::vector<std::uint32_t>>;

// Algorithm X on plain vectors: live flags for rows and columns and a live-row count per
// column, recomputed by scanning. It follows the solver's rules (piece columns always to be
// covered, cell columns only when some row has a 1 there; smallest count first, lowest column
// on ties; rows by increasing index; once `cap` solutions are stored, every level entered
// returns at once) and counts what the solver counts. With `everyPieceRequired` false, a piece
// column without any 1 need not be covered either: the rule that lets a figure pass with a
// piece missing.
struct ReferenceResult {
  Solutions solutions;
  std::uint64_t searchCalls = 0;
  std::uint64_t plainLinkUpdates = 0;
};
ReferenceResult referenceSearch(const Rows& rows, bool everyPieceRequired = true,
                                std::uint32_t cap = kAllSolutions);

// Whatever the solver, it must find the reference's solutions under `cap`, in the reference's
// order (the mesh's choice rule), each as its rows chosen outermost first.
::testing::AssertionResult sameSolutionsAsReference(const Rows& rows, std::uint32_t cap,
                                                    const Solutions& found);
// The same comparison against solutions already searched, with the first difference named.
::testing::AssertionResult sameSolutions(const Solutions& expected, const Solutions& found);

}  // namespace soma::testing
