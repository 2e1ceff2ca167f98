// Counting a figure's solutions without walking them: a forward dynamic
// programme over frontiers.
//
// Number the figure's cells in a fixed order and fill them in that order:
// the first cell still open must be covered by a placement whose lowest cell
// it is. A partial filling is then summed up by its state: which of the
// cells just ahead are covered already (the frontier, a bit mask relative to
// the first open cell) and how many copies of each piece are left. Two
// fillings with the same state have the same completions, so each state is
// kept once with the number of fillings that reach it, and a step moves
// every state one cell on. After the last cell, the one state left (nothing
// ahead, no piece left) holds the number of solutions. Copies of a piece are
// never told apart, so every solution is counted once.
//
// The cell order is the narrowest of the six orders of the axes
// (soma/cell_order.h): a placement spans at most the width of the frontier
// from its lowest cell to its highest.
//
// Memory. The states of one step and of the next are kept in two hash
// tables. Every table is weighed against the budget before it is allocated,
// with all the others alive at that moment (the step's, the next one's old
// and new slots while it grows, the colour check's), so the programme never
// holds more than its budget; when it would, or when the system refuses the
// memory, the count gives up (and the caller searches instead) rather than
// swap or die.
//
//   FrontierCount count = countByFrontier(matrix, {});
//   if (count.outcome == FrontierOutcome::Counted) { ... count.solutions ... }
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>

#include "soma/cell_order.h"
#include "soma/count128.h"
#include "soma/memory_budget.h"
#include "soma/soma_matrix.h"

namespace soma {

struct FrontierLimits {
  // Bytes the programme's tables may hold at any one moment.
  std::size_t memoryBudget = kDefaultFrontierBudget;
  // The axes from slowest to fastest in the cell order, instead of the narrowest order: the
  // same count by other states, which is how a count is checked a second way.
  std::optional<AxisOrder> axes;
  // Polled between two cells: true gives the count up, so that an interrupt does not wait
  // for the last cell of a large figure.
  std::function<bool()> stopRequested;
};

// How a count ended. A caller that gave up on the programme searches instead, or, stopped,
// reports what it has.
enum class FrontierOutcome {
  Counted,
  TooWide,      // the frontier and the pieces left do not fit in a state's 63 bits
  OverBudget,   // the states would take more than the memory budget
  OutOfMemory,  // the system refused memory that the budget allowed
  Stopped,      // stopRequested said so
};

struct FrontierCount {
  FrontierOutcome outcome = FrontierOutcome::Counted;
  Count128 solutions = 0;        // when counted
  std::uint32_t width = 0;       // cells of the frontier, the lowest open one included
  std::uint64_t states = 0;      // states met over all the steps
  std::uint64_t peakStates = 0;  // the most states of one step
  std::size_t peakBytes = 0;     // the most the tables held at once
};

// The number of solutions of the matrix, or why the count gave up; the other
// members tell how far it went.
FrontierCount countByFrontier(const SomaMatrix& matrix, const FrontierLimits& limits);

}  // namespace soma
