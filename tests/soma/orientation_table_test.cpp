/*
 * Holds the orientation table against independently computed rotations, mirror images, colour
 * counts and bounding boxes. The tests turn table entries into shapes and compare them as sets, so
 * a missing, repeated or misfiled rotation shows as a difference in content or size. The order of
 * the entries is checked separately: one list of box groups drives a parameterised test of each
 * group and a last test that the groups join up without gaps. Nothing here changes the table, so
 * the tests can run in any order.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <set>
#include <vector>

#include "shape_geometry.h"
#include "soma/orientation_table.h"

namespace soma {
namespace {

using testkit::Cube;
using testkit::Shape;

// Indices come out in table order, so the front one is the piece's first entry, which the rotation
// test takes as its base shape.
std::vector<std::size_t> entriesOfPiece(std::size_t piece) {
  std::vector<std::size_t> entries;
  for (std::size_t e = 0; e < orientationCount; ++e) {
    if (orientationTable[e].piece == piece) {
      entries.push_back(e);
    }
  }
  return entries;
}

// The set merges equal shapes, so it is smaller than entriesOfPiece() when the table repeats a
// rotation.
std::set<Shape> shapesOfPiece(std::size_t piece) {
  std::set<Shape> shapes;
  for (const std::size_t e : entriesOfPiece(piece)) {
    shapes.insert(testkit::shapeOf(orientationTable[e]));
  }
  return shapes;
}

int blackCubes(const Shape& shape) {
  return static_cast<int>(std::count_if(shape.begin(), shape.end(),
                                        [](const Cube& c) { return (c.x + c.y + c.z) % 2 == 0; }));
}

TEST(OrientationTableTest, EachPieceListsEveryRotationOfItsFirstEntryOnce) {
  // A piece has 24 rotations divided by the number that map it onto itself: piece 3 looks the same
  // after three of them, hence 24 / 3 = 8. The counts add up to 92.
  const std::size_t expectedCounts[pieceCount] = {12, 12, 24, 8, 12, 12, 12};
  for (std::size_t piece = 0; piece < pieceCount; ++piece) {
    const std::vector<std::size_t> entries = entriesOfPiece(piece);
    // Must stop the test here, since front() on an empty vector is undefined.
    ASSERT_FALSE(entries.empty()) << "piece " << piece;
    const Shape first = testkit::shapeOf(orientationTable[entries.front()]);
    EXPECT_EQ(first, testkit::basePieces()[piece]) << "piece " << piece;
    EXPECT_EQ(entries.size(), expectedCounts[piece]) << "piece " << piece;
    // Equal sets and equal sizes: every rotation appears, and none twice.
    EXPECT_EQ(shapesOfPiece(piece), testkit::distinctRotations(first)) << "piece " << piece;
    EXPECT_EQ(shapesOfPiece(piece).size(), entries.size()) << "piece " << piece;
  }
}

TEST(OrientationTableTest, CubeCountsMatchThePieces) {
  std::size_t threeCube = 0;
  for (const Orientation& entry : orientationTable) {
    EXPECT_EQ(entry.cubeCount, entry.piece == smallPiece ? 3 : 4);
    threeCube += entry.cubeCount == 3 ? 1 : 0;
  }
  EXPECT_EQ(threeCube, 12U);
}

TEST(OrientationTableTest, PiecesZeroAndOneAreMirrorImagesAndTheOthersTheirOwn) {
  const std::set<Shape> piece0 = shapesOfPiece(0);
  const std::set<Shape> piece1 = shapesOfPiece(1);
  for (const Shape& shape : piece0) {
    EXPECT_TRUE(piece1.contains(testkit::mirrored(shape)));
    EXPECT_FALSE(piece0.contains(testkit::mirrored(shape)));
    EXPECT_FALSE(piece1.contains(shape));
  }
  // The first loop only shows that piece 0's mirror images lie within piece 1; this one rules out
  // extra shapes in piece 1.
  for (const Shape& shape : piece1) {
    EXPECT_TRUE(piece0.contains(testkit::mirrored(shape)));
  }
  // For these pieces a mirror image is also a rotation, so it must already be among the piece's
  // own shapes.
  for (std::size_t piece = 2; piece < pieceCount; ++piece) {
    const std::set<Shape> own = shapesOfPiece(piece);
    for (const Shape& shape : own) {
      EXPECT_TRUE(own.contains(testkit::mirrored(shape))) << "piece " << piece;
    }
  }
}

// The mirror test would pass just as well with pieces 0 and 1 swapped; the sign of the handedness
// tells which is which.
TEST(OrientationTableTest, PieceZeroTurnsRightAndPieceOneLeft) {
  for (const Orientation& entry : orientationTable) {
    const int handedness = testkit::pathHandedness(testkit::shapeOf(entry));
    if (entry.piece == 0) {
      EXPECT_EQ(handedness, 1);
    } else if (entry.piece == 1) {
      EXPECT_EQ(handedness, -1);
    }
  }
}

TEST(OrientationTableTest, EveryEntryIsAConnectedPieceAnchoredAtTheLowCorner) {
  for (std::size_t e = 0; e < orientationCount; ++e) {
    const Orientation& entry = orientationTable[e];
    const Shape shape = testkit::shapeOf(entry);
    EXPECT_LT(entry.piece, pieceCount) << "entry " << e;
    EXPECT_TRUE(testkit::isFaceConnected(shape)) << "entry " << e;
    // adjacent_find only notices equal neighbours, so this relies on the shape listing its cubes
    // in sorted order.
    EXPECT_EQ(std::adjacent_find(shape.begin(), shape.end()), shape.end())
        << "entry " << e << " lists a cube twice";
    EXPECT_EQ(testkit::normalized(shape), shape) << "entry " << e << " is not anchored";
    for (const Cube& c : shape) {
      EXPECT_LE(std::max({c.x, c.y, c.z}), 2) << "entry " << e;
    }
    const Offset reach = entry.reach();
    const Cube box = testkit::boxOf(shape);
    // The reach is the largest offset on each axis, one less than the extent: a 3 x 2 x 1 box has
    // reach 2, 1, 0.
    EXPECT_EQ((Cube{reach.dx + 1, reach.dy + 1, reach.dz + 1}), box) << "entry " << e;
  }
}

TEST(OrientationTableTest, ColourBalancesAtTheOrigin) {
  // Black cells (x + y + z even) covered by each entry placed at (0, 0, 0):
  // count of entries per (piece, black cubes).
  int counts[pieceCount][5] = {};
  for (const Orientation& entry : orientationTable) {
    ++counts[entry.piece][blackCubes(testkit::shapeOf(entry))];
  }
  // Columns are 0 to 4 black cubes, and each row adds up to the piece's entry count. Piece 3
  // covers 1 or 3 black cubes, a balance of -2 or +2; piece 5 has three cubes, so 1 or 2 black
  // means -1 or +1. A shift by one cell swaps the colours, so these counts hold only at the
  // origin.
  const int expected[pieceCount][5] = {
      {0, 0, 12, 0, 0}, {0, 0, 12, 0, 0}, {0, 0, 24, 0, 0}, {0, 4, 0, 4, 0},
      {0, 6, 0, 6, 0},  {0, 6, 6, 0, 0},  {0, 0, 12, 0, 0},
  };
  for (std::size_t piece = 0; piece < pieceCount; ++piece) {
    for (int black = 0; black < 5; ++black) {
      EXPECT_EQ(counts[piece][black], expected[piece][black])
          << "piece " << piece << ", " << black << " black cubes";
    }
  }
}

// A run of consecutive entries sharing one bounding box, and the pieces of
// its entries in order.
struct BoxGroup {
  std::size_t first;
  Cube box;
  // Its length is also the number of entries in the group.
  std::vector<int> pieces;
};

// GoogleTest finds this by argument-dependent lookup and uses it to describe the parameter in
// failure messages.
void PrintTo(const BoxGroup& group, std::ostream* out) {
  *out << "entries from " << group.first << ", box " << group.box.x << "x" << group.box.y << "x"
       << group.box.z;
}

class OrientationGroupTest : public ::testing::TestWithParam<BoxGroup> {};

TEST_P(OrientationGroupTest, EntriesShareTheBoxAndFollowThePiecePattern) {
  const BoxGroup& group = GetParam();
  // Guards the indexing below against running past the end of the table.
  ASSERT_LE(group.first + group.pieces.size(), orientationCount);
  for (std::size_t i = 0; i < group.pieces.size(); ++i) {
    const Orientation& entry = orientationTable[group.first + i];
    EXPECT_EQ(entry.piece, group.pieces[i]) << "entry " << group.first + i;
    EXPECT_EQ(testkit::boxOf(testkit::shapeOf(entry)), group.box) << "entry " << group.first + i;
  }
}

// 12 + 12 + 8 = 32 entries, so the flat groups start at entry 32. These lists must stay above
// tableGroups, which copies them during start-up in order of definition.
const std::vector<int> spacePieces = [] {
  std::vector<int> pieces(12, 0);
  pieces.insert(pieces.end(), 12, 1);
  pieces.insert(pieces.end(), 8, 3);
  return pieces;
}();
const std::vector<int> longFlatPieces = {2, 2, 2, 2, 4, 4, 6, 6};
const std::vector<int> squareFlatPieces = {5, 5, 5, 5};

// clang-format off
const std::vector<BoxGroup> tableGroups = {
    {0, {2, 2, 2}, spacePieces},
    {32, {3, 2, 1}, longFlatPieces},  // flat in x-y
    {40, {2, 3, 1}, longFlatPieces},
    {48, {2, 2, 1}, squareFlatPieces},
    {52, {3, 1, 2}, longFlatPieces},  // flat in x-z
    {60, {2, 1, 3}, longFlatPieces},
    {68, {2, 1, 2}, squareFlatPieces},
    {72, {1, 3, 2}, longFlatPieces},  // flat in y-z
    {80, {1, 2, 3}, longFlatPieces},
    {88, {1, 2, 2}, squareFlatPieces},
};
// clang-format on

INSTANTIATE_TEST_SUITE_P(TableOrder, OrientationGroupTest, ::testing::ValuesIn(tableGroups));

// Catches what the group test cannot: entries that no group covers, or that two groups share. Each
// start must equal the previous start plus its length, as in 0 + 32 = 32 and 32 + 8 = 40, up to 88
// + 4 = 92 at the end.
TEST(OrientationTableTest, BoxGroupsFollowOneAnotherAndCoverTheTable) {
  std::size_t next = 0;
  for (const BoxGroup& group : tableGroups) {
    EXPECT_EQ(group.first, next);
    next = group.first + group.pieces.size();
  }
  EXPECT_EQ(next, orientationCount);
}

}  // namespace
}  // namespace soma
