/*
 * Turns the outcome of a figure into what a command prints: a text line or a JSON object for a
 * result, a diagnostic on the error stream for a failure. reportFigure picks the form from the
 * status and the json flag, and writeLine puts it out, flushed line by line. readOrReport,
 * reportedReading and answerOrReport serve callers that want the figure or the run itself: they
 * hand it back, or print the diagnostic, raise the exit status and return nothing.
 */
#include "cli/figure_report.h"

#include <ostream>
#include <type_traits>
#include <utility>
#include <variant>

#include "cli/figure_input.h"
#include "cli/file_name.h"
#include "render/answer_record.h"
#include "render/verdict_text.h"

namespace soma::cli {
namespace {

nlohmann::json errorJson(const FigureRun& run) {
  nlohmann::json object = {{"file", nameJson(run.name)}, {"status", statusName(run.status)},
                           {"parity", nullptr},          {"placements", nullptr},
                           {"solutions", nullptr},       {"error", run.problem.what}};
  if (run.problem.line != 0) {
    object["line"] = run.problem.line;
  }
  if (run.problem.column != 0) {
    object["column"] = run.problem.column;
  }
  return object;
}

// Declared ahead because recordJson and valueJson call each other: a field may hold a record,
// whose fields are converted in turn.
nlohmann::json valueJson(const AnswerValue& value);

nlohmann::json recordJson(const AnswerRecord& record) {
  nlohmann::json object = nlohmann::json::object();
  for (const AnswerField& field : record) {
    object[field.name] = valueJson(field.value);
  }
  return object;
}

nlohmann::json valueJson(const AnswerValue& value) {
  return std::visit(
      [](const auto& held) -> nlohmann::json {
        // The branch is chosen at compile time for each type the variant can hold: a nested record
        // goes back through recordJson, the other types rely on the JSON library's own conversion.
        if constexpr (std::is_same_v<std::decay_t<decltype(held)>, AnswerRecord>) {
          return recordJson(held);
        } else {
          return held;
        }
      },
      value);
}

}  // namespace

namespace {

// What a split search adds to the count: the share it was, and how far it got when stopped;
// or that the count by frontiers was stopped.
std::string splitText(const FigureRun& run) {
  std::string text;
  // index counts from 0 and is shown from 1: index 1 of count 4, with 3 of 16 parts and 500 nodes,
  // gives " (part 2/4: 3 of 16 parts, 500 nodes)". Without split the text closes after "2/4".
  if (run.share) {
    text +=
        " (part " + std::to_string(run.share->index + 1) + "/" + std::to_string(run.share->count);
    if (run.split) {
      text += ": " + std::to_string(run.split->partsInShare) + " of " +
              std::to_string(run.split->partCount) + " parts, " + std::to_string(run.split->nodes) +
              " nodes";
    }
    text += ")";
  }
  // Tested before stopped() because the other branch reads run.split without a check: a run for
  // which stopped() holds must have split set unless frontierStopped is.
  if (run.frontierStopped) {
    text += " (partial: the count by frontiers was stopped)";
  } else if (run.stopped()) {
    text += " (partial: " + std::to_string(run.split->partsDone) + " of " +
            std::to_string(run.split->partsInShare) + " parts done)";
  }
  return text;
}

}  // namespace

std::string countLine(const FigureRun& run) {
  return shownName(run.name) + ": " + verdictText(verdictOf(run)) + splitText(run);
}

nlohmann::json figureJson(const FigureRun& run) {
  if (run.status == FigureStatus::Error) {
    return errorJson(run);
  }
  nlohmann::json object = recordJson(answerRecord(run));
  object["file"] = nameJson(run.name);
  return object;
}

nlohmann::json cellsJson(const Structure& box, const std::vector<std::uint32_t>& cells) {
  // Starts as an array so that an empty list of cells gives [] and not null.
  nlohmann::json list = nlohmann::json::array();
  for (const std::uint32_t cell : cells) {
    const auto [x, y, z] = box.cellCoordinates(static_cast<std::int32_t>(cell));
    list.push_back({x, y, z});
  }
  return list;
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
  if (run.status == FigureStatus::Error) {
    writeLine(io.err, diagnosticOf(run.problem, run.name));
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

std::optional<ReadFigure> readOrReport(CommandIo& io, const std::string& name,
                                       const PieceSet& pieces) {
  return reportedReading(io, name, readFigureInput(name, pieces));
}

std::optional<ReadFigure> reportedReading(CommandIo& io, const std::string& name,
                                          FigureReading reading) {
  if (const auto* problem = std::get_if<FigureProblem>(&reading)) {
    writeLine(io.err, diagnosticOf(*problem, name));
    io.raise(kBadInput);
    return std::nullopt;
  }
  return std::get<ReadFigure>(std::move(reading));
}

std::optional<FigureRun> answerOrReport(CommandIo& io, const std::string& name,
                                        const FigureRequest& request, const PieceSet& pieces) {
  FigureRun run = answerFile(name, request, pieces);
  if (run.status == FigureStatus::Error) {
    writeLine(io.err, diagnosticOf(run.problem, name));
    io.raise(kBadInput);
    return std::nullopt;
  }
  return run;
}

}  // namespace soma::cli
