/*
 * Counts the solutions of a list of figure files on several threads and reports them in the order
 * of the arguments. The option combinations are checked first; then each worker reads a file,
 * borrows threads for its search and leaves the result in that file's own slot, from which the
 * reporting step prints and empties it. One split control is shared by all the searches and
 * carries progress, restarts and checkpoint failures between them. After the last file, an
 * interrupt is dealt with before a checkpoint failure.
 */
#include "cli/count_command.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "cli/checkpoint_file.h"
#include "cli/checkpoint_method.h"
#include "cli/figure_input.h"
#include "cli/figure_report.h"
#include "cli/figure_run.h"
#include "cli/file_name.h"
#include "cli/interrupt.h"
#include "cli/memory_option.h"
#include "cli/number_option.h"
#include "cli/piece_set_option.h"
#include "cli/search_threads.h"
#include "cli/split_control.h"
#include "parallel/ordered_work.h"
#include "structure/figure_error.h"

namespace soma::cli {
namespace {

// Filled by the parser and read-only from then on: the workers all share this one object by const
// reference, without a lock.
struct CountOptions {
  std::vector<std::string> files;
  unsigned jobs = defaultJobs();
  bool json = false;
  bool distinct = false;
  PieceSetChoice pieces;
  CountMethod method = CountMethod::Auto;
  SplitOptions split;
  MemoryChoice memory;
};

// Answers one figure on the threads `threads` gives it, again on more of them when they stop
// its search to hand it those that other figures freed.
FigureRun countFigure(const CountOptions& options, const PieceSet& pieces, std::size_t item,
                      SplitControl& control, SearchThreads& threads, bool inParts, CommandIo& io) {
  // The file is read once, before the loop. A restart answers the same run again, which matters
  // for standard input, since that cannot be read twice.
  FigureRun run = readFigureRun(options.files[item], pieces);
  for (;;) {
    // Each take is matched by one searchEnded and one giveBack, on the normal path and in the
    // handler alike; a new way out of the loop has to keep that pairing.
    const unsigned jobs = threads.take(item);
    bool again = false;
    try {
      answerFigure(run,
                   {.mode = options.distinct ? AnswerMode::CountClasses : AnswerMode::Count,
                    .method = options.method,
                    .share = options.split.share,
                    .jobs = jobs,
                    .hooks = control.hooks(item),
                    .frontier = frontierPolicy(options.memory, io, options.files[item], &control),
                    .inParts = inParts});
      control.searchEnded(item);
      // Both halves are needed. A search that finished although a restart was asked for has its
      // answer and is not run again; one stopped for another reason, such as Ctrl-C, must not
      // start over.
      again = control.restarted(item) && run.stopped();
    } catch (...) {
      // The threads go back before the exception leaves, with the same flag as for a finished
      // figure, because this item will not take any again.
      control.searchEnded(item);
      threads.giveBack(item, true);
      throw;
    }
    // The flag tells whether the item is done: false when the loop is about to take threads for it
    // once more.
    threads.giveBack(item, !again);
    if (!again) {
      return run;
    }
  }
}

// A count made without a search in parts (one full set whole, in milliseconds; a set the
// frontier programme counted within its budget) leaves the checkpoint unwritten: said, so that
// nobody waits for a file that will not come.
void noteNothingToKeep(const CountOptions& options, const FigureRun& run, CommandIo& io) {
  // Each test rules out a run the note would be wrong for: no checkpoint asked for, a figure not
  // admitted or with an obstacle, a search that did go by parts, or a count cut short.
  if (options.split.checkpoint.empty() || run.status != FigureStatus::Admitted || run.obstacle ||
      run.split || run.stopped()) {
    return;
  }
  writeLine(io.err, "soma: " + shownName(run.name) + ": counted " +
                        (run.method == CountMethod::Frontier ? "by frontiers" : "whole") +
                        ", without a search in parts: " + shownName(options.split.checkpoint) +
                        " has nothing to keep");
}

// A checkpoint that could not be written stopped the count: the line above says how far it
// got, this says why, and whether the file still holds what the next run goes on from.
void reportCheckpointFailure(const CountOptions& options, const std::string& failure, bool complete,
                             CommandIo& io) {
  std::string text = "soma: " + failure;
  std::error_code noFile;
  // With the error code the test cannot throw while a failure is being reported; a file that
  // cannot be examined is treated as not kept.
  const bool kept = std::filesystem::exists(options.split.checkpoint, noFile);
  // Three endings are possible: a whole count, whose file may lack the latest parts; a stopped
  // count with a file to resume from; and a stopped count with none, where no resuming is
  // promised.
  if (complete) {
    text += "; the count above is whole" + (kept ? ", but " + shownName(options.split.checkpoint) +
                                                       " keeps only the parts saved before"
                                                 : std::string());
  } else if (kept) {
    text += "; the count stopped there: " + shownName(options.split.checkpoint) +
            " keeps the parts saved before, and the same command goes on from them";
  } else {
    text += "; the count stopped there";
  }
  io.err << text << '\n' << std::flush;
  io.raise(kBadInput);
}

// The checks come before any figure is read, so a wrong combination of options costs no search.
// Those that throw a ValidationError end as usage errors, while the folder check throws a
// runtime_error and ends with status 1.
void runCount(const CountOptions& options, CommandIo& io) {
  const PieceSet pieces = options.pieces.pieces();
  // A checkpoint holds a single fingerprint and part list, so it can belong to one search; two
  // files, or none, are refused.
  if (!options.split.checkpoint.empty() && options.files.size() != 1) {
    throw CLI::ValidationError("--checkpoint", "keeps the parts of one FILE");
  }
  if (!options.split.checkpoint.empty()) {
    refuseCheckpointFolder(options.split.checkpoint);
  }
  if (options.distinct && options.split.share) {
    throw CLI::ValidationError("--part", "shares a count of all solutions, not --distinct");
  }
  // Asked once, before any search can write the checkpoint, so that a file created by this very
  // run does not change how it counts.
  const bool inParts = countedInParts(options.split, options.method);
  // Declared ahead of the control and the threads, and therefore destroyed after them: it stays in
  // force for as long as searches can run.
  const DeferredInterrupt interruptible;
  // The thread sharing below is given this object, so it has to be declared first and outlive it.
  SplitControl control(options.split, io, options.files.size());
  // The jobs go to the files first; what is left over splits each figure's search, and goes to
  // the searches still running as files finish.
  SearchThreads threads(options.jobs, options.files.size(), control,
                        options.method == CountMethod::Search || options.split.share);
  // One slot per file, sized before the workers start. No slot is added or moved later, so workers
  // can fill different slots at once without a lock.
  std::vector<FigureRun> runs(options.files.size());
  // char rather than bool: std::vector<bool> packs neighbouring flags into one word, and two
  // workers setting theirs at once would race.
  std::vector<char> skipped(options.files.size(), 0);
  // Changed in the reporting step alone and without a lock, so it relies on the reports coming one
  // at a time.
  bool stoppedByCheckpoint = false;
  runInOrder(
      options.files.size(), options.jobs,
      [&](std::size_t item) {
        // Files not yet begun when Ctrl-C arrives are passed over. Those already being searched
        // still return, and their partial counts are reported.
        if (interruptNoted()) {
          skipped[item] = 1;
          return;
        }
        if (auto repeated = repeatedStandardInput(options.files, item)) {
          // The name is set by hand because readFigureRun is not called on this path, and the
          // report needs it.
          runs[item].name = options.files[item];
          runs[item].problem = std::move(*repeated);  // an error run: status Error
          return;
        }
        runs[item] = countFigure(options, pieces, item, control, threads, inParts, io);
      },
      [&](std::size_t item) {
        // A skipped slot still holds a default run without a name or result, so reporting it would
        // print a line about nothing.
        if (skipped[item] != 0) {
          return;
        }
        // The count and its note are written inside one call, so that the progress display does
        // not come between them.
        control.writeWithoutProgress([&] {
          reportFigure(io, runs[item], options.json);
          noteNothingToKeep(options, runs[item], io);
        });
        // Has to be read before the reset on the next line, which would clear the stopped state.
        // One stopped run is enough to keep the flag set for the rest of the list.
        stoppedByCheckpoint = stoppedByCheckpoint || runs[item].stopped();
        runs[item] = {};  // a long list does not keep every matrix alive
      });
  // Both streams are flushed first, so that the counts printed so far are out before the run is
  // ended here.
  if (interruptNoted()) {
    io.err << std::flush;
    io.out << std::flush;
    endAsInterrupted();
  }
  // The results are flushed ahead of the message because its text speaks of "the count above". If
  // no run was stopped, for example when only the last save failed, the count is passed on as
  // complete.
  if (const std::optional<std::string> failure = control.checkpointFailure()) {
    io.out << std::flush;
    reportCheckpointFailure(options, *failure, !stoppedByCheckpoint, io);
  }
}

}  // namespace

void addCountCommand(CLI::App& soma, CommandIo& io) {
  // The callback holds a copy of this pointer, which keeps the fields alive for the parser's
  // writes and for the run itself, both of which come after this function returns.
  auto options = std::make_shared<CountOptions>();
  CLI::App* count = soma.add_subcommand("count", "Count the solutions of figures");
  count->add_option("FILE", options->files, "Figure files ('-' is standard input)")
      ->type_name("")
      ->required();
  count->add_flag("--json", options->json, "One JSON object per file and line");
  count->add_flag("--distinct", options->distinct,
                  "Also count the solutions up to the figure's symmetries");
  count
      ->add_option("-j,--jobs", options->jobs,
                   "Threads for the files and their searches (default: every core; a "
                   "search takes at most one per core)")
      ->type_name("N")
      ->transform(wholeNumber(1, 1024));
  addPieceSetOptions(*count, options->pieces);
  addSplitOptions(*count, options->split);
  addMemoryOption(*count, options->memory);
  count
      ->add_option("--method", options->method,
                   "How to count: auto (the default), search or frontier")
      ->type_name("HOW")
      // CLI11 runs each transform before those added earlier: the name is
      // checked first, in the program's words, then mapped; the map's list
      // stays out of the help.
      ->transform(CLI::CheckedTransformer(
                      std::map<std::string, CountMethod>{{"auto", CountMethod::Auto},
                                                         {"search", CountMethod::Search},
                                                         {"frontier", CountMethod::Frontier}})
                      .description(""))
      ->transform(CLI::Validator(
          [](const std::string& how) {
            // These names have to match the keys of the map above. One added here alone would pass
            // this check and then be turned down by the transformer in CLI11's words.
            return how == "auto" || how == "search" || how == "frontier"
                       ? std::string()
                       : soma::quoted(how) + " is not a method: give auto, search or frontier";
          },
          ""));
  count->footer(
      "Counts every solution of each FILE, as the dialogue does when all solutions are\n"
      "asked, and prints one line per file, in the order of the arguments:\n"
      "  NAME: N solutions\n"
      "  NAME: 1 solution\n"
      "  NAME: 0 solutions (refused: parity P, not -5, -3, -1, 1, 3 or 5)\n"
      "  NAME: 0 solutions (piece X fits nowhere)\n"
      "  NAME: 0 solutions (the X placed in the file lies on the wrong colours for parity P)\n"
      "  NAME: 0 solutions (no piece can cover the cube X,Y,Z)\n"
      "  NAME: 0 solutions (no piece can cover the cube X,Y,Z: those that fit there lie\n"
      "        on the wrong colours for parity P)\n"
      "  NAME: 0 solutions (the part of N cubes from X,Y,Z stands apart, and no set of\n"
      "        pieces has N cubes)\n"
      "  NAME: 0 solutions (no arrangement of the pieces fills it)\n"
      "The count is always the first word after the colon, and every 0 says why; a\n"
      "cube is named as the file has it (in a picture, x is the layer, y the line in\n"
      "the layer and z the cell, all from 0). Files are solved in parallel on N\n"
      "threads; each line is printed as soon as it and the lines before it are done.\n"
      "Threads left over split a figure's search into parts: with one FILE, all N, but\n"
      "never more than the cores. As the last files finish, a search that --method\n"
      "search or --part asked for starts again on the threads they freed, keeping the\n"
      "parts it finished.\n"
      "\n"
      "--part K/N counts only the K-th of N fixed shares of the search's parts, for\n"
      "other machines; the N counts add up to the whole. The line adds (part K/N: P of\n"
      "Q parts, X nodes); JSON adds part, parts and nodes. --progress shows the share\n"
      "of a search done on standard error (always when that is a terminal). Ctrl-C\n"
      "prints the count of the parts finished, marked (partial: D of P parts done).\n"
      "--checkpoint FILE keeps the finished parts in FILE; the same command run again\n"
      "goes on from there. A FILE that cannot be written stops the count as Ctrl-C\n"
      "does, and says why; a FILE that is damaged is refused with its line. A FILE\n"
      "that exists is taken up by the search, in parts, whatever the set (so a\n"
      "complete one answers at once; not with --method frontier, which has no parts).\n"
      "\n"
      "A set other than one full set is counted by frontiers, within --memory SIZE\n"
      "(default 1.5G, or half the machine's memory or address space when that is less);\n"
      "past it, standard error says so and the search counts instead.\n"
      "\n"
      "A FILE holds a coordinate line per cube (27 for one full set) or a picture of the\n"
      "figure, layer by layer; the format is detected. A file that cannot be read is\n"
      "reported on standard error, as NAME:LINE:COLUMN: what is wrong, or NAME: cannot\n"
      "open: reason, and the other files are still counted. A NAME holding a control\n"
      "byte, a double quote, a backslash or bytes that are not UTF-8 is written in\n"
      "double quotes with C escapes, as git writes such paths (\"two\\nlines.txt\"),\n"
      "so that each file keeps one line.\n"
      "\n"
      "--json prints one object per file: file ({\"text\": NAME}, or {\"bytes\": BASE64}\n"
      "for a name that is not UTF-8), status (solved, refused or error),\n"
      "parity, placements (rows of the exact cover matrix) and solutions; a 0 also has\n"
      "reason, the words in parentheses; an error has error, line and column.\n"
      "\n"
      "--distinct also counts the essentially different solutions: two solutions are\n"
      "one when a turn or mirror maps the figure onto itself, each pre-placed piece\n"
      "onto its own cells as the same piece, and one solution onto the other. A mirror\n"
      "swaps A and B, so with an A or a B pre-placed only turns join solutions (the\n"
      "cube with an A placed as in its solution 1: 264 solutions, 264 distinct). The\n"
      "line becomes NAME: N solutions, D distinct; JSON gains distinct and symmetries\n"
      "(how many turns and mirrors map the figure, with its pre-placed pieces, onto\n"
      "itself). It works for every set of pieces: with --pieces or --sets a mirror\n"
      "joins solutions only when the set has as many A's as B's, and the classes are\n"
      "counted without walking every solution, as the average over the symmetries of\n"
      "the solutions each one maps onto themselves.\n"
      "\n"
      "Exit status: 0 when every file was read, whatever its count; 1 when some file\n"
      "could not be opened or read, or is not a figure; 2 for a usage error.\n"
      "\n"
      "Examples:\n"
      "  soma count figures/cube.txt figures/camel.txt figures/pegboard.txt\n"
      "  soma count --jobs 1 --json figures/cube.txt figures/camel.txt\n"
      "  soma count --distinct figures/cube.txt");
  count->callback([options, &io] {
    try {
      runCount(*options, io);
    } catch (const CLI::Error&) {
      // CLI::Error derives from std::runtime_error, so this handler must stay first. Otherwise a
      // usage error would be caught below and end with status 1 instead of 2.
      throw;  // a usage error, reported by the parser's rules
    } catch (const std::runtime_error& failure) {
      // Takes failures that concern the whole run, such as a checkpoint name that is a folder.
      // std::bad_alloc is no runtime_error and passes through to parseAndRun, which has its own
      // message for it.
      io.err << "soma: " << failure.what() << '\n' << std::flush;
      io.raise(kBadInput);
    }
  });
}

}  // namespace soma::cli
