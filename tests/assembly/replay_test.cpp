// The building order replayed with real pieces in mind: every step of every
// solution of every library figure, and of random figures whose pieces hang
// over and lock into each other, is moved in along its `from` against a grid
// of the cubes already down, by a check written here from the rules alone.
//
// A move comes from far along its direction: each cube of the piece passes
// every cell beyond it that way, to the box's side and out of it; not one of
// those cells may hold a placed cube, and none may lie below the table. The
// step's words of support are checked cube by cube, and the order's claims
// about what exists (an order that lowers every piece, an order of straight
// moves at all) against a search over every set of pieces placed so far.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "assembly/building_order.h"
#include "soma/index_limits.h"
#include "soma/orientation_table.h"
#include "soma/pieces.h"
#include "tests/support/figure_solutions.h"
#include "tests/support/sample_figures.h"

namespace soma {
namespace {

struct Cube {
  std::int32_t x = 0;
  std::int32_t y = 0;
  std::int32_t z = 0;
};

// The six unit steps; the last points down, into the table.
constexpr std::array<Cube, 6> unitSteps = {
    {{1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}, {-1, 0, 0}}};
constexpr std::size_t sidewaysAndUp = 5;

// The cubes placed so far, in coordinates; anything outside the box is empty.
class Table {
 public:
  explicit Table(const Structure& figure)
      : figure_(figure), owner_(static_cast<std::size_t>(figure.cellCount()), -1) {}

  Cube cubeOf(std::uint32_t cell) const {
    const auto [x, y, z] = figure_.cellCoordinates(static_cast<std::int32_t>(cell));
    return {x, y, z};
  }

  bool inBox(Cube c) const {
    return c.x >= 0 && c.y >= 0 && c.z >= 0 && c.x < figure_.dimX() && c.y < figure_.dimY() &&
           c.z < figure_.dimZ();
  }

  // The piece on a cell, -1 for none (outside the box too).
  std::int32_t ownerAt(Cube c) const {
    return inBox(c) ? owner_[static_cast<std::size_t>(figure_.cellIndex(c.x, c.y, c.z))] : -1;
  }

  void put(const std::vector<std::uint32_t>& cells, std::int32_t piece) {
    for (const std::uint32_t cell : cells) {
      owner_[cell] = piece;
    }
  }

  // Whether the cells coming in along `step` (from far away to their place) meet a cube of a
  // piece `blocks` says is there, or go below the table. The way is walked to a full box's
  // length beyond the piece, past the box's side: out there nothing may stand.
  template <class Blocks>
  bool moveHits(const std::vector<std::uint32_t>& cells, Cube step, Blocks blocks) const {
    const std::int32_t far = figure_.dimX() + figure_.dimY() + figure_.dimZ();
    for (const std::uint32_t cell : cells) {
      const Cube at = cubeOf(cell);
      for (std::int32_t t = 0; t <= far; ++t) {
        const Cube on{at.x + t * step.x, at.y + t * step.y, at.z + t * step.z};
        const std::int32_t owner = ownerAt(on);
        if (on.x < 0 || (owner >= 0 && blocks(owner))) {
          return true;
        }
      }
    }
    return false;
  }

  bool movesIn(const std::vector<std::uint32_t>& cells, Cube step) const {
    return !moveHits(cells, step, [](std::int32_t) { return true; });
  }

