// Counts of sets held to a counter that shares nothing with the program's solvers: plain
// dancing links over the placements worked out from the pieces' base shapes, with one column
// per cell and one per copy of a piece. Each copy is then a piece of its own, so every
// solution is found once per ordering of the copies of each piece, and the count divided by
// the product of copies! must be the program's (whose copies are interchangeable by
// construction, never divided).
#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "bitcover/matrix_search.h"
#include "frontier/frontier_count.h"
#include "soma/piece_set.h"
#include "soma/soma_matrix.h"
#include "tests/soma/figures.h"
#include "tests/support/sample_figures.h"

namespace soma {
namespace {

// Algorithm X on a dancing-links mesh that only counts. Node 0 is the root, nodes 1 to
// `columns` the column headers, the rest the rows' ones.
class ExactCoverCounter {
 public:
  explicit ExactCoverCounter(std::size_t columns) : size_(columns + 1, 0) {
    for (std::size_t c = 0; c <= columns; ++c) {
      addNode(c == 0 ? columns : c - 1, c == columns ? 0 : c + 1, c, c, c);
    }
  }

  void addRow(const std::vector<std::size_t>& columns) {
    const std::size_t first = left_.size();
    for (std::size_t k = 0; k < columns.size(); ++k) {
      const std::size_t header = columns[k] + 1;
      const std::size_t node = left_.size();
      addNode(k == 0 ? node : node - 1, first, up_[header], header, header);
      right_[left_[node]] = node;
      left_[first] = node;
      down_[up_[node]] = node;
      up_[header] = node;
      ++size_[header];
    }
  }

  std::uint64_t count() {
    if (right_[0] == 0) {
      return 1;
    }
    std::size_t chosen = right_[0];
    for (std::size_t c = right_[0]; c != 0; c = right_[c]) {
      chosen = size_[c] < size_[chosen] ? c : chosen;
    }
    std::uint64_t found = 0;
    cover(chosen);
    for (std::size_t r = down_[chosen]; r != chosen; r = down_[r]) {
      for (std::size_t j = right_[r]; j != r; j = right_[j]) {
        cover(column_[j]);
      }
      found += count();
      for (std::size_t j = left_[r]; j != r; j = left_[j]) {
        uncover(column_[j]);
      }
    }
    uncover(chosen);
    return found;
  }

 private:
  void addNode(std::size_t left, std::size_t right, std::size_t up, std::size_t down,
               std::size_t column) {
    left_.push_back(left);
    right_.push_back(right);
    up_.push_back(up);
    down_.push_back(down);
    column_.push_back(column);
  }

  void cover(std::size_t c) {
    right_[left_[c]] = right_[c];
    left_[right_[c]] = left_[c];
    for (std::size_t i = down_[c]; i != c; i = down_[i]) {
      for (std::size_t j = right_[i]; j != i; j = right_[j]) {
        up_[down_[j]] = up_[j];
        down_[up_[j]] = down_[j];
        --size_[column_[j]];
      }
    }
  }

  void uncover(std::size_t c) {
    for (std::size_t i = up_[c]; i != c; i = up_[i]) {
      for (std::size_t j = left_[i]; j != i; j = left_[j]) {
        ++size_[column_[j]];
        up_[down_[j]] = j;
        down_[up_[j]] = j;
      }
    }
    right_[left_[c]] = c;
    left_[right_[c]] = c;
  }

