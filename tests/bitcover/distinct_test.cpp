// The distinct search against a count worked out with nothing of it: every solution of the
// figure from the dancing-links search, moved by every motion of space that maps the figure
// (and its pre-placed pieces) onto itself, reduced to its least image and counted. Also the
// orbit-stabiliser identity on the classes of all solutions: their sizes add up to the number
// of solutions and each divides the number of symmetries.
#include "bitcover/distinct_search.h"

#include <gtest/gtest.h>

#include <map>
#include <random>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "bitcover/matrix_search.h"
#include "dlx/dlx_solver.h"
#include "figure_motions.h"
#include "soma/pre_placement.h"
#include "soma/soma_matrix.h"
#include "tests/support/sample_figures.h"

namespace soma {
namespace {

using testkit::FigureMotion;

// Every solution decoded, in the mesh's order; none for a matrix the mesh refuses.
std::vector<PieceCells> allSolutions(const SomaMatrix& matrix) {
  if (matrix.parityRejected() || matrix.rows().empty()) {
    return {};
  }
  DlxSolver solver(matrix.rows(), kAllSolutions);
  solver.search();
  std::vector<PieceCells> solutions;
  for (std::uint32_t i = 0; i < solver.solutionCount(); ++i) {
    solutions.push_back(solver.decodeSolution(static_cast<std::int32_t>(i)));
  }
  return solutions;
}

// The motions that map the figure onto itself and each pre-placed piece onto the pre-placed
// piece of its letter (A and B swapped by a mirror).
std::vector<FigureMotion> symmetriesOf(const SomaMatrix& matrix) {
  PieceCells fixed;
  for (std::uint8_t piece = 0; piece < pieceCount; ++piece) {
    for (const Placement& placement : matrix.prePlacement().of(piece)) {
      fixed[letterOfPiece(piece)].assign(placement.cubes().begin(), placement.cubes().end());
    }
  }
  std::vector<FigureMotion> keeping;
  for (const FigureMotion& motion : testkit::symmetriesOf(matrix.structure())) {
    if (motion.imageOf(fixed) == fixed) {
      keeping.push_back(motion);
    }
  }
  return keeping;
}

struct IndependentCount {
  std::uint64_t solutions = 0;
  std::uint64_t distinct = 0;
  std::uint32_t symmetries = 0;
  std::vector<PieceCells> leastImages;  // per solution, in the mesh's order
};

IndependentCount countIndependently(const SomaMatrix& matrix) {
  const std::vector<FigureMotion> symmetries = symmetriesOf(matrix);
  IndependentCount count;
  count.symmetries = static_cast<std::uint32_t>(symmetries.size());
  std::set<PieceCells> classes;
  for (const PieceCells& solution : allSolutions(matrix)) {
    count.leastImages.push_back(testkit::leastImage(symmetries, solution));
    classes.insert(count.leastImages.back());
  }
  count.solutions = count.leastImages.size();
  count.distinct = classes.size();
  return count;
}

// The distinct search and the classes of all solutions against the independent count.
::testing::AssertionResult agreesWithIndependentCount(const SomaMatrix& matrix) {
  const IndependentCount expected = countIndependently(matrix);
  const DistinctCount found = countDistinct(matrix);
  if (found.solutions != expected.solutions || found.distinct != expected.distinct ||
      found.symmetries != expected.symmetries) {
    return ::testing::AssertionFailure()
           << "found " << found.solutions << " solutions, " << found.distinct << " distinct, "
           << found.symmetries << " symmetries; expected " << expected.solutions << ", "
           << expected.distinct << ", " << expected.symmetries;
  }
  if (matrix.parityRejected() || matrix.rows().empty()) {
    return ::testing::AssertionSuccess();
  }
  const std::vector<std::vector<std::uint32_t>> solutions = firstSolutions(matrix, kAllSolutions);
  const SolutionClasses classes = classifySolutions(matrix, solutions);
  if (classes.classOf.size() != solutions.size() ||
      classes.firstMembers.size() != expected.distinct ||
      classes.symmetries != expected.symmetries) {
    return ::testing::AssertionFailure() << classes.firstMembers.size() << " classes";
  }
  std::map<PieceCells, std::uint32_t> classOfLeastImage;
  std::vector<std::uint64_t> sizes(classes.firstMembers.size(), 0);
  for (std::uint32_t i = 0; i < solutions.size(); ++i) {
    const std::uint32_t k = classes.classOf[i];
    // Classes are numbered by first member: a new class is the next number.
    const auto [entry, isNew] = classOfLeastImage.try_emplace(expected.leastImages[i], k);
    if (entry->second != k ||
        (isNew && (k + 1 != classOfLeastImage.size() || classes.firstMembers[k] != i))) {
      return ::testing::AssertionFailure() << "solution " << i << " is in class " << k;
    }
    ++sizes[k];
  }
  std::uint64_t total = 0;
  for (const std::uint64_t size : sizes) {
    total += size;
    if (expected.symmetries % size != 0) {
      return ::testing::AssertionFailure() << "a class of " << size << " solutions";
    }
  }
  if (total != expected.solutions) {
    return ::testing::AssertionFailure() << "the classes hold " << total << " solutions";
  }
  return ::testing::AssertionSuccess();
}

class LibraryDistinctTest : public ::testing::TestWithParam<std::string> {};

TEST_P(LibraryDistinctTest, AgreesWithEverySolutionReducedToItsLeastImage) {
  const SomaMatrix matrix(samples::libraryFigure(GetParam()));
  EXPECT_TRUE(agreesWithIndependentCount(matrix));
}

INSTANTIATE_TEST_SUITE_P(Figures, LibraryDistinctTest,
                         ::testing::ValuesIn(samples::libraryFigureNames()), [](const auto& info) {
                           return samples::libraryFigureTestName(info.param);
                         });

TEST(DistinctCountTest, TheCubeHas240EssentiallyDifferentSolutions) {
  const DistinctCount count = countDistinct(SomaMatrix(Structure(3, 3, 3, true)));
  EXPECT_EQ(count.solutions, 11520U);
  EXPECT_EQ(count.distinct, 240U);
  EXPECT_EQ(count.symmetries, 48U);
}

TEST(DistinctCountTest, RefusedAndUnbuildableFiguresHaveNone) {
  Structure bar(27, 1, 1, true);  // parity 1, but only a few pieces lie flat in one line
  const DistinctCount count = countDistinct(SomaMatrix(bar));
  EXPECT_EQ(count.solutions, 0U);
  EXPECT_EQ(count.distinct, 0U);
  // Either end up, the two thin axes swapped or not, each reversed or not (a reversal of an
  // axis one cell long moves no cell, but it is a mirror all the same).
  EXPECT_EQ(count.symmetries, 16U);
}

TEST(RandomDistinctTest, SymmetricFiguresAgreeWithTheIndependentCount) {
  std::mt19937 random(2024);
  const std::vector<Structure> figures = testkit::randomSymmetricFigures(random, 3);
  std::size_t solvedWithSymmetry = 0;
  for (const Structure& figure : figures) {
    const SomaMatrix matrix(figure);
    EXPECT_TRUE(agreesWithIndependentCount(matrix));
    const DistinctCount count = countDistinct(matrix);
    solvedWithSymmetry += count.symmetries > 1 && count.solutions > 0 ? 1 : 0;
  }
  // The comparison is worth something only if many of them have solutions to compare.
  EXPECT_GE(solvedWithSymmetry, figures.size() / 2);
}

TEST(RandomDistinctTest, FiguresWithoutSymmetryAgreeWithTheIndependentCount) {
  std::mt19937 random(99);
  for (int i = 0; i < 12; ++i) {
    EXPECT_TRUE(agreesWithIndependentCount(SomaMatrix(testkit::randomFigure(random, 0.8))));
  }
}

// The cube with one piece placed beforehand keeps the symmetries that fix that piece.
TEST(PrePlacedDistinctTest, OnlyTheSymmetriesThatKeepThePlacedPieceCount) {
  const Structure cube(3, 3, 3, true);
  const SomaMatrix free(cube);
  std::set<std::uint32_t> symmetryCounts;
  for (const std::uint32_t row : {0U, 130U, 200U, 300U, 450U, 600U}) {
    const Placement& placement = free.placements()[row];
    PrePlacement::Marks marks;
    marks[letterOfPiece(placement.piece)].assign(placement.cubes().begin(),
                                                 placement.cubes().end());
    const SomaMatrix fixed(cube, PrePlacement::fromMarks(cube, marks));
    EXPECT_TRUE(agreesWithIndependentCount(fixed)) << "row " << row;
    symmetryCounts.insert(countDistinct(fixed).symmetries);
  }
  EXPECT_GE(symmetryCounts.size(), 2U);
}

}  // namespace
}  // namespace soma
