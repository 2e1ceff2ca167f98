// The memory a count may take, as a user meets it: under a limit on the address space
// (`ulimit -v`, through a shell) the count by frontiers stays within its budget or gives up,
// says so on standard error and lets the search count instead; memory the system refuses
// elsewhere ends the run with a clear error, never an abort; --memory sets the budget on
// every command that counts a set, and the JSON says why the method changed.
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

// The sanitizers reserve terabytes of address space for their shadow memory, so a limit on
// it stops their build before main.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr bool kLimitsTheAddressSpace = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
constexpr bool kLimitsTheAddressSpace = false;
#else
constexpr bool kLimitsTheAddressSpace = true;
#endif
#else
constexpr bool kLimitsTheAddressSpace = true;
#endif

#define SKIP_WITHOUT_ADDRESS_LIMITS()                                                     \
  if (!kLimitsTheAddressSpace) {                                                          \
    GTEST_SKIP() << "the sanitizers' shadow memory does not fit under ulimit -v, so the " \
                    "program cannot start with a limit";                                  \
  }

// A box of X layers, Y lines and Z cells, as a picture.
std::string boxPicture(int layers, int lines, int cells) {
  std::ostringstream picture;
  for (int layer = 0; layer < layers; ++layer) {
    picture << (layer == 0 ? "" : "\n") << "Couche " << layer + 1 << " :\n";
    for (int line = 0; line < lines; ++line) {
      picture << std::string(static_cast<std::size_t>(cells), '#') << '\n';
    }
  }
  return picture.str();
}

// The shell's words for the program under a limit of `kilobytes` on its address space.
std::vector<std::string> limited(std::size_t kilobytes, std::vector<std::string> arguments) {
  arguments.insert(arguments.begin(),
                   {"-c", "ulimit -v " + std::to_string(kilobytes) + " && exec \"$0\" \"$@\"",
                    programPath().string()});
  return arguments;
}

struct Stopped {
  int wait = 0;
  std::string out;
  std::string err;
};

