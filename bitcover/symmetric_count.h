// The essentially different solutions of a figure built from any set of pieces, counted by
// Burnside's lemma instead of by walking every solution.
//
// The figure's symmetries (soma/symmetry.h) form a group G acting on its solutions; the number
// of classes (orbits) is the average over G of the solutions each symmetry maps onto
// themselves:
//
//   classes = (1 / |G|) * sum over g in G of Fix(g)
//
// Fix(identity) is the plain count, which the caller brings (the frontier programme counts
// billions in seconds). For any other g, a solution that g maps onto itself is a union of
// whole orbits of its rows under the powers of g: with a row it holds g(row), g(g(row)), ...
// So Fix(g) is found by an exact cover search over orbits instead of rows. An orbit qualifies
// when its rows are pairwise disjoint (two of them overlapping can never lie in one solution);
// it covers the union of their cells and uses one copy of each member's piece, so an orbit
// under a mirror uses as many B's as A's. The search fills the figure's cubes in a fixed
// order, the longest axis of the box slowest: each level tries the live orbits whose lowest
// cube is the lowest open one. An orbit is live while it meets no cube taken and the set still
// has the copies it uses.
//
// Why not the set search (set_search.h): there a row uses one copy of one piece, and its
// order of rows and parts is what solve and --part promise. An orbit uses several copies,
// of one or two pieces, and only its number matters here.
//
// The average must come out whole: a remainder means a fault in a count or in the group, and
// is reported as an internal error, never rounded.
//
//   SymmetricCount box = countClasses(matrix, 6490644296);  // the count of all solutions
#pragma once

#include <cstdint>
#include <map>
#include <span>
#include <vector>

#include "bitcover/distinct_search.h"
#include "soma/soma_matrix.h"
#include "soma/symmetry.h"

namespace soma {

struct FixedSolutions {
  std::uint64_t solutions = 0;
  std::uint32_t orbits = 0;  // orbits of rows that qualify
  std::uint64_t nodes = 0;   // search nodes, the root included
};

// The solutions of the matrix that the symmetry maps onto themselves. For the identity, every
// orbit is one row and this is the plain count (slowly: no symmetry to lean on). Throws
// std::invalid_argument for a figure of more than 64 cubes.
FixedSolutions countFixedSolutions(const SomaMatrix& matrix, const FigureSymmetries& symmetries,
                                   std::uint32_t symmetry);

struct SymmetricCount {
  std::uint64_t classes = 0;
  std::uint32_t symmetries = 1;
  // Fix(g) for each symmetry g, the identity's (the count given) first.
  std::vector<std::uint64_t> fixedSolutions;
};

// The classes of the figure's `solutions` solutions, counted by Burnside's lemma; the figure
// must be admitted and have a search's worth of rows (no obstacle).
SymmetricCount countClasses(const SomaMatrix& matrix, std::uint64_t solutions);

// The classes of a set's solutions met one at a time, in the order they are numbered: a
// solution is keyed by its rows sorted, as copies make it, and the first solution met of a class
// opens it with all its images, so that a later member finds its class at once. Classes are
// numbered from 0 in the order they open. Memory grows with the classes opened, not with the
// solutions met: a walk that wants the first few classes stops once they are open.
class SetSolutionClasses {
 public:
  explicit SetSolutionClasses(const SomaMatrix& matrix);

  // The class of `rows`, opened by it when no earlier solution is in it.
  std::uint32_t classOf(std::span<const std::uint32_t> rows);
  std::uint32_t classCount() const { return classCount_; }
  std::uint32_t symmetries() const { return symmetries_.count(); }

 private:
  FigureSymmetries symmetries_;
  std::map<std::vector<std::uint32_t>, std::uint32_t> classOfMember_;
  std::uint32_t classCount_ = 0;
};

// The classes of given solutions of any set (each a list of matrix rows, in the order they are
// numbered), as classifySolutions() gives them for one full set: a solution is keyed by its
// rows sorted, as copies make it, and the first solution met of a class opens it with all its
// images. For the solutions that solve shows; a count needs none of them.
SolutionClasses classifySetSolutions(const SomaMatrix& matrix,
                                     const std::vector<std::vector<std::uint32_t>>& solutions);

// The average of the fixed counts, one per symmetry; throws std::runtime_error, an internal
// error that the command line reports as it does a count past 64 bits, when it is not a whole
// number.
std::uint64_t averageOverGroup(std::span<const std::uint64_t> fixedSolutions);

}  // namespace soma
