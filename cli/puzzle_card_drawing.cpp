#include "cli/puzzle_card_drawing.h"

#include <filesystem>
#include <stdexcept>
#include <system_error>

#include "answer/figure_catalogue.h"
#include "answer/figure_identity.h"
#include "cli/catalogue_file.h"
#include "cli/puzzle_run.h"
#include "render/puzzle_card.h"

namespace soma::cli {
namespace {

// The installed catalogue, or an empty one when there is none to read: a card names its figure
// by its code then, which is no fault of the figure's.
FigureCatalogue installedOrEmpty() {
  const std::filesystem::path path = installedCatalogue();
  std::error_code unknown;
  if (path.empty() || !std::filesystem::exists(path, unknown)) {
    return FigureCatalogue("");
  }
  try {
    return FigureCatalogue(wholeFile(path.string()));
  } catch (const std::exception&) {
    return FigureCatalogue("");
  }
}

// "dog", "dog (mirrored)", or nothing for a figure the catalogue does not know.
std::string nameOf(const FigureIdentity& identity) {
  if (identity.known.empty()) {
    return {};
  }
  const std::string& name = identity.known.front().name;
  return identity.match == CatalogueMatch::Mirrored ? name + " (mirrored)" : name;
}

}  // namespace

std::optional<std::string> drawPuzzleCard(const std::string& file, const PieceSet& pieces,
                                          unsigned jobs, CommandIo& io) {
  const std::optional<PuzzleRun> run = runPuzzle(file, pieces, jobs, io);
  if (!run) {
    return std::nullopt;
  }
  const Structure& figure = run->figure.matrix->structure();
  const FigureIdentity identity = identifyFigure(figure, {}, installedOrEmpty());
  return puzzleCard(figure, run->placed,
                    {.name = nameOf(identity),
                     .code = identity.code,
                     .pieceCount = static_cast<std::uint32_t>(pieces.pieceTotal())});
}

}  // namespace soma::cli
