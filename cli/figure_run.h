// One figure file on the common path of every command: read it, then take the figure down
// the path every face shares (bitcover/figure_count.h): its matrix, with the pieces the file
// places itself, and its search.
//
// A FigureRun is what the output helpers report, whichever command made it: the figure's
// answers, the argument that named it, and why it gave no figure when it did not. A command
// that needs more of a figure adds it to FigureCount, so that every face gets it, and the
// text line and the JSON object of every command come from one place.
#pragma once

#include <optional>
#include <string>

#include "bitcover/figure_count.h"
#include "cli/figure_input.h"

namespace soma::cli {

struct FigureRun : FigureCount {
  std::string name;      // the argument as given
  InputProblem problem;  // when Error
  // Where the figure's box starts in the file's own coordinates, so that a
  // message names a cube where the file has it.
  CubePosition origin;
};

// Reads the file and builds its matrix; refuses or marks a piece without
// place, but does not search.
// How many cubes a figure file for these pieces is read with: exactly 27 for one full set, as
// always; for any other set, any number up to the files' bound, which misfit() then checks.
CubeLimit cubeLimitOf(const PieceSet& pieces);

// Why the figure read cannot be built from the pieces, if it cannot: its size is not theirs
// ("a figure of 40 cubes; the pieces VLTZ have 15"), or it places a piece the set lacks.
std::optional<InputProblem> misfit(const FigureInput& input, const PieceSet& pieces);

// A figure whose size is not the pieces' ("a figure of 40 cubes; the pieces VLTZ have 15"),
// or that places a piece the set lacks, is an Error.
FigureRun prepareFigure(const std::string& name, const PieceSet& pieces = PieceSet());

// Searches a prepared figure that is neither an error nor refused.
void searchFigure(FigureRun& run, const SearchRequest& request);

// Both steps.
FigureRun runFigure(const std::string& name, const SearchRequest& request,
                    const PieceSet& pieces = PieceSet());

// The most solutions solve and draw keep at once for a listing: about a gigabyte.
inline constexpr std::uint64_t kMostKept = 10000000;

// Counts a prepared set figure when keeping its first `wanted` solutions might pass
// kMostKept, and throws a CLI::ValidationError naming `option` when it would.
void refuseKeepingTooMany(FigureRun& run, const SearchRequest& request, std::uint64_t wanted,
                          const std::string& option);

// A set's figure searched for all its solutions, kept to class them (solve and draw
// --distinct). They are counted first, without walking them: past a million, which would take
// gigabytes, the classing is refused with a CLI::ValidationError naming `option`.
FigureRun classedSetFigure(const std::string& name, SearchRequest request, const PieceSet& pieces,
                           const std::string& option);

}  // namespace soma::cli