  std::vector<std::size_t> left_, right_, up_, down_, column_, size_;
};

std::uint64_t factorial(std::uint64_t n) {
  return n <= 1 ? 1 : n * factorial(n - 1);
}

struct CopyColumnCount {
  std::uint64_t covers = 0;     // every copy told apart
  std::uint64_t orderings = 1;  // of the copies among themselves
};

// One column per cube of the figure, then one per copy; a placement of a piece gives one row
// per copy of that piece.
CopyColumnCount countWithCopyColumns(const Structure& figure, const PieceSet& set) {
  std::vector<std::int64_t> column(static_cast<std::size_t>(figure.cellCount()), -1);
  std::size_t columns = 0;
  for (std::int32_t cell = 0; cell < figure.cellCount(); ++cell) {
    if (figure.isFilled(cell)) {
      column[static_cast<std::size_t>(cell)] = static_cast<std::int64_t>(columns++);
    }
  }
  std::array<std::size_t, pieceCount> firstCopy{};
  CopyColumnCount result;
  for (std::size_t piece = 0; piece < pieceCount; ++piece) {
    firstCopy[piece] = columns;
    columns += set.copies(piece);
    result.orderings *= factorial(set.copies(piece));
  }
  ExactCoverCounter counter(columns);
  for (const testkit::PlacedPiece& placement : testkit::everyPlacement(figure)) {
    const auto piece = static_cast<std::size_t>(placement.piece);
    for (std::size_t copy = 0; copy < set.copies(piece); ++copy) {
      std::vector<std::size_t> row;
      for (const std::int32_t cell : placement.cells) {
        row.push_back(static_cast<std::size_t>(column[static_cast<std::size_t>(cell)]));
      }
      row.push_back(firstCopy[piece] + copy);
      counter.addRow(row);
    }
  }
  result.covers = counter.count();
  return result;
}

std::uint64_t independentCount(const Structure& figure, const PieceSet& set) {
  const CopyColumnCount counted = countWithCopyColumns(figure, set);
  EXPECT_EQ(counted.covers % counted.orderings, 0U) << "copies told apart must pair up";
  return counted.covers / counted.orderings;
}

// The set search and the counting programme of one figure and set.
struct OurCounts {
  std::uint64_t searched = 0;
  Count128 frontier = 0;
};

OurCounts ourCounts(const Structure& figure, const PieceSet& set) {
  const SomaMatrix matrix(figure, PrePlacement(), set);
  OurCounts counts;
  counts.searched = setSearchOf(matrix).count();
  const FrontierCount frontier = countByFrontier(matrix, {});
  EXPECT_EQ(frontier.outcome, FrontierOutcome::Counted);
  counts.frontier = frontier.solutions;
  return counts;
}

TEST(CopyColumnsTest, SmallSetsCountWhatTheBruteForceAndTheFrontierCount) {
  for (const testkit::SetFigure& c : testkit::smallSetFigures()) {
    SCOPED_TRACE(c.name);
    const PieceSet set = PieceSet::fromLetters(c.letters);
    std::array<std::uint32_t, pieceCount> copies{};
    for (std::size_t piece = 0; piece < pieceCount; ++piece) {
      copies[piece] = set.copies(piece);
    }
    const std::uint64_t independent = independentCount(c.figure, set);
    EXPECT_EQ(independent, testkit::bruteForceCount(c.figure, copies));
    const OurCounts ours = ourCounts(c.figure, set);
    EXPECT_EQ(ours.searched, independent);
    EXPECT_EQ(ours.frontier, Count128{independent});
  }
}

struct MediumCase {
  const char* name;
  Structure figure;
  const char* letters;
  std::uint64_t solutions;  // as figures/README.md and docs/piece-sets.md give it
};

void PrintTo(const MediumCase& c, std::ostream* out) {
  *out << c.name;
}

class CopyColumnsMediumTest : public ::testing::TestWithParam<MediumCase> {};

TEST_P(CopyColumnsMediumTest, CountsWhatTheSearchAndTheFrontierCount) {
  const MediumCase& c = GetParam();
  const PieceSet set = PieceSet::fromLetters(c.letters);
  const std::uint64_t independent = independentCount(c.figure, set);
  EXPECT_EQ(independent, c.solutions);
  const OurCounts ours = ourCounts(c.figure, set);
  EXPECT_EQ(ours.searched, independent);
  EXPECT_EQ(ours.frontier, Count128{independent});
}

std::vector<MediumCase> mediumCases() {
  return {
      {"Box2x3x6", Structure(2, 3, 6, true), "AABBLLPTZ", 81504},
      {"CubeSixLsAndV", samples::fullCube(), "LLLLLLV", 3120},
      {"Box2x4x4", Structure(2, 4, 4, true), "LLPPTTZZ", 3784},
      {"StaircaseTwoOfThreePieces", samples::staircase(), "AABBLLV", 2176},
  };
}

INSTANTIATE_TEST_SUITE_P(MediumSets, CopyColumnsMediumTest, ::testing::ValuesIn(mediumCases()),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace soma
