// Counting solutions up to symmetry by breaking the symmetry in the search.
//
// Let G be the figure's symmetries and p a piece that is its own mirror image (L, P, T, V or
// Z; when G holds no mirror, A and B as well), so that every symmetry maps p's rows onto p's
// rows and every solution holds exactly one of them. G splits p's rows into orbits; keep one row r
// of each, and let Sol(r) be the solutions that place p at r. One search, in which p's rows that
// are not kept are left out, finds every Sol(r), each solution telling by its row of p which one it
// belongs to.
//
// All solutions. For r' = g(r) in the orbit of r, g maps Sol(r) one to one onto Sol(r'), so
// the solutions with p in that orbit number |orbit(r)| * |Sol(r)|, and N is the sum of these
// over the kept rows.
//
// Classes. Every member of a class C places p in one orbit (symmetries keep p's rows in their
// orbits), so C meets Sol(r) for exactly one kept r, and does meet it: if S in C places p at
// g(r), then g^-1(S) is in C and in Sol(r). Two members S and g(S) of C in Sol(r) both place
// p at r, so g fixes r: g lies in Stab(r). And Stab(r) maps Sol(r) onto itself. So C meets
// Sol(r) in exactly one orbit of Stab(r), and the classes number the Stab(r)-orbits of
// Sol(r), summed over the kept rows. Each such orbit has one member that is least in it
// (FigureSymmetries::isLeastImage over Stab(r)); counting those counts the orbits. When
// Stab(r) is the identity alone, every solution of Sol(r) is its own orbit and the count of
// Sol(r) is all that is needed.
//
// Nothing is divided: both numbers are sums of counts. The search walks about
// (orbits of p) / (rows of p) of the whole tree (the cube: 2 orbits of 72 rows of Z, 3014
// search calls instead of 144649), so the piece with the smallest such ratio is taken, the
// one with fewer orbits on a tie. A figure whose only symmetry is the identity is counted by
// one plain search.
#include "bitcover/distinct_search.h"

#include <algorithm>
#include <cstddef>
#include <span>
#include <unordered_map>
#include <utility>

#include "bitcover/bitcover_solver.h"
#include "bitcover/matrix_search.h"
#include "soma/pieces.h"
#include "soma/symmetry.h"