// Runs the program under the limit in `directory`, and sends it SIGINT once its standard
// error holds a whole line: the searches that take over run for minutes, and what is
// tested is what came before them.
Stopped stoppedAfterFirstNotice(std::size_t kilobytes, const std::vector<std::string>& arguments,
                                const std::filesystem::path& directory) {
  const std::string out = (directory / "out").string();
  const std::string err = (directory / "err").string();
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addchdir_np(&actions, directory.c_str());
  const pid_t pid = startProgram("/bin/sh", limited(kilobytes, arguments), actions);
  Stopped stopped;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(2);
  while (std::chrono::steady_clock::now() < deadline) {
    if (waitpid(pid, &stopped.wait, WNOHANG) == pid) {
      stopped.out = readFile(out);
      stopped.err = readFile(err);
      return stopped;  // ended by itself, which the caller reports
    }
    if (readFile(err).find('\n') != std::string::npos) {
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  kill(pid, SIGINT);
  waitpid(pid, &stopped.wait, 0);
  stopped.out = readFile(out);
  stopped.err = readFile(err);
  return stopped;
}

struct LimitCase {
  const char* name;
  std::size_t kilobytes;
  std::vector<std::string> arguments;
  std::string notice;  // the first line on standard error
};

void PrintTo(const LimitCase& c, std::ostream* out) {
  *out << c.name;
}

class UnderAddressLimit : public ::testing::TestWithParam<LimitCase> {};

// Each of these ended in std::bad_alloc and an abort (status 134), the frontier's tables
// having taken 2 to 3 GB against a budget of 1.5 GiB: the budget now holds, or the memory the
// system refuses is one more reason to search. Each gives up after some seconds; the search
// that takes over is stopped by Ctrl-C, which it survives with its partial line.
TEST_P(UnderAddressLimit, TheFrontierGivesUpSaysSoAndTheSearchCounts) {
  SKIP_WITHOUT_ADDRESS_LIMITS();
  const LimitCase& c = GetParam();
  const ScratchDirectory scratch;
  scratch.write("box-3x4x4.txt", boxPicture(3, 4, 4));
  scratch.write("box-4x4x4.txt", boxPicture(4, 4, 4));
  const Stopped stopped = stoppedAfterFirstNotice(c.kilobytes, c.arguments, scratch.path());
  ASSERT_TRUE(WIFSIGNALED(stopped.wait)) << stopped.out << stopped.err;
  EXPECT_EQ(WTERMSIG(stopped.wait), SIGINT) << stopped.out << stopped.err;
  EXPECT_EQ(stopped.err.substr(0, stopped.err.find('\n') + 1), c.notice + "\n");
  const std::string file = c.arguments.back();
  EXPECT_EQ(stopped.out.rfind(file + ": ", 0), 0U) << stopped.out;
  EXPECT_NE(stopped.out.find(" parts done)\n"), std::string::npos) << stopped.out;
}

INSTANTIATE_TEST_SUITE_P(
    Reproductions, UnderAddressLimit,
    ::testing::Values(
        // Without --memory the budget is half the limit: 1.43 GiB of 2.86.
        LimitCase{"TwelvePiecesDefaultBudget",
                  3000000,
                  {"count", "--jobs", "4", "--pieces", "AABBLLPPTTZZ", "box-3x4x4.txt"},
                  "soma: box-3x4x4.txt: the count needs more than 1.43 GiB by the frontier; "
                  "searching instead"},
        LimitCase{"TwelvePiecesByFrontiers",
                  3000000,
                  {"count", "--method", "frontier", "--memory", "1G", "--jobs", "4", "--pieces",
                   "AABBLLPPTTZZ", "box-3x4x4.txt"},
                  "soma: box-3x4x4.txt: the count needs more than 1 GiB by the frontier; "
                  "searching instead"},
        LimitCase{"SixteenPiecesWithProgress",
                  2000000,
                  {"count", "--progress", "--memory", "512M", "--jobs", "4", "--pieces",
                   "LLLLLLLLTTTTTTTT", "box-4x4x4.txt"},
                  "soma: box-4x4x4.txt: the count needs more than 512 MiB by the frontier; "
                  "searching instead"},
        LimitCase{"SixteenPiecesRefusedTheirBudget",
                  1500000,
                  {"count", "--memory", "2G", "--jobs", "4", "--pieces", "LLLLLLLLTTTTTTTT",
                   "box-4x4x4.txt"},
                  "soma: box-4x4x4.txt: the system gave the count by the frontier less memory "
                  "than its 2 GiB; searching instead"}),
    [](const ::testing::TestParamInfo<LimitCase>& info) { return std::string(info.param.name); });

// Nine million solutions kept take some 700 MB: under a limit of 400 MB the keep runs out,
// and the run ends with the reason and status 1 instead of an abort.
TEST(OutOfMemory, EndsTheRunWithTheReason) {
  SKIP_WITHOUT_ADDRESS_LIMITS();
  EXPECT_EQ(runProgramAt("/bin/sh",
                         limited(400000, {"solve", "--jobs", "4", "--sets", "2", "--max", "9000000",
                                          "--show", "none", "figures/sets/box-2x3x9.txt"}),
                         "", sourceDir()),
            (ProgramResult{"",
                           "soma: out of memory: the system would give this run no more (a "
                           "limit such as ulimit -v, or the machine's memory)\n",
                           1}));
}

// A search on several threads under limits tight enough that some threads cannot start: the
// run goes on with those that did, or ends out of memory with the reason, and never aborts
// (a thread that could not start used to leave the others unjoined: terminate, status 134).
TEST(OutOfMemory, ThreadsThatCannotStartLeaveTheOthersTheWork) {
  SKIP_WITHOUT_ADDRESS_LIMITS();
  for (const std::size_t kilobytes : {40000, 60000, 80000, 120000, 200000}) {
    const ProgramResult result =
        runProgramAt("/bin/sh",
                     limited(kilobytes, {"count", "--method", "search", "--jobs", "8", "--pieces",
                                         "AABBLLPTZ", "figures/sets/box-2x3x6.txt"}),
                     "", sourceDir());
    if (result.status == 0) {
      EXPECT_EQ(result.out, "figures/sets/box-2x3x6.txt: 81504 solutions\n") << kilobytes;
      EXPECT_EQ(result.err, "") << kilobytes;
    } else {
      EXPECT_EQ(result.status, 1) << kilobytes << ": " << result.err;
      EXPECT_EQ(result.err.rfind("soma: out of memory: ", 0), 0U)
          << kilobytes << ": " << result.err;
    }
  }
}

// Every command that counts a set by frontiers takes --memory and says when the search
// counts instead; the result is the same, and count --json names the reason and the budget.
TEST(MemoryOption, EveryCommandSaysWhenTheSearchCountsInstead) {
  const std::string block = "figures/sets/block-2x2x4.txt";
  const std::string notice =
      "soma: " + block + ": the count needs more than 1 KiB by the frontier; searching instead\n";
  const std::vector<std::string> tight = {"--pieces", "AABB", "--memory", "1K"};
  const auto with = [&](std::vector<std::string> arguments) {
    arguments.insert(arguments.begin() + 1, tight.begin(), tight.end());
    arguments.push_back(block);
    return runProgram(arguments);
  };
  EXPECT_EQ(with({"count"}), (ProgramResult{block + ": 72 solutions\n", notice, 0}));
  EXPECT_EQ(with({"count", "--json"}),
            (ProgramResult{"{\"fallback\":\"frontier over its memory budget\",\"file\":{\"text\":"
                           "\"" +
                               block +
                               "\"},\"memory_budget\":1024,\"method\":\"search\",\"parity\":0,"
                               "\"pieces\":\"AABB\",\"placements\":72,\"solutions\":72,"
                               "\"status\":\"solved\"}\n",
                           notice, 0}));
  const ProgramResult solved = with({"solve", "--show", "none"});
  EXPECT_EQ(solved, (ProgramResult{block + ": 72 solutions\n", notice, 0}));
  const ProgramResult listed = with({"solve", "--show", "72"});
  EXPECT_EQ(listed.err, notice);
  EXPECT_EQ(listed.out, runProgram({"solve", "--pieces", "AABB", "--show", "72", block}).out);
  const ProgramResult drawn = with({"draw", "--all", "--max", "2"});
  EXPECT_EQ(drawn.err, notice);
  EXPECT_EQ(drawn.status, 0);
  EXPECT_EQ(drawn.out, runProgram({"draw", "--pieces", "AABB", "--all", "--max", "2", block}).out);
  // With room, nothing is said.
  EXPECT_EQ(runProgram({"count", "--pieces", "AABB", "--memory", "1M", block}),
            (ProgramResult{block + ": 72 solutions\n", "", 0}));
}

TEST(MemoryOption, RefusesWhatIsNoSize) {
  const std::string hint = "\nRun 'soma count --help' for usage.\n";
  const std::string form =
      ": give bytes, or a number with K, M, G or T after it (powers of 1024), such as 512M or "
      "1.5G";
  for (const char* size : {"", "M", "12X", "1.5GB", "1.2345G", "-1G", "1e9", "1..5G"}) {
    EXPECT_EQ(
        runProgram({"count", "--memory", size, "figures/cube.txt"}),
        (ProgramResult{
            "", "soma count: --memory: '" + std::string(size) + "' is not a size" + form + hint,
            2}))
        << size;
  }
  EXPECT_EQ(runProgram({"count", "--memory", "0K", "figures/cube.txt"}),
            (ProgramResult{"",
                           "soma count: --memory: '0K' is too small: give at least 1 byte, such "
                           "as 512M or 1.5G" +
                               hint,
                           2}));
  // More than any machine has: the words name this one's memory.
  const ProgramResult huge = runProgram({"count", "--memory", "8000T", "figures/cube.txt"});
  EXPECT_EQ(huge.status, 2);
  EXPECT_EQ(huge.err.rfind("soma count: --memory: '8000T' is more than this machine's ", 0), 0U)
      << huge.err;
  EXPECT_NE(huge.err.find(" GiB of memory\n"), std::string::npos) << huge.err;
}

}  // namespace
}  // namespace soma::cli_testing
