// A figure's symmetries, found by trying the 48 axis isometries on its cubes, and the
// permutation of the matrix rows that each one induces.
//
// The images of the figure's cubes are tabulated per symmetry. Rows are found again by their
// content: each row's piece and cells packed into one 64-bit word (15 bits per cell: a box
// holds at most 27 cells along each axis, 19683 in all) and hashed into an open-addressing
// table of at least twice as many slots as rows, so a row's image is one short probe away.
// Unless asked for, nothing is worked out for all rows under all symmetries: the search asks
// for a few hundred images where the cube's matrix has 616 rows times 48 symmetries.
#include "soma/symmetry.h"

#include <algorithm>
#include <cassert>
#include <span>
#include <utility>

namespace soma {
namespace {

constexpr std::uint32_t cellBits = 15;
[[maybe_unused]] constexpr std::uint32_t cellLimit = 1U << cellBits;  // read by asserts only

using Coordinates = std::array<std::int32_t, 3>;

std::array<std::int32_t, 3> extentsOf(const Structure& box) {
  return {box.dimX(), box.dimY(), box.dimZ()};
}

Coordinates coordinatesOf(const Structure& box, std::uint32_t cell) {
  return box.cellCoordinates(static_cast<std::int32_t>(cell));
}

bool isOddPermutation(const std::array<std::uint8_t, 3>& order) {
  std::size_t inversions = 0;
  for (std::size_t i = 0; i < order.size(); ++i) {
    for (std::size_t j = i + 1; j < order.size(); ++j) {
      inversions += order[i] > order[j] ? 1 : 0;
    }
  }
  return inversions % 2 == 1;
}

std::uint64_t contentOf(const Placement& placement) {
  std::uint64_t content = placement.piece;
  for (std::size_t i = 0; i < maxCubesPerPiece; ++i) {
    const std::uint32_t cell = i < placement.cubeCount ? placement.cells[i] : 0;
    assert(cell < cellLimit);
    content = content << cellBits | cell;
  }
  return content;
}

std::size_t hashOf(std::uint64_t content, std::size_t slots) {
  return static_cast<std::size_t>((content * 0x9E3779B97F4A7C15ULL) >> 32) & (slots - 1);
}

// Insertion sort of at most four cells (std::sort on so short a run inside an array trips a
// false out-of-bounds warning of the compiler in the sanitizer build).
void sortCells(Placement& placement) {
  for (std::size_t i = 1; i < placement.cubeCount; ++i) {
    for (std::size_t j = i; j > 0 && placement.cells[j - 1] > placement.cells[j]; --j) {
      std::swap(placement.cells[j - 1], placement.cells[j]);
    }
  }
}

std::vector<std::uint32_t> filledCells(const Structure& figure) {
  std::vector<std::uint32_t> cells;
  for (std::int32_t cell = 0; cell < figure.cellCount(); ++cell) {
    if (figure.isFilled(cell)) {
      cells.push_back(static_cast<std::uint32_t>(cell));
    }
  }
  return cells;
}

// The image of a placement under a motion of the box: the same piece (the other of A and B
// under a mirror) on the images of its cells, ascending as every placement keeps them.
// `cellImage` maps one cell; the two callers differ only in how they look that up.
template <class CellImage>
Placement mappedPlacement(const Placement& placement, bool mirror, CellImage cellImage) {
  Placement image = placement;
  if (mirror) {
    image.piece = mirrorPiece(placement.piece);
  }
  for (std::size_t i = 0; i < placement.cubeCount; ++i) {
    image.cells[i] = cellImage(placement.cells[i]);
  }
  sortCells(image);
  return image;
}

}  // namespace

Placement imageOfPlacement(const AxisIsometry& isometry, const Structure& box,
                           const Placement& placement) {
  return mappedPlacement(placement, isometry.isMirror(),
                         [&](std::uint32_t cell) { return isometry.imageOfCell(box, cell); });
}

bool AxisIsometry::isMirror() const {
  const auto reversals = std::count(reversed.begin(), reversed.end(), true);
  return isOddPermutation(sourceAxis) != (reversals % 2 == 1);
}

bool AxisIsometry::keepsBox(const Structure& box) const {
  const std::array<std::int32_t, 3> extents = extentsOf(box);
  for (std::size_t axis = 0; axis < 3; ++axis) {
    if (extents[axis] != extents[sourceAxis[axis]]) {
      return false;
    }
  }
  return true;
}

std::uint32_t AxisIsometry::imageOfCell(const Structure& box, std::uint32_t cell) const {
  assert(keepsBox(box));
  const Coordinates source = coordinatesOf(box, cell);
  const std::array<std::int32_t, 3> extents = extentsOf(box);
  Coordinates image{};
  for (std::size_t axis = 0; axis < 3; ++axis) {
    const std::int32_t c = source[sourceAxis[axis]];
    image[axis] = reversed[axis] ? extents[axis] - 1 - c : c;
  }
  return static_cast<std::uint32_t>(box.cellIndex(image[0], image[1], image[2]));
}

const std::array<AxisIsometry, axisIsometryCount>& axisIsometries() {
  static const std::array<AxisIsometry, axisIsometryCount> all = [] {
    std::array<AxisIsometry, axisIsometryCount> found{};
    std::array<std::uint8_t, 3> order{0, 1, 2};
    std::size_t next = 0;
    do {
      for (std::uint32_t reversals = 0; reversals < 8; ++reversals) {
        AxisIsometry& isometry = found[next++];
        isometry.sourceAxis = order;
        for (std::size_t axis = 0; axis < 3; ++axis) {
          isometry.reversed[axis] = (reversals >> axis & 1U) != 0;
        }
      }
    } while (std::next_permutation(order.begin(), order.end()));
    return found;
  }();
  return all;
}

FigureSymmetries::FigureSymmetries(const SomaMatrix& matrix, RowImages rowImages)
    : box_(matrix.structure()), cubes_(filledCells(matrix.structure())) {
  numberCubes();
  findSymmetries(matrix.structure(), matrix.prePlacement(), matrix.pieces());
  if (!matrix.parityRejected()) {
    rows_ = matrix.placements();
    indexRows();
  }
  if (rowImages == RowImages::Tabulated && count() > 1) {
    std::vector<std::uint32_t> images(count() * rows_.size());
    for (std::uint32_t symmetry = 0; symmetry < count(); ++symmetry) {
      for (std::uint32_t row = 0; row < rows_.size(); ++row) {
        images[symmetry * rows_.size() + row] = findImageOfRow(symmetry, row);
      }
    }
    rowImages_ = std::move(images);
  }
}

void FigureSymmetries::numberCubes() {
  cubeNumbers_.assign(static_cast<std::size_t>(box_.cellCount()), kNoIndex);
  for (std::uint32_t i = 0; i < cubes_.size(); ++i) {
    cubeNumbers_[cubes_[i]] = i;
  }
}

void FigureSymmetries::findSymmetries(const Structure& figure, const PrePlacement& prePlaced,
                                      const PieceSet& pieces) {
  const bool setAdmitsMirrors = pieces.copies(pieceA) == pieces.copies(pieceB);
  std::vector<Placement> placed;
  for (std::uint8_t piece = 0; piece < pieceCount; ++piece) {
    const std::span<const Placement> copies = prePlaced.of(piece);
    placed.insert(placed.end(), copies.begin(), copies.end());
  }
  std::vector<std::uint32_t> images(cubes_.size());
  for (const AxisIsometry& isometry : axisIsometries()) {
    if (!isometry.keepsBox(figure) || (isometry.isMirror() && !setAdmitsMirrors)) {
      continue;
    }
    std::transform(cubes_.begin(), cubes_.end(), images.begin(),
                   [&](std::uint32_t cube) { return isometry.imageOfCell(figure, cube); });
    const bool mapsCubes = std::all_of(images.begin(), images.end(), [&](std::uint32_t cell) {
      return figure.isFilled(static_cast<std::int32_t>(cell));
    });
    const bool mapsPieces =
        mapsCubes && std::all_of(placed.begin(), placed.end(), [&](const Placement& placement) {
          const Placement image = imageOfPlacement(isometry, figure, placement);
          // Two placed copies of one piece may swap places.
          return prePlaced.isFixed(image);
        });
    if (mapsPieces) {
      isometries_.push_back(isometry);
      mirrors_.push_back(isometry.isMirror() ? 1 : 0);
      cubeImages_.insert(cubeImages_.end(), images.begin(), images.end());
    }
  }
  assert(!isometries_.empty() && !isometries_.front().isMirror());
}

// Only a figure with more symmetries than the identity ever looks a row up.
void FigureSymmetries::indexRows() {
  if (count() == 1) {
    return;
  }
  std::size_t slots = 16;
  while (slots < 2 * rows_.size()) {
    slots *= 2;
  }
  rowSlots_.assign(slots, 0);
  for (std::uint32_t row = 0; row < rows_.size(); ++row) {
    std::size_t slot = hashOf(contentOf(rows_[row]), slots);
    while (rowSlots_[slot] != 0) {
      slot = (slot + 1) & (slots - 1);
    }
    rowSlots_[slot] = row + 1;
  }
}

std::uint32_t FigureSymmetries::rowOf(const Placement& placement) const {
  const std::size_t slots = rowSlots_.size();
  std::size_t slot = hashOf(contentOf(placement), slots);
  while (rowSlots_[slot] != 0 && !(rows_[rowSlots_[slot] - 1] == placement)) {
    slot = (slot + 1) & (slots - 1);
  }
  // The parity filter admits the image as it did the row (symmetry.h), so the probe always
  // ends on it.
  assert(rowSlots_[slot] != 0);
  return rowSlots_[slot] - 1;
}

std::uint32_t FigureSymmetries::imageOfCell(std::uint32_t symmetry, std::uint32_t cube) const {
  const std::uint32_t number = cubeNumbers_[cube];
  assert(number != kNoIndex);
  return cubeImages_[symmetry * cubes_.size() + number];
}

Placement FigureSymmetries::imageOf(std::uint32_t symmetry, const Placement& placement) const {
  return mappedPlacement(placement, mirrors_[symmetry] != 0,
                         [&](std::uint32_t cell) { return imageOfCell(symmetry, cell); });
}

std::uint32_t FigureSymmetries::findImageOfRow(std::uint32_t symmetry, std::uint32_t row) const {
  return symmetry == 0 ? row : rowOf(imageOf(symmetry, rows_[row]));
}

std::vector<std::uint32_t> FigureSymmetries::stabiliserOf(std::uint32_t row) const {
  std::vector<std::uint32_t> stabiliser;
  for (std::uint32_t symmetry = 0; symmetry < count(); ++symmetry) {
    if (imageOfRow(symmetry, row) == row) {
      stabiliser.push_back(symmetry);
    }
  }
  return stabiliser;
}

SolutionKey FigureSymmetries::keyOf(std::span<const std::uint32_t> rows) const {
  assert(rows.size() == pieceCount);
  SolutionKey key{};
  for (const std::uint32_t row : rows) {
    key[rows_[row].piece] = row;
  }
  return key;
}

SolutionKey FigureSymmetries::imageOf(std::uint32_t symmetry, const SolutionKey& key) const {
  SolutionKey image{};
  for (const std::uint32_t row : key) {
    const std::uint32_t imageRow = imageOfRow(symmetry, row);
    image[rows_[imageRow].piece] = imageRow;
  }
  return image;
}

SolutionKey FigureSymmetries::leastImage(const SolutionKey& key) const {
  SolutionKey least = key;
  for (std::uint32_t symmetry = 1; symmetry < count(); ++symmetry) {
    least = std::min(least, imageOf(symmetry, key));
  }
  return least;
}

bool FigureSymmetries::isLeastImage(const SolutionKey& key,
                                    std::span<const std::uint32_t> symmetries) const {
  return std::none_of(symmetries.begin(), symmetries.end(),
                      [&](std::uint32_t symmetry) { return imageOf(symmetry, key) < key; });
}

}  // namespace soma
