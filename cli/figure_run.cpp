#include "cli/figure_run.h"

#include <array>
#include <utility>

#include "soma/pieces.h"

namespace soma::cli {
namespace {

std::optional<char> firstPieceWithoutPlace(const SomaMatrix& matrix) {
  std::array<bool, pieceCount> placed{};
  for (const Placement& placement : matrix.placements()) {
    placed[placement.piece] = true;
  }
  for (std::size_t piece = 0; piece < pieceCount; ++piece) {
    if (!placed[piece]) {
      return letterOfPiece(piece);
    }
  }
  return std::nullopt;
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
  run.pieceWithoutPlace = firstPieceWithoutPlace(*run.matrix);
  return run;
}

void searchFigure(FigureRun& run, const SearchRequest& request) {
  if (run.status != FigureStatus::kSolved || run.pieceWithoutPlace) {
    return;
  }
  run.solutions = findSolutions(*run.matrix, request.maxSolutions);
  run.solutionCount = run.solutions.size();
  if (!request.keepSolutions) {
    run.solutions = {};
  }
}

FigureRun runFigure(const std::string& name, const SearchRequest& request) {
  FigureRun run = prepareFigure(name);
  searchFigure(run, request);
  return run;
}

}  // namespace soma::cli
