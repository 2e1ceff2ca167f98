/*
 * Adds the census subcommand to the command line and runs it, either walking a box's parts or
 * summing up census lines read from files. The parsed options reach runCensus, which calls
 * runSummary or builds a CensusRun. There, worker threads fill one PartResult per part, and the
 * results are taken in part order: lines go to standard output, counts into the checkpoint's
 * tally. That checkpoint holds the run's state even when no file keeps it. Printed lines are
 * flushed before the checkpoint file is replaced, so the file does not run ahead of the output.
 */
#include "cli/census_command.h"

#include <unistd.h>

#include <chrono>
#include <iostream>
#include <memory>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "census/box_census.h"
#include "census/census_tally.h"
#include "cli/census_lines.h"
#include "cli/checkpoint_file.h"
#include "cli/figure_report.h"
#include "cli/file_name.h"
#include "cli/interrupt.h"
#include "cli/number_option.h"
#include "cli/output_file.h"
#include "cli/piece_set_option.h"
#include "cli/split_control.h"
#include "parallel/ordered_work.h"

namespace soma::cli {
namespace {

using Clock = std::chrono::steady_clock;

// A checkpoint is written at most this often: it costs a flush of the output and a file.
constexpr auto kCheckpointEvery = std::chrono::seconds(2);
constexpr auto kProgressEvery = std::chrono::milliseconds(250);
constexpr auto kProgressLogEvery = std::chrono::seconds(10);

// The parser writes into these fields and the command's callback reads them. What arguments holds
// depends on summary: one box without it, file names with it.
struct CensusOptions {
  std::vector<std::string> arguments;
  PieceSetChoice pieces;
  unsigned jobs = defaultJobs();
  std::optional<PartShare> share;
  std::string checkpoint;
  bool progress = false;
  bool summary = false;
  bool json = false;
};

// The parts of the census a run walks: its share of them, from where a checkpoint left off.
struct PartRange {
  // Part numbers count over the whole census, and end is not included: first 4 and end 8 are the
  // four parts 4 to 7.
  std::size_t first = 0;
  std::size_t end = 0;
};

PartRange shareOf(const BoxCensus& census, const std::optional<PartShare>& share) {
  if (!share) {
    return {0, census.partCount()};
  }
  const auto [first, end] = census.shareParts(share->index, share->count);
  return {first, end};
}

// What one part leaves behind: a worker fills it, then partDone prints it and empties it.
struct PartResult {
  std::string lines;
  CensusTally tally;
};

std::string elapsedText(Clock::duration elapsed) {
  return std::to_string(std::chrono::duration_cast<std::chrono::seconds>(elapsed).count()) + " s";
}

// The progress line on standard error: rewritten in place on a terminal, a line now and then
// in a log.
class CensusProgress {
 public:
  // The terminal test asks about descriptor 2, which says something of io.err just when that
  // stream is std::cerr itself. shown_ reads terminal_, so terminal_ has to stay declared before
  // it.
  CensusProgress(bool asked, CommandIo& io, std::string box)
      : io_(io),
        terminal_(&io.err == &std::cerr && ::isatty(STDERR_FILENO) == 1),
        shown_(asked || terminal_),
        box_(std::move(box)) {}

  void show(std::size_t partsDone, std::size_t parts, std::uint64_t figures, bool last = false) {
    if (!shown_) {
      return;
    }
    const Clock::time_point now = Clock::now();
    // The last call skips the wait, so the final count is shown even after a run shorter than one
    // interval.
    if (!last && now - lastShown_ < (terminal_ ? kProgressEvery : kProgressLogEvery)) {
      return;
    }
    lastShown_ = now;
    const std::string line = "census " + box_ + ": " + std::to_string(partsDone) + " of " +
                             std::to_string(parts) + " parts, " + std::to_string(figures) +
                             " figures, " + elapsedText(now - started_);
    if (terminal_) {
      // The carriage return goes back to the start of the line, and the escape sequence erases
      // what a longer earlier line left on the right. The last line ends in a newline, so later
      // messages start on a line of their own.
      io_.err << '\r' << line << "\x1b[K" << (last ? "\n" : "") << std::flush;
    } else {
      io_.err << line << '\n' << std::flush;
    }
  }

