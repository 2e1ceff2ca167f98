#include "render/play_text.h"

#include <cstdint>

#include "assembly/building_order.h"
#include "render/verdict_text.h"

namespace soma {
namespace {

std::string theLetter(char letter) {
  return std::string("the ") + letter;
}

// "the V", "the A and the V", "the A, the L and the V".
std::string piecesText(const std::string& letters) {
  std::string text;
  for (std::size_t i = 0; i < letters.size(); ++i) {
    if (i > 0) {
      text += i + 1 == letters.size() ? " and " : ", ";
    }
    text += theLetter(letters[i]);
  }
  return text;
}

// Why no way is left, when it shows without a search; empty otherwise. A piece with no room
// left comes first; the obstacles that name a piece say it the way a player holds it, the others
// read as the verdict says them.
std::string stuckReason(const PlayPosition& position) {
  if (position.noRoomFor) {
    return theLetter(*position.noRoomFor) + " fits nowhere";
  }
  const FigureAnswer& answer = position.answer;
  if (!answer.obstacle) {
    return {};
  }
  const Obstacle& obstacle = *answer.obstacle;
  const Verdict verdict = verdictOf(answer);
  switch (obstacle.kind) {
    case Obstacle::Kind::PieceFitsNowhere:
      return theLetter(obstacle.piece) + " fits nowhere";
    case Obstacle::Kind::PlacedOffColour:
      // The parity test in a player's words: what the piece covers leaves the rest a balance
      // of colours that the pieces left cannot make.
      return "colour the cubes like a chessboard, and " + theLetter(obstacle.piece) +
             " leaves the others a balance they cannot make";
    default:
      return zeroReasonText(verdict);
  }
}

std::string noSolutionText(const FigureAnswer& answer) {
  return "no way to finish: this figure has no solution (" + zeroReasonText(verdictOf(answer)) +
         ")";
}

}  // namespace

std::string playText(const PlayPosition& position) {
  const FigureAnswer& answer = position.answer;
  if (answer.status == FigureStatus::Refused) {
    return noSolutionText(answer);
  }
  if (position.solved()) {
    return "solved: congratulations, every piece is in place";
  }
  const std::uint64_t ways = position.ways();
  if (ways > 0) {
    return "still possible: " + std::to_string(ways) + (ways == 1 ? " way" : " ways") +
           " to finish";
  }
  // With nothing put in yet, no way is the figure's own: said as its verdict says why.
  if (position.placed.empty()) {
    return noSolutionText(answer);
  }
  const std::string reason = stuckReason(position);
  return reason.empty() ? "no way to finish from here" : "no way to finish from here: " + reason;
}

std::string placingText(const UnfinishedPiece& piece) {
  if (piece.cubesMarked < piece.cubesOfPiece) {
    return "placing " + theLetter(piece.letter) + ": " + std::to_string(piece.cubesMarked) +
           " of its " + std::to_string(piece.cubesOfPiece) + " cubes";
  }
  return piece.check;
}

char hintedPiece(const Structure& figure, const PlayHint& hint, const FigureMarks& placed) {
  for (const BuildingStep& step : buildingOrder(figure, hint.solution)) {
    if (!placed.contains(step.letter)) {
      return step.letter;
    }
  }
  return 0;
}

std::string hintText(const PlayHint& hint, char piece) {
  switch (hint.kind) {
    case PlayHint::Kind::Place:
      return "hint: " + theLetter(piece) + " goes here";
    case PlayHint::Kind::TakeBack:
      return "hint: take back " + piecesText(hint.takeBack) + ": no way to finish keeps " +
             (hint.takeBack.size() == 1 ? "it" : "them") + " there";
    case PlayHint::Kind::Solved:
      return "nothing to hint: every piece is in place";
    case PlayHint::Kind::NoSolution:
      break;
  }
  return "no hint: this figure has no solution";
}

}  // namespace soma
