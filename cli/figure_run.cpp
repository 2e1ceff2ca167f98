#include "cli/figure_run.h"

#include <utility>

#include "bitcover/distinct_search.h"

namespace soma::cli {
namespace {

// Without kept solutions, the distinct search counts both numbers without walking every
// solution; with them, the classes of the solutions found give each class's first member.
void searchDistinct(FigureRun& run, const SearchRequest& request) {
  DistinctRun& distinct = run.distinct.emplace();
  if (!request.keepSolutions) {
    const DistinctCount count = countDistinct(*run.matrix);
    run.solutionCount = count.solutions;
    distinct.count = count.distinct;
    distinct.symmetries = count.symmetries;
    return;
  }
  if (run.status == FigureStatus::kSolved && !run.obstacle) {
    run.solutions = findSolutions(*run.matrix, request.maxSolutions);
  }
  run.solutionCount = run.solutions.size();
  SolutionClasses classes = classifySolutions(*run.matrix, run.solutions);
  distinct.count = classes.firstMembers.size();
  distinct.symmetries = classes.symmetries;
  distinct.firstMembers = std::move(classes.firstMembers);
}

}  // namespace

FigureRun prepareFigure(const std::string& name) {
  FigureRun run;
  run.name = name;
  InputResult input = readFigureInput(name);
  if (auto* problem = std::get_if<InputProblem>(&input)) {
    run.problem = std::move(*problem);
    return run;
  }
  auto& figure = std::get<FigureInput>(input);
  run.matrix = std::make_unique<SomaMatrix>(std::move(figure.file.figure), std::move(figure.fixed));
  if (run.matrix->parityRejected()) {
    run.status = FigureStatus::kRefused;
    return run;
  }
  run.status = FigureStatus::kSolved;
  run.obstacle = findObstacle(*run.matrix);
  return run;
}

void searchFigure(FigureRun& run, const SearchRequest& request) {
  if (request.distinct && run.status != FigureStatus::kError) {
    searchDistinct(run, request);
    return;
  }
  if (run.status != FigureStatus::kSolved || run.obstacle) {
    return;
  }
  if (!request.keepSolutions) {
    run.solutionCount = countSolutions(*run.matrix, request.maxSolutions);
    return;
  }
  run.solutions = findSolutions(*run.matrix, request.maxSolutions);
  run.solutionCount = run.solutions.size();
}

FigureRun runFigure(const std::string& name, const SearchRequest& request) {
  FigureRun run = prepareFigure(name);
  searchFigure(run, request);
  return run;
}

}  // namespace soma::cli
