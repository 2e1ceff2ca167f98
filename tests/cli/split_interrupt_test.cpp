// A long count interrupted and resumed, as a user meets it: Ctrl-C (SIGINT)
// prints the count of the parts finished, marked partial, and ends by the
// signal (status 130 in a shell); with --checkpoint the same command run again
// goes on from the finished parts and prints exactly the uninterrupted count.
// --progress writes its lines on standard error meanwhile.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/cli/program_run.h"

extern char** environ;

namespace soma::cli_testing {
namespace {

// One share of the two-set 2 x 3 x 9 box: some tens of parts, a second or two of search on one
// thread, so that the run is still going when the first checkpoint is written.
std::vector<std::string> longCount() {
  return {"count",
          "--json",
          "--sets",
          "2",
          "--method",
          "search",
          "--jobs",
          "1",
          "--part",
          "1/2048",
          (sourceDir() / "figures/sets/box-2x3x9.txt").string()};
}

struct Interrupted {
  int wait = 0;
  std::string out;
  std::string err;
};

// Starts the program, sends SIGINT once `checkpoint` exists, and waits for it.
Interrupted interruptOnceSaved(std::vector<std::string> arguments,
                               const std::filesystem::path& checkpoint,
                               const ScratchDirectory& scratch) {
  const std::string out = (scratch.path() / "out").string();
  const std::string err = (scratch.path() / "err").string();
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  arguments.insert(arguments.begin(), programPath().string());
  std::vector<char*> argv;
  for (std::string& argument : arguments) {
    argv.push_back(argument.data());
  }
  argv.push_back(nullptr);
  pid_t pid = 0;
  EXPECT_EQ(posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ), 0);
  posix_spawn_file_actions_destroy(&actions);
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(5);
  while (!std::filesystem::exists(checkpoint) && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  kill(pid, SIGINT);
  Interrupted result;
  waitpid(pid, &result.wait, 0);
  result.out = readFile(out);
  result.err = readFile(err);
  return result;
}

TEST(SplitInterrupt, ACountInterruptedAndResumedEndsWithTheUninterruptedCount) {
  const ProgramResult whole = runProgram(longCount());
  ASSERT_EQ(whole.status, 0) << whole.err;
  ASSERT_NE(whole.out.find("\"part\":\"1/2048\""), std::string::npos) << whole.out;

  const ScratchDirectory scratch;
  const std::filesystem::path checkpoint = scratch.path() / "box.checkpoint";
  std::vector<std::string> kept = longCount();
  kept.insert(kept.begin() + 1, {"--checkpoint", checkpoint.string(), "--progress"});
  const Interrupted stopped = interruptOnceSaved(kept, checkpoint, scratch);
  ASSERT_TRUE(WIFSIGNALED(stopped.wait)) << stopped.out << stopped.err;
  EXPECT_EQ(WTERMSIG(stopped.wait), SIGINT);
  EXPECT_NE(stopped.out.find("\"partial\":true"), std::string::npos) << stopped.out;
  // Progress came only after the first second, each line the share, the solutions, the time.
  std::istringstream lines(stopped.err);
  for (std::string line; std::getline(lines, line);) {
    EXPECT_EQ(line.rfind("soma: ", 0), 0U) << line;
    EXPECT_NE(line.find("% of the parts, "), std::string::npos) << line;
    EXPECT_NE(line.find(" solutions, "), std::string::npos) << line;
    EXPECT_NE(line.find(" s"), std::string::npos) << line;
  }
  EXPECT_TRUE(stopped.err.empty() || stopped.err.back() == '\n') << stopped.err;
  EXPECT_EQ(readFile(checkpoint).rfind("soma checkpoint 1\nsearch ", 0), 0U);

  const ProgramResult resumed = runProgram(kept);
  EXPECT_EQ(resumed.status, 0) << resumed.err;
  EXPECT_EQ(resumed.out, whole.out);
  // Once every part is kept, the same command only reads them back.
  EXPECT_EQ(runProgram(kept).out, whole.out);
}

TEST(SplitInterrupt, RefusesTheCheckpointOfAnotherSearch) {
  const ScratchDirectory scratch;
  const std::filesystem::path checkpoint = scratch.path() / "c";
  const std::vector<std::string> cube = {
      "count",  "--pieces",     "VLLPPTT",           "--method",
      "search", "--checkpoint", checkpoint.string(), "figures/cube.txt"};
  const ProgramResult first = runProgram(cube);
  EXPECT_EQ(first, (ProgramResult{"figures/cube.txt: 3216 solutions\n", "", 0}));
  std::vector<std::string> other = cube;
  other[2] = "VLPTZZZ";
  const ProgramResult refused = runProgram(other);
  EXPECT_EQ(refused.status, 1);
  EXPECT_EQ(refused.out, "");
  EXPECT_EQ(refused.err, "soma: " + checkpoint.string() +
                             ": holds the parts of another search (another figure, set of "
                             "pieces or --part); remove it to start again\n");
  scratch.write("c", "soma checkpoint 1\nsearch zz\n");
  const ProgramResult broken = runProgram(cube);
  EXPECT_EQ(broken.status, 1);
  EXPECT_EQ(broken.err, "soma: " + checkpoint.string() +
                            ":2:1: a line 'search FINGERPRINT PARTS' was expected\n");
}

}  // namespace
}  // namespace soma::cli_testing
