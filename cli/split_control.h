// The command line's hold on a search split into parts (answer/figure_request.h): which
// share of the parts to run (`--part K/N`), progress on standard error (`--progress`, or
// whenever standard error is a terminal), Ctrl-C ending the run with what it finished, and
// a checkpoint file that keeps the finished parts so that the same command goes on from there.
//
// The checkpoint is a small text file, replaced whole (output_file.h) at most twice a
// second while parts finish:
//   soma checkpoint 1
//   search FINGERPRINT PARTS       the part list it belongs to (hexadecimal, decimal)
//   share K N                      the --part it was run with (1 1 without one)
//   INDEX SOLUTIONS NODES          one line per finished part, by increasing index
// A checkpoint of another figure, set or share is refused rather than mixed in.
#pragma once

#include <chrono>
#include <functional>
#include <mutex>
#include <optional>
#include <string>

#include <CLI/CLI.hpp>

#include "answer/figure_request.h"
#include "cli/command_io.h"

namespace soma::cli {

struct SplitOptions {
  std::optional<PartShare> share;
  bool progress = false;
  std::string checkpoint;
};

// --part, --progress and --checkpoint on `count`.
void addSplitOptions(CLI::App& command, SplitOptions& options);

// Reads "K/N", K from 1 to N; nullopt when it is not one.
std::optional<PartShare> readPartShare(const std::string& text);

// The hooks of one count's split searches, polling the interrupt noted (interrupt.h).
class SplitControl {
 public:
  SplitControl(const SplitOptions& options, CommandIo& io);
  ~SplitControl();
  SplitControl(const SplitControl&) = delete;
  SplitControl& operator=(const SplitControl&) = delete;

  SplitHooks* hooks() { return &hooks_; }

  // Clears the progress line from the terminal and calls `write`, whose lines then start on
  // a line of their own; a search still running shows its progress again after them.
  void writeWithoutProgress(const std::function<void()>& write);

 private:
  void clearProgress();  // with shownMutex_ held
  void showProgress(const SplitProgress& progress);

  const SplitOptions& options_;
  CommandIo& io_;
  bool terminal_ = false;
  // Figures counted at once share the one progress line.
  std::mutex shownMutex_;
  bool shown_ = false;
  std::chrono::steady_clock::duration lastShown_{};
  std::uint64_t fingerprint_ = 0;
  std::size_t partCount_ = 0;
  SplitHooks hooks_;
};

}  // namespace soma::cli
