// An order in which the pieces of a solution can be put down on a table, one
// at a time, each resting on something already there.
//
// A piece rests when one of its cubes is on the table (layer 1, x = 0) or
// directly above a cube of a piece already placed. Among the pieces that
// rest, the next one is the lowest: the least bottom layer, then the least
// average height of its cubes (a piece lying flat before one standing up),
// then the order of the letters (and of the copies of one letter). Whether a piece rests only grows
// as pieces are added, so this greedy choice finds an order whenever one exists. When none of the
// remaining pieces rests (a piece that only hangs from its neighbours' sides), the lowest of them
// comes next and its step says that it must be held until the pieces around it are in place.
#pragma once

#include <cstdint>
#include <vector>

#include "soma/piece_cells.h"
#include "structure/structure.h"

namespace soma {

struct BuildingStep {
  char letter = 0;
  // Which copy of its piece it is (PieceCopy::copy), for a set with several.
  std::uint8_t copy = 0;
  bool onTable = false;
  // The pieces placed before it that hold one of its cubes from below, in
  // the order they were placed, by letter.
  std::vector<char> restsOn;

  bool rests() const { return onTable || !restsOn.empty(); }
};

// One step per piece of the solution, in building order. The solution's
// cells must lie in the figure's box.
std::vector<BuildingStep> buildingOrder(const Structure& figure, const PieceCells& solution);
// The same with each copy of a piece put down on its own; copies of one
// letter that are as low as each other come in copy order.
std::vector<BuildingStep> buildingOrder(const Structure& figure, const PieceCopies& solution);

}  // namespace soma
