// The search over orbits of rows behind Burnside's count.
//
// The cubes of the figure are numbered in the search's order, one bit each of a 64-bit mask.
// An orbit is kept as its mask and the copies it uses of at most two pieces (a piece and its
// mirror image), and listed under its lowest cube only: every cube below the lowest open one
// is covered, so an orbit over that cube and nothing taken starts there.
//
// Measured on the two-set boxes, against choosing among the open cubes the one with the
// fewest live orbits (which walks fewer nodes but weighs every open cube at every node): the
// 3 x 3 x 6 box's 15 searches took 7.3 s that way, 1.9 s taking the lowest cube with lists of
// every orbit over it, and 0.7 s with the lists of orbits by lowest cube (12 million nodes a
// second; the 2 x 3 x 9 box's 7 searches 0.06 s).
#include "bitcover/symmetric_count.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cassert>
#include <map>
#include <stdexcept>
#include <string>
#include <utility>

#include "bitcover/set_search.h"
#include "soma/cell_order.h"
#include "soma/count128.h"

namespace soma {
namespace {

// The order of an isometry of the cube is 1, 2, 3, 4 or 6: no orbit is longer.
[[maybe_unused]] constexpr std::size_t kLongestOrbit = 6;

// The copies an orbit uses: `copies[k]` of `pieces[k]`; a second piece only under a mirror.
struct OrbitUse {
  std::array<std::uint8_t, 2> pieces{};
  std::array<std::uint8_t, 2> copies{};
};

struct OrbitProblem {
  std::vector<std::uint64_t> masks;
  std::vector<OrbitUse> uses;
  // For each cube, the orbits whose lowest cube it is.
  std::vector<std::vector<std::uint32_t>> orbitsOfCube;
  std::array<std::uint32_t, pieceCount> copies{};
  std::uint64_t allCubes = 0;
};

class OrbitSearch {
 public:
  explicit OrbitSearch(OrbitProblem problem)
      : problem_(std::move(problem)), left_(problem_.copies) {}

  FixedSolutions run() {
    FixedSolutions fixed;
    fixed.solutions = count(0);
    fixed.orbits = static_cast<std::uint32_t>(problem_.masks.size());
    fixed.nodes = nodes_;
    return fixed;
  }

 private:
  bool live(std::uint32_t orbit, std::uint64_t covered) const {
    const OrbitUse& use = problem_.uses[orbit];
    return (problem_.masks[orbit] & covered) == 0 && left_[use.pieces[0]] >= use.copies[0] &&
           left_[use.pieces[1]] >= use.copies[1];
  }

  void take(const OrbitUse& use, bool taking) {
    for (std::size_t k = 0; k < use.pieces.size(); ++k) {
      left_[use.pieces[k]] =
          taking ? left_[use.pieces[k]] - use.copies[k] : left_[use.pieces[k]] + use.copies[k];
    }
  }

  std::uint64_t count(std::uint64_t covered) {
    ++nodes_;
    if (covered == problem_.allCubes) {
      return 1;
    }
    const auto cube = static_cast<std::size_t>(std::countr_zero(~covered));
    std::uint64_t found = 0;
    for (const std::uint32_t orbit : problem_.orbitsOfCube[cube]) {
      if (!live(orbit, covered)) {
        continue;
      }
      take(problem_.uses[orbit], true);
      found += count(covered | problem_.masks[orbit]);
      take(problem_.uses[orbit], false);
    }
    return found;
  }

