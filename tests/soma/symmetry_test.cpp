// The symmetries of figures, against the motions of space worked out in figure_motions: the
// same group for every figure of the library and for random figures built to be symmetric,
// the same images of cells and rows (A and B swapped under a mirror), pre-placed pieces
// keeping only the symmetries that respect them, and least images that name a class.
#include "soma/symmetry.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "figure_motions.h"
#include "figures.h"
#include "soma/pre_placement.h"
#include "soma/soma_matrix.h"
#include "tests/support/sample_figures.h"

namespace soma {
namespace {

using samples::libraryFigure;
using testkit::FigureMotion;

// A map of the figure's cubes, with whether it mirrors: what identifies a symmetry.
using CubeMap = std::pair<std::vector<std::int32_t>, bool>;

std::vector<std::int32_t> cubesOf(const Structure& figure) {
  std::vector<std::int32_t> cubes;
  for (std::int32_t cell = 0; cell < figure.cellCount(); ++cell) {
    if (figure.isFilled(cell)) {
      cubes.push_back(cell);
    }
  }
  return cubes;
}

CubeMap cubeMapOf(const FigureSymmetries& symmetries, std::uint32_t symmetry,
                  const Structure& figure) {
  CubeMap map{{}, symmetries.isometry(symmetry).isMirror()};
  for (const std::int32_t cell : cubesOf(figure)) {
    map.first.push_back(static_cast<std::int32_t>(
        symmetries.imageOfCell(symmetry, static_cast<std::uint32_t>(cell))));
  }
  return map;
}

CubeMap cubeMapOf(const FigureMotion& motion, const Structure& figure) {
  CubeMap map{{}, motion.motion().determinant() < 0};
  for (const std::int32_t cell : cubesOf(figure)) {
    map.first.push_back(motion.imageOfCell(cell));
  }
  return map;
}

// Each symmetry of the program matched with the test's motion that moves the cubes alike.
std::vector<FigureMotion> matchingMotions(const FigureSymmetries& symmetries,
                                          const Structure& figure) {
  const std::vector<FigureMotion> motions = testkit::symmetriesOf(figure);
  std::vector<FigureMotion> matched;
  for (std::uint32_t s = 0; s < symmetries.count(); ++s) {
    const CubeMap map = cubeMapOf(symmetries, s, figure);
    const auto same = std::find_if(motions.begin(), motions.end(), [&](const FigureMotion& m) {
      return cubeMapOf(m, figure) == map;
    });
    if (same != motions.end()) {
      matched.push_back(*same);
    }
  }
  return matched;
}

// The motions of the matrix's figure, the mirrors only when its set has as many A's as B's
// (a mirror turns every A of a solution into a B).
::testing::AssertionResult sameGroup(const SomaMatrix& matrix) {
  const Structure& figure = matrix.structure();
  const FigureSymmetries symmetries(matrix);
  const std::vector<FigureMotion> motions = testkit::symmetriesOf(figure);
  const bool mirrorsKeepTheSet = matrix.pieces().copies(pieceA) == matrix.pieces().copies(pieceB);
  std::set<CubeMap> expected;
  for (const FigureMotion& motion : motions) {
    if (motion.motion().determinant() > 0 || mirrorsKeepTheSet) {
      expected.insert(cubeMapOf(motion, figure));
    }
  }
  std::set<CubeMap> found;
  for (std::uint32_t s = 0; s < symmetries.count(); ++s) {
    found.insert(cubeMapOf(symmetries, s, figure));
  }
  if (found.size() != symmetries.count()) {
    return ::testing::AssertionFailure() << "two symmetries move the cubes alike";
  }
  if (found != expected) {
    return ::testing::AssertionFailure()
           << symmetries.count() << " symmetries, the motions give " << expected.size();
  }
  return ::testing::AssertionSuccess();
}

::testing::AssertionResult sameGroup(const Structure& figure) {
  return sameGroup(SomaMatrix(figure));
}

// Every symmetry maps the rows one to one onto rows, each onto the row the test's motion
// gives: its cells moved, A and B swapped under a mirror.
::testing::AssertionResult rowsMoveLikeTheMotions(const SomaMatrix& matrix) {
  const Structure& figure = matrix.structure();
  const FigureSymmetries symmetries(matrix);
  const FigureSymmetries tabulated(matrix, FigureSymmetries::RowImages::Tabulated);
  const std::vector<FigureMotion> motions = matchingMotions(symmetries, figure);
  const std::vector<Placement>& rows = matrix.placements();
  for (std::uint32_t s = 0; s < symmetries.count(); ++s) {
    std::vector<bool> reached(rows.size(), false);
    for (std::uint32_t row = 0; row < rows.size(); ++row) {
      const std::uint32_t image = symmetries.imageOfRow(s, row);
      if (image >= rows.size() || reached[image]) {
        return ::testing::AssertionFailure() << "symmetry " << s << " is no permutation";
      }
      reached[image] = true;
      const PieceCells moved = motions[s].imageOf(matrix.decode(std::vector{row}));
      if (moved != matrix.decode(std::vector{image})) {
        return ::testing::AssertionFailure()
               << "symmetry " << s << " sends row " << row << " to row " << image;
      }
      if (!(symmetries.imageOf(s, rows[row]) == rows[image])) {
        return ::testing::AssertionFailure() << "placement image of row " << row;
      }
      if (tabulated.imageOfRow(s, row) != image) {
        return ::testing::AssertionFailure() << "the table sends row " << row << " elsewhere";
      }
    }
  }
  return ::testing::AssertionSuccess();
}

::testing::AssertionResult rowsMoveLikeTheMotions(const Structure& figure) {
  return rowsMoveLikeTheMotions(SomaMatrix(figure));
}

TEST(AxisIsometryTest, TheFortyEightActOnTheCubeAsTheRotationsAndMirrorsOfSpace) {
  const Structure cube(3, 3, 3, true);
  const SomaMatrix matrix(cube);
  const FigureSymmetries symmetries(matrix);
  ASSERT_EQ(symmetries.count(), 48U);
  EXPECT_EQ(symmetries.isometry(0).sourceAxis, (std::array<std::uint8_t, 3>{0, 1, 2}));
  EXPECT_EQ(symmetries.isometry(0).reversed, (std::array<bool, 3>{false, false, false}));
  std::size_t mirrors = 0;
  for (std::uint32_t s = 0; s < symmetries.count(); ++s) {
    mirrors += symmetries.isometry(s).isMirror() ? 1 : 0;
  }
  EXPECT_EQ(mirrors, 24U);
  EXPECT_TRUE(sameGroup(cube));
}

TEST(AxisIsometryTest, OnlyAxesOfEqualExtentSwap) {
  const Structure box(2, 3, 3);
  std::size_t keeping = 0;
  for (const AxisIsometry& isometry : axisIsometries()) {
    keeping += isometry.keepsBox(box) ? 1 : 0;
    if (isometry.keepsBox(box)) {
      EXPECT_EQ(isometry.sourceAxis[0], 0);
    }
  }
  EXPECT_EQ(keeping, 16U);  // y and z in either order, each axis reversed or not
}

class LibrarySymmetryTest : public ::testing::TestWithParam<std::string> {};

TEST_P(LibrarySymmetryTest, SameGroupAsTheMotionsOfSpace) {
  EXPECT_TRUE(sameGroup(libraryFigure(GetParam())));
}

TEST_P(LibrarySymmetryTest, RowsMoveLikeTheMotions) {
  EXPECT_TRUE(rowsMoveLikeTheMotions(libraryFigure(GetParam())));
}

INSTANTIATE_TEST_SUITE_P(Figures, LibrarySymmetryTest,
                         ::testing::ValuesIn(samples::libraryFigureNames()), [](const auto& info) {
                           return samples::libraryFigureTestName(info.param);
                         });

TEST(LibrarySymmetryCountTest, KnownAnswers) {
  const std::map<std::string, std::uint32_t> expected = {
      {"cube", 48},     {"staircase", 2}, {"tower", 2}, {"bathtub", 4},
      {"flat-wall", 8}, {"dog", 1},       {"well", 4},  {"lighthouse", 1}};
  for (const auto& [name, count] : expected) {
    const SomaMatrix matrix(libraryFigure(name));
    EXPECT_EQ(FigureSymmetries(matrix).count(), count) << name;
  }
}

TEST(RandomSymmetryTest, SymmetricFiguresGetTheMotionsGroupAndItsRowImages) {
  std::mt19937 random(14);
  const std::vector<Structure> figures = testkit::randomSymmetricFigures(random, 3);
  ASSERT_GE(figures.size(), 20U);
  std::size_t symmetric = 0;
  for (const Structure& figure : figures) {
    EXPECT_TRUE(sameGroup(figure));
    EXPECT_TRUE(rowsMoveLikeTheMotions(figure));
    symmetric += FigureSymmetries(SomaMatrix(figure)).count() > 1 ? 1 : 0;
  }
  EXPECT_EQ(symmetric, figures.size());
}

TEST(RandomSymmetryTest, RandomFiguresGetTheMotionsGroup) {
  std::mt19937 random(7);
  for (int i = 0; i < 40; ++i) {
    EXPECT_TRUE(sameGroup(testkit::randomFigure(random, 0.9)));
  }
}

// Figures of other sets: boxes of as many black cubes as white ones, which a turn or mirror
// flipping every colour maps onto themselves, and sets with more A's than B's, which no
// mirror keeps.
TEST(SetSymmetryTest, GroupKeepsTheSetAndRowsMoveLikeTheMotionsWhenColoursFlip) {
  struct SetCase {
    Structure figure;
    const char* letters;
    std::uint32_t symmetries;
  };
  const std::vector<SetCase> cases = {
      {Structure(2, 2, 4, true), "AABB", 16},
      {Structure(2, 2, 4, true), "AAPP", 8},
      {Structure(2, 2, 4, true), "LPTZ", 16},
      {Structure(2, 3, 4, true), "AABLLL", 4},
      {Structure(2, 3, 9, true), "AABBLLPPTTVVZZ", 8},
      {Structure(3, 3, 6, true), "AABBLLPPTTVVZZ", 16},
  };
  for (const SetCase& c : cases) {
    const SomaMatrix matrix(c.figure, PrePlacement(), PieceSet::fromLetters(c.letters));
    ASSERT_FALSE(matrix.parityRejected()) << c.letters;
    EXPECT_EQ(FigureSymmetries(matrix).count(), c.symmetries) << c.letters;
    EXPECT_TRUE(sameGroup(matrix)) << c.letters;
    EXPECT_TRUE(rowsMoveLikeTheMotions(matrix)) << c.letters;
    // Each of these boxes has an even extent, and its reversal flips every colour.
    const FigureSymmetries symmetries(matrix);
    const auto colour = [&](std::uint32_t cell) {
      return testkit::isBlack(testkit::cubeAt(c.figure, static_cast<std::int32_t>(cell)));
    };
    std::uint32_t flips = 0;
    for (std::uint32_t s = 0; s < symmetries.count(); ++s) {
      flips += colour(symmetries.imageOfCell(s, 0)) != colour(0) ? 1 : 0;
    }
    EXPECT_EQ(flips, c.symmetries / 2) << c.letters;
  }
}

// The first row of each piece in the cube: one of each, not a solution, but a key all the same.
std::vector<std::uint32_t> firstRowOfEachPiece(const SomaMatrix& matrix) {
  std::vector<std::uint32_t> rows(pieceCount, 0);
  std::vector<bool> seen(pieceCount, false);
  for (std::uint32_t row = 0; row < matrix.placements().size(); ++row) {
    const std::uint8_t piece = matrix.placements()[row].piece;
    if (!seen[piece]) {
      seen[piece] = true;
      rows[piece] = row;
    }
  }
  return rows;
}

TEST(SolutionKeyTest, KeyIgnoresTheOrderOfTheRows) {
  const SomaMatrix matrix(Structure(3, 3, 3, true));
  const FigureSymmetries symmetries(matrix);
  std::vector<std::uint32_t> rows = firstRowOfEachPiece(matrix);
  const SolutionKey key = symmetries.keyOf(rows);
  std::reverse(rows.begin(), rows.end());
  EXPECT_EQ(symmetries.keyOf(rows), key);
  for (std::size_t piece = 0; piece < pieceCount; ++piece) {
    EXPECT_EQ(matrix.placements()[key[piece]].piece, piece);
  }
}

TEST(SolutionKeyTest, LeastImageIsTheSameAcrossAnOrbitAndTheLeastOfTheMovedPieces) {
  const Structure cube(3, 3, 3, true);
  const SomaMatrix matrix(cube);
  const FigureSymmetries symmetries(matrix);
  const SolutionKey key = symmetries.keyOf(firstRowOfEachPiece(matrix));
  const SolutionKey least = symmetries.leastImage(key);
  std::vector<std::uint32_t> all(symmetries.count());
  for (std::uint32_t s = 0; s < symmetries.count(); ++s) {
    all[s] = s;
  }
  std::set<SolutionKey> orbit;
  for (std::uint32_t s = 0; s < symmetries.count(); ++s) {
    const SolutionKey image = symmetries.imageOf(s, key);
    orbit.insert(image);
    EXPECT_EQ(symmetries.leastImage(image), least);
    EXPECT_EQ(symmetries.isLeastImage(image, all), image == least);
  }
  EXPECT_EQ(*orbit.begin(), least);
  // The motions of space move the decoded pieces to the same orbit.
  std::set<PieceCells> moved;
  for (const FigureMotion& motion : testkit::symmetriesOf(cube)) {
    moved.insert(motion.imageOf(matrix.decode(firstRowOfEachPiece(matrix))));
  }
  std::set<PieceCells> decoded;
  for (const SolutionKey& image : orbit) {
    decoded.insert(matrix.decode(image));
  }
  EXPECT_EQ(decoded, moved);
}

// The symmetries that keep pre-placed pieces: those motions of the figure that move each
// pre-placed piece onto the pre-placed piece of its (mirrored) letter.
std::size_t motionsKeeping(const Structure& figure, const std::vector<Placement>& placed) {
  PieceCells fixed;
  for (const Placement& placement : placed) {
    fixed[letterOfPiece(placement.piece)] =
        std::vector<std::uint32_t>(placement.cubes().begin(), placement.cubes().end());
  }
  std::size_t keeping = 0;
  for (const FigureMotion& motion : testkit::symmetriesOf(figure)) {
    keeping += motion.imageOf(fixed) == fixed ? 1 : 0;
  }
  return keeping;
}

PrePlacement prePlacementOf(const Structure& figure, const std::vector<Placement>& placed) {
  PrePlacement::Marks marks;
  for (const Placement& placement : placed) {
    marks[letterOfPiece(placement.piece)].assign(placement.cubes().begin(),
                                                 placement.cubes().end());
  }
  return PrePlacement::fromMarks(figure, marks);
}

TEST(PrePlacedSymmetryTest, OnlySymmetriesThatKeepThePlacedPiecesRemain) {
  const Structure cube(3, 3, 3, true);
  const SomaMatrix matrix(cube);
  const FigureSymmetries all(matrix);
  std::map<std::uint8_t, std::vector<Placement>> byPiece;
  for (const Placement& row : matrix.placements()) {
    byPiece[row.piece].push_back(row);
  }
  // A mirror pair: B placed where a mirror sends a placed A.
  const Placement a = byPiece[pieceA][5];
  ASSERT_TRUE(all.isometry(1).isMirror());  // one axis reversed
  const Placement mirroredA = all.imageOf(1, a);
  const auto mostSymmetric = [&](std::uint8_t piece) {
    std::uint32_t best = 0;
    for (std::uint32_t row = 0; row < matrix.placements().size(); ++row) {
      if (matrix.placements()[row].piece == piece &&
          (matrix.placements()[best].piece != piece ||
           all.stabiliserOf(row).size() > all.stabiliserOf(best).size())) {
        best = row;
      }
    }
    return matrix.placements()[best];
  };
  const std::vector<std::vector<Placement>> cases = {
      {byPiece[smallPiece][0]}, {mostSymmetric(smallPiece)}, {mostSymmetric(pieceP)},          {a},
      {a, mirroredA},           {a, byPiece[pieceB][0]},     {byPiece[2][10], byPiece[6][20]},
  };
  std::set<std::uint32_t> counts;
  for (const std::vector<Placement>& placed : cases) {
    const SomaMatrix fixed(cube, prePlacementOf(cube, placed));
    const FigureSymmetries keeping(fixed);
    EXPECT_EQ(keeping.count(), motionsKeeping(cube, placed));
    EXPECT_FALSE(keeping.isometry(0).isMirror());
    for (std::uint32_t s = 0; s < keeping.count(); ++s) {
      for (std::uint32_t row = 0; row < fixed.placements().size(); ++row) {
        EXPECT_EQ(keeping.imageOf(s, fixed.placements()[row]),
                  fixed.placements()[keeping.imageOfRow(s, row)]);
      }
    }
    counts.insert(keeping.count());
  }
  EXPECT_GE(counts.size(), 3U);  // the cases tell apart more than one kind of pre-placement
}

// The motions of the figure that move the set of placed T's onto itself, each T onto one of
// them: two placed copies may swap.
std::size_t motionsKeepingTees(const Structure& figure,
                               const std::vector<std::vector<std::int32_t>>& tees) {
  const std::set<std::vector<std::int32_t>> placed(tees.begin(), tees.end());
  std::size_t keeping = 0;
  for (const FigureMotion& motion : testkit::symmetriesOf(figure)) {
    std::set<std::vector<std::int32_t>> moved;
    for (const std::vector<std::int32_t>& tee : tees) {
      std::vector<std::int32_t> image;
      for (const std::int32_t cell : tee) {
        image.push_back(motion.imageOfCell(cell));
      }
      std::sort(image.begin(), image.end());
      moved.insert(image);
    }
    keeping += moved == placed ? 1 : 0;
  }
  return keeping;
}

TEST(PrePlacedSymmetryTest, TwoPlacedCopiesMaySwap) {
  // A slab of one layer, 3 x 6 (cell 6y + z), built from TTLVV; the T's marked in both cases.
  const Structure slab(1, 3, 6, true);
  const PieceSet pieces = PieceSet::fromLetters("TTLVV");
  const std::vector<std::int32_t> corner = {0, 1, 2, 7};
  const std::vector<std::int32_t> turned = {10, 15, 16, 17};  // the corner's T turned half round
  const std::vector<std::int32_t> shifted = {9, 14, 15, 16};  // the same a cell to the left
  std::set<std::size_t> counts;
  for (const std::vector<std::int32_t>& other : {turned, shifted}) {
    std::vector<std::int32_t> both = corner;
    both.insert(both.end(), other.begin(), other.end());
    const SomaMatrix matrix(
        slab, PrePlacement::fromMarks(slab, {{'T', both}}, {{'T', other}}, pieces), pieces);
    const FigureSymmetries keeping(matrix);
    EXPECT_EQ(keeping.count(), motionsKeepingTees(slab, {corner, other}));
    counts.insert(keeping.count());
  }
  EXPECT_EQ(counts, (std::set<std::size_t>{2, 4}));  // the half turn that swaps the T's counts
}

}  // namespace
}  // namespace soma
