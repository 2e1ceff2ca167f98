// The command line's hold on a search split into parts (answer/figure_request.h): which
// share of the parts to run (`--part K/N`), progress on standard error (`--progress`, or
// whenever standard error is a terminal), Ctrl-C ending the run with what it finished, and
// a checkpoint file that keeps the finished parts so that the same command goes on from there
// (checkpoint_file.h has its form).
//
// Nothing done is lost to an output that fails. A checkpoint that cannot be written stops the
// search as Ctrl-C does: the count of the parts finished is printed, marked partial, and the
// file keeps the last checkpoint written whole (it is replaced whole, output_file.h), from
// which the same command goes on. Progress written to a standard error nobody reads any more
// (a pipe whose reader is gone) stops the progress, never the count.
//
// Each figure counted has hooks of its own. A figure's search stopped by restart() remembers
// its finished parts in memory, and its next search goes on from them as from a checkpoint:
// so a count can hand a running search more threads (search_threads.h).
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include <CLI/CLI.hpp>

#include "answer/figure_request.h"
#include "cli/command_io.h"

namespace soma::cli {

struct SplitOptions {
  std::optional<PartShare> share;
  bool progress = false;
  std::string checkpoint;
};

// The most shares --part takes: a share's number is 32 bits.
inline constexpr std::uint64_t kMostShares = 0xFFFFFFFF;

// --part, --progress and --checkpoint on `count`.
void addSplitOptions(CLI::App& command, SplitOptions& options);

// Reads "K/N", K from 1 to N and N at most kMostShares; nullopt when it is not one.
std::optional<PartShare> readPartShare(const std::string& text);
// Why TEXT is no K/N, in the user's words.
std::string partShareFault(const std::string& text);
// Why NAME cannot be a checkpoint's (empty, '-'), or empty when it can.
std::string checkpointNameFault(const std::string& name);

// The hooks of one command's split searches, polling the interrupt noted (interrupt.h).
class SplitControl {
 public:
  // `figures`: how many figures the command counts, each with hooks of its own.
  SplitControl(const SplitOptions& options, CommandIo& io, std::size_t figures = 1);
  ~SplitControl();
  SplitControl(const SplitControl&) = delete;
  SplitControl& operator=(const SplitControl&) = delete;

  SplitHooks* hooks(std::size_t figure = 0);

  // Stops the figure's search, if one is running, keeping its finished parts for the next;
  // true when one was running. restarted() then says that it stopped for this, not for an
  // interrupt or a checkpoint that could not be written, and clears the request.
  bool restart(std::size_t figure);
  bool restarted(std::size_t figure);
  // Says that the figure's answer is done: no search of it runs any more.
  void searchEnded(std::size_t figure);

  // Why the checkpoint could not be written ("FILE: cannot write: reason"), once it failed.
  std::optional<std::string> checkpointFailure() const;

  // Clears the progress line from the terminal and calls `write`, whose lines then start on
  // a line of their own; a search still running shows its progress again after them.
  void writeWithoutProgress(const std::function<void()>& write);

 private:
  struct Figure;
  using Finished = std::map<std::uint32_t, PartCount>;

  Finished resume(Figure& figure, std::uint64_t fingerprint, std::size_t partCount);
  void save(Figure& figure, const Finished& finished);
  void clearProgress();  // with shownMutex_ held
  void showProgress(Figure& figure, const SplitProgress& progress);
  void writeProgress(const std::string& line);  // with shownMutex_ held

  const SplitOptions& options_;
  CommandIo& io_;
  bool terminal_ = false;
  std::vector<std::unique_ptr<Figure>> figures_;
  // Figures counted at once share the one progress line.
  std::mutex shownMutex_;
  bool shown_ = false;
  bool progressGone_ = false;  // standard error could not take the last line
  std::chrono::steady_clock::time_point lastShown_{};
  // The checkpoint (one figure only): whether it could not be written, and why.
  std::atomic<bool> checkpointFailed_{false};
  std::string checkpointFailure_;
};

}  // namespace soma::cli
