#include "cli/interrupt.h"

#include <limits.h>
#include <time.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <mutex>

namespace soma::cli {
namespace {

// Every signal handled. Ctrl-\ (SIGQUIT) and a spent CPU limit (SIGXCPU)
// also remove the files, but they always end the process at once, with the
// core dump their default action may make.
constexpr std::array kHandledSignals{SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGXCPU};

// The signals a DeferredInterrupt scope notes rather than acts on.
bool deferrable(int signal) {
  return signal == SIGINT || signal == SIGTERM || signal == SIGHUP;
}

// A slot goes free -> filling (its owner copies the name) -> armed (the
// handler may remove it) -> free again when its owner is done, or -> taken
// when the handler claims it; a taken slot is never reused, the process is
// ending.
enum SlotState : int { kFree, kFilling, kArmed, kTaken };

struct Slot {
  std::atomic<int> state{kFree};
  char path[PATH_MAX]{};
};

static_assert(std::atomic<int>::is_always_lock_free,
              "the handler may only touch lock-free atomics");

std::array<Slot, kInterruptSlots> slots;
std::atomic<int> deferringScopes{0};
std::atomic<int> notedSignal{0};

void removeRegisteredFiles() {
  for (Slot& slot : slots) {
    int armed = kArmed;
    if (slot.state.compare_exchange_strong(armed, kTaken, std::memory_order_acquire)) {
      ::unlink(slot.path);
    }
  }
}

// Ends the process by `signal` with its default action, from the handler or
// from ordinary code alike.
[[noreturn]] void endBy(int signal) {
  struct sigaction defaultAction {};
  defaultAction.sa_handler = SIG_DFL;
  sigemptyset(&defaultAction.sa_mask);
  ::sigaction(signal, &defaultAction, nullptr);
  sigset_t only;
  sigemptyset(&only);
  sigaddset(&only, signal);
  ::pthread_sigmask(SIG_UNBLOCK, &only, nullptr);
  ::raise(signal);
  // Only reached if the default action were to ignore it.
  ::_exit(128 + signal);
}

void onInterrupt(int signal) {
  const int savedErrno = errno;
  if (deferrable(signal) && deferringScopes.load() > 0 && notedSignal.exchange(signal) == 0) {
    errno = savedErrno;
    return;
  }
  removeRegisteredFiles();
  endBy(signal);
}

void installOnce() {
  struct sigaction handler {};
  handler.sa_handler = onInterrupt;
  // One signal at a time: a second Ctrl-C during the removal waits for it.
  sigemptyset(&handler.sa_mask);
  for (const int signal : kHandledSignals) {
    sigaddset(&handler.sa_mask, signal);
  }
  // A noted signal must not make a read or write of the deferred work fail.
  handler.sa_flags = SA_RESTART;
  for (const int signal : kHandledSignals) {
    struct sigaction current {};
    if (::sigaction(signal, nullptr, &current) == 0 && current.sa_handler == SIG_IGN) {
      continue;  // ignored by whoever started us: keep it so
    }
    ::sigaction(signal, &handler, nullptr);
  }
}

}  // namespace

void installInterruptHandlers() {
  static std::once_flag installed;
  std::call_once(installed, installOnce);
}

RemovedOnInterrupt::RemovedOnInterrupt(const std::string& path) {
  installInterruptHandlers();
  if (path.size() >= PATH_MAX || path.find('\0') != std::string::npos) {
    return;  // no system call would take that name anyway
  }
  for (std::size_t k = 0; k < slots.size(); ++k) {
    int free = kFree;
    if (slots[k].state.compare_exchange_strong(free, kFilling, std::memory_order_acquire)) {
      std::memcpy(slots[k].path, path.c_str(), path.size() + 1);
      slots[k].state.store(kArmed, std::memory_order_release);
      slot_ = k;
      return;
    }
  }
}

RemovedOnInterrupt::~RemovedOnInterrupt() {
  if (registered()) {
    int armed = kArmed;
    slots[slot_].state.compare_exchange_strong(armed, kFree, std::memory_order_release);
  }
}

DeferredInterrupt::DeferredInterrupt() {
  installInterruptHandlers();
  ++deferringScopes;
}

DeferredInterrupt::~DeferredInterrupt() {
  if (--deferringScopes == 0 && interruptNoted()) {
    endAsInterrupted();
  }
}

bool interruptNoted() {
  return notedSignal.load() != 0;
}

void endAsInterrupted() {
  removeRegisteredFiles();
  const int signal = notedSignal.load();
  endBy(signal != 0 ? signal : SIGINT);
}

InterruptsHeld::InterruptsHeld() {
  sigset_t held;
  sigemptyset(&held);
  for (const int signal : kHandledSignals) {
    sigaddset(&held, signal);
  }
  ::pthread_sigmask(SIG_BLOCK, &held, &previous_);
}

InterruptsHeld::~InterruptsHeld() {
  ::pthread_sigmask(SIG_SETMASK, &previous_, nullptr);
}

namespace {

sigset_t brokenPipe() {
  sigset_t pipe;
  sigemptyset(&pipe);
  sigaddset(&pipe, SIGPIPE);
  return pipe;
}

bool brokenPipePending() {
  sigset_t pending;
  sigemptyset(&pending);
  return ::sigpending(&pending) == 0 && sigismember(&pending, SIGPIPE) == 1;
}

}  // namespace

BrokenPipeHeld::BrokenPipeHeld() {
  const sigset_t pipe = brokenPipe();
  ::pthread_sigmask(SIG_BLOCK, &pipe, &previous_);
  pendingBefore_ = brokenPipePending();
}

BrokenPipeHeld::~BrokenPipeHeld() {
  if (!pendingBefore_ && brokenPipePending()) {
    const sigset_t pipe = brokenPipe();
    const timespec none{};
    const int savedErrno = errno;
    ::sigtimedwait(&pipe, nullptr, &none);
    errno = savedErrno;
  }
  ::pthread_sigmask(SIG_SETMASK, &previous_, nullptr);
}

}  // namespace soma::cli
