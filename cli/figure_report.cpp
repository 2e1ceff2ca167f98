#include "cli/figure_report.h"

#include <optional>
#include <ostream>

#include "soma/pieces.h"

namespace soma::cli {
namespace {

const char* statusName(FigureStatus status) {
  switch (status) {
    case FigureStatus::kSolved:
      return "solved";
    case FigureStatus::kRefused:
      return "refused";
    case FigureStatus::kError:
      break;
  }
  return "error";
}

nlohmann::json errorJson(const FigureRun& run) {
  nlohmann::json object = {{"file", run.name},     {"status", statusName(run.status)},
                           {"parity", nullptr},    {"placements", nullptr},
                           {"solutions", nullptr}, {"error", run.problem.what}};
  if (run.problem.line != 0) {
    object["line"] = run.problem.line;
  }
  if (run.problem.column != 0) {
    object["column"] = run.problem.column;
  }
  return object;
}

// Why a piece has no row. A piece the file places itself had its one
// placement, unless the parity filter took it out: a figure of parity 3 or 5
// needs pieces P and T on more cubes of its majority colour, and so on.
bool isPlacedByTheFile(const SomaMatrix& matrix, char letter) {
  const std::optional<std::uint8_t> piece = pieceOfLetter(letter);
  return piece && matrix.prePlacement().of(*piece);
}

std::string withoutPlace(const SomaMatrix& matrix, char letter) {
  if (isPlacedByTheFile(matrix, letter)) {
    return std::string("the ") + letter +
           " placed in the file lies on the wrong colours for parity " +
           std::to_string(matrix.figureParity());
  }
  return std::string("piece ") + letter + " fits nowhere";
}

}  // namespace

std::string solutionCountText(std::uint64_t count) {
  return std::to_string(count) + (count == 1 ? " solution" : " solutions");
}

std::string countLine(const FigureRun& run) {
  std::string line = run.name + ": " + solutionCountText(run.solutionCount);
  if (run.distinct) {
    line += ", " + std::to_string(run.distinct->count) + " distinct";
  }
  if (run.status == FigureStatus::kRefused) {
    line += " (refused: parity " + std::to_string(run.matrix->figureParity()) +
            ", not -5, -3, -1, 1, 3 or 5)";
  } else if (run.pieceWithoutPlace) {
    line += " (" + withoutPlace(*run.matrix, *run.pieceWithoutPlace) + ")";
  }
  return line;
}

nlohmann::json figureJson(const FigureRun& run) {
  if (run.status == FigureStatus::kError) {
    return errorJson(run);
  }
  nlohmann::json object = {{"file", run.name},
                           {"status", statusName(run.status)},
                           {"parity", run.matrix->figureParity()},
                           {"placements", run.matrix->placements().size()},
                           {"solutions", run.solutionCount}};
  if (run.pieceWithoutPlace) {
    // The same distinction as the text line: a piece the file placed did fit.
    const bool placed = isPlacedByTheFile(*run.matrix, *run.pieceWithoutPlace);
    object[placed ? "placed_on_wrong_colours" : "fits_nowhere"] =
        std::string(1, *run.pieceWithoutPlace);
  }
  if (run.distinct) {
    object["distinct"] = run.distinct->count;
    object["symmetries"] = run.distinct->symmetries;
  }
  return object;
}

void writeLine(std::ostream& out, std::string_view line) {
  out << line << '\n' << std::flush;
}

void writeJsonLine(std::ostream& out, const nlohmann::json& object) {
  // File names need not be UTF-8; a byte that is not becomes U+FFFD rather
  // than an exception.
  writeLine(out, object.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
}

void reportFigure(CommandIo& io, const FigureRun& run, bool json) {
  if (run.status == FigureStatus::kError) {
    writeLine(io.err, run.problem.diagnostic(run.name));
    io.raise(kBadInput);
    if (!json) {
      return;
    }
  }
  if (json) {
    writeJsonLine(io.out, figureJson(run));
  } else {
    writeLine(io.out, countLine(run));
  }
}

}  // namespace soma::cli
