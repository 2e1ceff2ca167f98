/*
 * Takes one figure file from its name to an answer: reading, admission, then the answer asked for,
 * with a failed reading carried as a problem inside the run. throwIfKeepRefused turns a refused
 * keep into a usage error of the command line.
 */
#include "cli/figure_run.h"

#include <CLI/CLI.hpp>
#include <string>
#include <utility>
#include <variant>

#include "answer/figure_request.h"
#include "cli/figure_input.h"
#include "cli/file_name.h"

namespace soma::cli {

FigureRun readFigureRun(const std::string& name, const PieceSet& pieces) {
  FigureRun run;
  run.name = name;
  FigureReading reading = readFigureInput(name, pieces);
  // The status is not set here: callers see the failure through the status a new FigureRun starts
  // with.
  if (auto* problem = std::get_if<FigureProblem>(&reading)) {
    run.problem = std::move(*problem);
    return run;
  }
  // Assigns just the FigureAnswer part of the run, so the name set above stays.
  static_cast<FigureAnswer&>(run) = admitRead(std::get<ReadFigure>(std::move(reading)), pieces);
  return run;
}

FigureRun answerFile(const std::string& name, const FigureRequest& request,
                     const PieceSet& pieces) {
  FigureRun run = readFigureRun(name, pieces);
  answerFigure(run, request);
  return run;
}

void throwIfKeepRefused(const FigureRun& run, const std::string& option) {
  if (!run.keepRefused) {
    return;
  }
  const std::string solutions = std::to_string(run.keepRefused->solutions);
  if (run.keepRefused->toClass) {
    throw CLI::ValidationError(option, "would keep all " + solutions + " solutions of " +
                                           shownName(run.name) +
                                           " to class them; count --distinct counts the classes");
  }
  throw CLI::ValidationError(
      option, "would keep the first " + solutions + " solutions of " + shownName(run.name) +
                  "; at most " + std::to_string(run.keepRefused->bound) + " are kept at once");
}

}  // namespace soma::cli
