// Why a figure that passed the parity test has no solution, when its matrix
// shows it at a glance: the proofs of "0 solutions" that need no search.
//
// Checked in this order, the first that holds is the obstacle:
//   1. a piece has no placement (the figure has no room of its shape, or the
//      one placement the file gave it was taken out by the parity filter);
//   2. a cube of the figure lies in no placement, so nothing can cover it
//      (either no piece reaches it or the parity filter took out the placements that do);
//   3. the cubes left to fill (the figure less the pieces the file places)
//      fall into connected parts that the pieces left cannot share out: a
//      part whose size is no sum of those pieces' sizes, or parts that
//      between them need more three-cube V's than are left (a part of
//      4a + 3b cubes takes at least b V's, b = 3 * size mod 4; a piece never
//      spans two parts, as its cubes are joined face to face).
// Each one is a proof: when findObstacle returns one, the figure has no
// solution, and the search can be skipped. A figure without an obstacle
// may still have none; only the search tells.
//
// Cubes are named by their (x, y, z) in the figure's box, as the matrix
// numbers them; a face adds where its box starts in the user's coordinates.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "soma/soma_matrix.h"

namespace soma {

struct Obstacle {
  enum class Kind {
    PieceFitsNowhere,  // piece: no placement at all
    PlacedOffColour,   // piece: the file placed it where the parity filter forbids
    CubeUncovered,     // cube: no placement covers it
    PartUnfillable,    // cube, partSizes {size}: no set of the pieces left has that size
    PartsShareTheV,    // partSizes: the parts that need V's, largest first; veesNeeded, vees
  };

  Kind kind = Kind::PieceFitsNowhere;
  char piece = 0;
  // CubeUncovered: that cube; PartUnfillable: the first cube, in cell order
  // (x, then y, then z, lowest first), of the smallest part that cannot be
  // filled.
  std::array<std::int32_t, 3> cube{};
  std::vector<std::int32_t> partSizes;
  // The file places some pieces: the parts are what they leave, and only the
  // other pieces fill them.
  bool afterPlacedPieces = false;
  // PartsShareTheV: the fewest V's those parts take between them, and the
  // V's there are to place.
  std::int32_t veesNeeded = 0;
  std::int32_t vees = 0;
  // CubeUncovered: pieces fit over the cube, but the parity filter took out
  // every such placement, for the colours it would leave the rest.
  bool byColours = false;

  friend bool operator==(const Obstacle&, const Obstacle&) = default;
};

// The first obstacle of an admitted matrix (parityRejected() false), or
// nothing when the search must decide.
std::optional<Obstacle> findObstacle(const SomaMatrix& matrix);

}  // namespace soma