 private:
  const Structure& figure_;
  std::vector<std::int32_t> owner_;
};

bool sameStep(Cube a, AxisStep b) {
  return a.x == b.x && a.y == b.y && a.z == b.z;
}

// Over every set of pieces as the pieces placed so far: whether the pieces can all be put in,
// each by one of the first `moves` unit steps, and when `resting`, each landing on the table
// or right above a cube of a piece placed before it.
bool someOrderBuilds(const Structure& figure, const PieceCopies& pieces, std::size_t moves,
                     bool resting) {
  const std::size_t count = pieces.size();
  Table whole(figure);
  for (std::size_t piece = 0; piece < count; ++piece) {
    whole.put(pieces[piece].cells, static_cast<std::int32_t>(piece));
  }
  std::vector<bool> reachable(std::size_t{1} << count, false);
  reachable[0] = true;
  for (std::size_t placed = 0; placed < reachable.size(); ++placed) {
    if (!reachable[placed]) {
      continue;
    }
    const auto isPlaced = [placed](std::int32_t owner) {
      return ((placed >> static_cast<std::size_t>(owner)) & 1U) != 0;
    };
    for (std::size_t next = 0; next < count; ++next) {
      if (isPlaced(static_cast<std::int32_t>(next))) {
        continue;
      }
      const std::vector<std::uint32_t>& cells = pieces[next].cells;
      const bool lands = std::any_of(cells.begin(), cells.end(), [&](std::uint32_t cell) {
        const Cube c = whole.cubeOf(cell);
        const std::int32_t below = whole.ownerAt({c.x - 1, c.y, c.z});
        return c.x == 0 || (below >= 0 && isPlaced(below));
      });
      const bool comesIn = std::any_of(unitSteps.begin(), unitSteps.begin() + moves,
                                       [&](Cube s) { return !whole.moveHits(cells, s, isPlaced); });
      if (comesIn && (lands || !resting)) {
        reachable[placed | (std::size_t{1} << next)] = true;
      }
    }
  }
  return reachable.back();
}

struct Tally {
  std::size_t solutions = 0;
  std::size_t loweredResting = 0;  // every piece lowered and resting as it lands
  std::size_t held = 0;            // every piece lowered, some held
  std::size_t slid = 0;            // some piece slid in, none without a straight move
  std::size_t stuck = 0;           // some piece with no straight move
};

// Replays `steps` of `pieces` and checks every claim they make.
testing::AssertionResult replays(const Structure& figure, const PieceCopies& pieces,
                                 const std::vector<BuildingStep>& steps, Tally& tally) {
  if (steps.size() != pieces.size()) {
    return testing::AssertionFailure() << steps.size() << " steps for " << pieces.size();
  }
  Table table(figure);
  std::vector<bool> used(pieces.size(), false);
  std::vector<char> letterOf;
  bool allLowered = true;
  bool allRest = true;
  bool someStuck = false;
  for (std::size_t k = 0; k < steps.size(); ++k) {
    const BuildingStep& step = steps[k];
    const auto piece = static_cast<std::size_t>(std::find_if(pieces.begin(), pieces.end(),
                                                             [&](const PieceCopy& p) {
                                                               return p.letter == step.letter &&
                                                                      p.copy == step.copy &&
                                                                      p.cells == step.cells;
                                                             }) -
                                                pieces.begin());
    if (piece == pieces.size() || used[piece]) {
      return testing::AssertionFailure()
             << "step " << k + 1 << " puts in " << step.letter << " with cells of no piece left";
    }
    used[piece] = true;
    const std::vector<std::uint32_t>& cells = step.cells;
    if (step.from) {
      const auto move = std::find_if(unitSteps.begin(), unitSteps.begin() + sidewaysAndUp,
                                     [&](Cube s) { return sameStep(s, *step.from); });
      if (move == unitSteps.begin() + sidewaysAndUp) {
        return testing::AssertionFailure() << "step " << k + 1 << " comes in by no allowed move";
      }
      if (!table.movesIn(cells, *move)) {
        return testing::AssertionFailure()
               << "step " << k + 1 << " (" << step.letter << ") crosses a placed cube";
      }
      if (!step.lowered() && table.movesIn(cells, unitSteps[0])) {
        return testing::AssertionFailure()
               << "step " << k + 1 << " (" << step.letter << ") slides but could be lowered";
      }
    } else if (std::any_of(unitSteps.begin(), unitSteps.begin() + sidewaysAndUp,
                           [&](Cube s) { return table.movesIn(cells, s); })) {
      return testing::AssertionFailure() << "step " << k + 1 << " (" << step.letter
                                         << ") says no straight move, but one is clear";
    }
    // Its support, cube by cube: the table, or the pieces right under it, in placing order.
    bool onTable = false;
    std::vector<std::size_t> under;
    for (const std::uint32_t cell : cells) {
      const Cube c = table.cubeOf(cell);
      onTable = onTable || c.x == 0;
      const std::int32_t below = table.ownerAt({c.x - 1, c.y, c.z});
      if (below >= 0) {
        under.push_back(static_cast<std::size_t>(below));
      }
    }
    std::vector<char> restsOn;
    for (std::size_t earlier = 0; earlier < k; ++earlier) {
      if (std::find(under.begin(), under.end(), earlier) != under.end()) {
        restsOn.push_back(letterOf[earlier]);
      }
    }
    if (onTable != step.onTable || restsOn != step.restsOn) {
      return testing::AssertionFailure()
             << "step " << k + 1 << " (" << step.letter << ") misnames what it rests on";
    }
    table.put(cells, static_cast<std::int32_t>(k));
    letterOf.push_back(step.letter);
    allLowered = allLowered && step.lowered();
    allRest = allRest && step.rests();
    someStuck = someStuck || !step.from;
  }
  // What the order claims about all orders.
  if (!allLowered && someOrderBuilds(figure, pieces, 1, false)) {
    return testing::AssertionFailure() << "some order lowers every piece, this one does not";
  }
  if (allLowered && !allRest && someOrderBuilds(figure, pieces, 1, true)) {
    return testing::AssertionFailure() << "some order lowers every piece resting, not this one";
  }
  if (someStuck && someOrderBuilds(figure, pieces, sidewaysAndUp, false)) {
    return testing::AssertionFailure() << "a step says no straight move, but an order has them";
  }
  ++tally.solutions;
  tally.loweredResting += allLowered && allRest ? 1 : 0;
  tally.held += allLowered && !allRest ? 1 : 0;
  tally.slid += !allLowered && !someStuck ? 1 : 0;
  tally.stuck += someStuck ? 1 : 0;
  return testing::AssertionSuccess();
}

TEST(BuildingOrderReplay, MovesEveryPieceOfEveryLibrarySolutionPastNothingPlaced) {
  Tally tally;
  for (const std::string& name : samples::libraryFigureNames()) {
    const Structure figure = samples::libraryFigure(name);
    std::vector<PieceCells> all;
    try {
      all = samples::solutionsOf(figure, kAllSolutions);
    } catch (const std::exception&) {
      continue;  // a figure the dialogue's solver refuses (the total below counts the rest)
    }
    std::size_t solutions = 0;
    for (const PieceCells& solution : all) {
      const PieceCopies pieces = asPieceCopies(solution);
      ASSERT_TRUE(replays(figure, pieces, buildingOrder(figure, pieces), tally))
          << name << " solution " << solutions + 1;
      ++solutions;
    }
  }
  // Every solution of the library can be built by lowering each piece; the dog's that leave
  // a piece hanging from its neighbours' sides are the only ones with a hold.
  EXPECT_EQ(tally.solutions, 19042U);
  EXPECT_EQ(tally.slid + tally.stuck, 0U);
  EXPECT_EQ(tally.held, 19U);
}

// One random turn and place in `box` for the piece, or nothing when a few hundred tries find
// its cells taken.
std::optional<std::vector<std::uint32_t>> randomPlace(const Structure& box, std::uint8_t piece,
                                                      const std::vector<bool>& taken,
                                                      std::mt19937& random) {
  std::vector<const Orientation*> turns;
  for (const Orientation& turn : orientationTable) {
    const Offset reach = turn.reach();
    if (turn.piece == piece && reach.dx < box.dimX() && reach.dy < box.dimY() &&
        reach.dz < box.dimZ()) {
      turns.push_back(&turn);
    }
  }
  const auto below = [&random](std::int32_t room) {
    return static_cast<std::int32_t>(random() % static_cast<std::uint32_t>(room));
  };
  for (int attempt = 0; attempt < 500; ++attempt) {
    const Orientation& turn = *turns[random() % turns.size()];
    const Offset reach = turn.reach();
    const std::int32_t x = below(box.dimX() - reach.dx);
    const std::int32_t y = below(box.dimY() - reach.dy);
    const std::int32_t z = below(box.dimZ() - reach.dz);
    std::vector<std::uint32_t> cells;
    for (const Offset& cube : turn.cubes()) {
      cells.push_back(
          static_cast<std::uint32_t>(box.cellIndex(x + cube.dx, y + cube.dy, z + cube.dz)));
    }
    if (std::none_of(cells.begin(), cells.end(), [&](std::uint32_t c) { return taken[c]; })) {
      std::sort(cells.begin(), cells.end());
      return cells;
    }
  }
  return std::nullopt;
}

// `sets` sets of the seven pieces dropped at random places and turns into a small box, apart
// or touching, hanging over empty cells and over each other: their union is the figure.
PieceCopies randomPieces(const Structure& box, std::uint8_t sets, std::mt19937& random) {
  const std::size_t count = pieceCount * sets;
  for (;;) {
    PieceCopies pieces;
    std::vector<bool> taken(static_cast<std::size_t>(box.cellCount()), false);
    for (std::size_t piece = 0; piece < count; ++piece) {
      const auto shape = static_cast<std::uint8_t>(piece % pieceCount);
      const std::optional<std::vector<std::uint32_t>> cells =
          randomPlace(box, shape, taken, random);
      if (!cells) {
        break;
      }
      for (const std::uint32_t cell : *cells) {
        taken[cell] = true;
      }
      pieces.push_back(
          {letterOfPiece(shape), static_cast<std::uint8_t>(piece / pieceCount), *cells});
    }
    if (pieces.size() == count) {
      return pieces;
    }
  }
}

// A box cut into `count` random connected pieces, grown cube by cube from random seeds: their
// shapes wind round each other, so that many lie under each other and lock together.
PieceCopies randomCut(const Structure& box, std::size_t count, std::mt19937& random) {
  const auto cells = static_cast<std::uint32_t>(box.cellCount());
  std::vector<std::int32_t> owner(cells, -1);
  std::vector<std::vector<std::uint32_t>> pieces(count);
  for (std::size_t piece = 0; piece < count;) {
    const std::uint32_t seed = random() % cells;
    if (owner[seed] < 0) {
      owner[seed] = static_cast<std::int32_t>(piece);
      pieces[piece++].push_back(seed);
    }
  }
  for (std::uint32_t left = cells - static_cast<std::uint32_t>(count); left > 0;) {
    std::vector<std::uint32_t>& piece = pieces[random() % count];
    const auto [x, y, z] =
        box.cellCoordinates(static_cast<std::int32_t>(piece[random() % piece.size()]));
    const Cube step = unitSteps[random() % unitSteps.size()];
    const Cube next{x + step.x, y + step.y, z + step.z};
    const Table inside(box);
    if (!inside.inBox(next)) {
      continue;
    }
    const auto cell = static_cast<std::uint32_t>(box.cellIndex(next.x, next.y, next.z));
    if (owner[cell] < 0) {
      owner[cell] = owner[piece.front()];
      piece.push_back(cell);
      --left;
    }
  }
  PieceCopies copies;
  for (std::size_t piece = 0; piece < count; ++piece) {
    std::sort(pieces[piece].begin(), pieces[piece].end());
    copies.push_back({static_cast<char>('A' + piece), 0, pieces[piece]});
  }
  return copies;
}

Structure filledBy(Structure figure, const PieceCopies& pieces) {
  for (const PieceCopy& piece : pieces) {
    for (const std::uint32_t cell : piece.cells) {
      const auto [x, y, z] = figure.cellCoordinates(static_cast<std::int32_t>(cell));
      figure.cell(x, y, z) = true;
    }
  }
  return figure;
}

using BoxSize = std::array<std::int32_t, 3>;

TEST(BuildingOrderReplay, MovesEveryPieceOfRandomFiguresPastNothingPlaced) {
  std::mt19937 random(26);
  Tally tally;
  // The seven pieces at random in boxes with room to spare, and two sets of them in a larger
  // box, where now and then some lie under each other round a cycle and one must slide.
  const struct {
    BoxSize size;
    std::uint8_t sets;
    std::size_t rounds;
  } drops[] = {
      {{2, 4, 4}, 1, 1000}, {{3, 3, 4}, 1, 1000}, {{4, 3, 4}, 1, 1000}, {{3, 4, 5}, 2, 300}};
  for (const auto& [size, sets, rounds] : drops) {
    for (std::size_t round = 0; round < rounds; ++round) {
      const Structure box(size[0], size[1], size[2]);
      const PieceCopies pieces = randomPieces(box, sets, random);
      const Structure figure = filledBy(box, pieces);
      ASSERT_TRUE(replays(figure, pieces, buildingOrder(figure, pieces), tally))
          << "round " << round << " in " << size[0] << " x " << size[1] << " x " << size[2];
    }
  }
  EXPECT_GT(tally.slid, 0U) << "no real piece had to slide";
  // The seven pieces' shapes seldom lie under each other round a cycle; boxes cut into
  // winding pieces often do, and lock together too.
  for (const BoxSize size : {BoxSize{3, 3, 3}, BoxSize{3, 4, 4}, BoxSize{4, 4, 4}}) {
    for (std::size_t round = 0; round < 1000; ++round) {
      const Structure box(size[0], size[1], size[2]);
      const PieceCopies pieces = randomCut(box, 7, random);
      const Structure figure = filledBy(box, pieces);
      ASSERT_TRUE(replays(figure, pieces, buildingOrder(figure, pieces), tally))
          << "cut " << round << " of " << size[0] << " x " << size[1] << " x " << size[2];
    }
  }
  // Every kind of step is met: held pieces among the drops, locks among the cuts.
  EXPECT_GT(tally.held, 0U);
  EXPECT_GT(tally.stuck, 0U);
}

}  // namespace
}  // namespace soma
