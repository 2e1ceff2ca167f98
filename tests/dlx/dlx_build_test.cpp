// Validation of the matrix and the mesh the solver links from it.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "dlx/dlx_solver.h"
#include "dlx_test_support.h"

namespace soma::testing {
namespace {

// One matrix and whether the solver's constructor must take it.
struct ValidationCase {
  std::string name;
  Rows rows;
  bool valid;
};

// Positions 0 to 6 are the pieces and 7 onwards the cells, so bits(34, {0, 7}) puts the first
// piece on cell 0. The index is not checked: each position must be below width.
std::vector<bool> bits(std::size_t width, std::initializer_list<std::size_t> ones) {
  std::vector<bool> row(width, false);
  for (const std::size_t one : ones) {
    row[one] = true;
  }
  return row;
}

class MatrixValidation : public ::testing::TestWithParam<ValidationCase> {};

// The text is compared as well as the type, because the console passes it on to the user. An
// exception of another type isn't caught here and fails the test by itself.
TEST_P(MatrixValidation, AcceptsOrRejectsWithTheMessage) {
  const ValidationCase& c = GetParam();
  if (c.valid) {
    EXPECT_NO_THROW(DlxSolver(c.rows, 1));
    return;
  }
  try {
    DlxSolver solver(c.rows, 1);
    FAIL() << "accepted an invalid matrix";
  } catch (const std::invalid_argument& error) {
    EXPECT_STREQ("Argument data is not a valid SOMA exact cover problem matrix!", error.what());
  }
}

// The cases pin three rules: the first row has at least 34 bits, 7 pieces plus 27 cells; later
// rows have exactly its width; each row has exactly one bit among the first seven. Most invalid
// matrices sit one step from a valid one, such as 33 bits against 34. A row need not cover a cell,
// so {6} alone is valid, and equal rows are allowed.
INSTANTIATE_TEST_SUITE_P(
    Cases, MatrixValidation,
    ::testing::Values(
        ValidationCase{"NoRows", {}, false},
        ValidationCase{"FirstRowOf33Bits", {bits(33, {0, 7})}, false},
        ValidationCase{"FirstRowOf34Bits", {bits(34, {0, 7})}, true},
        ValidationCase{"WideRowsOfOneWidth", {bits(50, {2, 49}), bits(50, {3, 7})}, true},
        ValidationCase{"LaterRowOneBitLonger", {bits(34, {0, 7}), bits(35, {1, 8})}, false},
        ValidationCase{"LaterRowOneBitShorter", {bits(34, {0, 7}), bits(33, {1, 8})}, false},
        ValidationCase{"LaterRowShorterThanThePieces", {bits(34, {0, 7}), bits(3, {1})}, false},
        ValidationCase{"NoPieceBit", {bits(34, {7, 8, 9, 10})}, false},
        ValidationCase{"NoPieceBitInALaterRow", {bits(34, {0, 7}), bits(34, {8})}, false},
        ValidationCase{"TwoPieceBits", {bits(34, {0, 6, 7})}, false},
        ValidationCase{"TwoAdjacentPieceBits", {bits(34, {4, 5})}, false},
        ValidationCase{"PieceBitOnly", {bits(34, {6})}, true},
        ValidationCase{"InvalidRowAfterValidOnes",
                       {bits(34, {0, 7}), bits(34, {1, 8}), bits(34, {1, 2, 9})},
                       false},
        ValidationCase{"EqualRows", {bits(34, {0, 7}), bits(34, {0, 7})}, true}),
    [](const ::testing::TestParamInfo<ValidationCase>& info) { return info.param.name; });

// A small mesh, pieces C to Z without placements, cells 3 to 26 empty:
//
//   row  piece  cells        headers: 1..7 pieces A B L P T V Z, 8 cell 0, 9 cell 1,
//    0    A     0   2                 10 cell 2; slots 11..34 unused
//    1    B     0
//    2    B     -
//    3    A       1 2
class SmallMesh : public ::testing::Test {
 protected:
  const Rows rows{pieceRow(0, {0, 2}), pieceRow(1, {0}), pieceRow(1, {}), pieceRow(0, {1, 2})};
  // Members are initialised in the order of their declaration, so rows has to stay above the
  // solver built from it.
  DlxSolver solver{rows, kAllSolutions};