namespace soma {
namespace {

struct RowOrbit {
  std::uint32_t representative = 0;
  std::uint32_t size = 0;
};

struct PieceOrbits {
  std::uint8_t piece = 0;
  std::uint32_t rowCount = 0;
  std::vector<RowOrbit> orbits;
};

std::vector<std::uint32_t> rowsOfPiece(const SomaMatrix& matrix, std::uint8_t piece) {
  std::vector<std::uint32_t> rows;
  const std::vector<Placement>& placements = matrix.placements();
  for (std::uint32_t row = 0; row < placements.size(); ++row) {
    if (placements[row].piece == piece) {
      rows.push_back(row);
    }
  }
  return rows;
}

// The orbits of the piece's rows, each kept by its lowest row.
PieceOrbits orbitsOfPiece(const SomaMatrix& matrix, const FigureSymmetries& symmetries,
                          std::uint8_t piece) {
  PieceOrbits result{piece, 0, {}};
  const std::vector<std::uint32_t> rows = rowsOfPiece(matrix, piece);
  result.rowCount = static_cast<std::uint32_t>(rows.size());
  std::vector<bool> reached(matrix.placements().size(), false);
  for (const std::uint32_t row : rows) {
    if (reached[row]) {
      continue;
    }
    RowOrbit orbit{row, 0};
    for (std::uint32_t symmetry = 0; symmetry < symmetries.count(); ++symmetry) {
      const std::uint32_t image = symmetries.imageOfRow(symmetry, row);
      if (!reached[image]) {
        reached[image] = true;
        ++orbit.size;
      }
    }
    result.orbits.push_back(orbit);
  }
  return result;
}

bool hasMirror(const FigureSymmetries& symmetries) {
  for (std::uint32_t symmetry = 0; symmetry < symmetries.count(); ++symmetry) {
    if (symmetries.isometry(symmetry).isMirror()) {
      return true;
    }
  }
  return false;
}

// The piece whose kept rows leave the smallest share of the search, among those whose rows
// every symmetry maps onto its own rows.
PieceOrbits bestPieceOrbits(const SomaMatrix& matrix, const FigureSymmetries& symmetries) {
  const bool mirrors = hasMirror(symmetries);
  PieceOrbits best;
  for (std::uint8_t piece = 0; piece < pieceCount; ++piece) {
    if (mirrors && mirrorPiece(piece) != piece) {
      continue;
    }
    PieceOrbits candidate = orbitsOfPiece(matrix, symmetries, piece);
    if (candidate.rowCount == 0) {
      continue;
    }
    // orbits / rows, compared without division; on a tie, fewer searches.
    const std::size_t share = candidate.orbits.size() * best.rowCount;
    const std::size_t bestShare = best.orbits.size() * candidate.rowCount;
    const bool better = best.rowCount == 0 || share < bestShare ||
                        (share == bestShare && candidate.orbits.size() < best.orbits.size());
    if (better) {
      best = std::move(candidate);
    }
  }
  return best;
}

// What a solution that places the kept piece at a kept row counts for.
struct KeptRow {
  std::uint32_t orbitSize = 0;
  std::vector<std::uint32_t> otherStabilisers;  // Stab(r) without the identity
};

struct SolutionKeyHash {
  std::size_t operator()(const SolutionKey& key) const {
    std::uint64_t hash = 14695981039346656037ULL;
    for (const std::uint32_t row : key) {
      hash = (hash ^ row) * 1099511628211ULL;
    }
    return static_cast<std::size_t>(hash);
  }
};

}  // namespace

DistinctCount countDistinct(const SomaMatrix& matrix) {
  const FigureSymmetries symmetries(matrix);
  DistinctCount result;
  result.symmetries = symmetries.count();
  if (matrix.parityRejected() || matrix.pieceWithoutRow()) {
    return result;
  }
  if (symmetries.count() == 1) {
    result.solutions = bitcoverSolverOf(matrix).search(kAllSolutions);
    result.distinct = result.solutions;
    return result;
  }
  const PieceOrbits kept = bestPieceOrbits(matrix, symmetries);
  std::vector<KeptRow> keptRows(matrix.placements().size());
  for (const RowOrbit& orbit : kept.orbits) {
    KeptRow& row = keptRows[orbit.representative];
    row.orbitSize = orbit.size;
    const std::vector<std::uint32_t> stabiliser = symmetries.stabiliserOf(orbit.representative);
    row.otherStabilisers.assign(stabiliser.begin() + 1, stabiliser.end());
  }
  BitcoverSolver solver = bitcoverSolverOf(matrix);
  for (const std::uint32_t row : rowsOfPiece(matrix, kept.piece)) {
    if (keptRows[row].orbitSize == 0) {
      solver.excludeRow(row);
    }
  }
  const std::vector<Placement>& placements = matrix.placements();
  solver.search(kAllSolutions, [&](std::span<const std::uint32_t> rows) {
    const auto keptRow = std::find_if(rows.begin(), rows.end(), [&](std::uint32_t row) {
      return placements[row].piece == kept.piece;
    });
    const KeptRow& weight = keptRows[*keptRow];
    result.solutions += weight.orbitSize;
    if (weight.otherStabilisers.empty() ||
        symmetries.isLeastImage(symmetries.keyOf(rows), weight.otherStabilisers)) {
      ++result.distinct;
    }
  });
  return result;
}

// A solution's class is known as soon as any member of it has been met: a solution not yet
// met opens the next class, and its images under every symmetry (the whole class) are
// entered with that class's number. Each solution costs one lookup and each class one image
// per symmetry, where taking every solution's least image would cost an image per solution
// and symmetry.
SolutionClasses classifySolutions(const SomaMatrix& matrix,
                                  const std::vector<std::vector<std::uint32_t>>& solutions) {
  const FigureSymmetries symmetries(matrix, FigureSymmetries::RowImages::Tabulated);
  std::unordered_map<SolutionKey, std::uint32_t, SolutionKeyHash> classOfMember;
  classOfMember.reserve(solutions.size());
  return classesOfKeys(
      static_cast<std::uint32_t>(solutions.size()), symmetries.count(), classOfMember,
      [&](std::uint32_t index) { return symmetries.keyOf(solutions[index]); },
      [&](std::uint32_t symmetry, const SolutionKey& key) {
        return symmetries.imageOf(symmetry, key);
      });
}

}  // namespace soma
