/*
 * Applies the turns and mirrorings of a cube to a figure's cubes as points and finds those that
 * bring the figure back onto itself. FigureMotion fixes its shift and its verdict in the
 * constructor, and imageOfCell and imageOf reuse that shift to carry cells and solutions along.
 * symmetriesOf keeps the motions that pass, and leastImage picks one name for solutions that are
 * images of one another. The random generators go the other way: they start from a motion and add
 * whole orbits of cells under it.
 */
#include "figure_motions.h"

#include <algorithm>
#include <array>
#include <map>
#include <set>

namespace soma::testkit {
namespace {

int determinantOf(const Rotation& m) {
  return m[0][0] * (m[1][1] * m[2][2] - m[1][2] * m[2][1]) -
         m[0][1] * (m[1][0] * m[2][2] - m[1][2] * m[2][0]) +
         m[0][2] * (m[1][0] * m[2][1] - m[1][1] * m[2][0]);
}

Cube plus(const Cube& a, const Cube& b) {
  return {a.x + b.x, a.y + b.y, a.z + b.z};
}

bool insideBox(const Structure& box, const Cube& c) {
  return c.x >= 0 && c.y >= 0 && c.z >= 0 && c.x < box.dimX() && c.y < box.dimY() &&
         c.z < box.dimZ();
}

// The shift that brings the lowest corner of the moved points back to (0, 0, 0).
Cube shiftToLowCorner(const Motion& motion, const std::vector<Cube>& points) {
  Cube low = motion.apply(points.front());
  for (const Cube& point : points) {
    const Cube image = motion.apply(point);
    low = {std::min(low.x, image.x), std::min(low.y, image.y), std::min(low.z, image.z)};
  }
  return {-low.x, -low.y, -low.z};
}

char mirrorLetter(char letter) {
  return letter == 'A' ? 'B' : letter == 'B' ? 'A' : letter;
}

// The motion taken as a map of the box of the given extents onto itself.
struct BoxMotion {
  Motion motion;
  Cube shift;

