// A figure solved by hand: the pieces put in are pre-placed pieces, so the ways to finish are
// the solutions that keep every one of them; a letter whose cubes are not yet its piece places
// nothing; a hint is a solution that keeps them all, or the fewest pieces to take back.
#include "answer/play_position.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "soma/pieces.h"
#include "structure/figure_file.h"
#include "tests/support/sample_figures.h"

namespace soma {
namespace {

// The cube drawn as a picture, its three layers written "row/row/row", piece letters where
// the player put pieces.
FigureFile cubeDrawn(std::string_view first, std::string_view second, std::string_view third) {
  return readFigure(samples::layersPicture({first, second, third}), pieceLetters);
}

PlayPosition positionOf(FigureFile file) {
  auto position = playPosition(std::move(file));
  if (const auto* problem = std::get_if<FigureProblem>(&position)) {
    ADD_FAILURE() << problem->what;
    return {};
  }
  return std::get<PlayPosition>(std::move(position));
}

// The cube's first solution, layer by layer, as `soma solve` shows it.
constexpr std::string_view firstSolution[] = {"AAZ/LAP/TPP", "AZZ/LBB/TTP", "LZB/LVB/TVV"};

// Cells of the cube (x the layer, y the row, z the cell) as the matrix numbers them.
std::vector<std::uint32_t> cells(std::initializer_list<std::array<std::int32_t, 3>> cubes) {
  std::vector<std::uint32_t> indices;
  for (const auto& [x, y, z] : cubes) {
    indices.push_back(static_cast<std::uint32_t>((x * 3 + y) * 3 + z));
  }
  std::sort(indices.begin(), indices.end());
  return indices;
}

// The cube's solutions, every one, decoded: what the positions are checked against.
std::vector<PieceCells> cubeSolutions() {
  FigureAnswer all = admitFigure(samples::fullCube(), PrePlacement());
  answerFigure(all, {.mode = AnswerMode::Keep});
  std::vector<PieceCells> decoded;
  for (const SolutionRows& rows : all.solutions) {
    decoded.push_back(all.matrix->decode(rows));
  }
  return decoded;
}

std::uint64_t solutionsKeeping(const PieceCells& pieces) {
  static const std::vector<PieceCells> solutions = cubeSolutions();
  std::uint64_t count = 0;
  for (const PieceCells& solution : solutions) {
    bool keeps = true;
    for (const auto& [letter, cubes] : pieces) {
      keeps = keeps && solution.at(letter) == cubes;
    }
    count += keeps ? 1 : 0;
  }
  return count;
}

TEST(PlayPosition, WaysToFinishAreTheSolutionsThatKeepEveryPieceInPlace) {
  EXPECT_EQ(positionOf(cubeDrawn("###/###/###", "###/###/###", "###/###/###")).ways(), 11520U);
  const PlayPosition position = positionOf(cubeDrawn("###/L##/T##", "###/L##/TT#", "L##/L##/T##"));
  const PieceCells placed = {{'L', cells({{0, 1, 0}, {1, 1, 0}, {2, 0, 0}, {2, 1, 0}})},
                             {'T', cells({{0, 2, 0}, {1, 2, 0}, {1, 2, 1}, {2, 2, 0}})}};
  EXPECT_EQ(position.placed.size(), 2U);
  EXPECT_TRUE(position.unfinished.empty());
  EXPECT_EQ(position.ways(), solutionsKeeping(placed));
  EXPECT_GT(position.ways(), 0U);
  EXPECT_FALSE(position.solved());
}

TEST(PlayPosition, ALetterStillBeingChosenPlacesNothingAndSaysWhatItIs) {
  const struct {
    FigureFile file;
    std::size_t marked;
    std::string check;
  } cases[] = {
      {cubeDrawn("###/L##/TT#", "###/L##/###", "L##/L##/###"), 2,
       "the 2 cells marked T are not a T"},
      {cubeDrawn("###/L##/TT#", "###/L##/TT#", "L##/L##/###"), 4,
       "the 4 cells marked T are not a T"},
  };
  const std::uint64_t withL =
      positionOf(cubeDrawn("###/L##/###", "###/L##/###", "L##/L##/###")).ways();
  for (const auto& c : cases) {
    const PlayPosition position = positionOf(c.file);
    ASSERT_EQ(position.unfinished.size(), 1U) << c.check;
    EXPECT_EQ(position.unfinished[0].letter, 'T');
    EXPECT_EQ(position.unfinished[0].cubesMarked, c.marked);
    EXPECT_EQ(position.unfinished[0].cubesOfPiece, 4U);
    EXPECT_EQ(position.unfinished[0].check, c.check);
    EXPECT_EQ(position.placed.size(), 1U);
    EXPECT_EQ(position.ways(), withL) << c.check;
  }
}

TEST(PlayPosition, SevenPiecesInPlaceSolveItAndLeaveNothingToHint) {
  const PlayPosition position =
      positionOf(cubeDrawn(firstSolution[0], firstSolution[1], firstSolution[2]));
  EXPECT_TRUE(position.solved());
  EXPECT_EQ(position.ways(), 1U);
  EXPECT_EQ(playHint(position).kind, PlayHint::Kind::Solved);
}

TEST(PlayPosition, NamesAPieceLeftWithNoRoomInTheCubesLeft) {
  const PlayPosition noRoom = positionOf(cubeDrawn("AAL/PA#/###", "A#L/PP#/PZZ", "##L/##L/ZZ#"));
  EXPECT_EQ(noRoom.ways(), 0U);
  EXPECT_EQ(noRoom.noRoomFor, 'T');
  // Stuck with room for every piece left: only the search knows.
  const PlayPosition roomy = positionOf(cubeDrawn("AAL/#AL/#LL", "AB#/BB#/###", "###/B##/###"));
  EXPECT_EQ(roomy.ways(), 0U);
  EXPECT_EQ(roomy.noRoomFor, std::nullopt);
}

TEST(PlayPosition, AFigureWithoutAFullSetsCubesIsTheReadingsProblem) {
  FigureFile file = cubeDrawn("###/###/###", "###/###/###", "###/###/###");
  file.figure.cell(2, 2, 2) = false;
  const auto position = playPosition(std::move(file));
  ASSERT_TRUE(std::holds_alternative<FigureProblem>(position));
  EXPECT_EQ(std::get<FigureProblem>(position).kind, FigureProblem::Kind::CubeCount);
}

TEST(PlayHint, APlaceHintIsASolutionThatKeepsEveryPieceInPlace) {
  for (const FigureFile& file : {cubeDrawn("###/###/###", "###/###/###", "###/###/###"),
                                 cubeDrawn("###/L##/T##", "###/L##/TT#", "L##/L##/T##")}) {
    const PlayPosition position = positionOf(file);
    const PlayHint hint = playHint(position);
    ASSERT_EQ(hint.kind, PlayHint::Kind::Place);
    ASSERT_EQ(hint.solution.size(), pieceCount);
    EXPECT_EQ(solutionsKeeping(hint.solution), 1U) << "a solution of the cube";
    for (const auto& [letter, placed] : position.placed) {
      EXPECT_EQ(hint.solution.at(letter), std::vector<std::uint32_t>(placed.begin(), placed.end()));
    }
  }
}

TEST(PlayHint, TakesBackTheFewestPiecesThatLeaveAWayToFinish) {
  const struct {
    FigureFile file;
    std::string takeBack;
  } cases[] = {
      // The V in a corner lies on the wrong colours: only it must go.
      {cubeDrawn("VV#/V##/###", "###/###/###", "###/###/###"), "V"},
      // Taking back any one of the three leaves no way; the B and the V together do.
      {cubeDrawn("AA#/A##/###", "#B#/ABB/#V#", "#B#/#V#/#V#"), "BV"},
  };
  for (const auto& c : cases) {
    const PlayPosition position = positionOf(c.file);
    ASSERT_EQ(position.ways(), 0U);
    const PlayHint hint = playHint(position);
    ASSERT_EQ(hint.kind, PlayHint::Kind::TakeBack) << c.takeBack;
    EXPECT_EQ(hint.takeBack, c.takeBack);
    FigureMarks kept = position.placed;
    PieceCells keptCells;
    for (const char letter : hint.takeBack) {
      kept.erase(letter);
    }
    for (const auto& [letter, placed] : kept) {
      keptCells[letter].assign(placed.begin(), placed.end());
    }
    EXPECT_EQ(hint.waysAfter, solutionsKeeping(keptCells)) << c.takeBack;
    EXPECT_GT(hint.waysAfter, 0U);
    if (hint.takeBack.size() == 1) {
      continue;
    }
    for (const auto& [letter, placed] : position.placed) {
      PieceCells withoutOne;
      for (const auto& [other, cubes] : position.placed) {
        if (other != letter) {
          withoutOne[other].assign(cubes.begin(), cubes.end());
        }
      }
      EXPECT_EQ(solutionsKeeping(withoutOne), 0U) << "taking back " << letter << " alone";
    }
  }
}

TEST(PlayHint, AFigureWithNoSolutionHasNoHint) {
  for (const std::string name : {"bridge", "exploded-cube", "pegboard"}) {
    FigureFile file;
    file.figure = samples::libraryFigure(name);
    file.format = FigureFormat::Coordinates;
    const PlayPosition position = positionOf(std::move(file));
    EXPECT_EQ(position.ways(), 0U) << name;
    EXPECT_EQ(playHint(position).kind, PlayHint::Kind::NoSolution) << name;
  }
}

}  // namespace
}  // namespace soma
