/*
 * Turns a finished FigureRun into the one line a command prints for it, as text or as JSON.
 * reportFigure is the way in: an error puts its diagnostic on io.err and goes on to io.out only
 * for JSON, while other runs take countLine or figureJson. Both forms draw on fileVerdict, so the
 * words for a zero agree between them. Outside the error path the matrix is read without a check,
 * so errors have to be turned aside before that point.
 */
#include "cli/figure_report.h"

#include <optional>
#include <ostream>

#include "cli/file_name.h"
#include "render/verdict_text.h"

namespace soma::cli {
namespace {

// Error leaves the switch and shares the final return, so a value is returned whatever the enum
// holds; without a default case, a compiler can still warn about an enumerator that is not
// handled.
const char* statusName(FigureStatus status) {
  switch (status) {
    case FigureStatus::Solved:
      return "solved";
    case FigureStatus::Refused:
      return "refused";
    case FigureStatus::Error:
      break;
  }
  return "error";
}

nlohmann::json errorJson(const FigureRun& run) {
  nlohmann::json object = {{"file", nameJson(run.name)}, {"status", statusName(run.status)},
                           {"parity", nullptr},          {"placements", nullptr},
                           {"solutions", nullptr},       {"error", run.problem.what}};
  // Zero stands for an unknown position, so the key is left out rather than written as 0.
  if (run.problem.line != 0) {
    object["line"] = run.problem.line;
  }
  if (run.problem.column != 0) {
    object["column"] = run.problem.column;
  }
  return object;
}

// Why a zero is one: the words of the text line, and the obstacle's own
// field for a program (the cube in the file's coordinates, as the words give it).
void addReason(nlohmann::json& object, const FigureRun& run) {
  const Verdict verdict = fileVerdict(run);
  // An empty reason adds no key, so a figure with nothing to explain has no "reason" at all.
  if (const std::string reason = zeroReasonText(verdict); !reason.empty()) {
    object["reason"] = reason;
  }
  if (!run.obstacle) {
    return;
  }
  const Obstacle& obstacle = *run.obstacle;
  switch (obstacle.kind) {
    case Obstacle::Kind::PieceFitsNowhere:
      object["fits_nowhere"] = std::string(1, obstacle.piece);
      break;
    case Obstacle::Kind::PlacedOffColour:
      object["placed_on_wrong_colours"] = std::string(1, obstacle.piece);
      break;
    case Obstacle::Kind::CubeUncovered:
      object["uncovered_cube"] = verdict.userCube(obstacle.cube);
      if (obstacle.byColours) {
        object["uncovered_by_colours"] = true;
      }
      break;
    case Obstacle::Kind::PartUnfillable:
      object["unfillable_part"] = {{"cubes", obstacle.partSizes.front()},
                                   {"from", verdict.userCube(obstacle.cube)}};
      break;
    case Obstacle::Kind::PartsShareTheV:
      object["parts_needing_the_v"] = obstacle.partSizes;
      break;
  }
}

}  // namespace

Verdict fileVerdict(const FigureRun& run) {
  Verdict verdict = verdictOf(run, {run.origin.x, run.origin.y, run.origin.z});
  // The flag is cleared for one share of several, even a finished one, and for a split stopped
  // early. Share 1 of 1 with a complete split still counts as everything; share 2 of 4 does not.
  verdict.searchedAll =
      !(run.share && run.share->count > 1) && !(run.split && !run.split->complete);
  return verdict;
}

// What a split search adds to the count: the share it was, and how far it got when stopped.
std::string splitText(const FigureRun& run) {
  std::string text;
  if (run.share) {
    // The index counts from 0 but is shown from 1. Index 0 of 4, with 5 of 20 parts and 900 nodes,
    // gives " (part 1/4: 5 of 20 parts, 900 nodes)".
    text +=
        " (part " + std::to_string(run.share->index + 1) + "/" + std::to_string(run.share->count);
    if (run.split) {
      text += ": " + std::to_string(run.split->partsInShare) + " of " +
              std::to_string(run.split->partCount) + " parts, " + std::to_string(run.split->nodes) +
              " nodes";
    }
    text += ")";
  }
  // This does not depend on a share: a stopped search of the whole figure gets this note alone, a
  // stopped share gets it after its own.
  if (run.split && !run.split->complete) {
    text += " (partial: " + std::to_string(run.split->partsDone) + " of " +
            std::to_string(run.split->partsInShare) + " parts done)";
  }
  return text;
}

std::string countLine(const FigureRun& run) {
  return shownName(run.name) + ": " + verdictText(fileVerdict(run)) + splitText(run);
}

nlohmann::json figureJson(const FigureRun& run) {
  if (run.status == FigureStatus::Error) {
    return errorJson(run);
  }
  nlohmann::json object = {{"file", nameJson(run.name)},
                           {"status", statusName(run.status)},
                           {"parity", run.matrix->figureParity()},
                           {"placements", run.matrix->placements().size()},
                           {"solutions", run.solutionCount}};
  addReason(object, run);
  // Refused runs and runs with an obstacle carry no "method", so readers cannot count on the key.
  if (run.status == FigureStatus::Solved && !run.obstacle) {
    object["method"] = run.method == CountMethod::Frontier ? "frontier" : "search";
  }
  if (!run.matrix->pieces().isOneFullSet()) {
    object["pieces"] = run.matrix->pieces().letters();
  }
  if (run.share) {
    object["part"] = std::to_string(run.share->index + 1) + "/" + std::to_string(run.share->count);
    object["parts"] = run.split ? run.split->partsInShare : 0;
    object["nodes"] = run.split ? run.split->nodes : 0;
  }
  // A stopped run without a share gets "parts" only here; with a share, the same value is written
  // again.
  if (run.split && !run.split->complete) {
    object["partial"] = true;
    object["parts"] = run.split->partsInShare;
    object["parts_done"] = run.split->partsDone;
  }
  if (run.distinct) {
    object["distinct"] = run.distinct->count;
    object["symmetries"] = run.distinct->symmetries;
  }
  return object;
}

void writeLine(std::ostream& out, std::string_view line) {
  // The flush matters for interrupts too: endAsInterrupted ends the process without flushing any
  // stream.
  out << line << '\n' << std::flush;
}

// The indent of -1 keeps the object on a single line, as JSON Lines needs, and the false leaves
// letters beyond ASCII unescaped.
void writeJsonLine(std::ostream& out, const nlohmann::json& object) {
  // File names need not be UTF-8; a byte that is not becomes U+FFFD rather
  // than an exception.
  writeLine(out, object.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
}

void reportFigure(CommandIo& io, const FigureRun& run, bool json) {
  if (run.status == FigureStatus::Error) {
    writeLine(io.err, run.problem.diagnostic(run.name));
    io.raise(kBadInput);
    // Without this return an error would reach countLine, which is meant for searched or refused
    // figures only.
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
