#include "census/box_census.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <stdexcept>
#include <utility>

#include "answer/figure_answer.h"
#include "soma/pieces.h"
#include "structure/structure.h"

namespace soma {
namespace {

// The sets of a fixed size under which the tree is cut into parts: the first level with at
// least this many, so that a part is small beside the census and many threads stay busy.
constexpr std::size_t kLeastParts = 16384;

using CellSet = std::uint64_t;

CellSet bitAt(std::int32_t position) {
  return CellSet{1} << position;
}

}  // namespace

// One figure box of the census: its cells as bits, cell i at bit (cells - 1 - i) so that a set
// read as a number is the set read as a bit string from cell 0; its group as permutations of
// those bits; the masks of its faces and of its cells' neighbours.
struct BoxCensus::FigureBox {
  std::array<std::int32_t, 3> extents{};
  std::int32_t cells = 0;
  bool generatesCubes = false;  // the sets are the cubes; otherwise the empty cells
  std::int32_t target = 0;      // the size of a whole set
  CellSet everyCell = 0;
  std::vector<std::array<std::uint8_t, kCensusMostCells>> group;  // but the identity
  std::array<CellSet, 6> faces{};
  // A step along axis a: from the cells in stepUp[a] to bit - stride[a], from stepDown[a] to
  // bit + stride[a].
  std::array<CellSet, 3> stepUp{};
  std::array<CellSet, 3> stepDown{};
  std::array<std::int32_t, 3> stride{};

  std::array<std::int32_t, 3> coordinatesOf(std::int32_t position) const {
    const std::int32_t cell = cells - 1 - position;
    return {cell / (extents[1] * extents[2]), cell / extents[2] % extents[1], cell % extents[2]};
  }
  std::int32_t positionOf(const std::array<std::int32_t, 3>& at) const {
    return cells - 1 - ((at[0] * extents[1] + at[1]) * extents[2] + at[2]);
  }

  // Whether no image of the set under the group is greater.
  bool greatest(CellSet set) const {
    for (const auto& image : group) {
      CellSet moved = 0;
      for (CellSet left = set; left != 0; left &= left - 1) {
        moved |= bitAt(image[static_cast<std::size_t>(std::countr_zero(left))]);
      }
      if (moved > set) {
        return false;
      }
    }
    return true;
  }

  // Whether a set may grow: the empty cells must leave every face some cube.
  bool admissible(CellSet set) const {
    if (generatesCubes) {
      return true;
    }
    return std::none_of(faces.begin(), faces.end(),
                        [set](CellSet face) { return (set & face) == face; });
  }

  CellSet figureOf(CellSet set) const { return generatesCubes ? set : everyCell & ~set; }

  bool connected(CellSet figure) const {
    CellSet reached = figure & (~figure + 1);
    for (;;) {
      CellSet next = reached;
      for (std::size_t axis = 0; axis < 3; ++axis) {
        next |= (reached & stepUp[axis]) >> stride[axis];
        next |= (reached & stepDown[axis]) << stride[axis];
      }
      next &= figure;
      if (next == reached) {
        return reached == figure;
      }
      reached = next;
    }
  }

  // Whether a figure's own box is this one: a cube on each face.
  bool spans(CellSet figure) const {
    return std::all_of(faces.begin(), faces.end(),
                       [figure](CellSet face) { return (figure & face) != 0; });
  }

