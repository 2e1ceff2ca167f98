// How a figure's outcome is written, for every command alike.
//
// Text: one line per figure, the count always the first word after the
// colon, so that `cut -d: -f2` and `awk` read it:
//   figures/cube.txt: 11520 solutions
//   figures/camel.txt: 1 solution
//   figures/pegboard.txt: 0 solutions (refused: parity 7, not -5, -3, -1, 1, 3 or 5)
//   figures/exploded-cube.txt: 0 solutions (piece A fits nowhere)
//   far.txt: 0 solutions (no piece can cover the cube 9,9,9)
//   "two\nlines.txt": 1 solution
// and with --distinct the count of essentially different solutions after it:
//   figures/cube.txt: 11520 solutions, 240 distinct
// The words after "NAME: " are the verdict every face shows
// (render/verdict_text.h), a cube named where the file has it; the name is
// quoted when its bytes would break the line (cli/file_name.h).
// JSON: one object per figure and per line (JSON Lines), so that a stream
// can be read as it comes, the reason of a 0 as its own fields. Diagnostics
// go to standard error. Every line is flushed as it is written.
#pragma once

#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "cli/command_io.h"
#include "cli/figure_run.h"
#include "render/verdict_text.h"
#include "structure/structure.h"

namespace soma::cli {

// The text line of a searched or refused figure (not of an error).
std::string countLine(const FigureRun& run);

// file and the fields of the answer (render/answer_record.h); for an error, error (and line,
// column when known) with null parity, placements and solutions.
nlohmann::json figureJson(const FigureRun& run);

// Cells of the figure's box as [[x, y, z], ...], the axes every command's JSON gives a piece in.
nlohmann::json cellsJson(const Structure& box, const std::vector<std::uint32_t>& cells);

void writeLine(std::ostream& out, std::string_view line);
void writeJsonLine(std::ostream& out, const nlohmann::json& object);

// The outcome of a figure as a command reports it: the diagnostic of an
// error on standard error (raising the exit status to 1), and its text line
// or JSON object on standard output (an error has a JSON object too, so a
// program reading the stream gets one object per file).
void reportFigure(CommandIo& io, const FigureRun& run, bool json);

// The figure of `name` read for the pieces, or nothing after its diagnostic on standard error
// (raising the exit status to 1): for a command that writes a figure, not its count.
std::optional<ReadFigure> readOrReport(CommandIo& io, const std::string& name,
                                       const PieceSet& pieces);
// The same for a reading already made (readFigureOrCode, say).
std::optional<ReadFigure> reportedReading(CommandIo& io, const std::string& name,
                                          FigureReading reading);

// The file answered as asked (answerFile), or nothing after the diagnostic of a file that gave
// no figure.
std::optional<FigureRun> answerOrReport(CommandIo& io, const std::string& name,
                                        const FigureRequest& request, const PieceSet& pieces);

}  // namespace soma::cli
