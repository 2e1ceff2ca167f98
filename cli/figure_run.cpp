/*
 * Takes a named file to a FigureRun in two steps: prepareFigure reads it, checks it against the
 * pieces and builds the count's data, then searchFigure fills in the answers on that same run. A
 * file that fails to read or to fit comes back early with its problem set. The last two functions
 * guard memory by searching once for the count alone, before any solutions are kept.
 */
#include "cli/figure_run.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <variant>

#include "cli/file_name.h"
#include "cli/interrupt.h"
#include "render/verdict_text.h"

namespace soma::cli {

CubeLimit cubeLimitOf(const PieceSet& pieces) {
  return pieces.isOneFullSet() ? CubeLimit{} : anyFileCubes;
}

std::optional<InputProblem> misfit(const FigureInput& input, const PieceSet& pieces) {
  const std::int32_t cubes = input.file.figure.filledCount();
  if (cubes != static_cast<std::int32_t>(pieces.cubeCount())) {
    const auto wanted = static_cast<std::int64_t>(pieces.cubeCount());
    return InputProblem{cubeCountText(cubes, wanted) + " for the pieces " + pieces.letters() +
                        " (" + std::to_string(wanted) + " cubes)"};
  }
  // Marks are looked at only once the size is right, so a file with both faults reports its size.
  // A letter that pieceOfLetter does not know is passed over here.
  for (const auto& [letter, cells] : input.file.marks) {
    const std::optional<std::uint8_t> piece = pieceOfLetter(letter);
    if (piece && pieces.copies(*piece) == 0) {
      return InputProblem{std::string("the file places a ") + letter +
                          ", which is not among the pieces " + pieces.letters()};
    }
  }
  return std::nullopt;
}

FigureRun prepareFigure(const std::string& name, const PieceSet& pieces) {
  FigureRun run;
  run.name = name;
  InputResult input = readFigureInput(name, cubeLimitOf(pieces), pieces);
  // No status is set on either early return: the run keeps the one a new FigureRun starts with.
  if (auto* problem = std::get_if<InputProblem>(&input)) {
    run.problem = std::move(*problem);
    return run;
  }
  auto& figure = std::get<FigureInput>(input);
  if (std::optional<InputProblem> problem = misfit(figure, pieces)) {
    run.problem = std::move(*problem);
    return run;
  }
  run.origin = figure.file.origin;
  // Only the FigureCount base is assigned, so the name and origin set above survive.
  static_cast<FigureCount&>(run) =
      prepareFigureCount(std::move(figure.file.figure), std::move(figure.fixed), pieces);
  return run;
}

void searchFigure(FigureRun& run, const SearchRequest& request) {
  searchFigureCount(run, request);
}

FigureRun runFigure(const std::string& name, const SearchRequest& request, const PieceSet& pieces) {
  FigureRun run = prepareFigure(name, pieces);
  searchFigure(run, request);
  return run;
}

void refuseKeepingTooMany(FigureRun& run, const SearchRequest& request, std::uint64_t wanted,
                          const std::string& option) {
  if (wanted <= kMostKept || run.status == FigureStatus::Error) {
    return;
  }
  SearchRequest count = request;
  // The caller's cap is lifted as well, so the count is not cut off at it, and nothing is stored
  // while counting.
  count.keepSolutions = false;
  count.distinct = false;
  count.maxSolutions = kAllSolutions;
  searchFigure(run, count);
  // Asking for 20000000 of a figure with 12000000 solutions gives 12000000 and is refused; with
  // 3000 solutions the same request passes.
  const std::uint64_t kept = std::min(wanted, run.solutionCount);
  if (kept > kMostKept && !interruptNoted()) {
    throw CLI::ValidationError(option, "would keep the first " + std::to_string(kept) +
                                           " solutions of " + shownName(run.name) + "; at most " +
                                           std::to_string(kMostKept) + " are kept at once");
  }
}

FigureRun classedSetFigure(const std::string& name, SearchRequest request, const PieceSet& pieces,
                           const std::string& option) {
  constexpr std::uint64_t kMostClassed = 1000000;
  FigureRun run = prepareFigure(name, pieces);
  SearchRequest count = request;
  count.keepSolutions = false;
  count.distinct = false;
  searchFigure(run, count);
  // Exactly 1000000 solutions still pass. A noted interrupt skips both this refusal and the second
  // search, so the caller then gets the run as the count left it.
  if (run.solutionCount > kMostClassed && !interruptNoted()) {
    throw CLI::ValidationError(option, "would keep all " + std::to_string(run.solutionCount) +
                                           " solutions of " + shownName(name) +
                                           " to class them; count --distinct counts the classes");
  }
  if (!interruptNoted()) {
    searchFigure(run, request);
  }
  return run;
}

}  // namespace soma::cli
