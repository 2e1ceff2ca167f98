// An order in which real pieces can put a solution together on a table, one
// piece at a time, each brought to its place by one straight move that passes
// through no piece already placed.
//
// The moves: lowered from straight above, or slid in along one axis from a
// side, at its own height; never from below, through the table. A move
// sweeps, from each cube of the piece, every cell beyond it in the direction
// it comes from, out of the figure's box and on (nothing stands outside the
// box); only the pieces already placed block it.
//
// The order, in three cases:
// - Whenever some order lets every piece be lowered, one such order is used.
//   Such an order exists exactly when "P lies under Q" (some cube of Q stands
//   anywhere above a cube of P, in the same column) has no cycle among the
//   pieces, and such an order puts every piece after all those under it. Among the
//   pieces whose pieces under them are all down, the next is one that rests,
//   then the lowest (the least bottom layer, then the least average height
//   of its cubes: a piece lying flat before one standing up), then by letter
//   and copy.
// - Otherwise, when some order of straight moves exists, one is used: the
//   next piece is, by the same preferences, one whose move is clear and after
//   which the pieces left can still all come in straight. A piece is lowered
//   when it can be, else slid in from the first clear side of front, right,
//   left, back.
// - Otherwise some pieces hold each other so that the last of them placed
//   can come in by no straight move (it would have to turn or be pushed in
//   with its neighbours): those pieces come first, the next one with a clear
//   move as long as one has it, and a step with no clear move says so; then
//   the others as above, straight onto them.
//
// Whether a straight order exists is decided exactly: taking a finished
// figure apart, a piece that can leave stays able to leave as others go, so
// taking out any piece that can leave, until none can, leaves nothing
// exactly when some order of straight moves builds the figure.
//
// A piece rests when one of its cubes is on the table (layer 1, x = 0) or
// directly above a cube of a piece already placed; one that rests on nothing
// yet must be held until the pieces around it are in place.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "soma/piece_cells.h"
#include "structure/structure.h"

namespace soma {

// A unit step along one axis of the figure's box, x the layer (up).
struct AxisStep {
  std::int8_t x = 0;
  std::int8_t y = 0;
  std::int8_t z = 0;

  friend constexpr bool operator==(const AxisStep&, const AxisStep&) = default;
};

// Where a piece can come from, in the order a move is chosen: from above,
// then from the front (the last line of a layer), the right (the last cell
// of a line), the left and the back.
inline constexpr AxisStep fromAbove{1, 0, 0};
inline constexpr AxisStep fromFront{0, 1, 0};
inline constexpr AxisStep fromRight{0, 0, 1};
inline constexpr AxisStep fromLeft{0, 0, -1};
inline constexpr AxisStep fromBack{0, -1, 0};

// The most pieces a solution may hold: fifteen copies of each of the seven fit.
inline constexpr std::size_t maxBuildingPieces = 128;

struct BuildingStep {
  char letter = 0;
  // Which copy of its piece it is (PieceCopy::copy), for a set with several.
  std::uint8_t copy = 0;
  // The piece's cells, ascending, as the solution gives them.
  std::vector<std::uint32_t> cells;
  // Where the piece comes from, pointing from its place: fromAbove when it
  // is lowered, a side when it is slid in; nothing when no straight move
  // brings it in past the pieces already placed.
  std::optional<AxisStep> from;
  bool onTable = false;
  // The pieces placed before it that hold one of its cubes from below, in
  // the order they were placed, by letter.
  std::vector<char> restsOn;

  bool rests() const { return onTable || !restsOn.empty(); }
  bool lowered() const { return from == fromAbove; }
};

// One step per piece of the solution, in building order. The solution's
// cells must lie in the figure's box; it holds at most maxBuildingPieces pieces.
std::vector<BuildingStep> buildingOrder(const Structure& figure, const PieceCells& solution);
// The same with each copy of a piece put in on its own; copies of one
// letter that are as low as each other come in copy order.
std::vector<BuildingStep> buildingOrder(const Structure& figure, const PieceCopies& solution);

}  // namespace soma
