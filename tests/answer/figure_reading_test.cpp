// A figure read for a set of pieces: what reaches the figure path is a figure the set could
// build, and every other reading says why in the user's words, with the kind of fault a face
// acts on (the page keeps building while the count of cubes is wrong).
#include "answer/figure_reading.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <variant>

#include "soma/pieces.h"
#include "structure/figure_file.h"

namespace soma {
namespace {

FigureReading readText(const std::string& text, const PieceSet& pieces) {
  return readFigureFor([&text](CubeLimit limit) { return readFigure(text, pieceLetters, limit); },
                       pieces);
}

struct ReadingCase {
  std::string name;
  std::string text;
  std::string pieces;  // letters; empty for one full set
  FigureProblem::Kind kind;
  std::string what;
  std::uint32_t line;
};

class FigureReadingTest : public testing::TestWithParam<ReadingCase> {};

TEST_P(FigureReadingTest, SaysWhyAFigureDoesNotFitItsSet) {
  const ReadingCase& c = GetParam();
  const PieceSet pieces = c.pieces.empty() ? PieceSet() : PieceSet::fromLetters(c.pieces);
  const FigureReading reading = readText(c.text, pieces);
  const auto* problem = std::get_if<FigureProblem>(&reading);
  ASSERT_NE(problem, nullptr);
  EXPECT_EQ(problem->kind, c.kind);
  EXPECT_EQ(problem->what, c.what);
  EXPECT_EQ(problem->line, c.line);
}

INSTANTIATE_TEST_SUITE_P(
    Faults, FigureReadingTest,
    testing::Values(
        ReadingCase{"TooFewCubesForTheSet", "Couche 1 :\n#####\n", "VLTZ",
                    FigureProblem::Kind::CubeCount,
                    "5 cubes: 10 to add for the pieces LTVZ (15 cubes)", 0},
        ReadingCase{"APieceTheSetLacks", "Couche 1 :\nLLL#\nL.##\n", "VT",
                    FigureProblem::Kind::Absent,
                    "the file places an L, which is not among the pieces TV", 0},
        ReadingCase{"MarksThatAreNotTheirPiece", "Couche 1 :\nTTTT\n", "L",
                    FigureProblem::Kind::Marks, "the 4 cells marked T are not a T", 0},
        ReadingCase{"TheReadersOwnFault", "Couche 1 :\n##?\n", "V", FigureProblem::Kind::Unread,
                    "'?' is not a cell; draw . or - for an empty cell, # o x * or a piece letter "
                    "(A B L P T V Z) for a cube, and start a comment with ;",
                    2}),
    [](const auto& info) { return info.param.name; });

TEST(FigureReadingFitTest, AdmitsAFigureOfTheSetWithItsPlacedPieceAndItsOrigin) {
  const PieceSet pieces = PieceSet::fromLetters("VT");
  FigureReading reading = readText("Couche 1 :\n.TTT.\n..TVV\n....V\n", pieces);
  ASSERT_TRUE(std::holds_alternative<ReadFigure>(reading));
  const FigureAnswer answer = admitRead(std::get<ReadFigure>(std::move(reading)), pieces);
  EXPECT_EQ(answer.status, FigureStatus::Admitted);
  EXPECT_EQ(answer.matrix->structure().filledCount(), 7);
  EXPECT_EQ(answer.matrix->prePlacement().of(pieceOfLetter('T').value()).size(), 1U);
  // The picture's first column is empty: the box starts at its second, where a message then
  // names the cubes.
  EXPECT_EQ(answer.origin, (std::array<std::int32_t, 3>{0, 0, 1}));
}

}  // namespace
}  // namespace soma
