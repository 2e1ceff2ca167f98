#include "cli/solve_command.h"

#include <memory>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "cli/figure_report.h"
#include "cli/figure_run.h"
#include "cli/number_option.h"
#include "cli/solution_list.h"
#include "render/layered_text.h"

namespace soma::cli {
namespace {

struct SolveOptions {
  std::string file;
  std::uint32_t maxSolutions = kNoCap;
  SolutionList show = SolutionList::parse("1");
  bool showGiven = false;  // the default "1" asks for nothing that may be missing
  bool json = false;
};

// A solution as JSON: its number and each piece's cells as [x, y, z] in the
// figure's box.
nlohmann::json solutionJson(const SomaMatrix& matrix, const SolutionRows& rows,
                            std::uint64_t number) {
  const Structure& box = matrix.structure();
  nlohmann::json pieces = nlohmann::json::object();
  for (const auto& [letter, cells] : matrix.decode(rows)) {
    nlohmann::json& list = pieces[std::string(1, letter)] = nlohmann::json::array();
    for (const std::uint32_t cell : cells) {
      const auto index = static_cast<std::int32_t>(cell);
      const std::int32_t z = index % box.dimZ();
      const std::int32_t y = index / box.dimZ() % box.dimY();
      const std::int32_t x = index / box.dimZ() / box.dimY();
      list.push_back({x, y, z});
    }
  }
  return {{"number", number}, {"pieces", pieces}};
}

std::string missingSolutionMessage(const SolveOptions& options, const FigureRun& run) {
  const std::uint64_t missing = options.show.firstMissing(run.solutionCount);
  std::string message =
      "soma solve: --show asks for solution " + std::to_string(missing) + ", but " + run.name;
  if (run.capped({options.maxSolutions})) {
    return message + " was searched only up to " + solutionCountText(run.solutionCount) +
           " (--max " + std::to_string(options.maxSolutions) + ")";
  }
  return message + " has " + (run.solutionCount == 0 ? "no solution" : "only ") +
         (run.solutionCount == 0 ? "" : solutionCountText(run.solutionCount));
}

void printShown(CommandIo& io, const FigureRun& run, const std::vector<std::uint64_t>& numbers) {
  for (const std::uint64_t number : numbers) {
    writeLine(io.out, "Solution " + std::to_string(number));
    printSolution(run.matrix->structure(), run.matrix->decode(run.solutions[number - 1]), io.out);
  }
}

void runSolve(const SolveOptions& options, CommandIo& io) {
  const FigureRun run = runFigure(options.file, {options.maxSolutions, true});
  std::optional<std::vector<std::uint64_t>> shown;
  if (run.status != FigureStatus::kError) {
    shown = options.show.numbers(run.solutionCount);
    if (!shown && !options.showGiven) {
      shown.emplace();
    }
  }
  if (!options.json || !shown) {
    reportFigure(io, run, options.json);
  } else {
    nlohmann::json object = figureJson(run);
    nlohmann::json& list = object["shown"] = nlohmann::json::array();
    for (const std::uint64_t number : *shown) {
      list.push_back(solutionJson(*run.matrix, run.solutions[number - 1], number));
    }
    writeJsonLine(io.out, object);
  }
  if (run.status == FigureStatus::kError) {
    return;
  }
  if (!shown) {
    writeLine(io.err, missingSolutionMessage(options, run));
    io.raise(kUsageError);
    return;
  }
  if (!options.json) {
    printShown(io, run, *shown);
  }
}

}  // namespace

void addSolveCommand(CLI::App& soma, CommandIo& io) {
  auto options = std::make_shared<SolveOptions>();
  CLI::App* solve = soma.add_subcommand("solve", "Solve a figure and print its solutions");
  solve->add_option("FILE", options->file, "Figure file ('-' is standard input)")
      ->type_name("")
      ->required();
  solve->add_option("--max", options->maxSolutions, "Stop after N solutions (default: all)")
      ->type_name("N")
      ->check(wholeNumber(1, kNoCap));
  solve
      ->add_option_function<std::string>(
          "--show",
          [options](const std::string& text) {
            options->show = SolutionList::parse(text);
            options->showGiven = true;
          },
          "Solutions to print: all, none or a list such as 1,5,7-9 (default: 1)")
      ->type_name("LIST")
      ->check(CLI::Validator(
          [](std::string& text) {
            try {
              SolutionList::parse(text);
              return std::string();
            } catch (const std::invalid_argument& error) {
              return std::string(error.what());
            }
          },
          ""));
  solve->add_flag("--json", options->json, "One JSON object, with the solutions shown");
  solve->footer(
      "Solves FILE and prints its count line, as 'soma count' does, then for each\n"
      "solution asked for a line 'Solution K' and the dialogue's display of solution K,\n"
      "layer by layer: the same bytes the dialogue prints when asked for K. K numbers\n"
      "the solutions in the dialogue's order, from 1. --max caps the search as the\n"
      "dialogue's cap does; the count line then gives the number found.\n"
      "\n"
      "--show asks for solutions by number, in the order given (repeats allowed), or\n"
      "all or none. Without it the first solution is shown, if there is one. A number\n"
      "beyond the solutions found is a usage error: the count line is printed, no\n"
      "solution is, and the exit status is 2.\n"
      "\n"
      "--json prints one object: the fields of 'soma count --json' and shown, a list of\n"
      "{number, pieces}, pieces mapping each letter to its cells as [x, y, z] in the\n"
      "figure's box (x the layer, from 0).\n"
      "\n"
      "Exit status: 0 on success; 1 when FILE could not be opened or read, or is not a\n"
      "figure; 2 for a usage error.\n"
      "\n"
      "Examples:\n"
      "  soma solve figures/camel.txt\n"
      "  soma solve --max 10 --show 1,5,7-9 figures/cube.txt\n"
      "  soma solve --show none --json figures/staircase.txt");
  solve->callback([options, &io] { runSolve(*options, io); });
}

}  // namespace soma::cli
