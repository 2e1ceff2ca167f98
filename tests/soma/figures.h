// Figures and placements for the matrix tests: builders for the figures the
// tests talk about, a decoder from matrix rows back to pieces and cells, and
// a brute-force reference that places every rotation of every piece at every
// position of the box, independently of the orientation table.
#pragma once

#include <array>
#include <compare>
#include <cstdint>
#include <ostream>
#include <random>
#include <set>
#include <vector>

#include "shape_geometry.h"
#include "soma/soma_matrix.h"
#include "structure/structure.h"

namespace soma::testkit {

// A box of the given extents with exactly `cells` filled.
Structure figureOf(const Cube& extents, const std::vector<Cube>& cells);
Cube cubeAt(const Structure& box, std::int32_t index);
// The figure's cubes as a shape, in the coordinates of its box.
Shape cubesOf(const Structure& figure);
bool isBlack(const Cube& cube);

// A 3 x 3 x 4 block (18 black, 18 white cells) with cells taken away from
// its far end until `black` black cells and 27 - `black` white cells remain,
// for black from 9 to 18; with `extraWhiteRemoved` one more white cell goes,
// leaving 26 cells.
Structure blockWithBlackCells(int black, bool extraWhiteRemoved = false);

// A figure with known checkerboard counts and the verdict and targets that
// they call for (a target of 0 for pieces 3 and 4: either balance goes).
struct ParityCase {
  const char* name;
  Structure figure;
  int filled;
  int black;
  int figureBalance;
  bool rejected;
  int targetParity34;
  int targetParity5;
};

void PrintTo(const ParityCase& c, std::ostream* out);
// Parities 1 (the full cube and a block), +-3, +-5, +-7, and a figure of 26 cells.
std::vector<ParityCase> parityCases();

// A connected figure of 27 cells grown at random inside a 10 x 10 x 10
// space and moved to the low corner. `compactness` from 0 to 1 is the
// chance that each new cell is one with the most neighbours already in.
Structure randomFigure(std::mt19937& random, double compactness);

// 27 distinct cells picked at random in a box of the given extents (at least
// 27 cells), not necessarily connected.
Structure randomCells(std::mt19937& random, const Cube& extents);

// A row read back: its piece (-1 unless exactly one of bits 0 to 6 is set)
// and its covered cells, ascending.
struct PlacedPiece {
  int piece = -1;
  std::vector<std::int32_t> cells;

  friend auto operator<=>(const PlacedPiece&, const PlacedPiece&) = default;
};

PlacedPiece decodeRow(const MatrixRow& row);
std::vector<PlacedPiece> decodeRows(const SomaMatrix& matrix);
// Black minus white cells of a placement.
int balanceOf(const Structure& box, const PlacedPiece& placement);

struct ReferenceMatrix {
  int figureBalance = 0;
  bool rejected = true;
  std::set<PlacedPiece> placements;  // every admitted placement, when not rejected
  std::set<PlacedPiece> unfiltered;  // the same before the colour filter
};

// Every placement of every piece on the figure's cells, whatever its colours,
// worked out from the pieces' base shapes, their rotations and every
// translation inside the box; for figures of any size.
std::set<PlacedPiece> everyPlacement(const Structure& figure);

// The solutions of the figure built from `copies[p]` copies of each piece p,
// counted by brute force: for each piece in turn, every choice of that many
// pairwise disjoint placements among everyPlacement(), kept when all the
// choices together cover the figure. Copies are chosen as combinations, so a
// solution counts once. Only for figures of a few pieces.
std::uint64_t bruteForceCount(const Structure& figure, const std::array<std::uint32_t, 7>& copies);
// The same solutions themselves, each its placements by piece and then in the order of
// everyPlacement().
std::vector<std::vector<PlacedPiece>> bruteForceSolutions(
    const Structure& figure, const std::array<std::uint32_t, 7>& copies);

// Figures of a few pieces, small enough for bruteForceCount: boxes and a
// box less a cell, each with a set of as many cubes.
struct SetFigure {
  const char* name;
  Structure figure;
  const char* letters;
};
std::vector<SetFigure> smallSetFigures();

// The matrix worked out the slow way from the pieces' base shapes, their 24
// rotations, every translation inside the box, and the balance that the
// figure's parity demands of each piece.
ReferenceMatrix referenceMatrix(const Structure& figure);

}  // namespace soma::testkit
