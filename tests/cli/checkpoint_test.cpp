// Checkpoints and progress as a user meets them through the built program: a damaged
// checkpoint is refused with its line rather than resumed into a wrong count; progress written
// to a pipe whose reader left stops, the count does not; a resumed search estimates what is
// left from its own pace; the names a checkpoint cannot have. (A checkpoint that cannot be
// written mid-run: split_interrupt_test.cpp.)
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/cli/program_run.h"

namespace soma::cli_testing {
namespace {

const std::string kCube = "figures/cube.txt";

// A checkpoint of every part of share 1/2 of the cube's search by seven pieces: 16861 lines
// after its head, written by the program itself.
std::vector<std::string> cubeShare(const std::filesystem::path& checkpoint) {
  return {"count",  "--pieces", "VLLPPTT",      "--method",          "search",
          "--part", "1/2",      "--checkpoint", checkpoint.string(), kCube};
}

std::string joined(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) {
    text += line + '\n';
  }
  return text;
}

struct Damage {
  const char* what;
  // Changes the checkpoint's lines (line N is lines[N - 1]: the parts start on line 4, with
  // "0 1 8", "2 0 5" and "4 0 4"); returns the text written.
  std::string (*damage)(std::vector<std::string>& lines);
  const char* fault;  // after "NAME:"
};

const Damage kDamages[] = {
    {"a negative count",
     [](std::vector<std::string>& lines) {
       lines[3] = "0 -61526 8";
       return joined(lines);
     },
     "4:3: '-61526' is negative: a count is never below 0"},
    {"a part listed twice with another count",
     [](std::vector<std::string>& lines) {
       lines.insert(lines.begin() + 6, "0 2 8");
       return joined(lines);
     },
     "7:1: part 0 is listed twice: first on line 4"},
    {"a last line cut before its newline",
     [](std::vector<std::string>& lines) {
       std::string text = joined(lines);
       text.resize(text.size() - 2);  // "33720 0 8\n" loses "8\n"
       return text;
     },
     "16864: the line has no newline: the file was cut short"},
    {"a fourth field",
     [](std::vector<std::string>& lines) {
       lines[3] += " 9";
       return joined(lines);
     },
     "4:7: a line 'PART SOLUTIONS NODES' was expected, with 4 fields"},
    {"a tab",
     [](std::vector<std::string>& lines) {
       lines[4] = "2\t0 5";
       return joined(lines);
     },
     "5:2: a tab: the fields are parted by one space"},
    {"a line ending in a carriage return",
     [](std::vector<std::string>& lines) {
       lines[4] += '\r';
       return joined(lines);
     },
     "5:6: the byte '\\r' has no place here"},
    {"a part outside the share",
     [](std::vector<std::string>& lines) {
       lines[4] = "3 0 5";
       return joined(lines);
     },
     "5:1: part 3 is not in share 1/2"},
    {"a part outside the list",
     [](std::vector<std::string>& lines) {
       lines[4] = "33722 0 5";
       return joined(lines);
     },
     "5:1: part 33722 is not in the list, whose parts go from 0 to 33720"},
    {"more solutions than nodes",
     [](std::vector<std::string>& lines) {
       lines[3] = "0 9 8";
       return joined(lines);
     },
     "4:3: more solutions than nodes: each solution is a node entered"},
    {"counts adding up past 64 bits",
     [](std::vector<std::string>& lines) {
       lines[3] = "0 1 9223372036854775808";
       lines[4] = "2 0 9223372036854775808";
       return joined(lines);
     },
     "5: the counts add up past 64 bits"},
    {"a count that is not a number",
     [](std::vector<std::string>& lines) {
       lines[3] = "0 1 8x";
       return joined(lines);
     },
     "4:5: '8x' is not a whole number"},
    {"an empty line",
     [](std::vector<std::string>& lines) {
       lines.insert(lines.begin() + 4, "");
       return joined(lines);
     },
     "5:1: a line 'PART SOLUTIONS NODES' was expected (the fields parted by one space)"},
    {"an extra space",
     [](std::vector<std::string>& lines) {
       lines[3] = "0  1 8";
       return joined(lines);
     },
     "4:3: a line 'PART SOLUTIONS NODES' was expected (the fields parted by one space)"},
    {"a head cut after its first line",
     [](std::vector<std::string>& lines) {
       lines.resize(1);
       return joined(lines);
     },
     "2: a line 'search FINGERPRINT PARTS' was expected, not the end of the file"},
    {"a share of no sense",
     [](std::vector<std::string>& lines) {
       lines[2] = "share 3 2";
       return joined(lines);
     },
     "3: a line 'share K N' was expected, K from 1 to N"},
    {"an empty file", [](std::vector<std::string>&) { return std::string(); },
     "1: a line 'soma checkpoint 1' was expected: the file is empty"},
};

TEST(Checkpoint, EveryDamageIsRefusedWithItsLine) {
  const ScratchDirectory scratch;
  const std::filesystem::path checkpoint = scratch.path() / "cube.checkpoint";
  const ProgramResult whole = runProgram(cubeShare(checkpoint));
  ASSERT_EQ(whole, (ProgramResult{kCube + ": 1684 solutions (part 1/2: 16861 of 33721 parts, "
                                          "72367 nodes)\n",
                                  "", 0}));
  const std::vector<std::string> written = linesOf(readFile(checkpoint));
  ASSERT_EQ(written.size(), 16864U);
  ASSERT_EQ(written[3], "0 1 8");
  ASSERT_EQ(written[4], "2 0 5");
  // Undamaged, it is read back whole: every part is done, and the count is the same.
  EXPECT_EQ(runProgram(cubeShare(checkpoint)), whole);
  for (const Damage& damage : kDamages) {
    std::vector<std::string> lines = written;
    scratch.write("cube.checkpoint", damage.damage(lines));
    EXPECT_EQ(runProgram(cubeShare(checkpoint)),
              (ProgramResult{"", "soma: " + checkpoint.string() + ":" + damage.fault + "\n", 1}))
        << damage.what;
  }
}

// Share 1/4096 of the two-set 3 x 3 x 6 box: eleven parts, one of them (8192) a third of the
// share's nodes, some seconds on one thread.
std::vector<std::string> slowShare() {
  return {"count",  "--sets", "2",      "--method",
          "search", "--part", "1/4096", (sourceDir() / "figures/sets/box-3x3x6.txt").string()};
}

const std::string kSlowShareLine =
    (sourceDir() / "figures/sets/box-3x3x6.txt").string() +
    ": 8473428 solutions (part 1/4096: 11 of 43089 parts, 138796472 nodes)\n";

// `count --progress ... 2>&1 >counts | head -1`: head leaves after the first progress line,
// and the next one finds a pipe nobody reads.
TEST(Checkpoint, ProgressToAPipeWhoseReaderLeftStopsTheProgressNotTheCount) {
  const ScratchDirectory scratch;
  const std::filesystem::path counts = scratch.path() / "counts";
  const std::filesystem::path status = scratch.path() / "status";
  std::vector<std::string> arguments = {"-c",
                                        "{ \"$0\" \"$@\" 2>&1 >'" + counts.string() +
                                            "'; echo $? >'" + status.string() + "'; } | head -1",
                                        programPath().string(),
                                        "count",
                                        "--progress",
                                        "--jobs",
                                        "1"};
  const std::vector<std::string> share = slowShare();
  arguments.insert(arguments.end(), share.begin() + 1, share.end());
  const ProgramResult piped = runProgramAt("/bin/sh", arguments, "", sourceDir());
  EXPECT_EQ(piped.status, 0);
  EXPECT_EQ(piped.out.rfind("soma: ", 0), 0U) << piped.out;
  EXPECT_NE(piped.out.find("% of the parts, "), std::string::npos) << piped.out;
  EXPECT_EQ(piped.out.find('\n'), piped.out.size() - 1) << piped.out;
  EXPECT_EQ(readFile(status), "0\n");
  EXPECT_EQ(readFile(counts), kSlowShareLine);
}

// Resumed with all its parts but the largest, the search has done nothing of its own when its
// first progress line comes: no estimate is made up from the parts it read back.
TEST(Checkpoint, AResumedSearchEstimatesWhatIsLeftFromItsOwnPace) {
  const ScratchDirectory scratch;
  const std::filesystem::path checkpoint = scratch.path() / "box.checkpoint";
  std::vector<std::string> kept = slowShare();
  kept.insert(kept.begin() + 1, {"--checkpoint", checkpoint.string()});
  ASSERT_EQ(runProgram(kept), (ProgramResult{kSlowShareLine, "", 0}));
  std::vector<std::string> lines = linesOf(readFile(checkpoint));
  ASSERT_EQ(lines.size(), 14U);
  ASSERT_EQ(lines[5], "8192 3385277 51925830");
  lines.erase(lines.begin() + 5);
  scratch.write("box.checkpoint", joined(lines));

  kept.insert(kept.begin() + 1, {"--progress", "--jobs", "1"});
  const ProgramResult resumed = runProgram(kept);
  EXPECT_EQ(resumed.status, 0);
  EXPECT_EQ(resumed.out, kSlowShareLine);
  const std::vector<std::string> progress = linesOf(resumed.err);
  ASSERT_FALSE(progress.empty()) << "the last part took less than a second";
  // While the one part left runs, none is done by this run, so nothing is estimated; a poll
  // that comes just after it ended may say so once more at 100%.
  for (const std::string& line : progress) {
    if (line.rfind("soma: 100.0% of the parts, ", 0) == 0) {
      continue;
    }
    EXPECT_EQ(line.rfind("soma: 90.9% of the parts, 5088151 solutions, ", 0), 0U) << line;
    EXPECT_EQ(line.find("left"), std::string::npos) << line;
  }
}

TEST(Checkpoint, RefusesANameThatCannotHoldOne) {
  const ScratchDirectory scratch;
  const std::string usage = "\nRun 'soma count --help' for usage.\n";
  EXPECT_EQ(runProgram({"count", "--checkpoint", "", kCube}),
            (ProgramResult{"",
                           "soma count: --checkpoint: an empty name is no file: give the "
                           "checkpoint file's name" +
                               usage,
                           2}));
  EXPECT_EQ(runProgram({"count", "--checkpoint", "-", kCube}),
            (ProgramResult{"",
                           "soma count: --checkpoint: '-' would be standard output, from which "
                           "no checkpoint is read back: give a file's name (./- for a file named "
                           "-)" +
                               usage,
                           2}));
  EXPECT_EQ(runProgram({"count", "--checkpoint", scratch.path().string(), kCube}),
            (ProgramResult{"",
                           "soma: " + scratch.path().string() +
                               ": is a directory; --checkpoint takes the name of a file\n",
                           1}));
}

}  // namespace
}  // namespace soma::cli_testing
