// The obstacles that prove a figure has no solution without a search: each
// kind found where it is, the first in the documented order, and never one
// for a figure that has a solution.
#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>

#include "soma/obstacle.h"
#include "soma/pieces.h"
#include "soma/pre_placement.h"
#include "soma/soma_matrix.h"
#include "structure/figure_file.h"
#include "tests/support/figure_solutions.h"
#include "tests/support/sample_figures.h"

namespace soma {
namespace {

using Kind = Obstacle::Kind;

struct ObstacleCase {
  const char* name;
  std::string figure;  // a figure file, either format
  std::optional<Obstacle> expected;
  friend void PrintTo(const ObstacleCase& test, std::ostream* out) { *out << test.name; }
};

Obstacle obstacleOf(Kind kind, char piece, std::array<std::int32_t, 3> cube,
                    std::vector<std::int32_t> sizes, bool afterPlaced, std::int32_t veesNeeded = 0,
                    std::int32_t vees = 0) {
  Obstacle obstacle;
  obstacle.kind = kind;
  obstacle.piece = piece;
  obstacle.cube = cube;
  obstacle.partSizes = std::move(sizes);
  obstacle.veesNeeded = veesNeeded;
  obstacle.vees = vees;
  obstacle.afterPlacedPieces = afterPlaced;
  return obstacle;
}

// The cube with its first cube moved to the far corner of the 10 x 10 x 10
// space: cube 9,9,9 touches nothing.
std::string farCube() {
  std::string text = samples::cubeCoordinates();
  return "9,9,9" + text.substr(text.find('\n'));
}

// Four three-cube L's apart from a part of 15 cubes: each part's size is a
// sum of piece sizes, but every one of the five needs the only V.
std::string fiveVParts() {
  std::string text;
  for (int y = 0; y < 3; ++y) {
    for (int z = 0; z < 3; ++z) {
      text += "0," + std::to_string(y) + "," + std::to_string(z) + "\n";
      if (y < 2) {
        text += "1," + std::to_string(y) + "," + std::to_string(z) + "\n";
      }
    }
  }
  return text +
         "0,0,5\n0,0,6\n0,1,5\n0,5,6\n0,5,7\n0,6,6\n0,5,0\n0,5,1\n0,6,0\n3,0,0\n3,0,1\n3,1,0\n";
}

// Only a V reaches the corner cube 0,0,0, and at parity -3 the parity filter
// takes out that placement: the colours, not the room, leave it uncovered.
const std::string kShutOffCorner =
    "Couche 1 :\n##.#\n..##\n####\n####\n\nCouche 2 :\n#.##\n.###\n####\n####\n";

Obstacle byColours(Obstacle obstacle) {
  obstacle.byColours = true;
  return obstacle;
}

// The cube with an L and a Z placed so that they wall in the cube 0,2,0.
const std::string kWalledIn =
    "Couche 1 :\nLLL\nL##\n#ZZ\n\nCouche 2 :\n###\n###\nZZ#\n\nCouche 3 :\n###\n###\n###\n";

// The step pyramid (parity 3) with its T one cell along, onto the wrong colours.
const std::string kMovedT =
    "Couche 1 :\n#TTT#\n##T##\n#####\n\nCouche 2 :\n.###.\n.###.\n.###.\n\nCouche 3 :\n"
    ".....\n.###.\n";

class FigureObstacle : public testing::TestWithParam<ObstacleCase> {};

// The dialogue's solver refuses a matrix in which some piece has no row.
bool solverTakes(const std::optional<Obstacle>& obstacle) {
  return !obstacle ||
         (obstacle->kind != Kind::PieceFitsNowhere && obstacle->kind != Kind::PlacedOffColour);
}

TEST_P(FigureObstacle, IsTheFirstThatHolds) {
  const FigureFile file = readFigure(GetParam().figure, pieceLetters);
  const SomaMatrix matrix(file.figure, PrePlacement::fromMarks(file.figure, file.marks));
  ASSERT_FALSE(matrix.parityRejected());
  const std::optional<Obstacle> obstacle = findObstacle(matrix);
  EXPECT_EQ(obstacle, GetParam().expected);
  // And it is a proof: the search finds nothing either.
  if (obstacle && file.marks.empty() && solverTakes(obstacle)) {
    EXPECT_TRUE(samples::solutionsOf(file.figure, 1).empty());
  }
}

INSTANTIATE_TEST_SUITE_P(
    Figures, FigureObstacle,
    testing::Values(
        ObstacleCase{"Cube", samples::cubeCoordinates(), std::nullopt},
        ObstacleCase{"FarCube", farCube(),
                     obstacleOf(Kind::CubeUncovered, 0, {9, 9, 9}, {}, false)},
        // A flat figure has no room for the pieces that need three dimensions.
        ObstacleCase{"Flat", "Couche 1 :\n#########\n#########\n#########\n",
                     obstacleOf(Kind::PieceFitsNowhere, 'A', {}, {}, false)},
        ObstacleCase{"ShutOffCorner", kShutOffCorner,
                     byColours(obstacleOf(Kind::CubeUncovered, 0, {0, 0, 0}, {}, false))},
        ObstacleCase{"MovedT", kMovedT, obstacleOf(Kind::PlacedOffColour, 'T', {}, {}, false)},
        ObstacleCase{"WalledIn", kWalledIn,
                     obstacleOf(Kind::PartUnfillable, 0, {0, 2, 0}, {1}, true)},
        ObstacleCase{"FiveVParts", fiveVParts(),
                     obstacleOf(Kind::PartsShareTheV, 0, {}, {15, 3, 3, 3, 3}, false, 5, 1)}),
    [](const testing::TestParamInfo<ObstacleCase>& info) { return info.param.name; });

// An obstacle is a proof: a figure the dialogue's solver solves has none.
TEST(FigureObstacle, NeverStopsAFigureThatHasASolution) {
  for (const std::string& name : samples::libraryFigureNames()) {
    const Structure figure = samples::libraryFigure(name);
    const SomaMatrix matrix(figure);
    if (matrix.parityRejected()) {
      continue;
    }
    const std::optional<Obstacle> obstacle = findObstacle(matrix);
    if (solverTakes(obstacle)) {
      EXPECT_FALSE(obstacle && !samples::solutionsOf(figure, 1).empty()) << name;
    }
  }
}

}  // namespace
}  // namespace soma
