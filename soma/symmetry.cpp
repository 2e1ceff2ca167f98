// A figure's symmetries, found by trying the 48 axis isometries on its cubes, and the
// permutation of the matrix rows that each one induces.
//
// Rows are found again by their content: each row's piece and cells packed into one 64-bit
// word (15 bits per cell: a box holds at most 27 cells along each axis, 19683 in all), kept
// sorted, so the image of a row is one binary search away.
#include "soma/symmetry.h"

#include <algorithm>
#include <cassert>
#include <utility>

namespace soma {
namespace {

constexpr std::uint32_t cellBits = 15;
constexpr std::uint32_t cellLimit = 1U << cellBits;

using Coordinates = std::array<std::int32_t, 3>;

std::array<std::int32_t, 3> extentsOf(const Structure& box) {
  return {box.dimX(), box.dimY(), box.dimZ()};
}

Coordinates coordinatesOf(const Structure& box, std::uint32_t cell) {
  const auto index = static_cast<std::int32_t>(cell);
  return {index / (box.dimY() * box.dimZ()), index / box.dimZ() % box.dimY(), index % box.dimZ()};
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

std::vector<std::uint32_t> filledCells(const Structure& figure) {
  std::vector<std::uint32_t> cells;
  for (std::int32_t cell = 0; cell < figure.cellCount(); ++cell) {
    if (figure.isFilled(cell)) {
      cells.push_back(static_cast<std::uint32_t>(cell));
    }
  }
  return cells;
}

}  // namespace

Placement imageOfPlacement(const AxisIsometry& isometry, const Structure& box,
                           const Placement& placement) {
  Placement image = placement;
  if (isometry.isMirror()) {
    image.piece = mirrorPiece(placement.piece);
  }
  for (std::size_t i = 0; i < placement.cubeCount; ++i) {
    image.cells[i] = isometry.imageOfCell(box, placement.cells[i]);
  }
  std::sort(image.cells.begin(), image.cells.begin() + image.cubeCount);
  return image;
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

FigureSymmetries::FigureSymmetries(const SomaMatrix& matrix) : box_(matrix.structure()) {
  findSymmetries(matrix.structure(), matrix.prePlacement());
  if (!matrix.parityRejected()) {
    mapRows(matrix);
  }
}

void FigureSymmetries::findSymmetries(const Structure& figure, const PrePlacement& prePlaced) {
  const std::vector<std::uint32_t> cubes = filledCells(figure);
  std::vector<Placement> placed;
  for (std::uint8_t piece = 0; piece < pieceCount; ++piece) {
    if (prePlaced.of(piece)) {
      placed.push_back(*prePlaced.of(piece));
    }
  }

  for (const AxisIsometry& isometry : axisIsometries()) {
    if (!isometry.keepsBox(figure)) {
      continue;
    }
    const bool mapsCubes = std::all_of(cubes.begin(), cubes.end(), [&](std::uint32_t cell) {
      return figure.isFilled(static_cast<std::int32_t>(isometry.imageOfCell(figure, cell)));
    });
    if (!mapsCubes) {
      continue;
    }
    const bool mapsPieces =
        std::all_of(placed.begin(), placed.end(), [&](const Placement& placement) {
          const Placement image = imageOfPlacement(isometry, figure, placement);
          return prePlaced.of(image.piece) == image;
        });
    if (mapsPieces) {
      isometries_.push_back(isometry);
    }
  }
  assert(!isometries_.empty() && !isometries_.front().isMirror());
}

void FigureSymmetries::mapRows(const SomaMatrix& matrix) {
  const std::vector<Placement>& placements = matrix.placements();
  rowCount_ = static_cast<std::uint32_t>(placements.size());
  std::vector<std::pair<std::uint64_t, std::uint32_t>> rowsByContent;
  rowsByContent.reserve(rowCount_);
  for (std::uint32_t row = 0; row < rowCount_; ++row) {
    rowPieces_.push_back(placements[row].piece);
    rowsByContent.emplace_back(contentOf(placements[row]), row);
  }
  std::sort(rowsByContent.begin(), rowsByContent.end());

  rowImages_.resize(static_cast<std::size_t>(count()) * rowCount_);
  for (std::uint32_t symmetry = 0; symmetry < count(); ++symmetry) {
    for (std::uint32_t row = 0; row < rowCount_; ++row) {
      const std::uint64_t image = contentOf(imageOf(symmetry, placements[row]));
      const auto found = std::lower_bound(rowsByContent.begin(), rowsByContent.end(),
                                          std::pair<std::uint64_t, std::uint32_t>{image, 0});
      // A symmetry keeps every colour, so the parity filter admits the image as it did the row.
      assert(found != rowsByContent.end() && found->first == image);
      rowImages_[symmetry * rowCount_ + row] = found->second;
    }
  }
}

Placement FigureSymmetries::imageOf(std::uint32_t symmetry, const Placement& placement) const {
  return imageOfPlacement(isometries_[symmetry], box_, placement);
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
    key[rowPieces_[row]] = row;
  }
  return key;
}

SolutionKey FigureSymmetries::imageOf(std::uint32_t symmetry, const SolutionKey& key) const {
  SolutionKey image{};
  for (const std::uint32_t row : key) {
    const std::uint32_t imageRow = imageOfRow(symmetry, row);
    image[rowPieces_[imageRow]] = imageRow;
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
