#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <random>
#include <set>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "bitcover/matrix_search.h"
#include "figures.h"
#include "soma/orientation_table.h"
#include "soma/parity.h"
#include "soma/soma_matrix.h"

namespace soma {
namespace {

using testkit::Cube;
using testkit::PlacedPiece;

using Cells = std::vector<std::int32_t>;

std::vector<int> rowsPerPiece(const std::vector<PlacedPiece>& placements) {
  std::vector<int> counts(pieceCount, 0);
  for (const PlacedPiece& p : placements) {
    if (p.piece >= 0) {
      ++counts[static_cast<std::size_t>(p.piece)];
    }
  }
  return counts;
}

// Every row is W bits wide, has one piece bit, and covers 3 cells (piece 5)
// or 4 (the others), all of them filled. The compact form says the same as
// the packed bits, row by row, and the used cells are those some row covers.
void expectWellFormed(const SomaMatrix& matrix) {
  const Structure& figure = matrix.structure();
  const auto width = static_cast<std::size_t>(7 + figure.cellCount());
  const std::vector<MatrixRow> rows = matrix.rows();
  ASSERT_EQ(matrix.placements().size(), rows.size());
  std::set<std::uint32_t> covered;
  for (std::size_t r = 0; r < rows.size(); ++r) {
    const MatrixRow& row = rows[r];
    ASSERT_EQ(row.size(), width) << "row " << r;
    const PlacedPiece placement = testkit::decodeRow(row);
    ASSERT_GE(placement.piece, 0) << "row " << r << " has no single piece bit";
    EXPECT_EQ(placement.cells.size(), placement.piece == smallPiece ? 3U : 4U) << "row " << r;
    for (const std::int32_t cell : placement.cells) {
      EXPECT_TRUE(figure.isFilled(cell)) << "row " << r << " covers empty cell " << cell;
      covered.insert(static_cast<std::uint32_t>(cell));
    }
    const Placement& compact = matrix.placements()[r];
    EXPECT_EQ(compact.piece, placement.piece) << "row " << r;
    const std::vector<std::int32_t> compactCells(compact.cubes().begin(), compact.cubes().end());
    EXPECT_EQ(compactCells, placement.cells) << "row " << r;
  }
  EXPECT_EQ(matrix.usedCells(), std::vector<std::uint32_t>(covered.begin(), covered.end()));
}

// The (anchor, entry) that produced a row: the anchor is the low corner of
// the cells' bounding box, the entry the one of that piece with that shape.
std::pair<std::int32_t, int> originOf(const Structure& figure, const PlacedPiece& placement) {
  testkit::Shape shape;
  for (const std::int32_t cell : placement.cells) {
    shape.push_back(testkit::cubeAt(figure, cell));
  }
  Cube low = shape.front();
  for (const Cube& c : shape) {
    low = {std::min(low.x, c.x), std::min(low.y, c.y), std::min(low.z, c.z)};
  }
  const testkit::Shape offsets = testkit::normalized(shape);
  for (std::size_t e = 0; e < orientationCount; ++e) {
    if (orientationTable[e].piece == placement.piece &&
        testkit::shapeOf(orientationTable[e]) == offsets) {
      return {figure.cellIndex(low.x, low.y, low.z), static_cast<int>(e)};
    }
  }
  return {-1, -1};
}

void expectAnchorThenTableOrder(const SomaMatrix& matrix) {
  const Structure& figure = matrix.structure();
  std::pair<std::int32_t, int> previous{-1, -1};
  const std::vector<PlacedPiece> placements = testkit::decodeRows(matrix);
  for (std::size_t r = 0; r < placements.size(); ++r) {
    const auto origin = originOf(figure, placements[r]);
    ASSERT_GE(origin.second, 0) << "row " << r << " matches no entry";
    ASSERT_LT(previous, origin) << "row " << r << " (anchor " << origin.first << ", entry "
                                << origin.second << ") out of order";
    previous = origin;
  }
}

TEST(SomaMatrixTest, FullCubeKnownAnswer) {
  const Structure cube(3, 3, 3, true);
  const SomaMatrix matrix(cube);
  EXPECT_FALSE(matrix.parityRejected());
  EXPECT_EQ(matrix.structure(), cube);
  ASSERT_EQ(matrix.rows().size(), 616U);
  expectWellFormed(matrix);
  const std::vector<PlacedPiece> placements = testkit::decodeRows(matrix);
  EXPECT_EQ(rowsPerPiece(placements), (std::vector<int>{96, 96, 144, 64, 72, 72, 72}));

  EXPECT_EQ(placements[0], (PlacedPiece{0, {0, 1, 4, 9}}));
  EXPECT_EQ(placements[1], (PlacedPiece{0, {0, 1, 3, 12}}));
  EXPECT_EQ(placements[2], (PlacedPiece{0, {0, 3, 4, 13}}));
  const auto isPiece5 = [](const PlacedPiece& p) { return p.piece == 5; };
  const auto first5 = std::find_if(placements.begin(), placements.end(), isPiece5);
  const auto last5 = std::find_if(placements.rbegin(), placements.rend(), isPiece5);
  ASSERT_NE(first5, placements.end());
  EXPECT_EQ(first5->cells, (Cells{0, 3, 12}));  // entry 49; entry 48 fails the colour filter
  EXPECT_EQ(originOf(cube, *first5), (std::pair<std::int32_t, int>{0, 49}));
  EXPECT_EQ(last5->cells, (Cells{22, 25, 26}));
  EXPECT_EQ(originOf(cube, *last5), (std::pair<std::int32_t, int>{cube.cellIndex(2, 1, 1), 90}));
  expectAnchorThenTableOrder(matrix);
}

// The 3 x 9 x 1 slab laid along each permutation of the axes: whichever plane
// it lies in, the same pieces fit the same number of times.
class FlatSlabTest : public ::testing::TestWithParam<Cube> {};

TEST_P(FlatSlabTest, OnlyFlatPiecesFit) {
  const Cube extents = GetParam();
  const Structure slab(extents.x, extents.y, extents.z, true);
  const SomaMatrix matrix(slab);
  ASSERT_FALSE(matrix.parityRejected());
  expectWellFormed(matrix);
  EXPECT_EQ(matrix.rows().size(), 208U);
  EXPECT_EQ(rowsPerPiece(testkit::decodeRows(matrix)), (std::vector<int>{0, 0, 88, 0, 44, 32, 44}));
  expectAnchorThenTableOrder(matrix);
}

INSTANTIATE_TEST_SUITE_P(AxisPermutations, FlatSlabTest,
                         ::testing::Values(Cube{3, 9, 1}, Cube{9, 3, 1}, Cube{3, 1, 9},
                                           Cube{9, 1, 3}, Cube{1, 3, 9}, Cube{1, 9, 3}),
                         [](const auto& info) {
                           const Cube& c = info.param;
                           return std::to_string(c.x) + "x" + std::to_string(c.y) + "x" +
                                  std::to_string(c.z);
                         });

// An entry three cells long along one axis, laid in the full cube at the
// last anchor where it still fits, touching the far faces of every axis.
struct FarFaceCase {
  const char* name;
  std::size_t entry;
  Cube step;  // one cell further along the long axis
};

void PrintTo(const FarFaceCase& c, std::ostream* out) {
  *out << c.name;
}

class FarFaceTest : public ::testing::TestWithParam<FarFaceCase> {};

TEST_P(FarFaceTest, LastFittingAnchorIsUsedAndTheNextIsNot) {
  const FarFaceCase& c = GetParam();
  const Structure cube(3, 3, 3, true);
  const SomaMatrix matrix(cube);
  const Orientation& entry = orientationTable[c.entry];
  const Offset reach = entry.reach();
  const Cube anchor{2 - reach.dx, 2 - reach.dy, 2 - reach.dz};
  const Cube further{anchor.x + c.step.x, anchor.y + c.step.y, anchor.z + c.step.z};
  // Cell numbers as plain index arithmetic gives them: inside the box the
  // real cells, one step further cells that wrap onto other rows or layers.
  const auto cellsAt = [&](const Cube& at) {
    Cells cells;
    for (const Offset& o : entry.cubes()) {
      cells.push_back(cube.cellIndex(at.x + o.dx, at.y + o.dy, at.z + o.dz));
    }
    std::sort(cells.begin(), cells.end());
    return cells;
  };
  const std::vector<PlacedPiece> placements = testkit::decodeRows(matrix);
  const auto has = [&](const Cells& cells) {
    return std::find(placements.begin(), placements.end(), PlacedPiece{entry.piece, cells}) !=
           placements.end();
  };
  EXPECT_TRUE(has(cellsAt(anchor)));
  EXPECT_FALSE(has(cellsAt(further)));
}

INSTANTIATE_TEST_SUITE_P(LongAxes, FarFaceTest,
                         ::testing::Values(FarFaceCase{"AlongX", 32, {1, 0, 0}},
                                           FarFaceCase{"AlongY", 40, {0, 1, 0}},
                                           FarFaceCase{"AlongZ", 60, {0, 0, 1}},
                                           FarFaceCase{"AlongZInYZPlane", 80, {0, 0, 1}}),
                         [](const auto& info) { return std::string(info.param.name); });

// decode() names each piece after the row it was given: a solution's rows decode to the seven
// pieces, each on the cells of its own row, together covering every cube once; a row the
// matrix does not have is refused rather than read.
TEST(SomaMatrixTest, DecodesASolutionIntoSevenPiecesOnTheirRows) {
  std::mt19937 random(5);
  for (const Structure& figure : {Structure(3, 3, 3, true), testkit::randomFigure(random, 0.5)}) {
    const SomaMatrix matrix(figure);
    const std::vector<std::vector<std::uint32_t>> solutions = firstSolutions(matrix, 3);
    ASSERT_FALSE(solutions.empty());
    for (const std::vector<std::uint32_t>& rows : solutions) {
      const PieceCells pieces = matrix.decode(rows);
      ASSERT_EQ(pieces.size(), pieceCount);
      std::set<std::uint32_t> covered;
      for (const std::uint32_t row : rows) {
        const Placement& placement = matrix.placements()[row];
        const std::vector<std::uint32_t>& cells = pieces.at(letterOfPiece(placement.piece));
        EXPECT_EQ(std::set<std::uint32_t>(cells.begin(), cells.end()),
                  std::set<std::uint32_t>(placement.cubes().begin(), placement.cubes().end()));
        covered.insert(cells.begin(), cells.end());
      }
      EXPECT_EQ(covered.size(), static_cast<std::size_t>(figureCubeCount));
      for (const std::uint32_t cell : covered) {
        EXPECT_TRUE(figure.isFilled(static_cast<std::int32_t>(cell)));
      }
    }
    const std::uint32_t missing[] = {static_cast<std::uint32_t>(matrix.placements().size())};
    EXPECT_THROW(matrix.decode(missing), std::out_of_range);
  }
}

// decodeCopies() keeps the copies of a piece apart: for a solution of two sets, each piece is one
// row's cells, the copies of a letter are numbered from 0 by their lowest cell whatever the order
// of the rows, and their union is the letter's cells as decode() gives them.
TEST(SomaMatrixTest, DecodesEachCopyOfAPieceApart) {
  const SomaMatrix matrix(Structure(2, 3, 9, true), PrePlacement(), PieceSet::fullSets(2));
  std::vector<std::vector<std::uint32_t>> solutions;
  setSearchOf(matrix).search(3, [&](std::span<const std::uint32_t> rows) {
    solutions.emplace_back(rows.begin(), rows.end());
  });
  ASSERT_EQ(solutions.size(), 3U);
  for (std::vector<std::uint32_t>& rows : solutions) {
    const PieceCopies copies = matrix.decodeCopies(rows);
    std::reverse(rows.begin(), rows.end());
    EXPECT_EQ(matrix.decodeCopies(rows), copies);
    ASSERT_EQ(copies.size(), 2 * pieceCount);
    PieceCells merged;
    for (std::size_t i = 0; i < copies.size(); ++i) {
      const PieceCopy& piece = copies[i];
      EXPECT_EQ(piece.letter, pieceLetters[i / 2]);
      EXPECT_EQ(piece.copy, i % 2);
      if (piece.copy == 1) {
        EXPECT_LT(copies[i - 1].cells.front(), piece.cells.front()) << piece.letter;
      }
      std::vector<std::uint32_t>& cells = merged[piece.letter];
      cells.insert(cells.end(), piece.cells.begin(), piece.cells.end());
      std::sort(cells.begin(), cells.end());
    }
    EXPECT_EQ(merged, matrix.decode(rows));
  }
}

TEST(SomaMatrixTest, SameFigureGivesSameRows) {
  std::mt19937 random(7);
  const Structure figure = testkit::randomFigure(random, 0.5);
  const Structure copy = figure;
  const SomaMatrix first(figure);
  const SomaMatrix second(figure);
  const SomaMatrix ofCopy(copy);
  EXPECT_FALSE(first.rows().empty());
  EXPECT_EQ(first.rows(), second.rows());
  EXPECT_EQ(first.rows(), ofCopy.rows());
}

TEST(SomaMatrixTest, ScatteredCellsGiveNoRowsButNoRefusal) {
  // 27 cells at coordinates 0, 3 and 6: none touches another; 14 are black.
  std::vector<Cube> cells;
  for (int x = 0; x < 9; x += 3) {
    for (int y = 0; y < 9; y += 3) {
      for (int z = 0; z < 9; z += 3) {
        cells.push_back({x, y, z});
      }
    }
  }
  const Structure figure = testkit::figureOf({7, 7, 7}, cells);
  const SomaMatrix matrix(figure);
  EXPECT_FALSE(matrix.parityRejected());
  EXPECT_TRUE(matrix.rows().empty());
}

class MatrixParityTest : public ::testing::TestWithParam<testkit::ParityCase> {};

TEST_P(MatrixParityTest, VerdictAndFilteredPlacements) {
  const testkit::ParityCase& c = GetParam();
  const SomaMatrix matrix(c.figure);
  EXPECT_EQ(matrix.parityRejected(), c.rejected);
  EXPECT_EQ(matrix.structure(), c.figure);
  if (c.rejected) {
    EXPECT_TRUE(matrix.rows().empty());
    return;
  }
  expectWellFormed(matrix);
  for (const PlacedPiece& p : testkit::decodeRows(matrix)) {
    const int balance = testkit::balanceOf(c.figure, p);
    if ((p.piece == 3 || p.piece == 4) && c.targetParity34 != 0) {
      EXPECT_EQ(balance, c.targetParity34) << "piece " << p.piece;
    } else if (p.piece == 5) {
      EXPECT_EQ(balance, c.targetParity5);
    }
  }
  // The colour filter had something to take away, and took away exactly the
  // placements of the wrong balance.
  const testkit::ReferenceMatrix reference = testkit::referenceMatrix(c.figure);
  EXPECT_LT(reference.placements.size(), reference.unfiltered.size());
  const std::vector<PlacedPiece> placements = testkit::decodeRows(matrix);
  EXPECT_EQ(std::set<PlacedPiece>(placements.begin(), placements.end()), reference.placements);
  EXPECT_EQ(placements.size(), reference.placements.size());
}

INSTANTIATE_TEST_SUITE_P(Figures, MatrixParityTest, ::testing::ValuesIn(testkit::parityCases()),
                         [](const auto& info) { return std::string(info.param.name); });

// Compares the matrix of `figure` with the brute-force reference; returns
// whether the figure was admitted.
bool expectSameAsReference(const Structure& figure) {
  const SomaMatrix matrix(figure);
  const testkit::ReferenceMatrix reference = testkit::referenceMatrix(figure);
  EXPECT_EQ(matrix.parityRejected(), reference.rejected);
  if (reference.rejected) {
    EXPECT_TRUE(matrix.rows().empty());
    return false;
  }
  expectWellFormed(matrix);
  expectAnchorThenTableOrder(matrix);
  const std::vector<PlacedPiece> placements = testkit::decodeRows(matrix);
  const std::set<PlacedPiece> distinct(placements.begin(), placements.end());
  EXPECT_EQ(distinct.size(), placements.size()) << "a row is repeated";
  EXPECT_EQ(distinct, reference.placements);
  return true;
}

TEST(SomaMatrixTest, AgreesWithBruteForceOnRandomConnectedFigures) {
  std::mt19937 random(20240611);
  int admitted = 0;
  for (int i = 0; i < 60; ++i) {
    SCOPED_TRACE("figure " + std::to_string(i));
    admitted += expectSameAsReference(testkit::randomFigure(random, (i % 5) / 4.0)) ? 1 : 0;
  }
  EXPECT_GE(admitted, 40);
}

TEST(SomaMatrixTest, AgreesWithBruteForceOnRandomCellsInSmallBoxes) {
  // Dense, unconnected figures in boxes of uneven extents: placements that
  // stick out of one face would wrap onto filled cells of the next row.
  const Cube boxes[] = {{3, 3, 4}, {4, 3, 3}, {2, 4, 5}, {5, 2, 3}, {3, 5, 2}, {1, 5, 6}};
  std::mt19937 random(99);
  int admitted = 0;
  int refused = 0;
  for (int i = 0; i < 60; ++i) {
    const Cube& box = boxes[i % 6];
    SCOPED_TRACE("figure " + std::to_string(i));
    (expectSameAsReference(testkit::randomCells(random, box)) ? admitted : refused) += 1;
  }
  EXPECT_GE(admitted, 20);
  EXPECT_GE(refused, 1);
}

}  // namespace
}  // namespace soma
