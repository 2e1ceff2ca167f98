#include "cli/draw_command.h"

#include <algorithm>
#include <cctype>
#include <memory>
#include <optional>
#include <ostream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "assembly/building_order.h"
#include "cli/figure_input.h"
#include "cli/figure_report.h"
#include "cli/figure_run.h"
#include "cli/file_name.h"
#include "cli/memory_option.h"
#include "cli/number_option.h"
#include "cli/output_file.h"
#include "cli/piece_set_option.h"
#include "cli/puzzle_card_drawing.h"
#include "cli/search_threads.h"
#include "parallel/ordered_work.h"
#include "render/html_gallery.h"
#include "render/pieces_picture.h"
#include "render/steps_picture.h"
#include "render/svg_picture.h"

namespace soma::cli {
namespace {

struct DrawOptions {
  std::string file;
  std::uint32_t solution = 0;  // 0: none asked for
  bool steps = false;
  bool all = false;
  bool distinct = false;
  bool puzzle = false;  // --puzzle: the card of FILE's puzzle (cli/puzzle_card_drawing.h)
  std::uint32_t maxPictures = kAllSolutions;
  bool maxGiven = false;
  // --shapes: the picture of the seven pieces. `--pieces` without letters, its first
  // spelling, still asks for it; messages name the flag as the user wrote it.
  bool shapes = false;
  std::string shapesFlag = "--shapes";
  PieceSetChoice set;             // --pieces LETTERS or --sets N: what FILE is built from
  MemoryChoice memory;            // --memory SIZE: the count of a set by frontiers
  unsigned jobs = defaultJobs();  // threads of a set's search
  std::string output = "-";
  bool outputGiven = false;  // without -o: standard output, unless it is a terminal
};

// The counts as the count line gives them, without the line's "NAME: ".
std::string countsText(const FigureRun& run) {
  return verdictText(verdictOf(run));
}

// Sets the status without throwing; the caller still has to return nothing, or output would be
// written after the message.
void reportProblem(CommandIo& io, const std::string& message, ExitStatus status) {
  writeLine(io.err, message);
  io.raise(status);
}

// The pieces a file places, each copy apart, as the pictures of solutions show them: the
// upper-case cells of a letter are its first copy, the lower-case cells its second.
PieceCopies placedCopies(const PrePlacement& fixed) {
  PieceCopies copies;
  for (std::uint8_t piece = 0; piece < pieceCount; ++piece) {
    const std::span<const Placement> placed = fixed.of(piece);
    // A piece the file does not place has an empty span and adds nothing. The result is ordered by
    // piece, then by copy, with the copy number counted from 0.
    for (std::size_t copy = 0; copy < placed.size(); ++copy) {
      const std::span<const std::uint32_t> cubes = placed[copy].cubes();
      copies.push_back(
          {letterOfPiece(piece), static_cast<std::uint8_t>(copy), {cubes.begin(), cubes.end()}});
    }
  }
  return copies;
}

std::optional<std::string> drawFigure(const DrawOptions& options, CommandIo& io) {
  const std::optional<ReadFigure> read = readOrReport(io, options.file, options.set.pieces());
  if (!read) {
    return std::nullopt;
  }
  const ReadFigure& figure = *read;
  PictureOptions picture;
  picture.title = "The figure " + options.file;
  if (options.set.pieces().isOneFullSet() || figure.fixed.empty()) {
    return markedFigurePicture(figure.file.figure, figure.file.marks, picture);
  }
  return solutionPicture(figure.file.figure, placedCopies(figure.fixed), picture);
}

// The figure answered as asked, or nothing after a diagnostic; a keep the path refuses is the
// usage error of `option`.
std::optional<FigureRun> answeredFigure(const DrawOptions& options, FigureRequest request,
                                        const std::string& option, CommandIo& io) {
  request.frontier = frontierPolicy(options.memory, io, options.file);
  request.jobs = searchThreadsAtMost(options.jobs);
  std::optional<FigureRun> run = answerOrReport(io, options.file, request, options.set.pieces());
  if (run) {
    throwIfKeepRefused(*run, option);
  }
  return run;
}

std::optional<std::string> drawSolution(const DrawOptions& options, CommandIo& io) {
  const std::optional<FigureRun> run = answeredFigure(
      options, {.mode = AnswerMode::Keep, .limit = options.solution, .only = {options.solution}},
      "--solution", io);
  if (!run) {
    return std::nullopt;
  }
  if (run->solutionCount < options.solution) {
    reportProblem(io,
                  "soma draw: --solution asks for solution " + std::to_string(options.solution) +
                      ", but " + shownName(options.file) + " has " +
                      (run->solutionCount == 0 ? countsText(*run)
                                               : "only " + solutionCountText(run->solutionCount)),
                  kUsageError);
    return std::nullopt;
  }
  const Structure& figure = run->matrix->structure();
  const std::vector<std::uint32_t>& rows = *run->keptSolution(options.solution);
  PictureOptions picture;
  picture.title = "Solution " + std::to_string(options.solution) + " of " + options.file;
  const PieceCopies solution = run->matrix->decodeCopies(rows);
  if (!options.steps) {
    return solutionPicture(figure, solution, picture);
  }
  picture.title = "Building solution " + std::to_string(options.solution) + " of " + options.file;
  return stepsPicture(figure, solution, buildingOrder(figure, solution), picture);
}

// The page's pictures: every solution, or the first member of each class of
// distinct solutions, as (caption, solution index).
std::vector<std::pair<std::string, std::uint64_t>> galleryPictures(const FigureRun& run) {
  std::vector<std::pair<std::string, std::uint64_t>> pictures;
  if (run.distinct) {
    const std::vector<std::uint32_t>& firstMembers = run.distinct->firstMembers;
    for (std::size_t k = 0; k < firstMembers.size(); ++k) {
      // Captions count from 1, indices from 0: if the second class starts at index 4, its caption
      // is "Distinct solution 2 (solution 5)" and its index stays 4.
      pictures.emplace_back("Distinct solution " + std::to_string(k + 1) + " (solution " +
                                std::to_string(firstMembers[k] + 1) + ")",
                            firstMembers[k]);
    }
    return pictures;
  }
  // Runs over the solutions kept, not solutionCount, because galleryRun may keep fewer than it
  // counted.
  for (std::uint64_t k = 0; k < run.solutions.size(); ++k) {
    pictures.emplace_back("Solution " + std::to_string(k + 1), k);
  }
  return pictures;
}

// The most pictures a page of a set's solutions holds without --max: some hundreds of
// megabytes of HTML, more than any browser shows with ease.
constexpr std::uint64_t kLargestGallery = 100000;

// The figure of a gallery, searched. A set other than one full set is counted first, without
// walking its solutions (by the method that pays), and only the solutions drawn are kept: two
// sets' figures have billions, which no page shows and no memory holds. Without --max, a set
// with more than kLargestGallery solutions is a usage error that says how to draw some.
std::optional<FigureRun> galleryRun(const DrawOptions& options, CommandIo& io) {
  if (options.distinct) {
    // With --max, only the first classes' members are looked for: a set's first few classes
    // need not keep all its solutions.
    return answeredFigure(
        options,
        {.mode = AnswerMode::KeepClassed,
         .first = options.maxGiven ? std::uint64_t{options.maxPictures} : kEverySolution},
        "--distinct", io);
  }
  FigureRequest request{.mode = AnswerMode::Keep};
  if (options.maxGiven) {
    request.first = options.maxPictures;
  } else {
    request.mostKept = kLargestGallery;
  }
  if (options.maxGiven) {
    return answeredFigure(options, request, "--max", io);
  }
  request.frontier = frontierPolicy(options.memory, io, options.file);
  request.jobs = searchThreadsAtMost(options.jobs);
  std::optional<FigureRun> run = answerOrReport(io, options.file, request, options.set.pieces());
  if (run && run->keepRefused) {
    reportProblem(io,
                  "soma draw: --all would draw " + std::to_string(run->keepRefused->solutions) +
                      " pictures of " + shownName(options.file) +
                      "; give --max N to draw the first N",
                  kUsageError);
    return std::nullopt;
  }
  return run;
}

std::optional<std::string> drawGallery(const DrawOptions& options, CommandIo& io) {
  const std::optional<FigureRun> run = galleryRun(options, io);
  if (!run) {
    return std::nullopt;
  }
  const std::vector<std::pair<std::string, std::uint64_t>> pictures = galleryPictures(*run);
  std::string counts = countsText(*run);
  const std::uint64_t showable = run->distinct ? run->distinct->count : run->solutionCount;
  if (pictures.size() < showable) {
    counts += "; the first " + std::to_string(pictures.size()) + " shown";
  }
  std::ostringstream page;
  GalleryWriter gallery(
      page, run->matrix->structure(), options.file, counts,
      static_cast<Tone>(std::min<std::uint32_t>(options.set.pieces().mostCopies(), toneCount)));
  for (const auto& [caption, index] : pictures) {
    gallery.add(caption, run->matrix->decodeCopies(*run->keptSolution(index + 1)));
  }
  gallery.finish();
  return page.str();
}

std::optional<std::string> drawn(const DrawOptions& options, CommandIo& io) {
  if (options.puzzle) {
    if (options.shapes) {
      throw CLI::ValidationError("--puzzle draws the card of FILE's puzzle, not the pieces");
    }
    return drawPuzzleCard(options.file, options.set.pieces(), options.jobs, io);
  }
  if (options.shapes) {
    PictureOptions picture;
    picture.title = "The seven SOMA pieces";
    return piecesPicture(picture);
  }
  if (options.all || options.distinct) {
    return drawGallery(options, io);
  }
  if (options.solution != 0) {
    return drawSolution(options, io);
  }
  return drawFigure(options, io);
}

void runDraw(const DrawOptions& options, CommandIo& io) {
  if (!options.shapes && options.file.empty()) {
    throw CLI::ValidationError("a FILE to draw is needed (or --shapes)");
  }
  if (options.shapes && !options.file.empty()) {
    throw CLI::ValidationError(options.shapesFlag + " draws the pieces alone, without a FILE");
  }
  if (options.shapes && (options.solution != 0 || options.all || options.distinct)) {
    throw CLI::ValidationError(
        (options.shapesFlag == "--shapes" ? "--shapes" : "--pieces without LETTERS") +
        std::string(" draws the pieces alone, without --solution, --all or --distinct"));
  }
  if (options.maxGiven && !options.all && !options.distinct) {
    throw CLI::ValidationError("--max requires --all or --distinct");
  }
  // As compressors do: markup poured onto a terminal helps no one and can
  // leave it in a strange state. Asked for in so many words, it is written.
  if (!options.outputGiven && writesToTerminal(io.out)) {
    throw CLI::ValidationError(
        std::string(options.all || options.distinct ? "HTML" : "SVG") +
        " is not written to a terminal: give -o FILE or redirect the output (-o - writes it "
        "here all the same)");
  }
  const std::optional<std::string> content = drawn(options, io);
  if (!content) {
    return;
  }
  if (options.output == "-") {
    io.out << *content << std::flush;
    return;
  }
  try {
    replaceFile(options.output, *content);
  } catch (const std::runtime_error& failure) {
    reportProblem(io, failure.what(), kBadInput);
  }
}

void addOptions(CLI::App& draw, DrawOptions& options) {
  draw.add_option("FILE", options.file, "Figure file ('-' is standard input)")->type_name("");
  CLI::Option* solution =
      draw.add_option("--solution", options.solution, "Draw solution K (the dialogue's numbering)")
          ->type_name("K")
          ->transform(wholeNumber(1, kAllSolutions));
  draw.add_flag("--steps", options.steps, "Draw the steps that build solution K")->needs(solution);
  CLI::Option* all =
      draw.add_flag("--all", options.all, "An HTML page with a picture of every solution")
          ->excludes(solution);
  draw.add_flag("--distinct", options.distinct,
                "An HTML page with a picture of every distinct solution")
      ->excludes(solution)
      ->excludes(all);
  draw.add_flag("--puzzle", options.puzzle,
                "The card of FILE's puzzle (see 'soma puzzle'), to print on one page")
      ->excludes(solution)
      ->excludes(all)
      ->excludes("--distinct");
  draw.add_option_function<std::uint32_t>(
          "--max",
          [&options](const std::uint32_t& most) {
            options.maxPictures = most;
            options.maxGiven = true;
          },
          "At most N pictures on the page (default: all)")
      ->type_name("N")
      ->transform(wholeNumber(1, kAllSolutions));
  draw.add_flag("--shapes", options.shapes, "Draw the seven pieces");
  // With LETTERS, --pieces names the set FILE is built from, as it does for count and solve;
  // alone, it draws the pieces, as --shapes does, for the scripts that learnt it so. A value that
  // is no word of letters is a FILE after
  // --pieces alone, which the command then refuses as it always has.
  const auto isWord = [](const std::string& text) {
    return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) {
      return std::isalpha(static_cast<unsigned char>(c)) != 0;
    });
  };
  CLI::Option* letters = draw.add_option_function<std::string>(
                                 "--pieces",
                                 [&options, isWord](const std::string& text) {
                                   if (isWord(text)) {
                                     options.set.letters = text;
                                     return;
                                   }
                                   options.shapes = true;
                                   options.shapesFlag = "--pieces";
                                   options.file = text;
                                 },
                                 "Build FILE from the pieces LETTERS (alone: --shapes)")
                             ->type_name("[LETTERS]")
                             ->expected(0, 1)
                             ->default_str("")
                             ->check(CLI::Validator(
                                 [isWord](std::string& text) {
                                   return isWord(text) ? pieceLettersFault(text) : std::string();
                                 },
                                 ""));
  draw.add_option("--sets", options.set.sets, "Build FILE from N full sets of pieces, not --pieces")
      ->type_name("N")
      ->transform(wholeNumber(1, kMostSets))
      ->excludes(letters);
  addMemoryOption(draw, options.memory);
  draw.add_option("-j,--jobs", options.jobs,
                  "Threads searching a set's parts (default: every core)")
      ->type_name("N")
      ->transform(wholeNumber(1, 1024));
  draw.add_option_function<std::string>(
          "-o,--output",
          [&options](const std::string& output) {
            options.output = output;
            options.outputGiven = true;
          },
          "Write to OUT (default: standard output, unless a terminal)")
      ->type_name("OUT");
}

}  // namespace

