/*
 * Registers the `puzzle` subcommand and, when it is chosen, turns one figure into a puzzle and
 * writes the result. The parsed options live in a shared PuzzleOptions that the callback hands to
 * runPuzzleCommand. That function refuses unsuitable piece sets, leaves reading and searching to
 * runPuzzle, and builds the picture once for both forms of output. Diagnostics about the figure
 * are already on standard error when runPuzzle returns nothing, so only their JSON form is written
 * here.
 */
#include "cli/puzzle_command.h"

#include <memory>
#include <ostream>
#include <stdexcept>
#include <string>

#include <nlohmann/json.hpp>

#include "cli/figure_report.h"
#include "cli/file_name.h"
#include "cli/number_option.h"
#include "cli/output_file.h"
#include "cli/piece_set_option.h"
#include "cli/puzzle_run.h"
#include "parallel/ordered_work.h"
#include "soma/figure_code.h"

namespace soma::cli {
namespace {

struct PuzzleOptions {
  std::string file;
  bool json = false;
  // "-" stands for standard output, so `-o -` behaves as if the option were not given.
  std::string output = "-";
  PieceSetChoice set;
  unsigned jobs = defaultJobs();
};

// The given pieces, in the order of the solution's rows, each its letter and its cells in the
// figure's box, as `soma solve --json` gives a solution's.
nlohmann::json givenJson(const PuzzleRun& run) {
  const SomaMatrix& matrix = *run.figure.matrix;
  nlohmann::json pieces = nlohmann::json::array();
  // Each entry is a row index into the matrix's placements. Pieces the file placed itself are not
  // listed here; collectPlaced adds those to the picture separately.
  for (const std::uint32_t row : run.puzzle.given) {
    const Placement& placement = matrix.placements()[row];
    const std::span<const std::uint32_t> cubes = placement.cubes();
    pieces.push_back({{"letter", std::string(1, letterOfPiece(placement.piece))},
                      {"cells", cellsJson(matrix.structure(), {cubes.begin(), cubes.end()})}});
  }
  return pieces;
}

nlohmann::json puzzleJson(const PuzzleRun& run, const std::string& picture) {
  const Puzzle& puzzle = run.puzzle;
  std::uint64_t smaller = 0;
  // There is one count for each size, from 0 pieces up: counts of 1, 7 and 21 would make a total
  // of 29.
  for (const std::uint64_t sets : puzzle.smallerSets) {
    smaller += sets;
  }
  // The solution is stored from 0 and printed from 1, so a stored 4 comes out as 5. With nothing
  // given, the figure has a single solution and the number is fixed at 1 without reading the
  // field.
  return {{"file", nameJson(run.name)},
          {"code", codeOf(canonicalForm(run.figure.matrix->structure()))},
          {"solutions", puzzle.solutions},
          {"solution", puzzle.given.empty() ? 1 : puzzle.solution + 1},
          {"given", puzzle.given.size()},
          {"cubes_given", puzzle.cubesGiven},
          {"pieces", givenJson(run)},
          {"smaller_sets", smaller},
          {"smaller_sets_by_size", puzzle.smallerSets},
          {"tied_sets", puzzle.tiedSets},
          {"picture", picture}};
}

void runPuzzleCommand(const PuzzleOptions& options, CommandIo& io) {
  const PieceSet pieces = options.set.pieces();
  // Checked before the file is read, since a picture has just two cases to tell copies apart: VV
  // passes, while VVV stops here as a usage error, with no JSON object even under --json.
  if (pieces.mostCopies() > PrePlacement::kMostMarkedCopies) {
    throw CLI::ValidationError(
        "a puzzle's picture marks at most two copies of a piece (upper and lower case): give "
        "--pieces with no letter more than twice");
  }
  PuzzleFault fault;
  const std::optional<PuzzleRun> run = runPuzzle(options.file, pieces, options.jobs, io, &fault);
  if (!run) {
    // The exit status is already raised by now, but a JSON reader still gets one object: solutions
    // is null when no figure was read, and a number, possibly 0, when the figure was read but
    // refused.
    if (options.json) {
      writeJsonLine(io.out, {{"file", nameJson(options.file)},
                             {"solutions", fault.solutions ? nlohmann::json(*fault.solutions)
                                                           : nlohmann::json(nullptr)},
                             {"pieces", nullptr},
                             {"error", fault.what}});
    }
    return;
  }
  const std::string picture = puzzlePicture(*run, pieces);
  if (options.json) {
    writeJsonLine(io.out, puzzleJson(*run, picture));
  }
  // With --json and a named output both are written, the object first, so a failed write here
  // leaves the object printed and shows only on standard error and in the exit status.
  if (options.output != "-") {
    try {
      replaceFile(options.output, picture);
    } catch (const std::runtime_error& failure) {
      writeLine(io.err, failure.what());
      io.raise(kBadInput);
    }
  } else if (!options.json) {
    // Skipped under --json, where the object already carries the picture and has standard output
    // to itself.
    io.out << picture << std::flush;
  }
}

}  // namespace

void addPuzzleCommand(CLI::App& soma, CommandIo& io) {
  // Shared because the option bindings point into it and the callback runs after this function has
  // returned; the callback's copy keeps it alive. io is captured by reference and has to outlive
  // the parse.
  auto options = std::make_shared<PuzzleOptions>();
  CLI::App* puzzle = soma.add_subcommand(
      "puzzle", "Give the fewest pieces that leave a figure one solution: a puzzle");
  puzzle->add_option("FILE", options->file, "Figure file ('-' is standard input) or code")
      ->type_name("")
      ->required();
  puzzle->add_flag("--json", options->json, "One JSON object: the pieces given and the proof");
  puzzle->add_option("-o,--output", options->output, "Write the puzzle's picture to OUT")
      ->type_name("OUT");
  addPieceSetOptions(*puzzle, options->set);
  puzzle
      ->add_option("-j,--jobs", options->jobs,
                   "Threads keeping and looking through the solutions (default: every core)")
      ->type_name("N")
      ->transform(wholeNumber(1, 1024));
  puzzle->footer(
      "Finds the fewest pieces of one solution that, placed beforehand, leave the\n"
      "figure exactly one solution, and writes the puzzle as a picture file: the\n"
      "figure with those pieces marked by their letters, after a comment that names\n"
      "them. 'soma count' reads it back as 1 solution; 'soma draw --puzzle' draws it\n"
      "as a card to print. Pieces the file places itself stay placed.\n"
      "\n"
      "Every solution is looked at: a set of pieces of solution S leaves one solution\n"
      "when no other solution holds them all. Of the smallest such sets, the one that\n"
      "gives the least away is given: the fewest cubes (a V has 3, the others 4), then\n"
      "the letters first in the order A B L P T V Z, then the solution first in the\n"
      "dialogue's numbering. A figure with one solution needs no piece; one with none\n"
      "has no puzzle. At most 1000000 solutions are kept (about 100 MB).\n"
      "\n"
      "--json prints one object instead of the picture: file, code, solutions,\n"
      "solution (its number in the dialogue's order), given (how many pieces),\n"
      "cubes_given, pieces (each letter and cells as [x, y, z] in the figure's box, as\n"
      "in 'soma solve --json'), smaller_sets (every set of fewer pieces drawn from the\n"
      "solutions, each shown to leave two solutions or more), smaller_sets_by_size\n"
      "(of 0, 1, ... pieces), tied_sets (the smallest sets the choice was made among)\n"
      "and picture. A file without puzzle has pieces null and error, with solutions\n"
      "null when it gave no figure.\n"
      "\n"
      "Exit status: 0 when the puzzle was made; 1 when FILE could not be read, is not\n"
      "a figure, has no solution or too many, or OUT cannot be written; 2 for a usage\n"
      "error.\n"
      "\n"
      "Examples:\n"
      "  soma puzzle figures/cube.txt > cube-puzzle.txt\n"
      "  soma count cube-puzzle.txt\n"
      "  soma puzzle --json figures/dog.txt");
  puzzle->callback([options, &io] { runPuzzleCommand(*options, io); });
}

}  // namespace soma::cli