  // The children of a set in the generation's order: cells after its last one, by index.
  template <typename Visit>
  void forEachChild(CellSet set, std::int32_t size, Visit&& visit) const {
    const std::int32_t below = set == 0 ? cells : std::countr_zero(set);
    const std::int32_t stillNeeded = target - size - 1;
    for (std::int32_t position = below - 1; position >= stillNeeded; --position) {
      const CellSet child = set | bitAt(position);
      if (admissible(child) && greatest(child)) {
        if (!visit(child)) {
          return;
        }
      }
    }
  }
};

namespace {

using FigureBox = BoxCensus::FigureBox;

bool isOdd(const std::array<std::size_t, 3>& order) {
  std::int32_t inversions = 0;
  for (std::size_t i = 0; i < 3; ++i) {
    for (std::size_t j = i + 1; j < 3; ++j) {
      inversions += order[i] > order[j] ? 1 : 0;
    }
  }
  return inversions % 2 == 1;
}

// The isometries of the box onto itself, turns only or mirrors too, but the identity: an axis
// goes onto one of the same extent, forwards or backwards.
void buildGroup(FigureBox& box, bool withMirrors) {
  std::array<std::size_t, 3> order{0, 1, 2};
  do {
    if (box.extents[order[0]] != box.extents[0] || box.extents[order[1]] != box.extents[1]) {
      continue;
    }
    for (std::uint32_t flips = 0; flips < 8; ++flips) {
      const bool mirror = isOdd(order) != (std::popcount(flips) % 2 == 1);
      if ((mirror && !withMirrors) ||
          (flips == 0 && order == std::array<std::size_t, 3>{0, 1, 2})) {
        continue;
      }
      std::array<std::uint8_t, kCensusMostCells> image{};
      for (std::int32_t position = 0; position < box.cells; ++position) {
        const auto at = box.coordinatesOf(position);
        std::array<std::int32_t, 3> to{};
        for (std::size_t axis = 0; axis < 3; ++axis) {
          const std::int32_t from = at[order[axis]];
          to[axis] = (flips >> axis & 1U) != 0 ? box.extents[axis] - 1 - from : from;
        }
        image[static_cast<std::size_t>(position)] = static_cast<std::uint8_t>(box.positionOf(to));
      }
      box.group.push_back(image);
    }
  } while (std::next_permutation(order.begin(), order.end()));
}

void buildMasks(FigureBox& box) {
  box.stride = {box.extents[1] * box.extents[2], box.extents[2], 1};
  for (std::int32_t position = 0; position < box.cells; ++position) {
    const auto at = box.coordinatesOf(position);
    const CellSet bit = bitAt(position);
    box.everyCell |= bit;
    for (std::size_t axis = 0; axis < 3; ++axis) {
      if (at[axis] == 0) {
        box.faces[2 * axis] |= bit;
      } else {
        box.stepDown[axis] |= bit;
      }
      if (at[axis] == box.extents[axis] - 1) {
        box.faces[2 * axis + 1] |= bit;
      } else {
        box.stepUp[axis] |= bit;
      }
    }
  }
}

FigureBox figureBoxOf(const std::array<std::int32_t, 3>& extents, std::int32_t cubes,
                      bool withMirrors) {
  FigureBox box;
  box.extents = extents;
  box.cells = extents[0] * extents[1] * extents[2];
  box.generatesCubes = 2 * cubes <= box.cells;
  box.target = box.generatesCubes ? cubes : box.cells - cubes;
  buildMasks(box);
  buildGroup(box, withMirrors);
  return box;
}

// The sets of the first level with at least kLeastParts of them (or of whole sets), in the
// generation's order: a level built from the one before, parent by parent, is in the order
// of the depth-first walk.
std::vector<CellSet> partPrefixes(const FigureBox& box) {
  std::vector<CellSet> level{0};
  for (std::int32_t size = 0; size < box.target && level.size() < kLeastParts; ++size) {
    std::vector<CellSet> next;
    for (const CellSet set : level) {
      box.forEachChild(set, size, [&next](CellSet child) {
        next.push_back(child);
        return true;
      });
    }
    level = std::move(next);
  }
  return level;
}

// Counts one figure through the figure path, as `soma count --distinct` does.
void cubesOf(const FigureBox& box, CellSet figure, std::vector<CubePosition>& cubes) {
  cubes.clear();
  for (CellSet left = figure; left != 0; left &= left - 1) {
    const auto at = box.coordinatesOf(std::countr_zero(left));
    cubes.push_back({at[0], at[1], at[2]});
  }
}

void countFigure(const FigureBox& box, CellSet figure, const PieceSet& pieces, CensusWorker& worker,
                 std::uint64_t& solutions, std::uint64_t& distinct) {
  cubesOf(box, figure, worker.cubes);
  Structure cells(box.extents[0], box.extents[1], box.extents[2]);
  for (const CubePosition& cube : worker.cubes) {
    cells.cell(cube.x, cube.y, cube.z) = true;
  }
  FigureAnswer answer = admitFigure(std::move(cells), PrePlacement(), pieces);
  answerFigure(answer, {.mode = AnswerMode::CountClasses});
  solutions = answer.status == FigureStatus::Admitted ? answer.solutionCount : 0;
  distinct = answer.distinct ? answer.distinct->count : 0;
}

struct Walk {
  const FigureBox& box;
  const PieceSet& pieces;
  bool pairs;  // the group holds the mirrors: a chiral figure stands for its pair
  CensusWorker& worker;
  const std::function<void(const CensusFigure&)>& visit;
  const std::atomic<bool>* stop;
  bool counted;

  void leaf(CellSet set) const {
    const CellSet figure = box.figureOf(set);
    if (!box.spans(figure) || !box.connected(figure)) {
      return;
    }
    CensusFigure found;
    if (counted) {
      countFigure(box, figure, pieces, worker, found.solutions, found.distinct);
    } else {
      cubesOf(box, figure, worker.cubes);
    }
    canonicalise(worker.cubes, worker.form);
    const CanonicalForm& form = worker.form;
    found.box = form.box;
    if (!pairs || !form.chiral()) {
      found.cells = &form.cells;
      found.code = codeOf(form);
      visit(found);
      return;
    }
    CensusFigure mirror = found;
    found.cells = &form.cells;
    found.code = codeOf(form);
    mirror.cells = &form.mirrorCells;
    mirror.code = mirrorCodeOf(form);
    const bool mirrorFirst = form.mirrorCells < form.cells;
    visit(mirrorFirst ? mirror : found);
    visit(mirrorFirst ? found : mirror);
  }

