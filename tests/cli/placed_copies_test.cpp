// Two copies of a piece placed by one picture, as a user meets it: the upper
// case marks one copy and the lower case the other. The counts of both
// methods are checked against a brute force that tiles what the marked
// pieces leave with the copies they leave; the refusals are the program's
// own lines.
#include <gtest/gtest.h>

#include <array>
#include <cctype>
#include <cstdint>
#include <ostream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "soma/pieces.h"
#include "tests/cli/program_run.h"
#include "tests/soma/figures.h"

namespace soma::cli_testing {
namespace {

// A figure of a few pieces, some of them marked in the picture.
struct CopiesCase {
  const char* name;
  const char* pieces;
  const char* picture;
};

void PrintTo(const CopiesCase& c, std::ostream* out) {
  *out << c.name;
}

// What the marked pieces leave of a picture, read here without the program's
// reader: the cubes drawn '#' in a box of the picture's extents, and the
// copies of each piece left once every marked letter, in each of its cases,
// has taken one.
struct LeftOver {
  Structure figure{1, 1, 1, false};
  std::array<std::uint32_t, pieceCount> copies{};
};

LeftOver leftOver(const CopiesCase& c) {
  struct Cell {
    std::int32_t x, y, z;
    char drawn;
  };
  std::vector<Cell> cells;
  std::int32_t layer = -1;
  std::int32_t row = 0;
  std::array<std::int32_t, 3> extent{0, 0, 0};
  std::istringstream lines(c.picture);
  for (std::string line; std::getline(lines, line);) {
    if (line.rfind("Couche", 0) == 0) {
      ++layer;
      row = 0;
      continue;
    }
    if (line.empty()) {
      continue;
    }
    for (std::size_t z = 0; z < line.size(); ++z) {
      if (line[z] != '.') {
        cells.push_back({layer, row, static_cast<std::int32_t>(z), line[z]});
      }
      extent = {std::max(extent[0], layer + 1), std::max(extent[1], row + 1),
                std::max(extent[2], static_cast<std::int32_t>(z) + 1)};
    }
    ++row;
  }
  LeftOver left;
  left.figure = Structure(extent[0], extent[1], extent[2], false);
  std::set<char> marked;
  for (const Cell& cell : cells) {
    if (cell.drawn == '#') {
      left.figure.cell(cell.x, cell.y, cell.z) = true;
    } else {
      marked.insert(cell.drawn);
    }
  }
  for (const char letter : std::string(c.pieces)) {
    ++left.copies[*pieceOfLetter(letter)];
  }
  for (const char letter : marked) {
    --left.copies[*pieceOfLetter(static_cast<char>(std::toupper(letter)))];
  }
  return left;
}

class PlacedCopies : public testing::TestWithParam<CopiesCase> {};

TEST_P(PlacedCopies, CountAsTheBruteForceByBothMethods) {
  ScratchDirectory scratch;
  const CopiesCase& c = GetParam();
  const std::string file = scratch.write("figure.txt", c.picture).string();
  const LeftOver left = leftOver(c);
  const std::uint64_t expected = testkit::bruteForceCount(left.figure, left.copies);
  ASSERT_GT(expected, 0U) << "a case that counts nothing shows nothing";
  const ProgramResult wanted{
      file + ": " + std::to_string(expected) + (expected == 1 ? " solution\n" : " solutions\n"), "",
      0};
  EXPECT_EQ(runProgram({"count", "--pieces", c.pieces, "--method", "search", file}), wanted);
  EXPECT_EQ(runProgram({"count", "--pieces", c.pieces, "--method", "frontier", file}), wanted);
}

// 2 x 3 x 3 built from VVLLL, 2 x 2 x 4 from AABB, and 2 x 3 x 9 from two
// full sets: both copies marked, one of two, and two of three.
INSTANTIATE_TEST_SUITE_P(
    Figures, PlacedCopies,
    testing::Values(
        CopiesCase{"BothVees", "VVLLL", "Couche 1 :\n###\n##V\n###\n\nCouche 2 :\n#vV\nvvV\n###\n"},
        CopiesCase{"OneOfTwoVees", "VVLLL",
                   "Couche 1 :\n###\n###\n###\n\nCouche 2 :\n#v#\nvv#\n###\n"},
        CopiesCase{"TwoOfThreeElls", "VVLLL",
                   "Couche 1 :\nLll\nLl#\nLl#\n\nCouche 2 :\nL##\n###\n###\n"},
        CopiesCase{"BothAs", "AABB", "Couche 1 :\nAA##\nAa##\n\nCouche 2 :\naa##\nAa##\n"},
        CopiesCase{"OneOfTwoAs", "AABB", "Couche 1 :\n####\n#a##\n\nCouche 2 :\naa##\n#a##\n"},
        CopiesCase{"TwoSetsThreePairs", "AABBLLPPTTVVZZ",
                   "Couche 1 :\nTTTPZZ###\n#Tpzz####\n####zzttt\n\n"
                   "Couche 2 :\n##pPPZZ##\n#ppP#####\n#######t#\n"},
        CopiesCase{"TwoSetsOneTFree", "AABBLLPPTTVVZZ",
                   "Couche 1 :\nTTTPZZ###\n#Tpzz####\n####zz###\n\n"
                   "Couche 2 :\n##pPPZZ##\n#ppP#####\n#########\n"}),
    [](const testing::TestParamInfo<CopiesCase>& info) { return std::string(info.param.name); });

// A run of the program and what it must answer.
struct AnswerCase {
  const char* name;
  std::vector<std::string> arguments;  // "FILE" stands for the picture's path
  const char* picture;
  const char* out;  // after "FILE: "; empty for nothing
  const char* err;  // after "FILE: "; empty for nothing
  int status;
};

void PrintTo(const AnswerCase& c, std::ostream* out) {
  *out << c.name;
}

class PlacedCopiesAnswer : public testing::TestWithParam<AnswerCase> {};

TEST_P(PlacedCopiesAnswer, IsTheProgramsLine) {
  ScratchDirectory scratch;
  const AnswerCase& c = GetParam();
  const std::string file = scratch.write("figure.txt", c.picture).string();
  std::vector<std::string> arguments = c.arguments;
  for (std::string& argument : arguments) {
    argument = argument == "FILE" ? file : argument;
  }
  const auto line = [&](const char* text) {
    return std::string(text).empty() ? std::string() : file + ": " + text + "\n";
  };
  EXPECT_EQ(runProgram(arguments), (ProgramResult{line(c.out), line(c.err), c.status}));
}

// The cube with a T written half in upper and half in lower case, which one
// full set reads as one T; and the same T in upper case.
const char* const kCubeMixedT =
    "Couche 1 :\nTTt\n#t#\n###\n\nCouche 2 :\n###\n###\n###\n\nCouche 3 :\n###\n###\n###\n";
const char* const kCubeUpperT =
    "Couche 1 :\nTTT\n#T#\n###\n\nCouche 2 :\n###\n###\n###\n\nCouche 3 :\n###\n###\n###\n";
const char* const kBothVees = "Couche 1 :\n###\n##V\n###\n\nCouche 2 :\n#vV\nvvV\n###\n";
// Fifteen cubes for TTTV: the T marked lies on three white cubes, so the
// colours leave it no room while other T's still have rows.
const char* const kOffColourT = "Couche 1 :\n.TTT..##..#.#\n..T..###...#.\n......#...#.#\n";

INSTANTIATE_TEST_SUITE_P(
    Runs, PlacedCopiesAnswer,
    testing::Values(
        AnswerCase{"UpperCopyNotItsPiece",
                   {"count", "--pieces", "VVLLL", "FILE"},
                   "Couche 1 :\n###\n###\n###\n\nCouche 2 :\n#vV\nvv#\n###\n",
                   "",
                   "the 1 cell marked V is not a V",
                   1},
        AnswerCase{"LowerCopyNotItsPiece",
                   {"count", "--pieces", "AABB", "FILE"},
                   "Couche 1 :\n####\na###\n\nCouche 2 :\naa##\na###\n",
                   "",
                   "the 4 cells marked a are not an A",
                   1},
        AnswerCase{"TwoCopiesInOneCase",
                   {"count", "--pieces", "VVLLL", "FILE"},
                   "Couche 1 :\n###\n##V\n###\n\nCouche 2 :\n#VV\nVVV\n###\n",
                   "",
                   "the 6 cells marked V are not a V; two V's are told apart by case, one in "
                   "upper case and one in lower",
                   1},
        AnswerCase{"BothCasesWithOneCopy",
                   {"count", "--pieces", "VLLLL", "FILE"},
                   kBothVees,
                   "",
                   "the 6 cells marked V are not a V",
                   1},
        AnswerCase{"LowerCaseOfAPieceNotInTheSet",
                   {"count", "--pieces", "AABB", "FILE"},
                   "Couche 1 :\n####\n####\n\nCouche 2 :\nvv##\nv###\n",
                   "",
                   "the file places a V, which is not among the pieces AABB",
                   1},
        AnswerCase{"OneSetFoldsTheCases", {"count", "FILE"}, kCubeMixedT, "480 solutions", "", 0},
        AnswerCase{"OneSetUpperCase", {"count", "FILE"}, kCubeUpperT, "480 solutions", "", 0},
        // Both V's placed leave none for the part of 7 cubes, which one V left would fill.
        AnswerCase{"PartsLeftAfterBothCopies",
                   {"count", "--pieces", "VVLLLL", "FILE"},
                   "Couche 1 :\n####...###\n###....###\nV...v..###\nVV.vv.....\n",
                   "0 solutions (the part of 7 cubes from 0,0,0 stands apart, and no set of the "
                   "pieces not placed has 7 cubes)",
                   "",
                   0},
        // The half turn that swaps the two T's joins the slab's two solutions into one class.
        AnswerCase{"DistinctWhenTheTwoCopiesSwap",
                   {"count", "--distinct", "--pieces", "TTLVV", "FILE"},
                   "Couche 1 :\nTTT###\n#T##t#\n###ttt\n",
                   "2 solutions, 1 distinct",
                   "",
                   0},
        AnswerCase{"PlacedCopyOffColour",
                   {"count", "--pieces", "TTTV", "FILE"},
                   kOffColourT,
                   "0 solutions (the T placed in the file lies on the wrong colours for parity "
                   "-5)",
                   "",
                   0}),
    [](const testing::TestParamInfo<AnswerCase>& info) { return std::string(info.param.name); });

// The picture of a figure with two marked copies is drawn, not refused.
TEST(PlacedCopiesDrawing, FigureWithBothCasesIsDrawn) {
  ScratchDirectory scratch;
  const std::string file = scratch.write("figure.txt", kBothVees).string();
  const ProgramResult drawn = runProgram({"draw", "--pieces", "VVLLL", file});
  EXPECT_EQ(drawn.err, "");
  EXPECT_EQ(drawn.status, 0);
  EXPECT_NE(drawn.out.find("<svg"), std::string::npos);
}

}  // namespace
}  // namespace soma::cli_testing
