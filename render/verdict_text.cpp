/*
 * Turns a figure's answer into the words shown for it. verdictOf copies the counts, parity,
 * obstacle and origin out of the answer into a plain Verdict, and the words are made from that
 * alone. verdictText writes the counts and asks zeroReasonText for the part in parentheses, which
 * hands a proven obstacle on to obstacleText. An obstacle's cube stays in box coordinates until
 * userCube shifts it by the origin, just as it is written.
 */
#include "render/verdict_text.h"

#include <cstddef>
#include <string_view>

#include "structure/figure_error.h"
#include "structure/structure.h"

namespace soma {
namespace {

// "15, 3 and 3", "-3, -1, 1 or 3": `last` joins the last two.
std::string listText(const std::vector<std::int32_t>& numbers, std::string_view last) {
  std::string text;
  for (std::size_t i = 0; i < numbers.size(); ++i) {
    if (i > 0) {
      // Of three numbers, the second follows a comma and the third follows `last`; a single number
      // gets neither.
      text += i + 1 == numbers.size() ? last : ", ";
    }
    text += std::to_string(numbers[i]);
  }
  return text;
}

std::string veesText(std::int32_t count) {
  return std::to_string(count) + (count == 1 ? " V" : " V's");
}

std::string obstacleText(const Obstacle& obstacle, const Verdict& verdict) {
  const std::string pieces = obstacle.afterPlacedPieces ? "the pieces not placed" : "pieces";
  switch (obstacle.kind) {
    case Obstacle::Kind::PieceFitsNowhere:
      return std::string("piece ") + obstacle.piece + " fits nowhere";
    case Obstacle::Kind::PlacedOffColour:
      return std::string("the ") + obstacle.piece +
             " placed in the file lies on the wrong colours for parity " +
             std::to_string(verdict.balance);
    // The words for this kind stand after the switch, because they may gain an ending about
    // colours.
    case Obstacle::Kind::CubeUncovered:
      break;
    case Obstacle::Kind::PartUnfillable: {
      // The first size is that of the part named here, so partSizes must not be empty for this
      // kind.
      const std::int32_t size = obstacle.partSizes.front();
      const std::string cube = cubeText(verdict.userCube(obstacle.cube));
      const std::string part =
          size == 1 ? "the cube " + cube : "the part of " + cubesText(size) + " from " + cube;
      return part + " stands apart, and no set of " + pieces + " has " + cubesText(size);
    }
    case Obstacle::Kind::PartsShareTheV:
      return "the parts of " + listText(obstacle.partSizes, " and ") + " cubes need " +
             veesText(obstacle.veesNeeded) + " (the pieces of 3 cubes) between them, and " +
             (obstacle.vees == 1 ? "there is 1" : "there are " + std::to_string(obstacle.vees));
  }
  const std::string uncovered =
      "no piece can cover the cube " + cubeText(verdict.userCube(obstacle.cube));
  if (!obstacle.byColours) {
    return uncovered;
  }
  return uncovered + ": those that fit there lie on the wrong colours for parity " +
         std::to_string(verdict.balance);
}

}  // namespace

Verdict verdictOf(const FigureAnswer& figure) {
  Verdict verdict;
  verdict.solutions = figure.solutionCount;
  if (figure.distinct) {
    verdict.distinct = figure.distinct->count;
  }
  // The matrix is read for a refused figure too, so the answer must hold one whatever its status.
  verdict.balance = figure.matrix->figureBalance();
  verdict.refused = figure.status == FigureStatus::Refused;
  // The list stays empty for one full set, which zeroReasonText takes as the sign to write the six
  // fixed balances.
  if (!figure.matrix->pieces().isOneFullSet()) {
    verdict.balances = figure.matrix->reachableBalances();
  }
  verdict.obstacle = figure.obstacle;
  verdict.origin = figure.origin;
  verdict.searchedAll = figure.searchedAll();
  verdict.countStopped = figure.frontierStopped;
  return verdict;
}

std::string solutionCountText(std::uint64_t count) {
  return std::to_string(count) + (count == 1 ? " solution" : " solutions");
}

std::string zeroReasonText(const Verdict& verdict) {
  // The refusal is tested first, so that its 0 never reaches the words about a search further
  // down.
  if (verdict.refused) {
    return "refused: parity " + std::to_string(verdict.balance) + ", not " +
           (verdict.balances.empty() ? std::string("-5, -3, -1, 1, 3 or 5")
                                     : listText(verdict.balances, " or "));
  }
  if (verdict.obstacle) {
    return obstacleText(*verdict.obstacle, verdict);
  }
  // A stopped count gets no reason, so verdictText writes its 0 without parentheses.
  if (verdict.solutions == 0 && !verdict.countStopped) {
    return verdict.searchedAll ? "no arrangement of the pieces fills it"
                               : "none in the parts searched";
  }
  return {};
}

std::string verdictText(const Verdict& verdict) {
  std::string text = solutionCountText(verdict.solutions);
  if (verdict.distinct) {
    text += ", " + std::to_string(*verdict.distinct) + " distinct";
  }
  if (const std::string reason = zeroReasonText(verdict); !reason.empty()) {
    text += " (" + reason + ")";
  }
  return text;
}

std::string cubeText(std::array<std::int32_t, 3> cube) {
  return std::to_string(cube[0]) + "," + std::to_string(cube[1]) + "," + std::to_string(cube[2]);
}

}  // namespace soma
