/*
 * Builds figures for the tests and works out by plain enumeration what the matrix and the solution
 * counts should be. everyPlacement is the common source: referenceMatrix filters its placements by
 * colour balance, and the brute force tries them in every combination. decodeRows turns matrix
 * rows into the same PlacedPiece form, with cells in ascending order, so that both sides can be
 * compared. Cell numbers and coordinates are matched through cubeAt and the box's cellIndex.
 */
#include "figures.h"

#include <algorithm>
#include <cstdlib>
#include <map>

namespace soma::testkit {
namespace {

struct AllowedBalances {
  std::set<int> piece34;
  std::set<int> piece5;
};

// Which placement balances can take part in a solution, by figure parity.
const std::map<int, AllowedBalances>& allowedByParity() {
  // Each key is the sum of the balances of pieces 3, 4 and 5, which are +2 or -2, +2 or -2, and +1
  // or -1. So +3 can only be 2 + 2 - 1, while +1 is 2 - 2 + 1, where either of pieces 3 and 4 may
  // be the positive one.
  static const std::map<int, AllowedBalances> table = {
      {-5, {{-2}, {-1}}},     {-3, {{-2}, {+1}}}, {-1, {{-2, +2}, {-1}}},
      {+1, {{-2, +2}, {+1}}}, {+3, {{+2}, {-1}}}, {+5, {{+2}, {+1}}},
  };
  return table;
}

bool allowed(const AllowedBalances& rule, int piece, int balance) {
  if (piece == 3 || piece == 4) {
    return rule.piece34.contains(balance);
  }
  if (piece == 5) {
    return rule.piece5.contains(balance);
  }
  return true;
}

bool inside(const Structure& box, const Cube& c) {
  return c.x >= 0 && c.y >= 0 && c.z >= 0 && c.x < box.dimX() && c.y < box.dimY() &&
         c.z < box.dimZ();
}

}  // namespace

// The cells must already lie within the extents, since nothing here checks them.
Structure figureOf(const Cube& extents, const std::vector<Cube>& cells) {
  Structure figure(extents.x, extents.y, extents.z);
  for (const Cube& c : cells) {
    figure.cell(c.x, c.y, c.z) = true;
  }
  return figure;
}

// The index runs fastest along z, then y, then x. In a 3x3x4 box index 17 gives 17 / 12 = 1, 17 /
// 4 % 3 = 1 and 17 % 4 = 1, so (1, 1, 1).
Cube cubeAt(const Structure& box, std::int32_t index) {
  return {index / (box.dimY() * box.dimZ()), index / box.dimZ() % box.dimY(), index % box.dimZ()};
}

Shape cubesOf(const Structure& figure) {
  Shape shape;
  for (std::int32_t cell = 0; cell < figure.cellCount(); ++cell) {
    if (figure.isFilled(cell)) {
      shape.push_back(cubeAt(figure, cell));
    }
  }
  return shape;
}

// Cubes that share a face have opposite colours, as one step changes the sum by one. Negative sums
// work too: an odd one leaves -1, not 0.
bool isBlack(const Cube& cube) {
  return (cube.x + cube.y + cube.z) % 2 == 0;
}

// The block has 18 black and 18 white cells, and 9 must go to leave 27. For 11 black, 7 black and
// 2 white cells are removed, which leaves 11 and 16, a balance of -5. `black` must be from 9 to
// 18, or one of the two counts turns negative and the total is off.
Structure blockWithBlackCells(int black, bool extraWhiteRemoved) {
  Structure block(3, 3, 4, true);
  int blackToRemove = 18 - black;
  int whiteToRemove = 9 - blackToRemove + (extraWhiteRemoved ? 1 : 0);
  for (std::int32_t i = block.cellCount() - 1; i >= 0; --i) {
    const Cube c = cubeAt(block, i);
    int& toRemove = isBlack(c) ? blackToRemove : whiteToRemove;
    if (toRemove > 0) {
      block.cell(c.x, c.y, c.z) = false;
      --toRemove;
    }
  }
  return block;
}

void PrintTo(const ParityCase& c, std::ostream* out) {
  *out << c.name;
}

// The last two numbers of a row follow allowedByParity for pieces 3 and 4 and for piece 5; a 0 for
// the former in an accepted row means that both signs are allowed. The balance is 2 * black - 27
// even in the row of 26 cells.
std::vector<ParityCase> parityCases() {
  return {
      {"FullCube", Structure(3, 3, 3, true), 27, 14, 1, false, 0, 1},
      {"Minus5", blockWithBlackCells(11), 27, 11, -5, false, -2, -1},
      {"Minus3", blockWithBlackCells(12), 27, 12, -3, false, -2, 1},
      {"Minus1", blockWithBlackCells(13), 27, 13, -1, false, 0, -1},
      {"Plus1", blockWithBlackCells(14), 27, 14, 1, false, 0, 1},
      {"Plus3", blockWithBlackCells(15), 27, 15, 3, false, 2, -1},
      {"Plus5", blockWithBlackCells(16), 27, 16, 5, false, 2, 1},
      {"Plus7", blockWithBlackCells(17), 27, 17, 7, true, 0, 0},
      {"Minus7", blockWithBlackCells(10), 27, 10, -7, true, 0, 0},
      // One white cell short of parity 1: refused on the count alone.
      {"TwentySixCells", blockWithBlackCells(14, true), 26, 14, 1, true, 0, 0},
  };
}

Structure randomFigure(std::mt19937& random, double compactness) {
  constexpr int space = 10;
  std::set<Cube> cells{{space / 2, space / 2, space / 2}};
  std::bernoulli_distribution pickCompact(compactness);
  while (cells.size() < 27) {
    // Never ends up empty: fewer than 27 of the 1000 cells are taken, so some filled cell has a
    // free neighbour, and front() and size() - 1 below are valid.
    std::vector<Cube> frontier;
    for (const Cube& c : cells) {
      for (const Cube& step : {Cube{1, 0, 0}, Cube{-1, 0, 0}, Cube{0, 1, 0}, Cube{0, -1, 0},
                               Cube{0, 0, 1}, Cube{0, 0, -1}}) {
        const Cube n{c.x + step.x, c.y + step.y, c.z + step.z};
        const bool inSpace = std::min({n.x, n.y, n.z}) >= 0 && std::max({n.x, n.y, n.z}) < space;
        if (inSpace && !cells.contains(n)) {
          frontier.push_back(n);  // once per filled neighbour
        }
      }
    }
    if (pickCompact(random)) {
      std::sort(frontier.begin(), frontier.end());
      // After sorting, a cell appears once per neighbour it has in the figure.
      Cube best = frontier.front();
      long bestCount = 0;
      for (auto it = frontier.begin(); it != frontier.end();) {
        // Jumps over one run of equal cells, whose length is the number of filled neighbours. On a
        // tie the first cell in sorted order stays the best.
        const auto end = std::upper_bound(it, frontier.end(), *it);
        if (end - it > bestCount) {
          best = *it;
          bestCount = end - it;
        }
        it = end;
      }
      cells.insert(best);
    } else {
      // The repeats weight the draw: a cell that touches two cubes is twice as likely as one that
      // touches one.
      std::uniform_int_distribution<std::size_t> pick(0, frontier.size() - 1);
      cells.insert(frontier[pick(random)]);
    }
  }
  const Shape shape = normalized(Shape(cells.begin(), cells.end()));
  return figureOf(boxOf(shape), shape);
}

// The cells need not be connected, and the box keeps the given extents even where its outer layers
// stay empty. A box of fewer than 27 cells is filled completely.
Structure randomCells(std::mt19937& random, const Cube& extents) {
  Structure figure(extents.x, extents.y, extents.z);
  std::vector<std::int32_t> indices(static_cast<std::size_t>(figure.cellCount()));
  for (std::size_t i = 0; i < indices.size(); ++i) {
    indices[i] = static_cast<std::int32_t>(i);
  }
  std::shuffle(indices.begin(), indices.end(), random);
  for (std::size_t i = 0; i < 27 && i < indices.size(); ++i) {
    const Cube c = cubeAt(figure, indices[i]);
    figure.cell(c.x, c.y, c.z) = true;
  }
  return figure;
}

// The first pieceCount bits name the piece and the rest are cells, so bit pieceCount + 2 is cell
// 2. A row with no piece bit, or with several, gets piece -1.
PlacedPiece decodeRow(const MatrixRow& row) {
  PlacedPiece placement;
  int pieceBits = 0;
  for (std::size_t bit = 0; bit < row.size(); ++bit) {
    if (!row[bit]) {
      continue;
    }
    if (bit < pieceCount) {
      placement.piece = static_cast<int>(bit);
      ++pieceBits;
    } else {
      placement.cells.push_back(static_cast<std::int32_t>(bit - pieceCount));
    }
  }
  if (pieceBits != 1) {
    placement.piece = -1;
  }
  return placement;
}

std::vector<PlacedPiece> decodeRows(const SomaMatrix& matrix) {
  std::vector<PlacedPiece> placements;
  for (const MatrixRow& row : matrix.rows()) {
    placements.push_back(decodeRow(row));
  }
  return placements;
}

int balanceOf(const Structure& box, const PlacedPiece& placement) {
  int balance = 0;
  for (const std::int32_t cell : placement.cells) {
    balance += isBlack(cubeAt(box, cell)) ? 1 : -1;
  }
  return balance;
}

// Offsets start at 0, so a rotation is met at all its places only if its own lowest corner is at
// (0, 0, 0). The cells are sorted before insertion so that the set recognises the same placement
// reached twice.
std::set<PlacedPiece> everyPlacement(const Structure& figure) {
  std::set<PlacedPiece> placements;
  for (std::size_t piece = 0; piece < pieceCount; ++piece) {
    for (const Shape& shape : distinctRotations(basePieces()[piece])) {
      for (int x = 0; x < figure.dimX(); ++x) {
        for (int y = 0; y < figure.dimY(); ++y) {
          for (int z = 0; z < figure.dimZ(); ++z) {
            PlacedPiece placement{static_cast<int>(piece), {}};
            bool fits = true;
            for (const Cube& c : shape) {
              const Cube at{x + c.x, y + c.y, z + c.z};
              // Once false, `fits` stays false and isFilled is not called for a cube outside the
              // box; the partly filled placement is then dropped.
              fits = fits && inside(figure, at) && figure.isFilled(at.x, at.y, at.z);
              if (fits) {
                placement.cells.push_back(figure.cellIndex(at.x, at.y, at.z));
              }
            }
            if (!fits) {
              continue;
            }
            std::sort(placement.cells.begin(), placement.cells.end());
            placements.insert(placement);
          }
        }
      }
    }
  }
  return placements;
}

namespace {

// Searches piece by piece with backtracking. `covered`, `coveredCount` and `chosen` describe the
// current partial choice: count changes them before it recurses and undoes the change afterwards.
// As placements hold only filled cells and never overlap, coveredCount == filled means the whole
// figure is covered.
struct BruteForce {
  std::array<std::vector<std::vector<std::int32_t>>, pieceCount> byPiece;
  // When given, every solution found is added to it.
  std::vector<std::vector<PlacedPiece>>* solutions = nullptr;
  std::vector<PlacedPiece> chosen;
  std::array<std::uint32_t, 7> copies{};
  std::vector<bool> covered;
  std::size_t filled = 0;
  std::size_t coveredCount = 0;