  // False when stopped.
  bool grow(CellSet set, std::int32_t size) const {
    if (stop != nullptr && stop->load(std::memory_order_relaxed)) {
      return false;
    }
    if (size == box.target) {
      leaf(set);
      return true;
    }
    bool whole = true;
    box.forEachChild(set, size, [&](CellSet child) {
      whole = grow(child, size + 1);
      return whole;
    });
    return whole;
  }
};

// The ways to choose `k` of `n` cells, exactly: at most C(64, 32), below 2^61.
Count128 choose(std::int32_t n, std::int32_t k) {
  Count128 ways = 1;
  for (std::int32_t i = 0; i < k; ++i) {
    ways = ways * static_cast<Count128>(n - i) / static_cast<Count128>(i + 1);
  }
  return ways;
}

// The sets a subtree could hold, from the cells after each of its kept children: a set whose
// first cells come late is seldom the greatest of its images, and the children kept say so.
Count128 weightOf(const FigureBox& box, CellSet prefix) {
  const std::int32_t size = std::popcount(prefix);
  if (size == box.target) {
    return 1;
  }
  Count128 weight = 0;
  box.forEachChild(prefix, size, [&](CellSet child) {
    weight += choose(std::countr_zero(child), box.target - size - 1);
    return true;
  });
  return weight;
}

}  // namespace

BoxCensus::BoxCensus(std::array<std::int32_t, 3> box, PieceSet pieces)
    : pieces_(std::move(pieces)) {
  std::sort(box.begin(), box.end());
  if (box[0] < 1) {
    throw std::invalid_argument("a box's sides are at least 1");
  }
  if (static_cast<std::int64_t>(box[0]) * box[1] * box[2] > kCensusMostCells) {
    throw std::invalid_argument("the census takes boxes of at most " +
                                std::to_string(kCensusMostCells) + " cells");
  }
  box_ = box;
  weightBefore_.push_back(0);
  const auto cubes = static_cast<std::int32_t>(pieces_.cubeCount());
  const bool withMirrors = pieces_.copies(pieceA) == pieces_.copies(pieceB);
  for (std::int32_t a = 1; a <= box[0]; ++a) {
    for (std::int32_t b = a; b <= box[1]; ++b) {
      for (std::int32_t c = b; c <= box[2]; ++c) {
        if (a * b * c < cubes) {
          continue;
        }
        const auto index = static_cast<std::uint32_t>(figureBoxes_.size());
        figureBoxes_.push_back(figureBoxOf({a, b, c}, cubes, withMirrors));
        for (const CellSet prefix : partPrefixes(figureBoxes_.back())) {
          parts_.push_back({index, prefix});
          weightBefore_.push_back(weightBefore_.back() + weightOf(figureBoxes_.back(), prefix));
        }
      }
    }
  }
}

BoxCensus::~BoxCensus() = default;
BoxCensus::BoxCensus(BoxCensus&&) noexcept = default;
BoxCensus& BoxCensus::operator=(BoxCensus&&) noexcept = default;

std::pair<std::size_t, std::size_t> BoxCensus::shareParts(std::uint32_t index,
                                                          std::uint32_t count) const {
  const Count128 total = weightBefore_.back();
  // The first part whose weight before it reaches share's start: the share's first.
  const auto startOf = [&](std::uint32_t share) -> std::size_t {
    if (share == count) {
      return parts_.size();
    }
    const Count128 start = total * share;
    const auto at = std::lower_bound(
        weightBefore_.begin(), weightBefore_.end() - 1, start,
        [count](Count128 before, Count128 wanted) { return before * count < wanted; });
    return static_cast<std::size_t>(at - weightBefore_.begin());
  };
  return {startOf(index), startOf(index + 1)};
}

bool BoxCensus::runPart(std::size_t part, CensusWorker& worker,
                        const std::function<void(const CensusFigure&)>& visit,
                        const std::atomic<bool>* stop, bool counted) const {
  const Part& at = parts_.at(part);
  const FigureBox& box = figureBoxes_[at.figureBox];
  const Walk walk{box,  pieces_, pieces_.copies(pieceA) == pieces_.copies(pieceB), worker, visit,
                  stop, counted};
  return walk.grow(at.prefix, std::popcount(at.prefix));
}

std::array<std::int32_t, 3> readCensusBox(const std::string& text) {
  std::array<std::int32_t, 3> box{};
  const char* at = text.data();
  const char* end = text.data() + text.size();
  for (std::size_t side = 0; side < 3; ++side) {
    if (side > 0) {
      if (at == end || (*at != 'x' && *at != 'X')) {
        throw std::invalid_argument("'" + text + "' is no box: write three sides as 3x3x4");
      }
      ++at;
    }
    const auto [next, fault] = std::from_chars(at, end, box[side]);
    if (fault != std::errc() || next == at || box[side] < 1) {
      throw std::invalid_argument("'" + text + "' is no box: write three sides as 3x3x4");
    }
    at = next;
  }
  if (at != end) {
    throw std::invalid_argument("'" + text + "' is no box: write three sides as 3x3x4");
  }
  return box;
}

}  // namespace soma
