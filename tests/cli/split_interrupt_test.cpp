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

// One share of the two-set 2 x 3 x 9 box: some hundreds of parts, some seconds of search on one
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
          "1/256",
          (sourceDir() / "figures/sets/box-2x3x9.txt").string()};
}

struct Interrupted {
  int wait = 0;
  std::string out;
  std::string err;
};

// Starts the program, sends SIGINT once `ready()` holds, and waits for it.
template <class Ready>
Interrupted interruptWhen(std::vector<std::string> arguments, const Ready& ready,
                          const ScratchDirectory& scratch) {
  const std::string out = (scratch.path() / "out").string();
  const std::string err = (scratch.path() / "err").string();
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  const pid_t pid = startProgram(programPath(), std::move(arguments), actions);
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(5);
  while (!ready() && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  kill(pid, SIGINT);
  Interrupted result;
  waitpid(pid, &result.wait, 0);
  result.out = readFile(out);
  result.err = readFile(err);
  return result;
}

// Starts the program, sends SIGINT once `checkpoint` exists, and waits for it.
Interrupted interruptOnceSaved(std::vector<std::string> arguments,
                               const std::filesystem::path& checkpoint,
                               const ScratchDirectory& scratch) {
  return interruptWhen(
      std::move(arguments), [&] { return std::filesystem::exists(checkpoint); }, scratch);
}

// Every line of standard error a progress line, as count and solve write them to a file.
void expectProgressLines(const std::string& err) {
  std::istringstream lines(err);
  for (std::string line; std::getline(lines, line);) {
    EXPECT_EQ(line.rfind("soma: ", 0), 0U) << line;
    EXPECT_NE(line.find("% of the parts, "), std::string::npos) << line;
    EXPECT_NE(line.find(" solutions, "), std::string::npos) << line;
    EXPECT_NE(line.find(" s"), std::string::npos) << line;
  }
  EXPECT_TRUE(err.empty() || err.back() == '\n') << err;
}

TEST(SplitInterrupt, ACountInterruptedAndResumedEndsWithTheUninterruptedCount) {
  const ProgramResult whole = runProgram(longCount());
  ASSERT_EQ(whole.status, 0) << whole.err;
  ASSERT_NE(whole.out.find("\"part\":\"1/256\""), std::string::npos) << whole.out;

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

// The frontier count of the two-set 3 x 3 x 6 box takes seconds and has no parts: Ctrl-C stops
// it at once, and the line says that the count by frontiers was stopped, with no count of
// parts from a search that never ran; the JSON says so too.
TEST(SplitInterrupt, ACountByFrontiersStopsAtOnceAndIsMarkedPartial) {
  const std::string box = (sourceDir() / "figures/sets/box-3x3x6.txt").string();
  const ScratchDirectory scratch;
  const auto stoppedAfterASecond = [&](const std::string& format) {
    const auto start = std::chrono::steady_clock::now();
    return interruptWhen(
        {"count", format, "--sets", "2", box},
        [&] { return std::chrono::steady_clock::now() - start > std::chrono::seconds(1); },
        scratch);
  };
  const Interrupted text = stoppedAfterASecond("--progress");
  ASSERT_TRUE(WIFSIGNALED(text.wait)) << text.out << text.err;
  EXPECT_EQ(WTERMSIG(text.wait), SIGINT);
  EXPECT_EQ(text.out, box + ": 0 solutions (partial: the count by frontiers was stopped)\n");
  EXPECT_EQ(text.err, "");
  const Interrupted json = stoppedAfterASecond("--json");
  ASSERT_TRUE(WIFSIGNALED(json.wait)) << json.out << json.err;
  EXPECT_EQ(json.out, "{\"file\":{\"text\":\"" + box +
                          "\"},\"method\":\"frontier\",\"parity\":0,\"partial\":true,"
                          "\"pieces\":\"AABBLLPPTTVVZZ\",\"placements\":1792,\"solutions\":0,"
                          "\"status\":\"solved\"}\n");
}

// A checkpoint that cannot be written while the search runs (its folder is missing) stops the
// count as Ctrl-C does, with its partial line, and then says why, never with an abort.
TEST(SplitInterrupt, ACheckpointThatCannotBeWrittenStopsTheCountWithTheReason) {
  const ScratchDirectory scratch;
  const std::filesystem::path checkpoint = scratch.path() / "missing" / "box.checkpoint";
  std::vector<std::string> kept = longCount();
  kept.insert(kept.begin() + 1, {"--checkpoint", checkpoint.string()});
  const ProgramResult stopped = runProgram(kept);
  EXPECT_EQ(stopped.status, 1);
  EXPECT_NE(stopped.out.find("\"partial\":true"), std::string::npos) << stopped.out;
  EXPECT_EQ(stopped.err,
            "soma: " + checkpoint.string() +
                ": cannot write: No such file or directory; the count stopped there\n");
}

// The shell runs the program under a limit of 4 blocks (2 KB for dash, 4 KB for bash) on the
// size of any file it writes: the first checkpoints of the long count fit, a later one (whose
// whole is past 4 KB) fails with EFBIG as a full disk or quota fails a write, and nothing in the
// program is told to pretend. The count stops with its partial line and the reason, and the
// checkpoint left behind, the last written whole, resumes to the uninterrupted count.
TEST(SplitInterrupt, ACheckpointPastAFileSizeLimitStopsTheCountAndLeavesOneToResume) {
  const ScratchDirectory scratch;
  const std::filesystem::path checkpoint = scratch.path() / "box.checkpoint";
  std::vector<std::string> kept = longCount();
  kept.insert(kept.begin() + 1, {"--checkpoint", checkpoint.string()});
  std::vector<std::string> limited = {"-c", "ulimit -f 4; exec \"$0\" \"$@\"",
                                      programPath().string()};
  limited.insert(limited.end(), kept.begin(), kept.end());
  const ProgramResult stopped = runProgramAt("/bin/sh", limited, "", sourceDir());
  EXPECT_EQ(stopped.status, 1);
  EXPECT_NE(stopped.out.find("\"partial\":true,\"parts\":255,\"parts_done\":"), std::string::npos)
      << stopped.out;
  EXPECT_EQ(stopped.out.find('\n'), stopped.out.size() - 1) << stopped.out;
  EXPECT_EQ(stopped.err,
            "soma: " + checkpoint.string() +
                ": cannot write: File too large; the count stopped there: " + checkpoint.string() +
                " keeps the parts saved before, and the same command goes on from "
                "them\n");
  EXPECT_EQ(filesIn(scratch.path()), std::vector<std::string>{"box.checkpoint"});
  ASSERT_GT(linesOf(readFile(checkpoint)).size(), 3U);

  const ProgramResult resumed = runProgram(kept);
  EXPECT_EQ(resumed.status, 0) << resumed.err;
  EXPECT_EQ(resumed.out, runProgram(longCount()).out);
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
                            ":2: a line 'search FINGERPRINT PARTS' was expected\n");
}

// A listing interrupted in its search: the count line says the search was cut short, the
// solutions shown are the first ones of the uninterrupted listing, a last line says how many
// were shown, and the process ends by the signal, with progress on standard error meanwhile.
TEST(SolveInterrupt, ShowsTheFirstSolutionsFoundAndSaysTheListingWasCutShort) {
  const std::string box = (sourceDir() / "figures/sets/box-3x3x6.txt").string();
  const std::vector<std::string> asked = {"solve", "--sets", "2", "--show", "1,2,3", box};
  const ProgramResult first =
      runProgram({"solve", "--sets", "2", "--max", "3", "--show", "1,2,3", box});
  ASSERT_EQ(first.status, 0) << first.err;
  const ScratchDirectory scratch;
  const std::filesystem::path err = scratch.path() / "err";
  std::vector<std::string> slow = asked;
  // Capped all the same, so that a run the signal missed still ends, in some seconds.
  slow.insert(slow.begin() + 1, {"--jobs", "1", "--progress", "--max", "4000000"});
  const Interrupted stopped = interruptWhen(
      slow, [&] { return std::filesystem::exists(err) && std::filesystem::file_size(err) > 0; },
      scratch);
  ASSERT_TRUE(WIFSIGNALED(stopped.wait)) << stopped.out << stopped.err;
  EXPECT_EQ(WTERMSIG(stopped.wait), SIGINT);
  const std::string countLine = stopped.out.substr(0, stopped.out.find('\n') + 1);
  EXPECT_EQ(countLine.rfind(box + ": ", 0), 0U) << countLine;
  EXPECT_NE(countLine.find(" parts done)\n"), std::string::npos) << countLine;
  EXPECT_EQ(stopped.out.substr(countLine.size()),
            first.out.substr(first.out.find('\n') + 1) +
                "Listing cut short by an interrupt: 3 solutions shown\n");
  EXPECT_FALSE(stopped.err.empty());
  expectProgressLines(stopped.err);
}

// A listing interrupted while it prints (the search done, the reader slow): the solutions
// printed stay, whole, and the last line says how many there are.
TEST(SolveInterrupt, StopsTheListingBetweenTwoSolutions) {
  const std::vector<std::string> arguments = {"solve", "--show", "all", "figures/cube.txt"};
  const ProgramResult whole = runProgram(arguments);
  ASSERT_EQ(whole.status, 0) << whole.err;
  int pipeEnds[2];
  ASSERT_EQ(pipe(pipeEnds), 0);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], 1);
  posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
  posix_spawn_file_actions_addclose(&actions, pipeEnds[1]);
  posix_spawn_file_actions_addchdir_np(&actions, sourceDir().c_str());
  const pid_t pid = startProgram(programPath(), arguments, actions);
  ASSERT_GT(pid, 0);
  close(pipeEnds[1]);
  // The whole listing is some megabytes: once its first bytes come, the program is
  // printing, and it waits on the full pipe until this end reads on.
  std::string out;
  char buffer[4096];
  ssize_t got = 0;
  while (out.size() < 1000 && (got = read(pipeEnds[0], buffer, sizeof buffer)) > 0) {
    out.append(buffer, static_cast<std::size_t>(got));
  }
  kill(pid, SIGINT);
  while ((got = read(pipeEnds[0], buffer, sizeof buffer)) > 0) {
    out.append(buffer, static_cast<std::size_t>(got));
  }
  close(pipeEnds[0]);
  int wait = 0;
  waitpid(pid, &wait, 0);
  ASSERT_TRUE(WIFSIGNALED(wait)) << out.substr(0, 200);
  EXPECT_EQ(WTERMSIG(wait), SIGINT);
  const std::string lead = "Listing cut short by an interrupt: ";
  const std::size_t last = out.rfind(lead);
  ASSERT_NE(last, std::string::npos);
  const std::uint64_t shown = std::stoull(out.substr(last + lead.size()));
  EXPECT_EQ(out.substr(last), lead + std::to_string(shown) + " solutions shown\n");
  ASSERT_LT(shown, 11520U);
  EXPECT_EQ(out.substr(0, last), whole.out.substr(0, last));
  EXPECT_EQ(whole.out.substr(last).rfind("Solution " + std::to_string(shown + 1) + "\n", 0), 0U);
}

}  // namespace
}  // namespace soma::cli_testing
