// The census of a box: every figure of a set's cubes that fits in the box and is connected
// through faces, each once up to turns, with its number of solutions and of distinct ones.
//
// Enumeration. A figure's own box (its smallest, extents ascending) is one of the boxes that
// fit in the census's box and hold at least its cubes; each such box is enumerated apart, its
// figures being those that touch all six of its faces, so that no figure is met in two boxes.
// In one box, two figures are the same up to turns exactly when a turn of the box carries one
// onto the other: a figure is a set of cells, and the sets are generated orderly (Read's
// method): a set is kept only when it is the greatest of its images under the box's group, read
// as a bit string from cell 0, and each kept set is grown by cells after its last one. Removing
// the last cell of a greatest set leaves a greatest set, so every class is generated exactly
// once, from its greatest member, and nothing is generated twice to be thrown away later. The
// sets generated are the smaller side of the figure: its cubes when they are at most half the
// box, otherwise the empty cells (9 of 36 for 27 cubes in 3x3x4), whose growth also stops as
// soon as a face of the box is empty.
//
// Mirror images. When the set has as many A as B pieces, a mirror carries every solution of a
// figure onto one of its mirror image (it swaps A and B), so the group holds the box's mirrors
// too: a chiral pair is generated once, counted once, and handed out as two figures. Otherwise
// the group is the turns alone and each figure of a pair is counted itself.
//
// Order. The figures come box by box (extents ascending, compared in order), and in one box in
// the order of the orderly generation: depth first, cells by increasing index; a chiral pair's
// two figures come together, the one with the lesser canonical cells first. The generation is
// cut into parts (the subtrees under the sets of a fixed size, partDepth()), which depend on
// the box and the number of cubes only: parts run on several threads or machines and their
// figures, put back in the order of the parts, are the whole census in the same order.
//
//   BoxCensus census({3, 3, 4}, PieceSet());
//   CensusWorker worker;
//   for (std::size_t part = 0; part < census.partCount(); ++part) {
//     census.runPart(part, worker, [](const CensusFigure& figure) { ... });
//   }
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "soma/count128.h"
#include "soma/figure_code.h"
#include "soma/piece_set.h"

namespace soma {

// The most cells a census's box may have: a set of cells is one 64-bit word.
inline constexpr std::int32_t kCensusMostCells = 64;

struct CensusFigure {
  // The canonical box (extents ascending) and the canonical cells in it (figure_code.h).
  std::array<std::int32_t, 3> box{};
  const std::vector<std::uint32_t>* cells = nullptr;
  std::string code;
  std::uint64_t solutions = 0;
  std::uint64_t distinct = 0;
};

// What one thread keeps from one figure to the next, so that a part allocates little.
struct CensusWorker {
  CanonicalForm form;
  std::vector<CubePosition> cubes;
};

class BoxCensus {
 public:
  // The census of `box` (any order of its extents) for the pieces. Throws
  // std::invalid_argument, in the user's words, for an extent below 1 or a box of more than
  // kCensusMostCells cells.
  BoxCensus(std::array<std::int32_t, 3> box, PieceSet pieces);
  ~BoxCensus();
  BoxCensus(BoxCensus&&) noexcept;
  BoxCensus& operator=(BoxCensus&&) noexcept;

  // The census's box, extents ascending.
  const std::array<std::int32_t, 3>& box() const { return box_; }
  const PieceSet& pieces() const { return pieces_; }
  std::size_t partCount() const { return parts_.size(); }

  // One box of the figures' own, as the generation walks it (box_census.cpp).
  struct FigureBox;

  // The parts of share `index` (from 0) of `count`, [first, end): consecutive, so that the
  // shares in order are the census in order, and of about the same weight, each part weighed
  // by the sets its subtree could hold (for each child kept, the ways to choose the cells it
  // still needs among those after its own), since the first parts hold far more figures than
  // the last.
  std::pair<std::size_t, std::size_t> shareParts(std::uint32_t index, std::uint32_t count) const;

  // Hands every figure of the part to `visit` on the calling thread, in the census's order.
  // False when `stop` turned true before the part's end (what was handed out stays handed out;
  // the part is to be run again whole). Without `counted`, the figures come without their
  // counts (left 0): the generation alone, to measure it or check it.
  bool runPart(std::size_t part, CensusWorker& worker,
               const std::function<void(const CensusFigure&)>& visit,
               const std::atomic<bool>* stop = nullptr, bool counted = true) const;

 private:
  struct Part {
    std::uint32_t figureBox = 0;
    std::uint64_t prefix = 0;  // the set the part's subtree grows from
  };

  std::array<std::int32_t, 3> box_{};
  PieceSet pieces_;
  std::vector<FigureBox> figureBoxes_;
  std::vector<Part> parts_;
  // The weight of the parts before each part, and of all: parts_.size() + 1 sums.
  std::vector<Count128> weightBefore_;
};

// Reads a box as the command line writes it: "3x3x4", three positive whole numbers parted by
// 'x'. Throws std::invalid_argument with the reason.
std::array<std::int32_t, 3> readCensusBox(const std::string& text);

}  // namespace soma
