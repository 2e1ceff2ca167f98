// The interrupt module's contract, each case in a child process of its own
// (a signal's default action ends the whole process): registered files go
// when a signal comes, the process ends by that signal, a deferred signal
// waits for endAsInterrupted(), and an ignored signal stays ignored.
#include "cli/interrupt.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>

namespace soma::cli {
namespace {

namespace fs = std::filesystem;

// How `body` ends when run in a child: {exit status, -1} or {-1, signal}.
std::pair<int, int> endingOf(const std::function<void()>& body) {
  const pid_t child = ::fork();
  if (child == 0) {
    for (const int signal : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) {
      ::signal(signal, SIG_DFL);
    }
    body();
    ::_exit(0);
  }
  int raw = 0;
  while (::waitpid(child, &raw, 0) < 0) {
  }
  return WIFSIGNALED(raw) ? std::pair{-1, WTERMSIG(raw)} : std::pair{WEXITSTATUS(raw), -1};
}

class InterruptTest : public testing::Test {
 protected:
  InterruptTest()
      : file_(fs::temp_directory_path() / ("soma_interrupt_" + std::to_string(::getpid()))) {
    std::ofstream(file_) << "partial";
  }
  ~InterruptTest() override { fs::remove(file_); }

  std::string file() const { return file_.string(); }
  bool fileLeft() const { return fs::exists(file_); }

 private:
  fs::path file_;
};

TEST_F(InterruptTest, RemovesTheRegisteredFileThenEndsByTheSignal) {
  for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
    std::ofstream(file()) << "partial";
    EXPECT_EQ(endingOf([&] {
                const RemovedOnInterrupt removal(file());
                ::raise(signal);
              }),
              std::pair(-1, signal));
    EXPECT_FALSE(fileLeft()) << signal;
  }
}

TEST_F(InterruptTest, ForgetsAFileOnceItsOwnerIsDone) {
  EXPECT_EQ(endingOf([&] {
              { const RemovedOnInterrupt removal(file()); }
              ::raise(SIGTERM);
            }),
            std::pair(-1, SIGTERM));
  EXPECT_TRUE(fileLeft());
}

TEST_F(InterruptTest, KeepsAnIgnoredSignalIgnored) {
  EXPECT_EQ(endingOf([&] {
              ::signal(SIGHUP, SIG_IGN);  // as under nohup
              const RemovedOnInterrupt removal(file());
              ::raise(SIGHUP);
              ::_exit(3);
            }),
            std::pair(3, -1));
  EXPECT_TRUE(fileLeft());
}

// The first signal is noted and the work goes on until it chooses to stop.
TEST_F(InterruptTest, DefersTheFirstSignalUntilTheWorkStops) {
  EXPECT_EQ(endingOf([&] {
              const RemovedOnInterrupt removal(file());
              const DeferredInterrupt deferred;
              if (interruptNoted()) {
                ::_exit(4);
              }
              ::raise(SIGINT);
              if (!interruptNoted() || !fs::exists(file())) {
                ::_exit(5);
              }
              endAsInterrupted();
            }),
            std::pair(-1, SIGINT));
  EXPECT_FALSE(fileLeft());
}

TEST_F(InterruptTest, EndsAtOnceOnASecondSignalWhileDeferring) {
  EXPECT_EQ(endingOf([&] {
              const RemovedOnInterrupt removal(file());
              const DeferredInterrupt deferred;
              ::raise(SIGINT);
              ::raise(SIGTERM);
              ::_exit(6);
            }),
            std::pair(-1, SIGTERM));
  EXPECT_FALSE(fileLeft());
}

// Ctrl-\ asks for a core dump at once: never deferred, the files removed all
// the same.
TEST_F(InterruptTest, EndsAtOnceOnAQuitWhileDeferring) {
  EXPECT_EQ(endingOf([&] {
              const rlimit noCore{0, 0};
              ::setrlimit(RLIMIT_CORE, &noCore);
              const RemovedOnInterrupt removal(file());
              const DeferredInterrupt deferred;
              ::raise(SIGQUIT);
              ::_exit(9);
            }),
            std::pair(-1, SIGQUIT));
  EXPECT_FALSE(fileLeft());
}

// A noted signal is not lost when the scope closes without acting on it.
TEST_F(InterruptTest, EndsByANotedSignalWhenTheScopeCloses) {
  EXPECT_EQ(endingOf([&] {
              const RemovedOnInterrupt removal(file());
              {
                const DeferredInterrupt deferred;
                ::raise(SIGHUP);
              }
              ::_exit(7);
            }),
            std::pair(-1, SIGHUP));
  EXPECT_FALSE(fileLeft());
}

// A signal held while a file is created and registered is acted on after.
TEST_F(InterruptTest, HoldsASignalUntilTheStepIsDone) {
  EXPECT_EQ(endingOf([&] {
              std::optional<RemovedOnInterrupt> removal;
              {
                const InterruptsHeld held;
                ::raise(SIGTERM);
                removal.emplace(file());
              }
              ::_exit(8);
            }),
            std::pair(-1, SIGTERM));
  EXPECT_FALSE(fileLeft());
}

}  // namespace
}  // namespace soma::cli
