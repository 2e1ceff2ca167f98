// The symmetries of a figure: the turns and mirrors of its box that map it onto itself, and
// what they do to cells, placements and whole solutions.
//
// Isometries. An axis isometry sends cell c = (c0, c1, c2) to the cell whose coordinate k is
// c[sourceAxis[k]], counted from the far face of the box (extent - 1 - c) when reversed[k].
// There are 48: six orders of the axes times eight choices of reversal. One keeps the box
// when it only moves an axis onto an axis of the same extent. It is a mirror when its
// determinant is -1 (an odd order of the axes or an odd number of reversals, not both): a
// mirror turns the shape of an A into the shape of a B and back, and every other piece into
// itself.
//
// Symmetries. Those isometries that keep the box, map the figure's cubes onto its cubes, map
// each pre-placed piece onto the pre-placed placement of the same piece (of the other of A and
// B under a mirror) and keep the set of pieces: a mirror, which turns every A of a solution
// into a B, belongs only when the set has as many A's as B's (always, for one full set). They
// form a group G; the identity is always symmetry 0.
//
// Rows. A symmetry maps every row of an admitted figure's matrix onto a row, so imageOfRow()
// is a permutation of the rows for each symmetry. An isometry of the box either keeps every
// colour or flips every one (x + y + z changes by a constant). Keeping colours, it keeps each
// placement's balance and so what the parity filter says of it. A flip maps the figure's black
// cubes onto its white ones, so it is a symmetry only of a figure with as many of each: never
// for 27 cubes, but a box of two full sets can have one. It negates each placement's balance
// b; the filter admits a placement when the other copies of the set can make the figure's
// balance 0 less b, and the balances any group of pieces can make are symmetric about 0 (each
// piece's are: 0, +-1 or +-2), so it admits the image exactly when it admits the row. Under a
// mirror the other copies differ only by an A for a B, both of balance 0. Pre-placed pieces
// keep the permutation too: the rows the matrix leaves out for them (a fixed piece's other
// placements, rows over a fixed piece's cubes) are sent onto rows it leaves out, since a
// symmetry sends each fixed placement onto a fixed placement.
//
// Solutions. A solution is keyed by the row of each piece (SolutionKey), so that equal
// solutions have equal keys however a solver listed their rows. Two solutions are essentially
// the same when some symmetry maps one onto the other; the least image of a key (the smallest
// key it has under the symmetries, in lexicographic order) is the same for all the members of
// one class and for no one else, so it names the class.
//
//   FigureSymmetries symmetries(matrix);          // the cube: 48
//   SolutionKey key = symmetries.keyOf(rows);     // rows: one solution's matrix rows
//   bool first = symmetries.leastImage(key) == key;
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "soma/index_limits.h"
#include "soma/piece_set.h"
#include "soma/pieces.h"
#include "soma/placement.h"
#include "soma/pre_placement.h"
#include "soma/soma_matrix.h"
#include "structure/structure.h"

namespace soma {

struct AxisIsometry {
  std::array<std::uint8_t, 3> sourceAxis{0, 1, 2};
  std::array<bool, 3> reversed{false, false, false};

  // Determinant -1.
  bool isMirror() const;
  bool keepsBox(const Structure& box) const;
  // The image of cell `cell` of `box`, for an isometry that keeps the box.
  std::uint32_t imageOfCell(const Structure& box, std::uint32_t cell) const;
};

// The piece (A and B exchanged under a mirror) on the images of the cells, ascending.
Placement imageOfPlacement(const AxisIsometry& isometry, const Structure& box,
                           const Placement& placement);

inline constexpr std::size_t axisIsometryCount = 48;

// Every axis isometry once, the identity first.
const std::array<AxisIsometry, axisIsometryCount>& axisIsometries();

// A solution as the row of each piece.
using SolutionKey = std::array<std::uint32_t, pieceCount>;

class FigureSymmetries {
 public:
  // How imageOfRow() finds a row's image: worked out when asked (a few table reads and one
  // hash probe; a search needs the images of only a few rows under most symmetries), or read
  // from a table of every row under every symmetry, filled in at construction (for walking
  // the images of many solutions).
  enum class RowImages { OnDemand, Tabulated };

  // The symmetries of the matrix's figure and of the pieces placed on it beforehand.
  explicit FigureSymmetries(const SomaMatrix& matrix, RowImages rowImages = RowImages::OnDemand);

  std::uint32_t count() const { return static_cast<std::uint32_t>(isometries_.size()); }
  const AxisIsometry& isometry(std::uint32_t symmetry) const { return isometries_[symmetry]; }

  // The image of `cube`, a cube of the figure.
  std::uint32_t imageOfCell(std::uint32_t symmetry, std::uint32_t cube) const;
  // The piece (A and B exchanged under a mirror) on the images of the cells, ascending; the
  // cells must be cubes of the figure.
  Placement imageOf(std::uint32_t symmetry, const Placement& placement) const;
  // The row of an admitted figure's matrix that the symmetry sends `row` to.
  std::uint32_t imageOfRow(std::uint32_t symmetry, std::uint32_t row) const {
    return rowImages_.empty() ? findImageOfRow(symmetry, row)
                              : rowImages_[symmetry * rows_.size() + row];
  }
  // The symmetries that map `row` onto itself, the identity first.
  std::vector<std::uint32_t> stabiliserOf(std::uint32_t row) const;

  // The key of a solution given as its rows, one per piece, in any order.
  SolutionKey keyOf(std::span<const std::uint32_t> rows) const;
  SolutionKey imageOf(std::uint32_t symmetry, const SolutionKey& key) const;
  // The least of the key's images under every symmetry.
  SolutionKey leastImage(const SolutionKey& key) const;
  // Whether no symmetry among `symmetries` maps the key onto a smaller one.
  bool isLeastImage(const SolutionKey& key, std::span<const std::uint32_t> symmetries) const;

 private:
  void findSymmetries(const Structure& figure, const PrePlacement& prePlaced,
                      const PieceSet& pieces);
  void numberCubes();
  void indexRows();
  std::uint32_t rowOf(const Placement& placement) const;
  std::uint32_t findImageOfRow(std::uint32_t symmetry, std::uint32_t row) const;

  Structure box_;
  std::vector<AxisIsometry> isometries_;
  std::vector<std::uint8_t> mirrors_;  // 1 for a mirror, kept at hand for the row images
  // The figure's cubes, ascending; symmetry s sends cubes_[i] to
  // cubeImages_[s * cubes_.size() + i].
  std::vector<std::uint32_t> cubes_;
  // Cell -> its position in cubes_, kNoIndex for empty space.
  std::vector<std::uint32_t> cubeNumbers_;
  std::vector<std::uint32_t> cubeImages_;
  // The matrix's rows, and an open-addressing table that finds a row by its content: slot
  // values are row + 1, 0 for an empty slot.
  std::vector<Placement> rows_;
  std::vector<std::uint32_t> rowSlots_;
  // Symmetry s sends row r to rowImages_[s * rows_.size() + r]; empty unless tabulated.
  std::vector<std::uint32_t> rowImages_;
};

}  // namespace soma
