#include "cli/solve_command.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <ostream>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

#include "assembly/building_order.h"
#include "cli/figure_report.h"
#include "cli/figure_run.h"
#include "cli/file_name.h"
#include "cli/interrupt.h"
#include "cli/memory_option.h"
#include "cli/number_option.h"
#include "cli/piece_set_option.h"
#include "cli/search_threads.h"
#include "cli/solution_list.h"
#include "cli/split_control.h"
#include "parallel/ordered_work.h"
#include "render/layered_text.h"

namespace soma::cli {
namespace {

struct SolveOptions {
  std::string file;
  std::uint32_t maxSolutions = kAllSolutions;
  unsigned jobs = defaultJobs();
  SolutionList show = SolutionList::parse("1");
  bool showGiven = false;  // the default "1" asks for nothing that may be missing
  bool json = false;
  bool steps = false;     // with --json: each shown solution's building order
  bool distinct = false;  // --show counts the distinct solutions
  PieceSetChoice pieces;
  SplitOptions split;  // only --progress: a listing has no share and no checkpoint
  MemoryChoice memory;
};

// A solution as JSON: its number and each piece's cells as [x, y, z] in the figure's box. One
// full set maps each letter to its cells, as always; any other set maps each letter to the
// list of its copies, each copy its own list of cells, by lowest cell (the order in which the
// display shows the first copy in upper case and the second in lower), so that a program can
// rebuild every placement.
nlohmann::json solutionJson(const SomaMatrix& matrix, const SolutionRows& rows,
                            std::uint64_t number) {
  const Structure& box = matrix.structure();
  nlohmann::json pieces = nlohmann::json::object();
  if (matrix.pieces().isOneFullSet()) {
    for (const auto& [letter, cells] : matrix.decode(rows)) {
      pieces[std::string(1, letter)] = cellsJson(box, cells);
    }
  } else {
    for (const PieceCopy& copy : matrix.decodeCopies(rows)) {
      nlohmann::json& copies = pieces[std::string(1, copy.letter)];
      if (copies.is_null()) {
        copies = nlohmann::json::array();
      }
      copies.push_back(cellsJson(box, copy.cells));
    }
  }
  return {{"number", number}, {"pieces", pieces}};
}

// A solution's building order as JSON: each step's piece, its cells, the unit vector from its
// place towards where it comes from (null when no straight move brings it in) and whether it
// rests as it lands, in the axes of the cells.
nlohmann::json stepsJson(const SomaMatrix& matrix, const SolutionRows& rows) {
  const Structure& box = matrix.structure();
  nlohmann::json steps = nlohmann::json::array();
  for (const BuildingStep& step : buildingOrder(box, matrix.decodeCopies(rows))) {
    nlohmann::json from = nullptr;
    if (step.from) {
      from = {int{step.from->x}, int{step.from->y}, int{step.from->z}};
    }
    steps.push_back({{"piece", std::string(1, step.letter)},
                     {"cells", cellsJson(box, step.cells)},
                     {"from", from},
                     {"rests", step.rests()}});
  }
  return steps;
}

// The layered text of a solution: the dialogue's display, each copy of a piece the set holds
// twice in its own case so that the text reads back as this very solution.
void printShownSolution(const SomaMatrix& matrix, std::span<const std::uint32_t> rows,
                        std::ostream& out) {
  printSolution(matrix.structure(), matrix.decodeCopies(rows), matrix.pieces(), out);
}

// The solutions --show numbers: all of them, or with --distinct the first member of each
// class, as indices into run.solutions.
std::uint64_t showableCount(const FigureRun& run) {
  return run.distinct ? run.distinct->count : run.solutionCount;
}

// The number, in the search's order, of the solution --show's `number` shows.
std::uint64_t solutionNumber(const FigureRun& run, std::uint64_t number) {
  return run.distinct ? std::uint64_t{run.distinct->firstMembers[number - 1]} + 1 : number;
}

std::string missingSolutionMessage(const SolveOptions& options, const FigureRun& run) {
  const std::uint64_t missing = options.show.firstMissing(showableCount(run));
  if (run.distinct) {
    const std::uint64_t count = run.distinct->count;
    std::string message = "soma solve: --show asks for distinct solution " +
                          std::to_string(missing) + ", but " + shownName(run.name) + " has ";
    message += count == 0 ? "no solution"
                          : "only " + std::to_string(count) +
                                (count == 1 ? " distinct solution" : " distinct solutions");
    if (run.capped(options.maxSolutions)) {
      message += " among the " + solutionCountText(run.solutionCount) + " searched (--max " +
                 std::to_string(options.maxSolutions) + ")";
    }
    return message;
  }
  std::string message = "soma solve: --show asks for solution " + std::to_string(missing) +
                        ", but " + shownName(run.name);
  if (run.capped(options.maxSolutions)) {
    return message + " was searched only up to " + solutionCountText(run.solutionCount) +
           " (--max " + std::to_string(options.maxSolutions) + ")";
  }
  return message + " has " + (run.solutionCount == 0 ? "no solution" : "only ") +
         (run.solutionCount == 0 ? "" : solutionCountText(run.solutionCount));
}

// Of the numbers asked for, those whose solutions a search cut short has kept.
std::vector<std::uint64_t> keptAmong(const FigureRun& run, std::vector<std::uint64_t> numbers) {
  std::erase_if(numbers, [&run](std::uint64_t number) {
    return run.keptSolution(solutionNumber(run, number)) == nullptr;
  });
  return numbers;
}

// Prints the solutions asked for, up to an interrupt (when the search was
// not cut short by one already: then what it found is shown whole, and a
// second Ctrl-C ends the process at once); returns how many it printed.
std::size_t printShown(CommandIo& io, const FigureRun& run,
                       const std::vector<std::uint64_t>& numbers, bool cutShort) {
  std::size_t printed = 0;
  for (const std::uint64_t number : numbers) {
    if (!cutShort && interruptNoted()) {
      break;
    }
    ++printed;
    const std::uint64_t solution = solutionNumber(run, number);
    writeLine(io.out, run.distinct ? "Distinct solution " + std::to_string(number) + " (solution " +
                                         std::to_string(solution) + ")"
                                   : "Solution " + std::to_string(number));
    printShownSolution(*run.matrix, *run.keptSolution(solution), io.out);
  }
  return printed;
}

// The listing of an interrupted run ends with a line that says so, in the
// listing itself, so that a file it went to says it too; then the process
// ends by the signal.
[[noreturn]] void endCutShort(CommandIo& io, std::size_t printed) {
  writeLine(io.out, "Listing cut short by an interrupt: " + std::to_string(printed) +
                        (printed == 1 ? " solution shown" : " solutions shown"));
  io.out << std::flush;
  io.err << std::flush;
  endAsInterrupted();
}

// The solutions a finite --show list asks for, increasing and once each: only those are kept,
// so that one solution far down the list costs the walk to it, not the memory of all before it.
std::vector<std::uint64_t> askedNumbers(const SolutionList& show) {
  const std::optional<std::uint64_t> largest = show.largest();
  if (!largest || *largest == 0) {
    return {};
  }
  std::vector<std::uint64_t> numbers = show.numbersWithin(*largest);
  std::sort(numbers.begin(), numbers.end());
  numbers.erase(std::unique(numbers.begin(), numbers.end()), numbers.end());
  return numbers;
}

// The figure searched, its solutions kept up to the last one shown (all with --distinct, to
// class them). A set's split search shows its progress and stops at an interrupt with the
// solutions of the parts it finished in order; the progress line is gone before the listing
// starts.
FigureRun searchedFigure(const SolveOptions& options, const PieceSet& pieces, CommandIo& io) {
  SplitControl control(options.split, io);
  const bool capped = options.maxSolutions != kAllSolutions;
  FigureRequest request{.mode = options.distinct ? AnswerMode::KeepClassed : AnswerMode::Keep,
                        .limit = options.maxSolutions,
                        .jobs = searchThreadsAtMost(options.jobs),
                        .hooks = control.hooks()};
  request.frontier = frontierPolicy(options.memory, io, options.file, &control);
  if (options.distinct) {
    // The first classes up to the last one shown: a set's few classes shown need not keep
    // all its solutions (one full set keeps them, its thousands cost nothing).
    request.first = capped ? kEverySolution : options.show.largest().value_or(kEverySolution);
  } else {
    request.first = capped ? options.maxSolutions : options.show.largest().value_or(kEverySolution);
    request.only = askedNumbers(options.show);
  }
  FigureRun run = answerFile(options.file, request, pieces);
  throwIfKeepRefused(run, capped ? "--max" : options.distinct ? "--distinct" : "--show");
  return run;
}

// Whether the solutions asked for are printed as the search finds them: a set other than one
// full set, listed without --max, --distinct or --json, by increasing numbers. Its count comes
// first (the frontier programme counts billions in a second), so that the count line and a
// number beyond it are known before any solution is; then the listing holds only the parts
// the threads are at, whatever the count.
bool listedAsFound(const SolveOptions& options, const PieceSet& pieces) {
  return !pieces.isOneFullSet() && !options.distinct && !options.json &&
         options.maxSolutions == kAllSolutions && options.show.increasing();
}

void listAsFound(const SolveOptions& options, const PieceSet& pieces, CommandIo& io) {
  SplitControl control(options.split, io);
  // A listing that can no longer be written (a full disk) stops the search, which would
  // otherwise print billions into nothing; the failure is reported as any other.
  SplitHooks hooks = *control.hooks();
  hooks.stopRequested = [&io, polled = hooks.stopRequested] {
    return !io.out.good() || (polled && polled());
  };
  const std::optional<std::uint64_t> largest = options.show.largest();
  FigureRun run = readFigureRun(options.file, pieces);
  // The count line comes first, and says whether there is anything to list.
  const auto counted = [&](const FigureAnswer&) {
    reportFigure(io, run, false);
    if (interruptNoted()) {
      endCutShort(io, 0);
    }
    if (options.show.firstMissing(run.solutionCount) != 0) {
      if (options.showGiven) {
        writeLine(io.err, missingSolutionMessage(options, run));
        io.raise(kUsageError);
      }
      return false;
    }
    return run.solutionCount != 0 && largest != 0;
  };
  std::uint64_t found = 0;
  std::size_t printed = 0;
  const auto print = [&](std::span<const std::uint32_t> rows) {
    ++found;
    if (!options.show.asks(found) || interruptNoted() || !io.out.good()) {
      return;
    }
    ++printed;
    control.writeWithoutProgress([&] {
      writeLine(io.out, "Solution " + std::to_string(found));
      printShownSolution(*run.matrix, rows, io.out);
    });
  };
  answerFigure(run, {.mode = AnswerMode::Stream,
                     .first = largest.value_or(kEverySolution),
                     .jobs = searchThreadsAtMost(options.jobs),
                     .hooks = &hooks,
                     .visit = print,
                     .counted = counted,
                     .frontier = frontierPolicy(options.memory, io, options.file, &control)});
  if (run.status == FigureStatus::Error) {
    reportFigure(io, run, false);
    return;
  }
  if (interruptNoted()) {
    endCutShort(io, printed);
  }
}

void solveAndShow(const SolveOptions& options, CommandIo& io) {
  const PieceSet pieces = options.pieces.pieces();
  if (listedAsFound(options, pieces)) {
    listAsFound(options, pieces, io);
    return;
  }
  const FigureRun run = searchedFigure(options, pieces, io);
  // A search cut short shows what it found of the solutions asked for.
  const bool cutShort = interruptNoted();
  std::optional<std::vector<std::uint64_t>> shown;
  if (run.status != FigureStatus::Error) {
    // Cut short, the count may hold solutions counted but not kept.
    shown = cutShort ? keptAmong(run, options.show.numbersWithin(showableCount(run)))
                     : options.show.numbers(showableCount(run));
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
      const std::uint64_t shownNumber = solutionNumber(run, number);
      nlohmann::json solution =
          solutionJson(*run.matrix, *run.keptSolution(shownNumber), shownNumber);
      if (run.distinct) {
        solution["distinct"] = number;
      }
      if (options.steps) {
        solution["steps"] = stepsJson(*run.matrix, *run.keptSolution(shownNumber));
      }
      list.push_back(std::move(solution));
    }
    writeJsonLine(io.out, object);
  }
  if (run.status == FigureStatus::Error) {
    return;
  }
  if (!shown) {
    writeLine(io.err, missingSolutionMessage(options, run));
    io.raise(kUsageError);
    return;
  }
  if (!options.json) {
    const std::size_t printed = printShown(io, run, *shown, cutShort);
    if (interruptNoted()) {
      endCutShort(io, printed);
    }
  }
}

void runSolve(const SolveOptions& options, CommandIo& io) {
  const DeferredInterrupt interruptible;
  solveAndShow(options, io);
  // Interrupted without a listing to end (JSON, or no figure): what was
  // printed is flushed before the process ends by the signal.
  if (interruptNoted()) {
    io.out << std::flush;
    io.err << std::flush;
    endAsInterrupted();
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
      ->transform(wholeNumber(1, kAllSolutions));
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
  CLI::Option* json =
      solve->add_flag("--json", options->json, "One JSON object, with the solutions shown");
  solve->add_flag("--steps", options->steps, "With --json, each shown solution's building order")
      ->needs(json);
  solve->add_flag("--distinct", options->distinct,
                  "Count the solutions up to the figure's symmetries; --show numbers those");
  addPieceSetOptions(*solve, options->pieces);
  solve
      ->add_option("-j,--jobs", options->jobs,
                   "Threads searching a set's parts (default: every core)")
      ->type_name("N")
      ->transform(wholeNumber(1, 1024));
  solve->add_flag("--progress", options->split.progress,
                  "Show a set's search progress on standard error (always on a terminal)");
  addMemoryOption(*solve, options->memory);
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
      "figure's box (x the layer, from 0). For a set other than one full set, each\n"
      "letter maps to the list of its copies, each copy its own list of cells, the\n"
      "copy shown in upper case first.\n"
      "\n"
      "--steps, with --json, adds to each shown solution steps, its building order as\n"
      "'soma draw --steps' draws it: a list of {piece, cells, from, rests}, from the\n"
      "unit vector [dx, dy, dz] pointing from the piece's place to where it comes from\n"
      "([1, 0, 0] is from straight above), null when no straight move brings it in,\n"
      "rests whether it lands on the table or on a piece already placed.\n"
      "\n"
      "--distinct treats two solutions as one when a turn or mirror maps the figure\n"
      "onto itself, each pre-placed piece onto its own cells as the same piece, and\n"
      "one solution onto the other; a mirror swaps A and B, so with an A or a B\n"
      "pre-placed only turns join solutions. The count line gains 'D distinct',\n"
      "and --show K shows distinct solution K: a line 'Distinct solution K (solution M)'\n"
      "and the display of solution M, the first in the dialogue's order of its class;\n"
      "classes are numbered in the order of their first solutions (in JSON, shown items\n"
      "also carry distinct: K). With --max, only the solutions found are classed.\n"
      "\n"
      "--pieces LETTERS or --sets N builds FILE from other pieces (see 'soma count\n"
      "--help'); each cube shows the letter of its piece, the second copy of a piece\n"
      "the set holds twice in lower case, as a picture places it, so that a solution\n"
      "shown reads back. Solutions come in the order of the search for sets\n"
      "(docs/piece-sets.md): one full set keeps the dialogue's. Without --max, a set\n"
      "keeps only the solutions shown, and counts the rest as 'soma count' does; all,\n"
      "or numbers in increasing order, are printed as the search finds them; --memory\n"
      "SIZE bounds that count by frontiers, as for 'soma count'.\n"
      "\n"
      "--progress shows the share of a set's search done on standard error, as 'soma\n"
      "count' does (always when that is a terminal). Ctrl-C stops the search or the\n"
      "listing: what was printed stays, the count line of a search cut short says\n"
      "(partial: D of P parts done) and the solutions shown are the first ones found,\n"
      "and a last line says 'Listing cut short by an interrupt: K solutions shown'\n"
      "(JSON: partial, with the solutions found); the process ends by the signal.\n"
      "\n"
      "Exit status: 0 on success; 1 when FILE could not be opened or read, or is not a\n"
      "figure; 2 for a usage error.\n"
      "\n"
      "Examples:\n"
      "  soma solve figures/camel.txt\n"
      "  soma solve --max 10 --show 1,5,7-9 figures/cube.txt\n"
      "  soma solve --show none --json figures/staircase.txt\n"
      "  soma solve --distinct --show 1-3 figures/cube.txt");
  solve->callback([options, &io] { runSolve(*options, io); });
}

}  // namespace soma::cli
