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
#pragma once

#include <vector>

#include "structure/structure.h"

namespace soma {

class ParityTest;

using MatrixRow = std::vector<bool>;

class SomaMatrix {
 public:
  // Runs the parity test; for an admitted figure, enumerates every placement.
  // The matrix keeps a reference to `structure`, which must outlive it.
  explicit SomaMatrix(const Structure& structure);
  SomaMatrix(const SomaMatrix&) = delete;
  SomaMatrix& operator=(const SomaMatrix&) = delete;

  const Structure& structure() const { return structure_; }
  // True when the figure lacks 27 filled cells or its checkerboard parity is
  // not one of -5, -3, -1, 1, 3, 5; then rows() is empty.
  bool parityRejected() const { return parityRejected_; }
  const std::vector<MatrixRow>& rows() const { return rows_; }

 private:
  void enumeratePlacements(const ParityTest& parity);

  const Structure& structure_;
  bool parityRejected_ = true;
  std::vector<MatrixRow> rows_;
};

}  // namespace soma
