/*
 * Turns a finished figure answer into a flat list of named fields that a face can serialise.
 * answerRecord lays down the fields common to its answers, then appends the optional ones: why a
 * count is zero, how it was made, which share ran and how far it got. An optional field is left
 * out when it doesn't apply, so a reader takes its absence as the answer. Helpers only append to
 * the record passed in, which fixes the field order by the order of the calls.
 */
#include "render/answer_record.h"

#include <utility>

#include "render/verdict_text.h"

namespace soma {
namespace {

// Widened to 64 bits because the only list of numbers an AnswerValue can hold is one of
// std::int64_t.
AnswerValue cubeValue(std::array<std::int32_t, 3> cube) {
  return std::vector<std::int64_t>{cube[0], cube[1], cube[2]};
}

// Why a zero is one: the words of the verdict, and the obstacle's own field for a program.
void addReason(AnswerRecord& record, const FigureAnswer& answer) {
  const Verdict verdict = verdictOf(answer);
  // The words don't depend on an obstacle being set: a reason can stand in the record without any
  // of the fields below.
  if (std::string reason = zeroReasonText(verdict); !reason.empty()) {
    record.push_back({"reason", std::move(reason)});
  }
  if (!answer.obstacle) {
    return;
  }
  const Obstacle& obstacle = *answer.obstacle;
  switch (obstacle.kind) {
    case Obstacle::Kind::PieceFitsNowhere:
      // Made a one-letter string, so that the piece is written as text and not as a character
      // code.
      record.push_back({"fits_nowhere", std::string(1, obstacle.piece)});
      break;
    case Obstacle::Kind::PlacedOffColour:
      record.push_back({"placed_on_wrong_colours", std::string(1, obstacle.piece)});
      break;
    case Obstacle::Kind::CubeUncovered:
      record.push_back({"uncovered_cube", cubeValue(verdict.userCube(obstacle.cube))});
      // Written only when true; a missing field means false.
      if (obstacle.byColours) {
        record.push_back({"uncovered_by_colours", true});
      }
      break;
    case Obstacle::Kind::PartUnfillable:
      record.push_back(
          {"unfillable_part", AnswerRecord{{"cubes", std::int64_t{obstacle.partSizes.front()}},
                                           {"from", cubeValue(verdict.userCube(obstacle.cube))}}});
      break;
    case Obstacle::Kind::PartsShareTheV:
      record.push_back(
          {"parts_needing_the_v",
           std::vector<std::int64_t>(obstacle.partSizes.begin(), obstacle.partSizes.end())});
      break;
  }
}

// Why the frontier programme left the count to the search.
const char* fallbackName(FrontierGiveUp reason) {
  // No default, so that a compiler can warn of a reason added later; OverBudget shares the final
  // return, which also covers values outside the enum.
  switch (reason) {
    case FrontierGiveUp::OverBudget:
      break;
    case FrontierGiveUp::OutOfMemory:
      return "frontier out of memory";
    case FrontierGiveUp::TooWide:
      return "frontier too wide";
  }
  return "frontier over its memory budget";
}

void addSplit(AnswerRecord& record, const FigureAnswer& answer) {
  if (answer.frontierStopped) {
    record.push_back({"partial", true});  // no parts: the programme has none
    return;
  }
  const std::uint64_t partsInShare = answer.split ? answer.split->partsInShare : 0;
  if (answer.share) {
    // Shares count from 0 inside and from 1 in the text: index 1 of count 4 becomes "2/4".
    record.push_back({"part", std::to_string(answer.share->index + 1) + "/" +
                                  std::to_string(answer.share->count)});
    record.push_back({"nodes", std::uint64_t{answer.split ? answer.split->nodes : 0}});
  }
  // An unshared count that ran to its end gets no parts field.
  if (answer.share || answer.stopped()) {
    record.push_back({"parts", partsInShare});
  }
  if (answer.stopped()) {
    record.push_back({"partial", true});
    record.push_back({"parts_done", std::uint64_t{answer.split->partsDone}});
  }
}

}  // namespace

const char* statusName(FigureStatus status) {
  switch (status) {
    case FigureStatus::Admitted:
      return "solved";
    case FigureStatus::Refused:
      return "refused";
    case FigureStatus::Error:
      break;
  }
  return "error";
}

AnswerRecord answerRecord(const FigureAnswer& answer) {
  // Reads the matrix at once, so the answer must have one. The explicit integer types pick the
  // alternative of AnswerValue.
  AnswerRecord record{
      {"status", std::string(statusName(answer.status))},
      {"parity", std::int64_t{answer.matrix->figureBalance()}},
      {"placements", std::uint64_t{answer.matrix->placements().size()}},
      {"solutions", answer.solutionCount},
  };
  addReason(record, answer);
  // A refused figure, or one with an obstacle, names no method.
  if (answer.status == FigureStatus::Admitted && !answer.obstacle) {
    record.push_back(
        {"method", std::string(answer.method == CountMethod::Frontier ? "frontier" : "search")});
  }
  if (answer.fallback) {
    record.push_back({"fallback", std::string(fallbackName(answer.fallback->reason))});
    record.push_back({"memory_budget", std::uint64_t{answer.fallback->memoryBudget}});
  }
  if (!answer.matrix->pieces().isOneFullSet()) {
    record.push_back({"pieces", answer.matrix->pieces().letters()});
  }
  addSplit(record, answer);
  if (answer.distinct) {
    record.push_back({"distinct", answer.distinct->count});
    record.push_back({"symmetries", std::uint64_t{answer.distinct->symmetries}});
  }
  return record;
}

}  // namespace soma
