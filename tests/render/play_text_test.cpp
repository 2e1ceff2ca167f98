// The words said to someone solving a figure by hand: how many ways are left, why none is when
// that shows at a glance, congratulations, the words of a piece still being chosen and of each
// hint; and the hints that follow one solution's building order.
#include "render/play_text.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "assembly/building_order.h"
#include "soma/pieces.h"
#include "structure/figure_file.h"
#include "tests/support/sample_figures.h"

namespace soma {
namespace {

// ADD_FAILURE records the problem without leaving the function, which an ASSERT could not do here
// because the function returns a value. The caller then goes on with a default position, so its
// text comparison may fail as well; the message recorded here is the one that gives the cause.
PlayPosition positionOf(FigureFile file) {
  auto position = playPosition(std::move(file));
  if (const auto* problem = std::get_if<FigureProblem>(&position)) {
    ADD_FAILURE() << problem->what;
    return {};
  }
  return std::get<PlayPosition>(std::move(position));
}

// Each argument is one layer, its lines parted by slashes. A letter marks a cell as held by that
// piece, and # is a cell of the figure still to fill.
FigureFile cube(std::string_view first, std::string_view second, std::string_view third) {
  return readFigure(samples::layersPicture({first, second, third}), pieceLetters);
}

// No marks are set, so the position starts with nothing placed.
FigureFile library(const std::string& name) {
  FigureFile file;
  file.figure = samples::libraryFigure(name);
  return file;
}

// The refusals with pieces already placed say "from here"; those of a bare library figure blame
// the figure itself. In the chessboard case the V takes one cube of the corner's colour and two of
// the other, leaving 13 against 11, a difference of 2. Of the other pieces only the T and the P
// are unbalanced, by 2 each, so together they can make only -4, 0 or 4.
TEST(PlayText, SaysHowManyWaysAreLeftOrWhyThereIsNone) {
  const struct {
    FigureFile figure;
    std::string words;
  } cases[] = {
      {cube("###/###/###", "###/###/###", "###/###/###"), "still possible: 11520 ways to finish"},
      {cube("AAZ/LAP/TPP", "AZZ/LBB/TTP", "LZB/L#B/T##"), "still possible: 1 way to finish"},
      {cube("AAZ/LAP/TPP", "AZZ/LBB/TTP", "LZB/LVB/TVV"),
       "solved: congratulations, every piece is in place"},
      {cube("AAL/PA#/###", "A#L/PP#/PZZ", "##L/##L/ZZ#"),
       "no way to finish from here: the T fits nowhere"},
      {cube("VV#/V##/###", "###/###/###", "###/###/###"),
       "no way to finish from here: colour the cubes like a chessboard, and the V leaves the "
       "others a balance they cannot make"},
      {cube("AA#/BA#/BB#", "A##/B##/#ZZ", "###/###/ZZ#"),
       "no way to finish from here: the cube 1,2,0 stands apart, and no set of the pieces not "
       "placed has 1 cube"},
      {cube("AAL/#AL/#LL", "AB#/BB#/###", "###/B##/###"), "no way to finish from here"},
      {library("pegboard"),
       "no way to finish: this figure has no solution (refused: parity 9, not -5, -3, -1, 1, 3 "
       "or 5)"},
      {library("bridge"),
       "no way to finish: this figure has no solution (no arrangement of the pieces fills it)"},
      {library("exploded-cube"),
       "no way to finish: this figure has no solution (piece A fits nowhere)"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(playText(positionOf(c.figure)), c.words);
  }
}

// The count is shown only while fewer cells are marked than the piece has cubes. From the full
// number on, as with 3 of 3 for the V or 5 of 4 for the A, the check's own sentence is passed
// through unchanged.
TEST(PlayText, APieceBeingChosenCountsItsCubesThenSaysWhyItIsNotThePiece) {
  const struct {
    char letter;
    std::size_t marked;
    std::size_t cubes;
    std::string_view check;
    std::string_view words;
  } cases[] = {
      {'T', 2, 4, "the 2 cells marked T are not a T", "placing the T: 2 of its 4 cubes"},
      {'V', 1, 3, "the 1 cell marked V is not a V", "placing the V: 1 of its 3 cubes"},
      {'V', 3, 3, "the 3 cells marked V are not a V", "the 3 cells marked V are not a V"},
      {'A', 5, 4, "the 5 cells marked A are not an A", "the 5 cells marked A are not an A"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(placingText({c.letter, c.marked, c.cubes, std::string(c.check)}), c.words);
  }
}

TEST(PlayText, HintWords) {
  // The letters of takeBack are the pieces to remove, one character each. One, two and three
  // letters are tried because the joining words and the closing "it" or "them" change with their
  // number.
  const auto hintOf = [](PlayHint::Kind kind, std::string takeBack = {}) {
    PlayHint hint;
    hint.kind = kind;
    hint.takeBack = std::move(takeBack);
    return hint;
  };
  EXPECT_EQ(hintText(hintOf(PlayHint::Kind::Place), 'T'), "hint: the T goes here");
  EXPECT_EQ(hintText(hintOf(PlayHint::Kind::TakeBack, "V")),
            "hint: take back the V: no way to finish keeps it there");
  EXPECT_EQ(hintText(hintOf(PlayHint::Kind::TakeBack, "BV")),
            "hint: take back the B and the V: no way to finish keeps them there");
  EXPECT_EQ(hintText(hintOf(PlayHint::Kind::TakeBack, "ALV")),
            "hint: take back the A, the L and the V: no way to finish keeps them there");
  EXPECT_EQ(hintText(hintOf(PlayHint::Kind::Solved)), "nothing to hint: every piece is in place");
  EXPECT_EQ(hintText(hintOf(PlayHint::Kind::NoSolution)), "no hint: this figure has no solution");
}

// Each hint put in, the next one comes from the same solution (the first that keeps what is
// placed), in its building order, until the figure is solved.
TEST(PlayText, HintsPutInOneSolutionInItsBuildingOrder) {
  const Structure figure = samples::fullCube();
  FigureFile file = library("cube");
  // Taken before anything is marked, this solution is the reference for the order compared at the
  // end.
  const PlayHint first = playHint(positionOf(library("cube")));
  std::string hinted;
  for (std::size_t piece = 0; piece < pieceCount; ++piece) {
    // The file is passed as a copy because its marks must last from one pass to the next. A
    // FigureProblem here would make std::get throw and so fail the test.
    auto position = std::get<PlayPosition>(playPosition(file));
    const PlayHint hint = playHint(position);
    ASSERT_EQ(hint.kind, PlayHint::Kind::Place);
    const char letter = hintedPiece(figure, hint, position.placed);
    hinted += letter;
    const std::vector<std::uint32_t>& cells = hint.solution.at(letter);
    // Marking the hinted cells is what moves the game on: the next pass reads its position from
    // these marks.
    file.marks[letter].assign(cells.begin(), cells.end());
  }
  std::string order;
  for (const BuildingStep& step : buildingOrder(figure, first.solution)) {
    order += step.letter;
  }
  EXPECT_EQ(hinted, order);
  EXPECT_TRUE(std::get<PlayPosition>(playPosition(file)).solved());
}

}  // namespace
}  // namespace soma
