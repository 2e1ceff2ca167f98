// The figure's code against a plain canonical form written here: every rotation matrix applied
// to the cubes as points, each image moved to the low corner and sorted, the least image kept.
// Two figures are the same up to turns exactly when their plain forms are equal; the code must
// agree with that, stay the same under every turn and move, and read back to the figure.
#include "soma/figure_code.h"

#include <gtest/gtest.h>

#include <random>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "figure_motions.h"
#include "figures.h"
#include "shape_geometry.h"
#include "tests/support/sample_figures.h"

namespace soma {
namespace {

using testkit::Cube;
using testkit::Shape;

Structure figureOfShape(const Shape& shape) {
  std::vector<CubePosition> cubes;
  for (const Cube& cube : shape) {
    cubes.push_back({cube.x, cube.y, cube.z});
  }
  return boxAround(cubes);
}

Shape plainCanonicalForm(const Shape& shape) {
  Shape least;
  for (const testkit::Rotation& rotation : testkit::cubeRotations()) {
    const Shape image = testkit::normalized(testkit::rotated(shape, rotation));
    if (least.empty() || image < least) {
      least = image;
    }
  }
  return least;
}

std::string codeOfShape(const Shape& shape) {
  return codeOf(canonicalForm(figureOfShape(shape)));
}

// A figure turned by `rotation` and moved by a random shift, as a reader would give it.
Structure turnedAndMoved(const Structure& figure, const testkit::Rotation& rotation,
                         std::mt19937& random) {
  std::uniform_int_distribution<int> shift(-20, 20);
  const Cube by{shift(random), shift(random), shift(random)};
  Shape moved;
  for (Cube cube : testkit::rotated(testkit::cubesOf(figure), rotation)) {
    moved.push_back({cube.x + by.x, cube.y + by.y, cube.z + by.z});
  }
  return figureOfShape(moved);
}

std::vector<Structure> randomFigures(std::size_t count, std::uint32_t seed) {
  std::mt19937 random(seed);
  std::vector<Structure> figures;
  for (std::size_t i = 0; i < count; ++i) {
    figures.push_back(testkit::randomFigure(random, i % 3 == 0 ? 0.9 : 0.3));
  }
  std::mt19937 symmetric(seed + 1);
  for (Structure& figure : testkit::randomSymmetricFigures(symmetric, 3)) {
    figures.push_back(std::move(figure));
  }
  return figures;
}

// Figures in boxes of up to 64 cells and in larger ones, whose images the code compares in
// two ways (as one word, as a list of cells): both are met.
TEST(FigureCode, IsTheSameForEveryTurnAndMoveOfRandomFigures) {
  std::mt19937 random(27);
  std::size_t inSmallBoxes = 0;
  const std::vector<Structure> figures = randomFigures(40, 5);
  for (const Structure& figure : figures) {
    inSmallBoxes += figure.cellCount() <= 64 ? 1 : 0;
  }
  EXPECT_GT(inSmallBoxes, 5U);
  EXPECT_LT(inSmallBoxes, figures.size() - 5);
  for (const Structure& figure : figures) {
    const std::string code = codeOf(canonicalForm(figure));
    for (const testkit::Rotation& rotation : testkit::cubeRotations()) {
      EXPECT_EQ(codeOf(canonicalForm(turnedAndMoved(figure, rotation, random))), code);
    }
  }
}

// Small figures of five cubes in a 2x2x3 box: many of them are the same up to turns, so equal
// codes are met as often as different ones.
TEST(FigureCode, IsEqualExactlyWhenThePlainCanonicalFormsAre) {
  std::mt19937 random(8);
  std::vector<Shape> shapes;
  for (int i = 0; i < 300; ++i) {
    Shape shape;
    std::set<Cube> cells;
    std::uniform_int_distribution<int> x(0, 1);
    std::uniform_int_distribution<int> z(0, 2);
    while (cells.size() < 5) {
      cells.insert({x(random), x(random), z(random)});
    }
    shapes.push_back(testkit::normalized(Shape(cells.begin(), cells.end())));
  }
  shapes.push_back(testkit::normalized(testkit::cubesOf(samples::fullCube())));
  std::size_t equalPairs = 0;
  for (std::size_t i = 0; i < shapes.size(); ++i) {
    for (std::size_t j = i + 1; j < shapes.size(); ++j) {
      const bool same = plainCanonicalForm(shapes[i]) == plainCanonicalForm(shapes[j]);
      EXPECT_EQ(codeOfShape(shapes[i]) == codeOfShape(shapes[j]), same) << i << " " << j;
      equalPairs += same ? 1 : 0;
    }
  }
  EXPECT_GT(equalPairs, 100U);  // the table meets both answers
}

TEST(FigureCode, DiffersForDifferentRandomFiguresOf27Cubes) {
  const std::vector<Structure> figures = randomFigures(60, 11);
  std::set<Shape> plain;
  std::set<std::string> codes;
  for (const Structure& figure : figures) {
    plain.insert(plainCanonicalForm(testkit::cubesOf(figure)));
    codes.insert(codeOf(canonicalForm(figure)));
  }
  EXPECT_EQ(codes.size(), plain.size());
}

// The mirror image's code, its symmetry counts and chirality against the plain forms: a figure
// is its own mirror image when its mirror's plain form is its own, and the counts are how many
// rotation matrices, with or without the mirror, bring it back onto itself.
TEST(FigureCode, MirrorCodeAndSymmetryCountsAgreeWithThePlainForms) {
  for (const Structure& figure : randomFigures(40, 17)) {
    const Shape shape = testkit::normalized(testkit::cubesOf(figure));
    const Shape mirror = testkit::mirrored(shape);
    const CanonicalForm form = canonicalForm(figure);
    const bool achiral = plainCanonicalForm(shape) == plainCanonicalForm(mirror);
    EXPECT_EQ(form.chiral(), !achiral);
    EXPECT_EQ(mirrorCodeOf(form), codeOfShape(mirror));
    EXPECT_EQ(codeOf(form) == codeOfShape(mirror), achiral);
    std::uint32_t turns = 0;
    std::uint32_t mirrors = 0;
    for (const testkit::FigureMotion& motion : testkit::symmetriesOf(figure)) {
      (motion.motion().determinant() > 0 ? turns : mirrors) += 1;
    }
    EXPECT_EQ(form.turns, turns);
    EXPECT_EQ(form.mirrors, mirrors);
  }
}

TEST(FigureCode, ReadsBackToTheSameFigureAndCode) {
  for (const Structure& figure : randomFigures(30, 23)) {
    const CanonicalForm form = canonicalForm(figure);
    const Structure back = figureOfCode(codeOf(form));
    EXPECT_EQ(plainCanonicalForm(testkit::cubesOf(back)),
              plainCanonicalForm(testkit::cubesOf(figure)));
    EXPECT_EQ(back, canonicalFigure(form));
    EXPECT_EQ(codeOf(canonicalForm(back)), codeOf(form));
  }
}

TEST(FigureCode, UsesOnlyCharactersSafeInNamesAndAddresses) {
  for (const Structure& figure : randomFigures(30, 29)) {
    const std::string code = codeOf(canonicalForm(figure));
    EXPECT_EQ(code.find_first_not_of("0123456789abcdefghjkmnpqrstvwxyz-"), std::string::npos)
        << code;
    EXPECT_EQ(code.rfind("v1-", 0), 0U) << code;
  }
}

struct KnownFigure {
  const char* name;
  Structure figure;
  std::uint32_t turns;
  std::uint32_t mirrors;
  const char* symmetryClass;
  const char* code;  // "" where only the counts are known by hand
};

void PrintTo(const KnownFigure& known, std::ostream* out) {
  *out << known.name;
}

Structure shape(const std::vector<Cube>& cubes) {
  return figureOfShape(cubes);
}

class KnownFigureSymmetries : public testing::TestWithParam<KnownFigure> {};

// The counts and classes by hand: a flat L of three cubes keeps its plane and the diagonal
// plane (two mirrors, and the half turn about their line); a tripod of three arms keeps its
// three-fold axis and three planes; the skew piece A has only its half turn and no mirror.
TEST_P(KnownFigureSymmetries, HaveTheirTurnsMirrorsAndClass) {
  const KnownFigure& known = GetParam();
  const CanonicalForm form = canonicalForm(known.figure);
  EXPECT_EQ(form.turns, known.turns);
  EXPECT_EQ(form.mirrors, known.mirrors);
  EXPECT_EQ(form.chiral(), known.mirrors == 0);
  EXPECT_EQ(symmetryClassOf(form.symmetries), known.symmetryClass);
  if (std::string(known.code).empty()) {
    return;
  }
  EXPECT_EQ(codeOf(form), known.code);
}

INSTANTIATE_TEST_SUITE_P(
    Figures, KnownFigureSymmetries,
    testing::Values(
        KnownFigure{"cube", samples::fullCube(), 24, 24, "Oh", "v1-a-3x3x3-zzzzzr"},
        KnownFigure{"one", shape({{0, 0, 0}}), 24, 24, "Oh", "v1-a-1x1x1-g"},
        KnownFigure{"bar", shape({{0, 0, 0}, {0, 0, 1}, {0, 0, 2}}), 8, 8, "D4h", "v1-a-1x1x3-w"},
        KnownFigure{"flatL", shape({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}), 2, 2, "C2v", "v1-a-1x2x2-w"},
        KnownFigure{"tripod", shape({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}}), 3, 3, "C3v", ""},
        KnownFigure{"pieceA", figureOfShape(testkit::basePieces()[0]), 2, 0, "C2", ""},
        KnownFigure{"dog", samples::libraryFigure("dog"), 1, 0, "C1", ""},
        KnownFigure{"lighthouse", samples::libraryFigure("lighthouse"), 1, 0, "C1", ""},
        KnownFigure{"flatwall", samples::libraryFigure("flat-wall"), 4, 4, "D2h", ""},
        KnownFigure{"bathtub", samples::libraryFigure("bathtub"), 2, 2, "C2v", ""}),
    [](const testing::TestParamInfo<KnownFigure>& info) { return std::string(info.param.name); });

// Codes that no figure has, or that are no code: each refused with its reason.
TEST(FigureCode, RefusesTextsThatNameNoFigure) {
  const std::vector<std::pair<std::string, std::string>> refused = {
      {"v2-a-1x1x1-g", "version 2 is not a version this program reads"},
      {"x1-a-1x1x1-g", "a code begins with v1-"},
      {"v1-b-1x1x1-g", "after v1- comes a (its own mirror image) or c (chiral)"},
      {"v1-c-1x1x1-g", "it is not the code this figure is written as: v1-a-1x1x1-g"},
      {"v1-a-1x1-g", "is not three extents"},
      {"v1-a-1x0x1-g", "is not a whole number"},
      {"v1-a-3x1x1-w", "is not in ascending order"},
      {"v1-a-1x1x3-ww", "a box of 3 cells takes 1 characters of cells, not 2"},
      {"v1-a-1x1x3-W", "'W' is not a character of a code's cells"},
      {"v1-a-1x1x3-x", "sets a bit past the box's last cell"},
      {"v1-a-1x1x3-0", "its cells hold no cube"},
      {"v1-a-1x1x3-r", "its cubes fill only a 1x1x2 box of the 1x1x3"},
      {"v1-a-1x2x2-e", "it is not the code this figure is written as: v1-a-1x2x2-w"},
      {"v1-a-4000x4000x4000-0", "has more cells than any figure"},
  };
  for (const auto& [code, why] : refused) {
    try {
      figureOfCode(code);
      ADD_FAILURE() << code << " was read";
    } catch (const std::invalid_argument& error) {
      EXPECT_NE(std::string(error.what()).find(why), std::string::npos)
          << code << ": " << error.what();
    }
  }
}

TEST(FigureCode, LooksLikeACodeOnlyWithItsVersionInFront) {
  EXPECT_TRUE(looksLikeCode("v1-a-3x3x3-zzzzzr"));
  EXPECT_TRUE(looksLikeCode("v12-"));
  EXPECT_FALSE(looksLikeCode("v-1"));
  EXPECT_FALSE(looksLikeCode("figures/cube.txt"));
  EXPECT_FALSE(looksLikeCode("v1"));
  EXPECT_FALSE(looksLikeCode("vase.txt"));
}

}  // namespace
}  // namespace soma