  bool fits(const std::vector<std::int32_t>& cells) const {
    return std::none_of(cells.begin(), cells.end(),
                        [&](std::int32_t cell) { return covered[static_cast<std::size_t>(cell)]; });
  }
  // Call with `on` only after fits has passed, and with the same cells to undo it; otherwise
  // coveredCount drifts from `covered`.
  void mark(const std::vector<std::int32_t>& cells, bool on) {
    for (const std::int32_t cell : cells) {
      covered[static_cast<std::size_t>(cell)] = on;
    }
    coveredCount = on ? coveredCount + cells.size() : coveredCount - cells.size();
  }
  // Chooses the copies of `piece` left (`left` of them, from index `from` on), then the next piece.
  std::uint64_t count(std::size_t piece, std::uint32_t left, std::size_t from) {
    if (piece == pieceCount) {
      if (coveredCount == filled && solutions != nullptr) {
        solutions->push_back(chosen);
      }
      return coveredCount == filled ? 1 : 0;
    }
    if (left == 0) {
      // The test on piece + 1 keeps the read of `copies` in range after the last piece.
      return count(piece + 1, piece + 1 < pieceCount ? copies[piece + 1] : 0, 0);
    }
    std::uint64_t found = 0;
    const auto& placements = byPiece[piece];
    for (std::size_t p = from; p < placements.size(); ++p) {
      if (fits(placements[p])) {
        mark(placements[p], true);
        chosen.push_back({static_cast<int>(piece), placements[p]});
        // The next copy starts at p + 1, so equal pieces are chosen in ascending order and each
        // set of placements counts once: 2 then 5, never 5 then 2.
        found += count(piece, left - 1, p + 1);
        chosen.pop_back();
        mark(placements[p], false);
      }
    }
    return found;
  }
};

std::uint64_t bruteForce(const Structure& figure, const std::array<std::uint32_t, 7>& copies,
                         std::vector<std::vector<PlacedPiece>>* solutions) {
  BruteForce brute;
  brute.solutions = solutions;
  brute.copies = copies;
  brute.covered.assign(static_cast<std::size_t>(figure.cellCount()), false);
  brute.filled = static_cast<std::size_t>(figure.filledCount());
  for (const PlacedPiece& placement : everyPlacement(figure)) {
    brute.byPiece[static_cast<std::size_t>(placement.piece)].push_back(placement.cells);
  }
  return brute.count(0, copies[0], 0);
}

}  // namespace

std::uint64_t bruteForceCount(const Structure& figure, const std::array<std::uint32_t, 7>& copies) {
  return bruteForce(figure, copies, nullptr);
}

std::vector<std::vector<PlacedPiece>> bruteForceSolutions(
    const Structure& figure, const std::array<std::uint32_t, 7>& copies) {
  std::vector<std::vector<PlacedPiece>> solutions;
  bruteForce(figure, copies, &solutions);
  return solutions;
}

std::vector<SetFigure> smallSetFigures() {
  Structure notched(2, 2, 6, true);
  // Leaves 23 cells: one V of three and five pieces of four.
  notched.cell(1, 1, 5) = false;
  Structure ell(2, 3, 3, true);
  ell.cell(1, 0, 0) = false;
  ell.cell(1, 1, 0) = false;
  ell.cell(1, 2, 0) = false;
  return {
      {"BarVLTZ", Structure(1, 3, 5, true), "VLTZ"},
      {"SlabLTZ", Structure(1, 3, 4, true), "LTZ"},
      {"BlockLLL", Structure(2, 2, 3, true), "LLL"},
      {"BlockAABB", Structure(2, 2, 4, true), "AABB"},
      {"BlockPTLZ", Structure(2, 2, 4, true), "PTLZ"},
      {"BlockVVPTZ", Structure(2, 3, 3, true), "VVPTZ"},
      {"BlockVVLLL", Structure(2, 3, 3, true), "VVLLL"},
      {"NotchedVLLLLZ", notched, "VLLLLZ"},
      {"StepTTV", ell, "TTV"},
      {"BlockTTTTTT", Structure(2, 3, 4, true), "TTTTTT"},
  };
}

ReferenceMatrix referenceMatrix(const Structure& figure) {
  ReferenceMatrix reference;
  int filled = 0;
  int black = 0;
  for (std::int32_t i = 0; i < figure.cellCount(); ++i) {
    if (figure.isFilled(i)) {
      ++filled;
      black += isBlack(cubeAt(figure, i)) ? 1 : 0;
    }
  }
  // Black minus white for 27 cells: 13 black and 14 white give 26 - 27 = -1. For another number of
  // cells it is not that difference, but such a figure is rejected next.
  reference.figureBalance = 2 * black - 27;
  const auto rule = allowedByParity().find(reference.figureBalance);
  reference.rejected = filled != 27 || rule == allowedByParity().end();
  // Must come before rule->second is read, as `rule` may be the end iterator. A rejected figure
  // keeps both placement sets empty.
  if (reference.rejected) {
    return reference;
  }
  reference.unfiltered = everyPlacement(figure);
  for (const PlacedPiece& placement : reference.unfiltered) {
    if (allowed(rule->second, placement.piece, balanceOf(figure, placement))) {
      reference.placements.insert(placement);
    }
  }
  return reference;
}

}  // namespace soma::testkit
