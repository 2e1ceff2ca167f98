#include "cli/split_control.h"

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <iostream>
#include <stdexcept>

#include "cli/checkpoint_file.h"
#include "cli/file_name.h"
#include "cli/interrupt.h"
#include "cli/number_option.h"
#include "cli/output_file.h"

namespace soma::cli {
namespace {

using Clock = std::chrono::steady_clock;
// A search that ends sooner than this shows no progress at all.
constexpr auto kFirstShown = std::chrono::seconds(1);
// A terminal's line is rewritten in place four times a second; lines written to a file
// come once a second, so that a log of a long run stays short.
constexpr auto kShownEvery = std::chrono::milliseconds(250);
constexpr auto kWrittenEvery = std::chrono::seconds(1);

std::string seconds(Clock::duration elapsed) {
  const auto whole = std::chrono::duration_cast<std::chrono::seconds>(elapsed).count();
  return std::to_string(whole) + " s";
}

}  // namespace

// One figure's searches: its hooks, the parts kept in memory for a restart, and where its
// progress stands. Its searches run one after the other on one thread, which alone calls its
// hooks; restart() and searchEnded() come from others, through the atomics.
struct SplitControl::Figure {
  SplitHooks hooks;
  std::atomic<bool> searching{false};
  std::atomic<bool> restartAsked{false};
  // The parts finished by its last search, kept for the next one when no checkpoint does.
  std::mutex keptMutex;
  std::uint64_t fingerprint = 0;
  std::size_t partCount = 0;
  Finished kept;
  // Parts done before this search started (resumed); the time that its searches before took,
  // when it goes on from their parts kept in memory, and the time this one took so far.
  std::size_t partsResumed = 0;
  Clock::duration before{};
  Clock::duration lastElapsed{};
};

std::optional<PartShare> readPartShare(const std::string& text) {
  const std::size_t slash = text.find('/');
  if (slash == std::string::npos) {
    return std::nullopt;
  }
  const std::string_view countText = std::string_view(text).substr(slash + 1);
  const WholeNumber count = readWholeNumber(countText, 1, kMostShares);
  const WholeNumber index =
      readWholeNumber(std::string_view(text).substr(0, slash), 1, kMostShares);
  if (count.outcome != WholeNumber::Outcome::Number ||
      index.outcome != WholeNumber::Outcome::Number || index.value > count.value) {
    return std::nullopt;
  }
  return PartShare{static_cast<std::uint32_t>(index.value - 1),
                   static_cast<std::uint32_t>(count.value)};
}

std::string partShareFault(const std::string& text) {
  const std::size_t slash = text.find('/');
  if (slash != std::string::npos &&
      readWholeNumber(std::string_view(text).substr(slash + 1), 1, kMostShares).outcome ==
          WholeNumber::Outcome::TooLarge) {
    return "'" + text + "' is not K/N with K from 1 to N: N is at most " +
           std::to_string(kMostShares);
  }
  return "'" + text + "' is not K/N with K from 1 to N";
}

// A checkpoint is read back by the next run, so it must be a file's name.
std::string checkpointNameFault(const std::string& name) {
  if (name.empty()) {
    return "an empty name is no file: give the checkpoint file's name";
  }
  if (name == "-") {
    return "'-' would be standard output, from which no checkpoint is read back: give a file's "
           "name (./- for a file named -)";
  }
  return {};
}

void addSplitOptions(CLI::App& command, SplitOptions& options) {
  command
      .add_option_function<std::string>(
          "--part", [&options](const std::string& text) { options.share = readPartShare(text); },
          "Count only share K of N of the search's parts")
      ->type_name("K/N")
      ->check(CLI::Validator(
          [](std::string& text) {
            return readPartShare(text) ? std::string() : partShareFault(text);
          },
          ""));
  command.add_flag("--progress", options.progress,
                   "Show a long search's progress on standard error (always on a terminal)");
  command
      .add_option("--checkpoint", options.checkpoint,
                  "Keep the finished parts of the search in FILE, and go on from it")
      ->type_name("FILE")
      ->check(CLI::Validator([](std::string& name) { return checkpointNameFault(name); }, ""));
}

SplitControl::SplitControl(const SplitOptions& options, CommandIo& io, std::size_t figures)
    : options_(options), io_(io), terminal_(&io.err == &std::cerr && ::isatty(STDERR_FILENO) == 1) {
  for (std::size_t index = 0; index < std::max<std::size_t>(figures, 1); ++index) {
    figures_.push_back(std::make_unique<Figure>());
    Figure& figure = *figures_.back();
    SplitHooks& hooks = figure.hooks;
    hooks.stopRequested = [this, &figure] {
      return interruptNoted() || checkpointFailed_.load() || figure.restartAsked.load();
    };
    if (options.progress || terminal_) {
      hooks.progress = [this, &figure](const SplitProgress& progress) {
        showProgress(figure, progress);
      };
    }
    hooks.resume = [this, &figure](const PartList& split) {
      return resume(figure, split.fingerprint(), split.partCount());
    };
    // Kept for a restart when several figures share the threads.
    if (!options.checkpoint.empty() || figures > 1) {
      hooks.saveFinished = [this, &figure](const Finished& finished) { save(figure, finished); };
    }
  }
}

SplitControl::~SplitControl() {
  const std::lock_guard lock(shownMutex_);
  clearProgress();
}

SplitHooks* SplitControl::hooks(std::size_t figure) {
  return &figures_.at(figure)->hooks;
}

bool SplitControl::restart(std::size_t figure) {
  Figure& searched = *figures_.at(figure);
  if (!searched.searching.load()) {
    return false;
  }
  searched.restartAsked = true;
  return true;
}

bool SplitControl::restarted(std::size_t figure) {
  return figures_.at(figure)->restartAsked.exchange(false) && !interruptNoted() &&
         !checkpointFailed_.load();
}

void SplitControl::searchEnded(std::size_t figure) {
  figures_.at(figure)->searching = false;
}

std::optional<std::string> SplitControl::checkpointFailure() const {
  if (!checkpointFailed_.load()) {
    return std::nullopt;
  }
  return checkpointFailure_;
}

SplitControl::Finished SplitControl::resume(Figure& figure, std::uint64_t fingerprint,
                                            std::size_t partCount) {
  figure.searching = true;
  Finished finished;
  {
    const std::lock_guard lock(figure.keptMutex);
    if (figure.fingerprint != fingerprint || figure.partCount != partCount) {
      figure.kept.clear();
    }
    figure.fingerprint = fingerprint;
    figure.partCount = partCount;
    finished = figure.kept;
    figure.before = finished.empty() ? Clock::duration{} : figure.before + figure.lastElapsed;
    figure.lastElapsed = {};
  }
  if (finished.empty() && !options_.checkpoint.empty()) {
    if (const std::optional<Checkpoint> checkpoint = readCheckpoint(options_.checkpoint)) {
      const PartShare share = options_.share.value_or(PartShare{});
      if (checkpoint->fingerprint != fingerprint || checkpoint->partCount != partCount ||
          checkpoint->share.index != share.index || checkpoint->share.count != share.count) {
        throw std::runtime_error(shownName(options_.checkpoint) +
                                 ": holds the parts of another search (another figure, set of "
                                 "pieces or --part); remove it to start again");
      }
      finished = checkpoint->finished;
    }
  }
  figure.partsResumed = finished.size();
  return finished;
}

void SplitControl::save(Figure& figure, const Finished& finished) {
  {
    const std::lock_guard lock(figure.keptMutex);
    figure.kept = finished;
  }
  if (options_.checkpoint.empty() || checkpointFailed_.load()) {
    return;
  }
  try {
    replaceFile(options_.checkpoint,
                checkpointText({figure.fingerprint, figure.partCount,
                                options_.share.value_or(PartShare{}), finished}));
  } catch (const std::runtime_error& failure) {
    // The search stops at its next poll, as for Ctrl-C; the file keeps the last checkpoint
    // written whole, and the command says why it stopped once its line is out.
    checkpointFailure_ = failure.what();
    checkpointFailed_ = true;
  }
}

// The lock is held while `write` runs, so no progress line can land among its lines. `write` must
// not call back into this function, as the mutex is not recursive.
void SplitControl::writeWithoutProgress(const std::function<void()>& write) {
  const std::lock_guard lock(shownMutex_);
  clearProgress();
  write();
}

void SplitControl::clearProgress() {
  if (shown_ && terminal_) {
    writeProgress("\r\x1b[K");
    shown_ = false;
  }
}

void SplitControl::writeProgress(const std::string& text) {
  if (progressGone_) {
    return;
  }
  // A standard error whose reader left (`2>&1 >counts.txt | head -1`) must not end the count
  // by SIGPIPE: the write fails instead, and the progress stops there.
  const BrokenPipeHeld held;
  io_.err << text << std::flush;
  if (!io_.err) {
    progressGone_ = true;
  }
}

void SplitControl::showProgress(Figure& figure, const SplitProgress& progress) {
  const std::lock_guard lock(shownMutex_);
  const Clock::time_point now = Clock::now();
  figure.lastElapsed = progress.elapsed;
  const Clock::duration elapsed = figure.before + progress.elapsed;
  const auto every = terminal_ ? Clock::duration(kShownEvery) : Clock::duration(kWrittenEvery);
  if (progressGone_ || elapsed < kFirstShown || (shown_ && now - lastShown_ < every) ||
      progress.partsInShare == 0) {
    return;
  }
  shown_ = true;
  lastShown_ = now;
  char share[32];
  std::snprintf(
      share, sizeof share, "%.1f%%",
      100.0 * static_cast<double>(progress.partsDone) / static_cast<double>(progress.partsInShare));
  std::string line = std::string("soma: ") + share + " of the parts, " +
                     std::to_string(progress.solutions) + " solutions, " + seconds(elapsed);
  // The estimate is this search's pace: the parts resumed cost it nothing.
  const std::size_t doneHere =
      progress.partsDone > figure.partsResumed ? progress.partsDone - figure.partsResumed : 0;
  if (doneHere > 0) {
    const double left = static_cast<double>(progress.partsInShare - progress.partsDone) /
                        static_cast<double>(doneHere);
    line += ", about " +
            seconds(std::chrono::duration_cast<Clock::duration>(progress.elapsed * left)) + " left";
  }
  writeProgress(terminal_ ? '\r' + line + "\x1b[K" : line + '\n');
}

}  // namespace soma::cli
