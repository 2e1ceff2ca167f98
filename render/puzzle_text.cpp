/*
 * Turns the counts and rows of a puzzle answer into single lines of text, without a newline at the
 * end. The refusal text is the one to ask for first: when it is empty, the other functions have a
 * puzzle to describe.
 */
#include "render/puzzle_text.h"

#include <numeric>

#include "render/verdict_text.h"
#include "soma/pieces.h"

namespace soma {
namespace {

std::string piecesText(std::size_t count) {
  return std::to_string(count) + (count == 1 ? " piece" : " pieces");
}

}  // namespace

std::string givenLetters(const Puzzle& puzzle, const SomaMatrix& matrix) {
  std::string letters;
  for (const std::uint32_t row : puzzle.given) {
    // A given row is an index into the matrix's placements, unchecked here, so the matrix must be
    // the one the puzzle was made with.
    letters.append(letters.empty() ? "" : ", ")
        .push_back(letterOfPiece(matrix.placements()[row].piece));
  }
  return letters;
}

std::string puzzleGivenText(const Puzzle& puzzle, const SomaMatrix& matrix) {
  if (puzzle.given.empty()) {
    return "it has one solution already, no piece is given";
  }
  return piecesText(puzzle.given.size()) + " given (" + givenLetters(puzzle, matrix) + "), " +
         std::to_string(puzzle.cubesGiven) + " cubes; one solution of " +
         std::to_string(puzzle.solutions);
}

std::string puzzleProofText(const Puzzle& puzzle) {
  // The 64-bit start value sets the type of the whole sum. Entries of 1 and 7 give "8 sets".
  const std::uint64_t smaller =
      std::accumulate(puzzle.smallerSets.begin(), puzzle.smallerSets.end(), std::uint64_t{0});
  return "every set of fewer pieces (" + std::to_string(smaller) +
         (smaller == 1 ? " set" : " sets") + ") leaves two solutions or more";
}

std::string puzzleRefusalText(const PuzzleAnswer& answer, const FigureAnswer& figure) {
  if (answer.refusal == PuzzleRefusal::TooMany) {
    return solutionCountText(answer.puzzle.solutions) + ": more than the " +
           std::to_string(kMostPuzzleSolutions) +
           " the puzzle maker keeps; place a piece in the file and ask again";
  }
  // The reason comes from the figure's own verdict, so both answers must be about the same figure.
  if (answer.puzzle.solutions == 0) {
    return verdictText(verdictOf(figure)) + ": no puzzle can be made of it";
  }
  return {};
}

}  // namespace soma
