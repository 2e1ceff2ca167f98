#include "cli/split_control.h"

#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <stdexcept>

#include "cli/interrupt.h"
#include "cli/number_option.h"
#include "cli/output_file.h"

namespace soma::cli {
namespace {

using Finished = std::map<std::uint32_t, PartCount>;
constexpr auto kFirstShown = std::chrono::seconds(1);
// A terminal's line is rewritten in place four times a second; lines written to a file
// come once a second, so that a log of a long run stays short.
constexpr auto kShownEvery = std::chrono::milliseconds(250);
constexpr auto kWrittenEvery = std::chrono::seconds(1);

std::string seconds(std::chrono::steady_clock::duration elapsed) {
  const auto whole = std::chrono::duration_cast<std::chrono::seconds>(elapsed).count();
  return std::to_string(whole) + " s";
}

struct Checkpoint {
  std::uint64_t fingerprint = 0;
  std::size_t partCount = 0;
  PartShare share;
  Finished finished;
};

std::runtime_error checkpointFault(const std::string& path, std::size_t line,
                                   const std::string& what) {
  return std::runtime_error(path + ":" + std::to_string(line) + ":1: " + what);
}

// The checkpoint at `path`, or nullopt when there is none yet.
std::optional<Checkpoint> readCheckpoint(const std::string& path) {
  std::ifstream in(path);
  if (!in) {
    return std::nullopt;
  }
  Checkpoint checkpoint;
  std::string line;
  std::size_t number = 0;
  const auto next = [&] {
    ++number;
    return static_cast<bool>(std::getline(in, line));
  };
  if (!next() || line != "soma checkpoint 1") {
    throw checkpointFault(path, number, "not a checkpoint of soma count");
  }
  std::string word;
  if (!next() ||
      !(std::istringstream(line) >> word >> std::hex >> checkpoint.fingerprint >> std::dec >>
        checkpoint.partCount) ||
      word != "search") {
    throw checkpointFault(path, number, "a line 'search FINGERPRINT PARTS' was expected");
  }
  std::uint32_t index = 0;
  std::uint32_t count = 0;
  if (!next() || !(std::istringstream(line) >> word >> index >> count) || word != "share" ||
      index == 0 || index > count) {
    throw checkpointFault(path, number, "a line 'share K N' was expected");
  }
  checkpoint.share = {index - 1, count};
  while (next()) {
    PartCount part;
    std::istringstream fields(line);
    if (!(fields >> index >> part.solutions >> part.nodes) || index >= checkpoint.partCount) {
      throw checkpointFault(path, number, "a line 'PART SOLUTIONS NODES' was expected");
    }
    checkpoint.finished[index] = part;
  }
  return checkpoint;
}

std::string checkpointText(std::uint64_t fingerprint, std::size_t partCount, PartShare share,
                           const Finished& finished) {
  std::ostringstream out;
  out << "soma checkpoint 1\nsearch " << std::hex << fingerprint << std::dec << ' ' << partCount
      << "\nshare " << share.index + 1 << ' ' << share.count << '\n';
  for (const auto& [index, part] : finished) {
    out << index << ' ' << part.solutions << ' ' << part.nodes << '\n';
  }
  return out.str();
}

}  // namespace

std::optional<PartShare> readPartShare(const std::string& text) {
  const std::size_t slash = text.find('/');
  if (slash == std::string::npos) {
    return std::nullopt;
  }
  const WholeNumber count = readWholeNumber(std::string_view(text).substr(slash + 1), 1, 1U << 30);
  const WholeNumber index = readWholeNumber(std::string_view(text).substr(0, slash), 1, 1U << 30);
  if (count.outcome != WholeNumber::Outcome::Number ||
      index.outcome != WholeNumber::Outcome::Number || index.value > count.value) {
    return std::nullopt;
  }
  return PartShare{static_cast<std::uint32_t>(index.value - 1),
                   static_cast<std::uint32_t>(count.value)};
}

void addSplitOptions(CLI::App& command, SplitOptions& options) {
  command
      .add_option_function<std::string>(
          "--part", [&options](const std::string& text) { options.share = readPartShare(text); },
          "Count only share K of N of the search's parts")
      ->type_name("K/N")
      ->check(CLI::Validator(
          [](std::string& text) {
            return readPartShare(text) ? std::string()
                                       : "'" + text + "' is not K/N with K from 1 to N";
          },
          ""));
  command.add_flag("--progress", options.progress,
                   "Show a long search's progress on standard error (always on a terminal)");
  command
      .add_option("--checkpoint", options.checkpoint,
                  "Keep the finished parts of the search in FILE, and go on from it")
      ->type_name("FILE");
}

SplitControl::SplitControl(const SplitOptions& options, CommandIo& io)
    : options_(options), io_(io), terminal_(&io.err == &std::cerr && ::isatty(STDERR_FILENO) == 1) {
  hooks_.stopRequested = [] { return interruptNoted(); };
  if (options.progress || terminal_) {
    hooks_.progress = [this](const SplitProgress& progress) { showProgress(progress); };
  }
  if (options.checkpoint.empty()) {
    return;
  }
  hooks_.resume = [this](const PartList& split) {
    fingerprint_ = split.fingerprint();
    partCount_ = split.partCount();
    const std::optional<Checkpoint> checkpoint = readCheckpoint(options_.checkpoint);
    if (!checkpoint) {
      return Finished{};
    }
    const PartShare share = options_.share.value_or(PartShare{});
    if (checkpoint->fingerprint != fingerprint_ || checkpoint->partCount != partCount_ ||
        checkpoint->share.index != share.index || checkpoint->share.count != share.count) {
      throw std::runtime_error(options_.checkpoint +
                               ": holds the parts of another search (another figure, set of "
                               "pieces or --part); remove it to start again");
    }
    return checkpoint->finished;
  };
  hooks_.saveFinished = [this](const Finished& finished) {
    replaceFile(
        options_.checkpoint,
        checkpointText(fingerprint_, partCount_, options_.share.value_or(PartShare{}), finished));
  };
}

SplitControl::~SplitControl() {
  const std::lock_guard lock(shownMutex_);
  clearProgress();
}

void SplitControl::writeWithoutProgress(const std::function<void()>& write) {
  const std::lock_guard lock(shownMutex_);
  clearProgress();
  write();
}

void SplitControl::clearProgress() {
  if (shown_ && terminal_) {
    io_.err << "\r\x1b[K" << std::flush;
    shown_ = false;
  }
}

void SplitControl::showProgress(const SplitProgress& progress) {
  const std::lock_guard lock(shownMutex_);
  const auto every = terminal_ ? std::chrono::steady_clock::duration(kShownEvery)
                               : std::chrono::steady_clock::duration(kWrittenEvery);
  if (progress.elapsed < kFirstShown || (shown_ && progress.elapsed - lastShown_ < every) ||
      progress.partsInShare == 0) {
    return;
  }
  shown_ = true;
  lastShown_ = progress.elapsed;
  char share[32];
  std::snprintf(
      share, sizeof share, "%.1f%%",
      100.0 * static_cast<double>(progress.partsDone) / static_cast<double>(progress.partsInShare));
  std::string line = std::string("soma: ") + share + " of the parts, " +
                     std::to_string(progress.solutions) + " solutions, " +
                     seconds(progress.elapsed);
  if (progress.partsDone > 0) {
    const double left = static_cast<double>(progress.partsInShare - progress.partsDone) /
                        static_cast<double>(progress.partsDone);
    line += ", about " +
            seconds(std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                progress.elapsed * left)) +
            " left";
  }
  if (terminal_) {
    io_.err << '\r' << line << "\x1b[K" << std::flush;
  } else {
    io_.err << line << '\n' << std::flush;
  }
}

}  // namespace soma::cli