  Cube apply(const Cube& c) const { return plus(motion.apply(c), shift); }
};

// Ends because a motion that maps the box onto itself permutes its cells, so the steps come back
// to the start. A fixed cell gives an orbit of one; off its axis a quarter turn gives four.
std::vector<Cube> orbitOf(const BoxMotion& move, const Cube& start) {
  std::vector<Cube> orbit{start};
  for (Cube next = move.apply(start); next != start; next = move.apply(next)) {
    orbit.push_back(next);
  }
  return orbit;
}

std::vector<Cube> neighboursOf(const Cube& c) {
  return {{c.x - 1, c.y, c.z}, {c.x + 1, c.y, c.z}, {c.x, c.y - 1, c.z},
          {c.x, c.y + 1, c.z}, {c.x, c.y, c.z - 1}, {c.x, c.y, c.z + 1}};
}

}  // namespace

int Motion::determinant() const {
  return determinantOf(rotation) * (mirrored ? -1 : 1);
}

Cube Motion::apply(const Cube& cube) const {
  const Cube c{mirrored ? -cube.x : cube.x, cube.y, cube.z};
  const Rotation& m = rotation;
  return {m[0][0] * c.x + m[0][1] * c.y + m[0][2] * c.z,
          m[1][0] * c.x + m[1][1] * c.y + m[1][2] * c.z,
          m[2][0] * c.x + m[2][1] * c.y + m[2][2] * c.z};
}

const std::vector<Motion>& allMotions() {
  static const std::vector<Motion> motions = [] {
    std::vector<Motion> all;
    for (const Rotation& rotation : cubeRotations()) {
      all.push_back({rotation, false});
      all.push_back({rotation, true});
    }
    return all;
  }();
  return motions;
}

FigureMotion::FigureMotion(const Structure& figure, const Motion& motion)
    : box_(figure), motion_(motion) {
  const std::vector<Cube> cubes = cubesOf(figure);
  // The shift needs a first point, so an empty figure stops here and no motion counts as a
  // symmetry of it.
  if (cubes.empty()) {
    return;
  }
  shift_ = shiftToLowCorner(motion, cubes);
  // One direction is enough: the motion never sends two cubes to one place, so when each image is
  // filled the images cover the figure. The figure is compared where it stands, so it must touch
  // the low faces of its box.
  ontoItself_ = std::all_of(cubes.begin(), cubes.end(), [&](const Cube& c) {
    const Cube image = plus(motion.apply(c), shift_);
    return insideBox(figure, image) && figure.isFilled(image.x, image.y, image.z);
  });
}

// In a 3x3x3 cube the half turn about x has the shift (0, 2, 2): cell 1 at (0, 0, 1) goes to (0,
// 0, -1), then to (0, 2, 1), which is cell 7.
std::int32_t FigureMotion::imageOfCell(std::int32_t cell) const {
  const Cube image = plus(motion_.apply(cubeAt(box_, cell)), shift_);
  return box_.cellIndex(image.x, image.y, image.z);
}

PieceCells FigureMotion::imageOf(const PieceCells& solution) const {
  PieceCells image;
  for (const auto& [letter, cells] : solution) {
    std::vector<std::uint32_t>& moved =
        image[motion_.determinant() < 0 ? mirrorLetter(letter) : letter];
    for (const std::uint32_t cell : cells) {
      moved.push_back(static_cast<std::uint32_t>(imageOfCell(static_cast<std::int32_t>(cell))));
    }
    // Moving the cells can upset their ascending order; unsorted, equal solutions would compare as
    // different in leastImage.
    std::sort(moved.begin(), moved.end());
  }
  return image;
}

std::vector<FigureMotion> symmetriesOf(const Structure& figure) {
  std::vector<FigureMotion> symmetries;
  for (const Motion& motion : allMotions()) {
    FigureMotion candidate(figure, motion);
    if (candidate.mapsFigureOntoItself()) {
      symmetries.push_back(candidate);
    }
  }
  return symmetries;
}

// Two solutions that are images of each other get the same result when the list is a whole group,
// as symmetriesOf returns. An empty list gives the solution back.
PieceCells leastImage(const std::vector<FigureMotion>& symmetries, const PieceCells& solution) {
  PieceCells least = solution;
  for (const FigureMotion& symmetry : symmetries) {
    least = std::min(least, symmetry.imageOf(solution));
  }
  return least;
}

Structure randomSymmetricFigure(std::mt19937& random, const Cube& extents, const Motion& motion,
                                double compactness) {
  const std::vector<Cube> corners{{0, 0, 0}, {extents.x - 1, extents.y - 1, extents.z - 1}};
  // Two opposite corners suffice, since they stay opposite corners. The quarter turn about x in a
  // 4x5x5 box sends (3, 4, 4) to (3, -4, 4), so the shift is (0, 4, 0).
  const BoxMotion move{motion, shiftToLowCorner(motion, corners)};
  const Structure box(extents.x, extents.y, extents.z);
  std::set<Cube> cubes;
  auto addOrbit = [&](const Cube& c) {
    const std::vector<Cube> orbit = orbitOf(move, c);
    // An orbit goes in whole or not at all, as part of one would break the symmetry. With 26 cubes
    // in, only a cell the motion fixes still fits.
    if (cubes.size() + orbit.size() > static_cast<std::size_t>(figureCubeCount)) {
      return false;
    }
    cubes.insert(orbit.begin(), orbit.end());
    return true;
  };
  std::uniform_int_distribution<int> x(0, extents.x - 1);
  std::uniform_int_distribution<int> y(0, extents.y - 1);
  std::uniform_int_distribution<int> z(0, extents.z - 1);
  addOrbit({x(random), y(random), z(random)});
  std::bernoulli_distribution compact(compactness);
  while (cubes.size() < static_cast<std::size_t>(figureCubeCount)) {
    std::vector<Cube> frontier;
    for (const Cube& c : cubes) {
      for (const Cube& n : neighboursOf(c)) {
        if (insideBox(box, n) && cubes.count(n) == 0) {
          frontier.push_back(n);
        }
      }
    }
    std::shuffle(frontier.begin(), frontier.end(), random);
    if (compact(random)) {
      // The cells with the most neighbours already in come first (they appear most often).
      std::map<Cube, int> seen;
      for (const Cube& n : frontier) {
        ++seen[n];
      }
      std::stable_sort(frontier.begin(), frontier.end(),
                       [&](const Cube& a, const Cube& b) { return seen[a] > seen[b]; });
    }
    // Stops at the first cell whose orbit fits, so a round adds one orbit.
    const bool grown = std::any_of(frontier.begin(), frontier.end(), addOrbit);
    if (!grown) {
      return Structure();
    }
  }
  const Shape shape = normalized(Shape(cubes.begin(), cubes.end()));
  return figureOf(boxOf(shape), shape);
}

std::vector<Structure> randomSymmetricFigures(std::mt19937& random, std::size_t perMotion) {
  const Rotation identity{{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}};
  const Rotation halfTurnX{{{1, 0, 0}, {0, -1, 0}, {0, 0, -1}}};
  const Rotation quarterTurnX{{{1, 0, 0}, {0, 0, -1}, {0, 1, 0}}};
  const Rotation swapYZ{{{-1, 0, 0}, {0, 0, 1}, {0, 1, 0}}};  // after x -> -x: y <-> z
  const Rotation thirdTurn{{{0, 1, 0}, {0, 0, 1}, {1, 0, 0}}};
  // The box must suit the motion: a quarter turn about x or a swap of y and z needs equal y and z
  // extents, the third turn all three equal.
  struct Case {
    Cube extents;
    Motion motion;
  };
  // An odd number of cubes needs cells that the motion fixes: odd extents across its axis.
  const std::vector<Case> cases = {
      {{5, 3, 3}, {identity, true}},   {{3, 4, 5}, {identity, true}},
      {{4, 3, 5}, {halfTurnX, false}}, {{4, 5, 5}, {quarterTurnX, false}},
      {{3, 4, 4}, {swapYZ, true}},     {{3, 5, 3}, {halfTurnX, true}},
      {{4, 4, 4}, {thirdTurn, false}},
  };
  std::vector<Structure> figures;
  for (const Case& c : cases) {
    std::size_t made = 0;
    // Growth can get stuck, so a motion has 50 tries and may yield fewer than perMotion figures.
    for (int attempt = 0; attempt < 50 && made < perMotion; ++attempt) {
      Structure figure = randomSymmetricFigure(random, c.extents, c.motion, 0.4);
      if (figure.filledCount() == figureCubeCount) {
        figures.push_back(std::move(figure));
        ++made;
      }
    }
  }
  return figures;
}

}  // namespace soma::testkit
