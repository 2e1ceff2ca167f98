#include "cli/figure_run.h"

#include <utility>
#include <variant>

namespace soma::cli {

FigureRun prepareFigure(const std::string& name) {
  FigureRun run;
  run.name = name;
  InputResult input = readFigureInput(name);
  if (auto* problem = std::get_if<InputProblem>(&input)) {
    run.problem = std::move(*problem);
    return run;
  }
  auto& figure = std::get<FigureInput>(input);
  run.origin = figure.file.origin;
  static_cast<FigureCount&>(run) =
      prepareFigureCount(std::move(figure.file.figure), std::move(figure.fixed));
  return run;
}

void searchFigure(FigureRun& run, const SearchRequest& request) {
  searchFigureCount(run, request);
}

FigureRun runFigure(const std::string& name, const SearchRequest& request) {
  FigureRun run = prepareFigure(name);
  searchFigure(run, request);
  return run;
}

}  // namespace soma::cli
