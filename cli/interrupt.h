// What the command line does when it is interrupted: Ctrl-C (SIGINT), kill
// (SIGTERM) or a closed terminal (SIGHUP); also Ctrl-\ (SIGQUIT) and a spent
// CPU limit (SIGXCPU), which are never deferred (see below).
//
// Without this module such a signal ends the process at once and a
// half-written temporary file stays on the disk. With it, the files that are
// registered here are removed first, and then the process still ends by the
// same signal, with its default action, so that the shell and any parent see
// what really happened (a shell reports Ctrl-C as status 130 and stops a
// script's loop, which a plain exit(130) would not make it do).
//
// The contract, for whoever builds on it:
// - installInterruptHandlers() installs one handler for these signals,
//   once per process; later calls do nothing, and so does a signal the
//   process was started with ignored (`nohup`, a background job), which stays
//   ignored. Registering a file installs the handlers, so nothing else is
//   needed to get the removal.
// - RemovedOnInterrupt marks one file for removal while the object lives.
//   The name is copied into a fixed slot at registration, so the handler
//   touches no heap, no lock and no stream: it only reads atomics, calls
//   unlink(), sigaction(), pthread_sigmask() and raise(), all async-signal-safe.
//   At most kInterruptSlots files are registered at once; the one beyond is
//   written all the same but is not removed on a signal (registered() says so).
// - A caller that would rather finish its work in an orderly way (print what
//   it has found, then stop) opens a DeferredInterrupt scope. While one is
//   open, the first signal is only noted: interruptNoted() turns true and the
//   work is expected to poll it and wind down soon; a second signal ends the
//   process at once, as if no scope were open. endAsInterrupted() then
//   removes the registered files and ends the process by the noted signal;
//   whatever the work printed must be flushed before (no stream is flushed
//   on the way out). A scope that closes with a signal noted ends the process
//   the same way, so a noted signal is never lost; one that closes before any
//   signal came gives the default back. Scopes may nest (a counter).
//
// Signals arrive on any thread, so the module is safe to use from several:
// registration claims a slot with an atomic exchange, and a slot is only read
// by the handler once it is fully written.
#pragma once

#include <csignal>
#include <cstddef>
#include <string>

namespace soma::cli {

inline constexpr std::size_t kInterruptSlots = 32;

void installInterruptHandlers();

class RemovedOnInterrupt {
 public:
  explicit RemovedOnInterrupt(const std::string& path);
  ~RemovedOnInterrupt();
  RemovedOnInterrupt(const RemovedOnInterrupt&) = delete;
  RemovedOnInterrupt& operator=(const RemovedOnInterrupt&) = delete;

  bool registered() const { return slot_ != kInterruptSlots; }

 private:
  std::size_t slot_ = kInterruptSlots;
};

class DeferredInterrupt {
 public:
  DeferredInterrupt();
  ~DeferredInterrupt();
  DeferredInterrupt(const DeferredInterrupt&) = delete;
  DeferredInterrupt& operator=(const DeferredInterrupt&) = delete;
};

// Whether a signal came while a DeferredInterrupt scope was open.
bool interruptNoted();

// Removes the registered files and ends the process by the noted signal
// (SIGINT when none was noted).
[[noreturn]] void endAsInterrupted();

// Blocks the handled signals on the calling thread while the object lives, so
// that a step such as "create a file, then register it" cannot be cut in
// the middle; a signal that comes meanwhile is handled when it ends.
class InterruptsHeld {
 public:
  InterruptsHeld();
  ~InterruptsHeld();
  InterruptsHeld(const InterruptsHeld&) = delete;
  InterruptsHeld& operator=(const InterruptsHeld&) = delete;

 private:
  sigset_t previous_{};
};

// Keeps SIGPIPE from ending the process while the calling thread writes to a pipe whose
// reader is gone: the write fails with EPIPE instead, for the caller to see on its stream. The
// signal is blocked on this thread alone, and one that the write raised is taken back before
// the mask is restored, so that it is never delivered later; a SIGPIPE from anywhere else
// keeps its default action.
class BrokenPipeHeld {
 public:
  BrokenPipeHeld();
  ~BrokenPipeHeld();
  BrokenPipeHeld(const BrokenPipeHeld&) = delete;
  BrokenPipeHeld& operator=(const BrokenPipeHeld&) = delete;

 private:
  sigset_t previous_{};
  bool pendingBefore_ = false;
};

}  // namespace soma::cli
