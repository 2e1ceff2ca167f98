// Pre-placed pieces: which marks are a piece, and the solutions the matrix
// then leaves, against the solutions of the whole figure that have the piece
// at that place.
#include <gtest/gtest.h>

#include <ostream>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "bitcover/matrix_search.h"
#include "soma/pre_placement.h"
#include "soma/soma_matrix.h"
#include "tests/support/sample_figures.h"

namespace soma {
namespace {

// Cell indices of the 3 x 3 x 3 cube are 9x + 3y + z.
struct MarkCase {
  // Cells listed under each letter, as indices into the cube. The letter may be lower case, and
  // two cases of one letter are two separate keys of the map.
  PrePlacement::Marks marks;
  std::string refusal;  // empty: accepted
  // GoogleTest finds this by name to print the parameter. An accepted A of four cells prints as
  // "A4 accepted".
  friend void PrintTo(const MarkCase& test, std::ostream* out) {
    for (const auto& [letter, cells] : test.marks) {
      *out << letter << cells.size() << ' ';
    }
    *out << (test.refusal.empty() ? "accepted" : test.refusal);
  }
};

class MarksOnTheCube : public testing::TestWithParam<MarkCase> {};

// An accepted case needs only that fromMarks returns a placement that is not empty, since an
// exception would fail the test. A refused case must throw std::invalid_argument with exactly the
// text expected, because that text is what the user reads.
TEST_P(MarksOnTheCube, AreAcceptedOnlyAsTheirPiece) {
  const Structure cube = samples::fullCube();
  if (GetParam().refusal.empty()) {
    const PrePlacement fixed = PrePlacement::fromMarks(cube, GetParam().marks);
    EXPECT_FALSE(fixed.empty());
    return;
  }
  try {
    PrePlacement::fromMarks(cube, GetParam().marks);
    // Reached only when fromMarks did not throw. The failure is recorded rather than thrown, so
    // the handler below cannot swallow it.
    ADD_FAILURE() << "accepted";
  } catch (const std::invalid_argument& refusal) {
    EXPECT_EQ(std::string(refusal.what()), GetParam().refusal);
  }
}

// Cells 0, 1 and 4 make a corner in the layer x = 0. Cell 9 = (1,0,0) stands on one end of it and
// cell 13 = (1,1,1) on the other, which gives mirror images: the first is an A and the second a B,
// and neither passes for the other. Cells 0, 4 and 8 have the right number for a V but run along a
// diagonal without sharing a face. In the last case both marks are well-formed Z's, so the refusal
// comes from the repeat and not from the shape.
INSTANTIATE_TEST_SUITE_P(
    Shapes, MarksOnTheCube,
    testing::Values(MarkCase{{{'A', {0, 1, 4, 9}}}, ""}, MarkCase{{{'B', {0, 1, 4, 13}}}, ""},
                    MarkCase{{{'A', {0, 1, 4, 13}}}, "the 4 cells marked A are not an A"},
                    MarkCase{{{'B', {0, 1, 4, 9}}}, "the 4 cells marked B are not a B"},
                    MarkCase{{{'L', {0, 1, 2, 3}}}, ""},
                    MarkCase{{{'T', {0, 1, 2, 3}}}, "the 4 cells marked T are not a T"},
                    MarkCase{{{'t', {0, 1, 2, 4}}}, ""},
                    MarkCase{{{'T', {0, 1, 2}}}, "the 3 cells marked T are not a T"},
                    MarkCase{{{'V', {0, 1, 3}}}, ""},
                    MarkCase{{{'V', {0, 4, 8}}}, "the 3 cells marked V are not a V"},
                    MarkCase{{{'V', {0, 1, 3, 4}}}, "the 4 cells marked V are not a V"},
                    MarkCase{{{'Z', {0}}}, "the 1 cell marked Z is not a Z"},
                    MarkCase{{{'Z', {0, 1, 4, 5}}, {'P', {9, 10, 12, 18}}}, ""},
                    MarkCase{{{'Z', {0, 1, 4, 5}}, {'z', {9, 10, 13, 14}}},
                             "the piece Z is marked twice"}));

using Solution = std::map<char, std::vector<std::uint32_t>>;

// Decodes each set of rows into the cells of every letter, so that solutions of matrices with
// different rows can be compared. The order is that of the search, and FixedCase::solution indexes
// into it.
std::vector<Solution> solutionsOf(const SomaMatrix& matrix) {
  std::vector<Solution> decoded;
  for (const auto& rows : firstSolutions(matrix, kAllSolutions)) {
    decoded.push_back(matrix.decode(rows));
  }
  return decoded;
}

// Turns the chosen letters of a solution back into the form that fromMarks takes. A letter the
// solution lacks makes at() throw.
PrePlacement::Marks marksOf(const Solution& solution, const std::string& letters) {
  PrePlacement::Marks marks;
  for (const char letter : letters) {
    for (const std::uint32_t cell : solution.at(letter)) {
      marks[letter].push_back(static_cast<std::int32_t>(cell));
    }
  }
  return marks;
}

// The figure is held as a function, so it is built inside the test and not while the cases are
// being registered.
struct FixedCase {
  const char* figure;
  Structure (*build)();
  std::size_t solution;  // whose placements are fixed, 0-based
  std::string letters;   // the pieces fixed
  friend void PrintTo(const FixedCase& test, std::ostream* out) {
    *out << test.figure << " solution " << test.solution << " " << test.letters;
  }
};

class FixedPieces : public testing::TestWithParam<FixedCase> {};

// The figure's solutions with the pieces fixed are exactly those of the
// whole figure that place them there.
TEST_P(FixedPieces, LeaveTheSolutionsThatHaveThem) {
  const Structure figure = GetParam().build();
  const std::vector<Solution> all = solutionsOf(SomaMatrix(figure));
  // Guards the index below. The cube has 11520 solutions when turns and reflections count
  // separately, so 11519 in the cases is the last one.
  ASSERT_LT(GetParam().solution, all.size());
  const Solution& chosen = all[GetParam().solution];
  std::set<Solution> expected;
  for (const Solution& solution : all) {
    bool same = true;
    for (const char letter : GetParam().letters) {
      // Compares the cell lists element by element, so it relies on decode giving the cells of one
      // placement in the same order each time.
      same = same && solution.at(letter) == chosen.at(letter);
    }
    if (same) {
      expected.insert(solution);
    }
  }
  const SomaMatrix fixed(figure,
                         PrePlacement::fromMarks(figure, marksOf(chosen, GetParam().letters)));
  const std::vector<Solution> found = solutionsOf(fixed);
  // The set ignores order and also hides repeats, which is why the sizes are compared as well. The
  // expected set holds at least the chosen solution itself, and with all seven letters fixed it
  // holds nothing else.
  EXPECT_EQ(std::set<Solution>(found.begin(), found.end()), expected);
  EXPECT_EQ(found.size(), expected.size()) << "a solution found twice";
  EXPECT_FALSE(expected.empty());
}

INSTANTIATE_TEST_SUITE_P(SampleFigures, FixedPieces,
                         testing::Values(FixedCase{"cube", samples::fullCube, 0, "T"},
                                         FixedCase{"cube", samples::fullCube, 4321, "V"},
                                         FixedCase{"cube", samples::fullCube, 11519, "AB"},
                                         FixedCase{"cube", samples::fullCube, 777, "LPZ"},
                                         FixedCase{"cube", samples::fullCube, 9000, "ABLPTVZ"},
                                         FixedCase{"staircase", samples::staircase, 17, "P"},
                                         FixedCase{"tower", samples::tower, 3, "Z"}),
                         [](const testing::TestParamInfo<FixedCase>& info) {
                           // Test names must be unique and made of letters and digits, so the
                           // parts are joined without separators, as in "cube4321V".
                           return std::string(info.param.figure) +
                                  std::to_string(info.param.solution) + info.param.letters;
                         });

// The parity test weighs the whole figure, pre-placed pieces included: the
// cube with three white cubes moved out to black cells beyond it has parity
// 7, and a V placed in it does not make it buildable.
TEST(FixedPieces, DoNotChangeTheParityVerdict) {
  // The box is one longer in z than the cube, which leaves room for the cubes moved out at z = 3.
  Structure figure(3, 3, 4);
  for (int x = 0; x < 3; ++x) {
    for (int y = 0; y < 3; ++y) {
      for (int z = 0; z < 3; ++z) {
        figure.cell(x, y, z) = true;
      }
    }
  }
  // These three have an odd x + y + z and the three added below an even one. The cube's 14 even
  // and 13 odd cells become 17 and 10, hence the balance of 7, while the volume stays at 27 and
  // cannot be the reason for the refusal.
  figure.cell(0, 0, 1) = figure.cell(0, 1, 0) = figure.cell(1, 0, 0) = false;
  figure.cell(0, 1, 3) = figure.cell(1, 0, 3) = figure.cell(1, 2, 3) = true;
  // In this box an index is 12x + 4y + z, so the marks are (2,1,2), (2,2,1) and (2,2,2), a V with
  // its corner at the last.
  const SomaMatrix fixed(figure, PrePlacement::fromMarks(figure, {{'V', {30, 33, 34}}}));
  EXPECT_TRUE(fixed.parityRejected());
  EXPECT_EQ(fixed.figureBalance(), 7);
  EXPECT_TRUE(fixed.rows().empty());
}

}  // namespace
}  // namespace soma
