// The exact cover matrix of one figure.
//
// Columns 0 to 6 stand for the seven pieces, column 7 + cellIndex(x, y, z)
// for cell (x, y, z) of the figure's box (empty cells of the box included,
// although no row ever covers one). A row places one piece in one
// orientation on filled cells: bit p and one bit per covered cell are set.
//
// Rows come ordered by anchor cell (x, then y, then z, ascending) and, at one
// anchor, by position in the orientation table. That order decides which
// solution the solver meets first, so it is part of the contract.
//
// The matrix keeps its rows in compact form, as placements (a piece and its
// three or four cells). The packed rows of 7 + cellCount bits, which only the
// dancing links read, are spelled out by rows() when asked for, so that the
// command line and the page, whose solver reads placements, never build them.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "soma/piece_cells.h"
#include "soma/piece_set.h"
#include "soma/placement.h"
#include "soma/pre_placement.h"
#include "structure/structure.h"

namespace soma {

class ParityTest;

using MatrixRow = std::vector<bool>;

class SomaMatrix {
 public:
  // Runs the parity test; for an admitted figure, enumerates every placement.
  // The matrix keeps its own copy of the figure (a few words), so no
  // temporary can leave it pointing at a figure that is gone.
  explicit SomaMatrix(Structure structure);
  // The same, keeping for each piece the file places itself only the row of
  // that placement (none when the parity filter refuses it); the parity test
  // weighs the whole figure as always.
  SomaMatrix(Structure structure, PrePlacement fixed);
  // The matrix of a figure built from any set of pieces: the parity test is
  // the set's (soma/set_parity.h), a piece outside the set has no row, and a
  // row that covers a cube the file places some piece on is left out. A
  // piece keeps the placements the file gives its copies, and its other rows
  // only while some copy is left free, so that every solution holds the
  // placed copies. For one full set this is the constructor above, row for
  // row.
  SomaMatrix(Structure structure, PrePlacement fixed, const PieceSet& pieces);
  SomaMatrix(const SomaMatrix&) = delete;
  SomaMatrix& operator=(const SomaMatrix&) = delete;

  const Structure& structure() const { return structure_; }
  const PrePlacement& prePlacement() const { return fixed_; }
  const PieceSet& pieces() const { return pieces_; }
  // Whether the figure has as many cubes as the pieces; a figure that has
  // not is refused (parityRejected() is then true too).
  bool cubesMatch() const { return cubesMatch_; }
  // The balances (black minus white cubes) the pieces can make, ascending.
  std::vector<std::int32_t> reachableBalances() const;
  // True when the figure has not as many cubes as the pieces or its balance
  // is none the pieces can make (for one full set: not 27 cubes, or a balance
  // other than -5, -3, -1, 1, 3, 5); then placements() (and rows()) is empty.
  bool parityRejected() const { return parityRejected_; }
  // The figure's balance, black cells minus white cells, as the parity test
  // counted it. (One full set keeps the dialogue's test, which counts
  // 2 * black - 27: the same for a figure of 27 cubes.)
  std::int32_t figureBalance() const { return figureBalance_; }
  // The rows packed, one bit per column, row r spelling out placements()[r]:
  // the dancing links' input. Built anew by each call.
  std::vector<MatrixRow> rows() const;

  // The rows in compact form: what a solver needs, without scanning
  // 7 + cellCount bits per row.
  const std::vector<Placement>& placements() const { return placements_; }
  // The first piece (in piece order) without any row, if there is one: then
  // the figure has no solution, and no search is needed to know it.
  std::optional<std::uint8_t> pieceWithoutRow() const;
  // The cells that some row covers, ascending: the cell columns a solver must
  // cover (the other cell columns are empty, either space or out of reach).
  const std::vector<std::uint32_t>& usedCells() const { return usedCells_; }
  // Whether some placement covers `cell` when colours are not weighed (the
  // figure, the set and the file's placed pieces are): for a cell no row
  // covers, this tells a cell the parity filter shut off from one that no
  // piece reaches at all. Enumerates the placements again, so it is for the
  // rare figure that needs the answer.
  bool coveredIgnoringColours(std::uint32_t cell) const;
  // The cells of each piece in the solution made of these rows.
  PieceCells decode(std::span<const std::uint32_t> rowIndices) const;
  // The same solution with each copy of a piece apart, for the pictures.
  PieceCopies decodeCopies(std::span<const std::uint32_t> rowIndices) const;

 private:
  template <class Parity>
  std::vector<Placement> admittedPlacements(const Parity& parity) const;
  bool keepsRow(const Placement& placement) const;
  void collectUsedCells();
  std::vector<Placement> placementsOf(std::span<const std::uint32_t> rowIndices) const;

  Structure structure_;
  PrePlacement fixed_;
  PieceSet pieces_;
  bool parityRejected_ = true;
  bool cubesMatch_ = false;
  std::int32_t figureBalance_ = 0;
  std::vector<Placement> placements_;
  std::vector<std::uint32_t> usedCells_;
};

}  // namespace soma