  // Links met walking a ring from `start` (excluded) until it comes back.
  template <typename Step>
  std::vector<DlxLink> ring(DlxLink start, Step step) const {
    std::vector<DlxLink> links;
    for (DlxLink link = step(start); link != start; link = step(link)) {
      links.push_back(link);
      // The longest intact ring here has 10 links. Without this limit, a chain that never returns
      // to its start would hang the test.
      if (links.size() > 100) {
        break;  // a broken ring, reported by the comparison
      }
    }
    return links;
  }
  // Headers and nodes share one numbering but not one storage: links below firstNode are read with
  // column, the others with node. The walk begins at a header and goes on through nodes, so the
  // step has to handle both.
  std::vector<DlxLink> downFrom(DlxLink header) const {
    return ring(header, [this](DlxLink link) {
      return link < solver.firstNode() ? solver.column(link).down : solver.node(link).down;
    });
  }
  std::vector<DlxLink> upFrom(DlxLink header) const {
    return ring(header, [this](DlxLink link) {
      return link < solver.firstNode() ? solver.column(link).up : solver.node(link).up;
    });
  }
  // The ring leaves out its start, the header, so in an intact column each link here is a node and
  // has a row.
  std::vector<std::uint32_t> rowsDown(DlxLink header) const {
    std::vector<std::uint32_t> result;
    for (const DlxLink node : downFrom(header)) {
      result.push_back(solver.node(node).row);
    }
    return result;
  }
};

// The 35 slots are the root plus 34 columns, while only 7 pieces and 3 used cells get a header.
// Pieces stay in the ring even without placements, since a missing piece must count as uncovered;
// unused cells are left out.
TEST_F(SmallMesh, HeaderRingHoldsPiecesThenUsedCellsInColumnOrder) {
  EXPECT_EQ(35U, solver.columnSlots());
  EXPECT_EQ(10U, solver.headerCount());
  const std::vector<DlxLink> expected{1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
  EXPECT_EQ(expected,
            ring(solver.root(), [this](DlxLink link) { return solver.column(link).right; }));
  // Walking left must give the exact reverse, which catches a link set in one direction only.
  const std::vector<DlxLink> backwards(expected.rbegin(), expected.rend());
  EXPECT_EQ(backwards,
            ring(solver.root(), [this](DlxLink link) { return solver.column(link).left; }));
}

TEST_F(SmallMesh, HeadersCarryNamesIdsAndSizes) {
  EXPECT_EQ('H', solver.column(solver.root()).name);
  const std::string names = "ABLPTVZ";
  const std::vector<std::uint32_t> sizes{2, 2, 0, 0, 0, 0, 0, 2, 1, 2};
  // Ids start again at 0 with the cells, so header 8 carries id 0 like header 1; the name, a null
  // character for cells, tells them apart.
  const std::vector<std::uint32_t> ids{0, 1, 2, 3, 4, 5, 6, 0, 1, 2};
  for (DlxLink header = 1; header <= 10; ++header) {
    const DlxColumn column = solver.column(header);
    EXPECT_EQ(header <= 7 ? names[header - 1] : '\0', column.name) << header;
    EXPECT_EQ(ids[header - 1], column.id) << header;
    EXPECT_EQ(sizes[header - 1], column.size) << header;
  }
  // Slots past the last header must still equal a default DlxColumn.
  for (DlxLink unused = 11; unused < solver.columnSlots(); ++unused) {
    EXPECT_EQ(DlxColumn{}, solver.column(unused)) << unused;
  }
}

TEST_F(SmallMesh, ColumnRingsRunByIncreasingRowAndBack) {
  using R = std::vector<std::uint32_t>;
  // The extra parentheses keep the preprocessor from splitting the macro's arguments at the commas
  // inside the braces.
  EXPECT_EQ((R{0, 3}), rowsDown(1));
  EXPECT_EQ((R{1, 2}), rowsDown(2));
  EXPECT_EQ((R{0, 1}), rowsDown(8));
  EXPECT_EQ((R{3}), rowsDown(9));
  EXPECT_EQ((R{0, 3}), rowsDown(10));
  for (DlxLink header = 1; header <= 10; ++header) {
    const std::vector<DlxLink> down = downFrom(header);
    EXPECT_EQ(std::vector<DlxLink>(down.rbegin(), down.rend()), upFrom(header)) << header;
    for (const DlxLink node : down) {
      EXPECT_EQ(header, solver.node(node).column);
    }
  }
}

// An empty column is a header linked to itself both ways, so a walk from it ends at once.
TEST_F(SmallMesh, PieceColumnWithoutPlacementsHasAnEmptyRing) {
  for (DlxLink header = 3; header <= 7; ++header) {
    const DlxColumn column = solver.column(header);
    EXPECT_EQ(header, column.down);
    EXPECT_EQ(header, column.up);
    EXPECT_EQ(0U, column.size);
  }
}

TEST_F(SmallMesh, RowsAreRingsStartingInTheirPieceColumn) {
  EXPECT_EQ(9U, solver.nodeCount());  // 4 rows plus 5 cell ones
  // Cell 1 has header 9, so row 0 with cells 0 and 2 goes from its piece column 1 to 8 and 10.
  const std::vector<std::vector<DlxLink>> columnsOfRow{{1, 8, 10}, {2, 8}, {2}, {1, 9, 10}};
  for (std::uint32_t row = 0; row < rows.size(); ++row) {
    const std::vector<DlxLink> nodes = solver.rowNodes(row);
    ASSERT_EQ(columnsOfRow[row].size(), nodes.size()) << row;
    for (std::size_t k = 0; k < nodes.size(); ++k) {
      const DlxNode node = solver.node(nodes[k]);
      EXPECT_EQ(columnsOfRow[row][k], node.column);
      EXPECT_EQ(row, node.row);
      // The modulo closes the ring: in a row of three, k = 2 has node 0 on its right and k = 0 has
      // node 2 on its left. Adding the size before subtracting one keeps the unsigned index from
      // wrapping below zero.
      EXPECT_EQ(nodes[(k + 1) % nodes.size()], node.right);
      EXPECT_EQ(nodes[(k + nodes.size() - 1) % nodes.size()], node.left);
    }
  }
}

TEST_F(SmallMesh, RowWithOnlyItsPieceNodeLinksToItself) {
  const std::vector<DlxLink> nodes = solver.rowNodes(2);
  ASSERT_EQ(1U, nodes.size());
  EXPECT_EQ(nodes[0], solver.node(nodes[0]).left);
  EXPECT_EQ(nodes[0], solver.node(nodes[0]).right);
}

// Each call uses the nearest link or row outside the valid range: nodes run from firstNode to
// firstNode + nodeCount - 1, rows from 0 to 3.
TEST_F(SmallMesh, InspectionRejectsLinksOutsideTheirStorage) {
  EXPECT_THROW(solver.column(solver.firstNode()), std::out_of_range);
  EXPECT_THROW(solver.node(solver.firstNode() - 1), std::out_of_range);
  EXPECT_THROW(solver.node(solver.firstNode() + solver.nodeCount()), std::out_of_range);
  EXPECT_THROW(solver.rowNodes(4), std::out_of_range);
}

// Headers follow the cell index, not the order of mention: 999 is listed first but gets header 10,
// after 0 and 500. The five nodes are two piece nodes and three cell nodes.
TEST(CellColumns, EveryUsedCellGetsAHeaderWithItsCellIndex) {
  const std::size_t width = 7 + 1000;
  const DlxSolver solver({pieceRow(4, {999, 0}, width), pieceRow(5, {500}, width)}, 1);
  ASSERT_EQ(10U, solver.headerCount());
  EXPECT_EQ(0U, solver.column(8).id);
  EXPECT_EQ(500U, solver.column(9).id);
  EXPECT_EQ(999U, solver.column(10).id);
  EXPECT_EQ(5U, solver.nodeCount());
}

}  // namespace
}  // namespace soma::testing