  OrbitProblem problem_;
  std::array<std::uint32_t, pieceCount> left_;
  std::uint64_t nodes_ = 0;
};

// Cell -> the number of its cube, kNoRank for empty space. Cubes are numbered along the
// box's axes from the longest (slowest) to the shortest, so that the lowest open cubes lie in
// a thin layer, as the frontier programme fills them.
std::vector<std::uint32_t> numberCubes(const Structure& figure) {
  return cellRanks(figure, longestAxesFirst(figure));
}

// The orbit of `row` under the powers of the symmetry, `row` first.
std::vector<std::uint32_t> orbitOf(const FigureSymmetries& symmetries, std::uint32_t symmetry,
                                   std::uint32_t row) {
  std::vector<std::uint32_t> orbit{row};
  for (std::uint32_t image = symmetries.imageOfRow(symmetry, row); image != row;
       image = symmetries.imageOfRow(symmetry, image)) {
    orbit.push_back(image);
    assert(orbit.size() <= kLongestOrbit);
  }
  return orbit;
}

// Adds the orbit when its rows are pairwise disjoint and the set has the copies it uses.
void addOrbit(const SomaMatrix& matrix, const std::vector<std::uint32_t>& cubeNumbers,
              const std::vector<std::uint32_t>& orbit, OrbitProblem& problem) {
  std::uint64_t mask = 0;
  std::array<std::uint32_t, pieceCount> used{};
  for (const std::uint32_t row : orbit) {
    const Placement& placement = matrix.placements()[row];
    for (const std::uint32_t cell : placement.cubes()) {
      const std::uint64_t bit = std::uint64_t{1} << cubeNumbers[cell];
      if ((mask & bit) != 0) {
        return;
      }
      mask |= bit;
    }
    ++used[placement.piece];
  }
  const std::uint8_t piece = matrix.placements()[orbit.front()].piece;
  const std::uint8_t mirror = mirrorPiece(piece);
  if (used[piece] > problem.copies[piece] || used[mirror] > problem.copies[mirror]) {
    return;
  }
  OrbitUse use;
  use.pieces = {piece, mirror};
  use.copies = {static_cast<std::uint8_t>(used[piece]),
                static_cast<std::uint8_t>(mirror == piece ? 0 : used[mirror])};
  const auto index = static_cast<std::uint32_t>(problem.masks.size());
  problem.masks.push_back(mask);
  problem.uses.push_back(use);
  problem.orbitsOfCube[static_cast<std::size_t>(std::countr_zero(mask))].push_back(index);
}

// Every qualifying orbit once, listed from its least row, so the rows' order decides the order
// the search tries them in.
OrbitProblem orbitProblem(const SomaMatrix& matrix, const FigureSymmetries& symmetries,
                          std::uint32_t symmetry) {
  const std::uint32_t cubes = static_cast<std::uint32_t>(matrix.structure().filledCount());
  checkFigureCubes(cubes);
  OrbitProblem problem;
  problem.orbitsOfCube.resize(cubes);
  problem.allCubes = cubes == 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << cubes) - 1;
  for (std::size_t piece = 0; piece < pieceCount; ++piece) {
    problem.copies[piece] = matrix.pieces().copies(piece);
  }
  const std::vector<std::uint32_t> cubeNumbers = numberCubes(matrix.structure());
  const auto rows = static_cast<std::uint32_t>(matrix.placements().size());
  for (std::uint32_t row = 0; row < rows; ++row) {
    const std::vector<std::uint32_t> orbit = orbitOf(symmetries, symmetry, row);
    if (*std::min_element(orbit.begin(), orbit.end()) == row) {
      addOrbit(matrix, cubeNumbers, orbit, problem);
    }
  }
  return problem;
}

}  // namespace

FixedSolutions countFixedSolutions(const SomaMatrix& matrix, const FigureSymmetries& symmetries,
                                   std::uint32_t symmetry) {
  return OrbitSearch(orbitProblem(matrix, symmetries, symmetry)).run();
}

SymmetricCount countClasses(const SomaMatrix& matrix, std::uint64_t solutions) {
  const FigureSymmetries symmetries(matrix);
  SymmetricCount count;
  count.symmetries = symmetries.count();
  count.fixedSolutions.push_back(solutions);
  for (std::uint32_t symmetry = 1; symmetry < symmetries.count(); ++symmetry) {
    count.fixedSolutions.push_back(countFixedSolutions(matrix, symmetries, symmetry).solutions);
  }
  count.classes = averageOverGroup(count.fixedSolutions);
  return count;
}

SetSolutionClasses::SetSolutionClasses(const SomaMatrix& matrix)
    : symmetries_(matrix, FigureSymmetries::RowImages::Tabulated) {}

std::uint32_t SetSolutionClasses::classOf(std::span<const std::uint32_t> rows) {
  std::vector<std::uint32_t> key(rows.begin(), rows.end());
  std::sort(key.begin(), key.end());
  if (const auto met = classOfMember_.find(key); met != classOfMember_.end()) {
    return met->second;
  }
  const std::uint32_t opened = classCount_++;
  for (std::uint32_t symmetry = 0; symmetry < symmetries_.count(); ++symmetry) {
    std::vector<std::uint32_t> image;
    image.reserve(key.size());
    for (const std::uint32_t row : key) {
      image.push_back(symmetries_.imageOfRow(symmetry, row));
    }
    std::sort(image.begin(), image.end());
    classOfMember_.emplace(std::move(image), opened);
  }
  return opened;
}

SolutionClasses classifySetSolutions(const SomaMatrix& matrix,
                                     const std::vector<std::vector<std::uint32_t>>& solutions) {
  SetSolutionClasses met(matrix);
  SolutionClasses classes;
  classes.symmetries = met.symmetries();
  for (std::uint32_t index = 0; index < solutions.size(); ++index) {
    const std::uint32_t opened = met.classCount();
    const std::uint32_t found = met.classOf(solutions[index]);
    classes.classOf.push_back(found);
    if (found == opened) {
      classes.firstMembers.push_back(index);
    }
  }
  return classes;
}

std::uint64_t averageOverGroup(std::span<const std::uint64_t> fixedSolutions) {
  assert(!fixedSolutions.empty());
  Count128 sum = 0;
  for (const std::uint64_t fixed : fixedSolutions) {
    sum += fixed;
  }
  const std::size_t order = fixedSolutions.size();
  if (sum % order != 0) {
    throw std::runtime_error("internal error: the solutions fixed by the " + std::to_string(order) +
                             " symmetries add up to " + toDecimal(sum) +
                             ", which they do not divide");
  }
  return static_cast<std::uint64_t>(sum / order);
}

}  // namespace soma
