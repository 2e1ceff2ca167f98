// The symmetries of a figure worked out the slow way, for the tests of the symmetry code and
// of the distinct search: every rotation matrix of the cube, with and without a mirror, is
// applied to the figure's cubes as points of space, and the image is moved back to the low
// corner; a motion is a symmetry when the figure comes back onto itself. Nothing here uses the
// axis isometries or the rows of the matrix, so the tests check those against it.
//
// Also random figures built to have symmetries: grown cube by cube, each new cube together
// with its images under a chosen motion, so that the motion (and so the group it generates)
// maps the figure onto itself.
#pragma once

#include <cstdint>
#include <random>
#include <vector>

#include "figures.h"
#include "shape_geometry.h"
#include "soma/piece_cells.h"
#include "structure/structure.h"

namespace soma::testkit {

// p -> rotation * p, after x -> -x when mirrored.
struct Motion {
  Rotation rotation{};
  bool mirrored = false;

  // +1 for a turn, -1 for a mirror image.
  int determinant() const;
  Cube apply(const Cube& cube) const;
};

// The 48 motions: 24 rotations, each with and without the mirror.
const std::vector<Motion>& allMotions();

// A motion of one figure: cells of its box to cells of its box, or nothing for a cell whose
// image leaves the box.
class FigureMotion {
 public:
  FigureMotion(const Structure& figure, const Motion& motion);
  const Motion& motion() const { return motion_; }
  bool mapsFigureOntoItself() const { return ontoItself_; }
  // Only for a motion that maps the figure onto itself.
  std::int32_t imageOfCell(std::int32_t cell) const;
  // The solution moved: every piece's cells moved, A and B swapped under a mirror.
  PieceCells imageOf(const PieceCells& solution) const;

 private:
  Structure box_;
  Motion motion_;
  Cube shift_;
  bool ontoItself_ = false;
};

// The motions that map the figure's cubes onto its cubes.
std::vector<FigureMotion> symmetriesOf(const Structure& figure);

// The least of a solution's images under the given motions: the name of its class.
PieceCells leastImage(const std::vector<FigureMotion>& symmetries, const PieceCells& solution);

// A connected figure of 27 cubes in a box of the given extents that `motion` maps onto itself
// (the motion must keep that box), grown from random cubes together with their images.
// `compactness` as for randomFigure. Gives up and returns an empty box when the growth gets
// stuck below 27 cubes.
Structure randomSymmetricFigure(std::mt19937& random, const Cube& extents, const Motion& motion,
                                double compactness);

// A few such figures for each of seven motions: mirrors in a plane and through a diagonal,
// half and quarter turns, the central inversion and a third of a turn about a diagonal.
std::vector<Structure> randomSymmetricFigures(std::mt19937& random, std::size_t perMotion);

}  // namespace soma::testkit