 private:
  CommandIo& io_;
  bool terminal_;
  bool shown_;
  std::string box_;
  Clock::time_point started_ = Clock::now();
  Clock::time_point lastShown_ = Clock::now();
};

std::string boxName(const std::array<std::int32_t, 3>& box) {
  return std::to_string(box[0]) + "x" + std::to_string(box[1]) + "x" + std::to_string(box[2]);
}

// What a checkpoint says of the census it belongs to; another census's is refused.
CensusCheckpoint expectedCheckpoint(const BoxCensus& census, const PartShare& share) {
  CensusCheckpoint expected;
  expected.box = boxName(census.box());
  expected.pieces = census.pieces().letters();
  expected.parts = census.partCount();
  expected.share = share;
  return expected;
}

// Without a checkpoint file, or before it exists, the run starts from the expected values with no
// part done. The number of parts is compared too, because done counts parts: with another division
// the same number would stand for other figures.
CensusCheckpoint resumeFrom(const CensusOptions& options, const CensusCheckpoint& expected) {
  if (options.checkpoint.empty()) {
    return expected;
  }
  std::optional<CensusCheckpoint> kept = readCensusCheckpoint(options.checkpoint);
  if (!kept) {
    return expected;
  }
  if (kept->box != expected.box || kept->pieces != expected.pieces ||
      kept->parts != expected.parts || kept->share.index != expected.share.index ||
      kept->share.count != expected.share.count) {
    throw std::runtime_error(shownName(options.checkpoint) +
                             ": the checkpoint of another census (box, pieces or --part); "
                             "remove it to start again");
  }
  return *kept;
}

// The files go into one tally, so the shares of a census sum up as one. The first bad file ends
// the command with its message and no summary, rather than a partial sum.
void runSummary(const CensusOptions& options, CommandIo& io) {
  CensusTally tally;
  for (const std::string& name : options.arguments) {
    try {
      tally.add(tallyOfCensusFile(name));
    } catch (const std::runtime_error& fault) {
      writeLine(io.err, fault.what());
      io.raise(kBadInput);
      return;
    }
  }
  if (options.json) {
    io.out << summaryLine(tally);
  } else {
    io.out << summaryText(tally);
  }
}

// One walk over a share: the constructor settles what is left to do and throws std::runtime_error
// when the checkpoint does not fit. Members are initialised in the order of their declaration,
// which matters here: range_ and checkpoint_ read census_, and checkpoint_ also reads share_. The
// options and io are held by reference and must outlive the run.
class CensusRun {
 public:
  CensusRun(const CensusOptions& options, CommandIo& io, BoxCensus census)
      : options_(options),
        io_(io),
        census_(std::move(census)),
        share_(options.share.value_or(PartShare{})),
        range_(shareOf(census_, options.share)),
        checkpoint_(resumeFrom(options, expectedCheckpoint(census_, share_))),
        progress_(options.progress, io, boxName(census_.box())) {
    // Otherwise the unsigned subtraction in run would wrap around to a huge count, as with 5 parts
    // done in a share of 4.
    if (checkpoint_.done > range_.end - range_.first) {
      throw std::runtime_error(shownName(options.checkpoint) +
                               ": more parts done than the share has");
    }
  }

  // True when every part of the share is done.
  bool run() {
    // done counts the share's first parts, so the number alone tells where to go on: a share from
    // 4 to 8 with 3 done starts at part 7 and has 1 left.
    const std::size_t start = range_.first + checkpoint_.done;
    const std::size_t count = range_.end - start;
    keep();  // a checkpoint that cannot be written is found before any work is spent
    // Sized before the threads start: each part has its own slot, and no slot moves while a worker
    // holds a reference to it.
    std::vector<PartResult> results(count);
    std::vector<CensusWorker> workers(options_.jobs + 1);
    OrderedPlan plan;
    plan.count = count;
    plan.jobs = options_.jobs;
    plan.itemsAhead = 8 * static_cast<std::size_t>(options_.jobs);
    plan.work = [&](std::size_t item, OrderedOutlet& outlet) {
      PartResult& result = results[item];
      return census_.runPart(
          start + item, workers[outlet.worker()],
          [&result](const CensusFigure& figure) {
            result.lines += figureLine(figure);
            result.tally.add(figure.code, figure.solutions, figure.distinct);
          },
          &outlet.stopFlag());
    };
    plan.emit = [&](std::size_t item, std::span<const std::uint32_t>, bool whole) {
      // A part stopped midway is dropped: its lines are not printed and done does not count it, so
      // a resumed run walks it again from its start and prints nothing twice.
      if (whole) {
        partDone(results[item]);
      }
      return true;
    };
    plan.tick = [&] {
      progress_.show(checkpoint_.done, range_.end - range_.first, checkpoint_.tally.figures);
      // False on an interrupt ends the ordered run early; the steps after runOrdered still flush
      // and keep the parts that were finished.
      return !interruptNoted();
    };
    runOrdered(plan);
    io_.out << std::flush;
    // partDone leaves out the file when the last write is under two seconds old, so the newest
    // parts may be kept just here.
    keep();
    progress_.show(checkpoint_.done, range_.end - range_.first, checkpoint_.tally.figures, true);
    return checkpoint_.done == range_.end - range_.first;
  }

  const CensusTally& tally() const { return checkpoint_.tally; }
  std::size_t partsDone() const { return checkpoint_.done; }
  std::size_t parts() const { return range_.end - range_.first; }

 private:
  // Lines, tally and done advance together, because a checkpoint must describe exactly the parts
  // that were printed.
  void partDone(PartResult& result) {
    io_.out << result.lines;
    checkpoint_.tally.add(result.tally);
    ++checkpoint_.done;
    // Moving an empty string in would keep the buffer (the short string is copied into it):
    // every part's lines would stay in memory until the end.
    std::string().swap(result.lines);
    result.tally = {};
    if (!options_.checkpoint.empty() && Clock::now() - lastKept_ >= kCheckpointEvery) {
      io_.out << std::flush;
      keep();
    }
  }

