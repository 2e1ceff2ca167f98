// One figure file on the common path of every command: read it for the set of pieces
// (answer/figure_reading.h), then ask the figure path for its answer (answer/figure_answer.h).
//
// A FigureRun is what the output helpers report, whichever command made it: the figure's
// answer, the argument that named it, and why it gave no figure when it did not. A command
// that needs more of a figure adds it to FigureAnswer, so that every face gets it, and the
// text line and the JSON object of every command come from one place.
#pragma once

#include <string>

#include "answer/figure_answer.h"
#include "answer/figure_reading.h"
#include "soma/piece_set.h"

namespace soma::cli {

struct FigureRun : FigureAnswer {
  std::string name;       // the argument as given
  FigureProblem problem;  // when Error
};

// Reads the file for the pieces and admits it (its matrix built, refused or its obstacle
// found), without searching; a file that gives no figure the pieces can build is an Error.
FigureRun readFigureRun(const std::string& name, const PieceSet& pieces = PieceSet());

// Both steps and the answer asked for.
FigureRun answerFile(const std::string& name, const FigureRequest& request,
                     const PieceSet& pieces = PieceSet());

// A keep the figure path refused (FigureAnswer::keepRefused) as the usage error of `option`.
void throwIfKeepRefused(const FigureRun& run, const std::string& option);

}  // namespace soma::cli
