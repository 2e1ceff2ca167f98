// The fields of a figure's answer, built once for every face: the command line writes them as
// one JSON object, the page hands them to its scripts as one JavaScript object, and a new field
// is added here only.
//
//   {status: "solved", parity: 3, placements: 1320, solutions: 11520, method: "search",
//    distinct: 240, symmetries: 24}
//   {status: "solved", ..., solutions: 0, reason: "piece A fits nowhere", fits_nowhere: "A"}
//
// A face adds what is its own (the file's name, the page's cube count) and serialises the list
// with a visitor over AnswerValue; the fields come in no promised order.
#pragma once

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

#include "answer/figure_answer.h"

namespace soma {

struct AnswerField;
using AnswerRecord = std::vector<AnswerField>;
using AnswerValue = std::variant<std::nullptr_t, bool, std::int64_t, std::uint64_t, std::string,
                                 std::vector<std::int64_t>, AnswerRecord>;

struct AnswerField {
  std::string name;
  AnswerValue value;
};

// The fields of a refused or admitted figure's answer (not of an Error): status, parity,
// placements, solutions; the reason of a 0 in words and as the obstacle's own field (a cube
// where the user put it); how the count was made, and why the frontier programme left it to
// the search when it did (with its memory budget); the pieces of a set other than one full set;
// the share and how far a stopped count got; the distinct count and the symmetries.
AnswerRecord answerRecord(const FigureAnswer& answer);

// "solved", "refused", "error".
const char* statusName(FigureStatus status);

}  // namespace soma