  // The checkpoint follows what standard output holds: it is written after a flush.
  void keep() {
    if (options_.checkpoint.empty()) {
      return;
    }
    replaceFile(options_.checkpoint, censusCheckpointText(checkpoint_));
    lastKept_ = Clock::now();
  }

  const CensusOptions& options_;
  CommandIo& io_;
  BoxCensus census_;
  PartShare share_;
  PartRange range_;
  CensusCheckpoint checkpoint_;
  CensusProgress progress_;
  Clock::time_point lastKept_ = Clock::now();
};

// Faults found here count as usage errors: std::invalid_argument from reading the box or building
// the census becomes the parser's own exception.
BoxCensus censusOf(const CensusOptions& options) {
  if (options.arguments.size() != 1) {
    throw CLI::ValidationError("BOX", "give one box, such as 3x3x4 (or --summary FILE...)");
  }
  if (options.json) {
    throw CLI::ValidationError("--json", "goes with --summary: the census's lines are JSON");
  }
  try {
    return BoxCensus(readCensusBox(options.arguments.front()), options.pieces.pieces());
  } catch (const std::invalid_argument& fault) {
    throw CLI::ValidationError("BOX", fault.what());
  }
}

void runCensus(const CensusOptions& options, CommandIo& io) {
  if (options.summary) {
    runSummary(options, io);
    return;
  }
  BoxCensus census = censusOf(options);
  if (!options.checkpoint.empty()) {
    refuseCheckpointFolder(options.checkpoint);
  }
  const DeferredInterrupt interruptible;
  // Optional, because building may fail inside the try block while the run is still needed after
  // it.
  std::optional<CensusRun> run;
  try {
    run.emplace(options, io, std::move(census));
  } catch (const std::runtime_error& fault) {
    writeLine(io.err, std::string("soma: ") + fault.what());
    io.raise(kBadInput);
    return;
  }
  bool complete = false;
  try {
    complete = run->run();
  } catch (const std::runtime_error& failure) {
    // The checkpoint could not be written: what it last kept matches what was printed.
    io.out << std::flush;
    writeLine(io.err, std::string("soma: ") + failure.what() + "; the census stopped there");
    io.raise(kBadInput);
    return;
  }
  if (!complete) {
    io.err << "soma: census stopped after " << run->partsDone() << " of " << run->parts()
           << " parts (" << run->tally().figures << " figures printed)"
           << (options.checkpoint.empty() ? "" : "; run it again to go on from the checkpoint")
           << '\n'
           << std::flush;
    endAsInterrupted();
  }
  // A share's summary would land in the middle of the joined shares' lines, so it is left out; 1/1
  // is the whole census and gets one. After a resume the tally includes the parts of the earlier
  // runs.
  if (!options.share || options.share->count == 1) {
    io.out << summaryLine(run->tally()) << std::flush;
  }
}

}  // namespace

void addCensusCommand(CLI::App& soma, CommandIo& io) {
  // Shared, because parsing happens after this function has returned: the options below are bound
  // to fields of this object, and the callbacks' copies of the pointer keep it alive. io is
  // captured by reference and must outlive the parser.
  auto options = std::make_shared<CensusOptions>();
  CLI::App* census =
      soma.add_subcommand("census", "Every figure of the set's cubes in a box, with its counts");
  census->add_option("BOX", options->arguments, "The box, such as 3x3x4 (with --summary: FILEs)")
      ->type_name("")
      ->required();
  addPieceSetOptions(*census, options->pieces);
  census->add_option("-j,--jobs", options->jobs, "Threads (default: every core)")
      ->type_name("N")
      ->transform(wholeNumber(1, 1024));
  census
      ->add_option_function<std::string>(
          "--part", [options](const std::string& text) { options->share = readPartShare(text); },
          "Run only share K of N of the census's parts")
      ->type_name("K/N")
      ->check(CLI::Validator(
          [](std::string& text) {
            // CLI11 takes an empty string as valid and other text as the error message.
            return readPartShare(text) ? std::string() : partShareFault(text);
          },
          ""));
  census->add_flag("--progress", options->progress,
                   "Progress on standard error (always on a terminal)");
  census
      ->add_option("--checkpoint", options->checkpoint,
                   "Keep the finished parts in FILE, and go on from it")
      ->type_name("FILE")
      ->check(CLI::Validator([](std::string& name) { return checkpointNameFault(name); }, ""));
  census->add_flag("--summary", options->summary, "Sum up the census lines of FILEs ('-': stdin)");
  census->add_flag("--json", options->json, "With --summary: the summary as one JSON object");
  census->footer(censusHelpFooter());
  census->callback([options, &io] { runCensus(*options, io); });
}

}  // namespace soma::cli