void addDrawCommand(CLI::App& soma, CommandIo& io) {
  auto options = std::make_shared<DrawOptions>();
  CLI::App* draw = soma.add_subcommand("draw", "Draw a figure, a solution or the pieces");
  addOptions(*draw, *options);
  draw->footer(
      "Draws FILE as an SVG picture: the figure as it stands in an isometric view,\n"
      "layer 1 (the dialogue's 'Couche 1') at the bottom, and beside it the same cubes\n"
      "with the layers lifted apart, so that none is hidden. Without --solution the\n"
      "figure is one neutral colour (pieces that the file places itself in theirs).\n"
      "--solution K draws solution K, K numbering the solutions in the dialogue's\n"
      "order, each piece in its own colour, with a legend; the colours are the same\n"
      "in every picture and can be told apart with any common colour blindness.\n"
      "\n"
      "--steps draws how to build solution K on a table: one picture per piece added,\n"
      "each put in by a straight move past the pieces already placed, the lower ones\n"
      "first. --all writes one HTML page (open it in any browser; it needs no network\n"
      "and no script) with the figure, its count and a picture of every solution, or\n"
      "of the first N with --max N. --distinct does the same for the distinct\n"
      "solutions (two solutions are one when a turn or mirror of the figure, keeping\n"
      "each pre-placed piece in place as the same piece, maps one onto the other; a\n"
      "mirror swaps A and B), each shown as 'Distinct solution K (solution M)': the\n"
      "first of its class in the dialogue's numbering. The counts at the top are\n"
      "those of the whole figure. A page of many solutions is large (all 11520 of the\n"
      "cube: 96 MB); --max or --distinct keeps it small. --shapes draws the seven\n"
      "pieces (--pieces without LETTERS too, as it always has). --pieces LETTERS or\n"
      "--sets N builds FILE from other pieces (see 'soma count --help'); two copies\n"
      "of a piece share its colour; --memory SIZE bounds the count of such a set by\n"
      "frontiers, as for 'soma count'.\n"
      "\n"
      "--puzzle makes FILE a puzzle, as 'soma puzzle' does, and draws its card to print\n"
      "on one A4 page: the figure's name (or its code), 'one solution', the figure with\n"
      "the pieces given in their colours and the rest grey, and what is to be done.\n"
      "\n"
      "OUT is written whole or not at all; OUT '-' is standard output, the default\n"
      "when it is a file or a pipe (onto a terminal, only with -o -).\n"
      "\n"
      "Exit status: 0 on success; 1 when FILE could not be read or is not a figure, or\n"
      "OUT cannot be written; 2 for a usage error, and for a solution K the figure\n"
      "does not have.\n"
      "\n"
      "Examples:\n"
      "  soma draw -o cube.svg figures/cube.txt\n"
      "  soma draw --solution 2 -o cube-2.svg figures/cube.txt\n"
      "  soma draw --steps --solution 1 -o camel-steps.svg figures/camel.txt\n"
      "  soma draw --all -o lighthouse.html figures/lighthouse.txt\n"
      "  soma draw --distinct --max 20 -o cube.html figures/cube.txt\n"
      "  soma draw --puzzle -o cube-card.svg figures/cube.txt\n"
      "  soma draw --shapes -o pieces.svg");
  draw->callback([options, &io] { runDraw(*options, io); });
}

}  // namespace soma::cli
