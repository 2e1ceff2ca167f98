// `soma census` from outside: its lines, their counts against `soma count` of the same
// figures, the same lines on any number of threads, in shares and across a Ctrl-C and a
// checkpoint, the summary of shares, and its usage errors.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "program_run.h"

namespace soma::cli_testing {
namespace {

// The search starts one character before the final newline, so it finds the newline that ends the
// line before: "a\nb\n" gives "a\n". A text of one line gives an empty string.
std::string withoutLastLine(const std::string& text) {
  const std::size_t end = text.rfind('\n', text.size() - 2);
  return end == std::string::npos ? std::string() : text.substr(0, end + 1);
}

// The other half of withoutLastLine: for a text that ends in a newline, the two results joined
// give the text back. A single line comes back whole.
std::string lastLine(const std::string& text) {
  const std::size_t end = text.rfind('\n', text.size() - 2);
  return end == std::string::npos ? text : text.substr(end + 1);
}

TEST(CensusCommand, PrintsEachFigureThenTheSummary) {
  // V and L have seven cubes together, so a figure is the 2x2x2 box less one cell, and all eight
  // choices of that cell are one figure turned. It has no solution but is still printed and
  // counted, in the bin from 0 to 0; only the list of the most solutions leaves it out.
  EXPECT_EQ(runProgram({"census", "--pieces", "VL", "2x2x2"}),
            (ProgramResult{"{\"code\":\"v1-a-2x2x2-zr\",\"cells\":[[0,0,0],[0,0,1],[0,1,0],"
                           "[0,1,1],[1,0,0],[1,0,1],[1,1,0]],\"solutions\":0,\"distinct\":0}\n"
                           "{\"figures\":1,\"buildable\":0,\"one_solution\":0,\"one_distinct\":0,"
                           "\"solutions\":0,\"histogram\":[{\"from\":0,\"to\":0,\"figures\":1}],"
                           "\"most\":[]}\n",
                           "", 0}));
}

struct SampleCase {
  std::string box;
  std::string pieces;  // empty: one full set
  // GoogleTest finds this by argument-dependent lookup and prints a case by its box and pieces
  // instead of its raw bytes.
  friend void PrintTo(const SampleCase& given, std::ostream* out) {
    *out << given.box << " " << given.pieces;
  }
};

class CensusCounts : public testing::TestWithParam<SampleCase> {};

// A figure and its mirror image have the same counts only when the set has as many A as B:
// AL has not, and its chiral figures are counted each by itself.
TEST_P(CensusCounts, AreThoseOfCountForASampleOfFigures) {
  const SampleCase& given = GetParam();
  std::vector<std::string> census = {"census", given.box};
  // Each census line carries both counts, so the count must be asked for the distinct solutions
  // too.
  std::vector<std::string> count = {"count", "--json", "--distinct"};
  if (!given.pieces.empty()) {
    // The option goes between the command and the box; an empty set of pieces adds no option, so
    // the program falls back on one full set.
    census.insert(census.begin() + 1, {"--pieces", given.pieces});
    count.insert(count.end(), {"--pieces", given.pieces});
  }
  const ProgramResult result = runProgram(census);
  ASSERT_EQ(result.status, 0) << result.err;
  std::vector<std::string> lines = linesOf(result.out);
  lines.pop_back();  // the summary
  // One line would make the sample a single figure; an empty list would let the loop below pass
  // without comparing anything.
  ASSERT_GE(lines.size(), 2U);
  const ScratchDirectory scratch;
  // Spreads the sample over the whole census while keeping the runs few, as each sampled figure
  // starts the program twice: 100 lines give a step of 14 and 8 figures. Under 14 lines the step
  // is 1 and every figure is taken, so there are never more than 13.
  const std::size_t step = std::max<std::size_t>(1, lines.size() / 7);
  for (std::size_t i = 0; i < lines.size(); i += step) {
    const nlohmann::json figure = nlohmann::json::parse(lines[i]);
    std::string text;
    for (const auto& cell : figure["cells"]) {
      // Writes each cell as a line of three coordinates, such as 0,1,1, the text form in which
      // both count and identify are given the figure.
      text += std::to_string(cell[0].get<int>()) + "," + std::to_string(cell[1].get<int>()) + "," +
              std::to_string(cell[2].get<int>()) + "\n";
    }
    std::vector<std::string> arguments = count;
    arguments.push_back(scratch.write("figure.txt", text).string());
    const nlohmann::json counted = nlohmann::json::parse(runProgram(arguments).out);
    EXPECT_EQ(figure["solutions"], counted["solutions"]) << lines[i];
    EXPECT_EQ(figure["distinct"], counted["distinct"]) << lines[i];
    // The last argument is still the path of the figure's file, so identify reads the same cells
    // that were just counted, and must name them with the census's own code.
    std::vector<std::string> identify = {"identify", "--json", arguments.back()};
    if (!given.pieces.empty()) {
      identify.insert(identify.end(), {"--pieces", given.pieces});
    }
    const ProgramResult identified = runProgram(identify);
    EXPECT_EQ(figure["code"], nlohmann::json::parse(identified.out)["code"]) << lines[i];
  }
}

// The first two cases are one box with its sides in another order. AABB has as many A as B and AL
// has not, so both ways of treating mirror images are sampled.
INSTANTIATE_TEST_SUITE_P(Boxes, CensusCounts,
                         testing::Values(SampleCase{"2x3x5", ""}, SampleCase{"5x3x2", ""},
                                         SampleCase{"2x3x3", "VLT"}, SampleCase{"3x2x2", "AL"},
                                         SampleCase{"2x3x3", "AABB"}));

TEST(CensusCommand, GivesTheSameLinesOnAnyThreadsAndInSharesThatConcatenate) {
  const std::vector<std::string> census = {"census", "--pieces", "VLT", "2x3x3"};
  std::vector<std::string> oneThread = census;
  oneThread.insert(oneThread.end(), {"--jobs", "1"});
  const ProgramResult whole = runProgram(oneThread);
  ASSERT_EQ(whole.status, 0);
  std::vector<std::string> eight = census;
  eight.insert(eight.end(), {"--jobs", "8"});
  // The whole result is compared, so eight threads must give the same lines in the same order, not
  // just the same figures.
  EXPECT_EQ(runProgram(eight), whole);

  const ScratchDirectory scratch;
  for (const int shares : {3, 7, 60}) {
    // Both are made anew for each number of shares, so the files of the run with 3 shares are not
    // summed again with those of the run with 7.
    std::string joined;
    std::vector<std::string> summary = {"census", "--summary", "--json"};
    for (int k = 1; k <= shares; ++k) {
      std::vector<std::string> arguments = census;
      arguments.insert(arguments.end(),
                       {"--part", std::to_string(k) + "/" + std::to_string(shares)});
      const ProgramResult share = runProgram(arguments);
      ASSERT_EQ(share.status, 0) << share.err;
      joined += share.out;
      // With 60 shares only the first seven are written to files; their summary would fall short
      // of the whole, so it is not run below.
      if (k <= 7) {
        summary.push_back(scratch.write("share-" + std::to_string(k), share.out).string());
      }
    }
    // A share prints its figures without a summary line, so the joined shares match the whole run
    // only once its last line is taken off.
    EXPECT_EQ(joined, withoutLastLine(whole.out)) << shares << " shares";
    if (shares <= 7) {
      EXPECT_EQ(runProgram(summary), (ProgramResult{lastLine(whole.out), "", 0}));
    }
  }
}

// As docs/parallel.md runs it: the shares in order (--keep-order), then their summary.
TEST(CensusCommand, SharesRunByGnuParallelAreTheWholeCensus) {
  const ProgramResult whole = runProgram({"census", "2x3x5"});
  ASSERT_EQ(whole.status, 0);
  // GNU Parallel puts 1 to 6 in place of the braces. The --jobs 2 stands after the program's name,
  // so it sets the threads of each census and not the number of shares run at once. Without
  // --keep-order the shares would come out as they finish, and the comparison with the whole could
  // fail.
  const ProgramResult shares =
      runProgramAt("/usr/bin/parallel",
                   {"--will-cite", "--keep-order", programPath().string(), "census", "--jobs", "2",
                    "--part", "{}/6", "2x3x5", ":::", "1", "2", "3", "4", "5", "6"},
                   "", sourceDir());
  ASSERT_EQ(shares.status, 0) << shares.err;
  EXPECT_EQ(shares.out, withoutLastLine(whole.out));
  EXPECT_EQ(runProgram({"census", "--summary", "--json", "-"}, shares.out),
            (ProgramResult{lastLine(whole.out), "", 0}));
}

// The seconds are read but not kept, as they differ from run to run.
struct ProgressLine {
  unsigned long done = 0;
  unsigned long parts = 0;
  unsigned long figures = 0;
};

// "census 2x3x3: DONE of PARTS parts, FIGURES figures, SECONDS s", or nothing.
std::optional<ProgressLine> progressOf(const std::string& line) {
  ProgressLine read;
  unsigned long seconds = 0;
  int end = 0;
  const int fields =
      std::sscanf(line.c_str(), "census 2x3x3: %lu of %lu parts, %lu figures, %lu s%n", &read.done,
                  &read.parts, &read.figures, &seconds, &end);
  // The %n is not counted among the fields and is stored only when the whole pattern has matched.
  // A line cut off before its final s therefore still reads four fields but leaves end at 0, and
  // text after the s leaves end short of the line's length; both are refused.
  if (fields != 4 || static_cast<std::size_t>(end) != line.size()) {
    return std::nullopt;
  }
  return read;
}

// Written to a file, the progress comes every ten seconds and once at the end.
TEST(CensusCommand, ShowsItsProgressOnStandardErrorWhenAsked) {
  const ProgramResult quiet = runProgram({"census", "--pieces", "VLT", "2x3x3"});
  const ProgramResult shown = runProgram({"census", "--progress", "--pieces", "VLT", "2x3x3"});
  // The progress must stay off standard output, where it would mix with the JSON lines.
  EXPECT_EQ(shown.out, quiet.out);
  EXPECT_EQ(quiet.err, "");
  const std::vector<std::string> lines = linesOf(shown.err);
  ASSERT_FALSE(lines.empty());
  for (const std::string& line : lines) {
    EXPECT_TRUE(progressOf(line)) << line;
  }
  const std::optional<ProgressLine> last = progressOf(lines.back());
  ASSERT_TRUE(last);
  // The last line is the one written at the end, so it must show all parts done and the full
  // number of figures, the same 2452 that the summary gives for this box and these pieces.
  EXPECT_EQ(last->done, last->parts);
  EXPECT_EQ(last->figures, 2452U);
}

TEST(CensusSummary, SaysTheSumsInWordsOrAsTheSummaryLine) {
  const ProgramResult whole = runProgram({"census", "--pieces", "VLT", "2x3x3"});
  const ScratchDirectory scratch;
  const std::string file = scratch.write("census.jsonl", whole.out).string();
  // The summary line of a whole run is passed over, not counted again.
  EXPECT_EQ(runProgram({"census", "--summary", "--json", file}),
            (ProgramResult{lastLine(whole.out), "", 0}));
  const ProgramResult text = runProgram({"census", "--summary", file});
  EXPECT_EQ(text.status, 0);
  EXPECT_EQ(linesOf(text.out)[0], "figures: 2452");
  EXPECT_EQ(linesOf(text.out)[1], "buildable: 769");
  // Read from standard input and without its summary line, the census gives the same words, so the
  // sums come from the figures' lines alone.
  EXPECT_EQ(runProgram({"census", "--summary", "-"}, withoutLastLine(whole.out)).out, text.out);
}

TEST(CensusSummary, RefusesALineThatIsNoCensusLine) {
  const ScratchDirectory scratch;
  const std::string file =
      scratch
          .write("bad.jsonl",
                 "{\"code\":\"v1-a-1x1x1-g\",\"solutions\":1,\"distinct\":1}\n"
                 "{\"code\":\"v1-a-1x1x1-g\",\"solutions\":-1,\"distinct\":1}\n")
          .string();
  const ProgramResult result = runProgram({"census", "--summary", file});
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(result.out, "");
  EXPECT_EQ(result.err, file + ":2: not a census line (no count 'solutions')\n");
}

struct UsageCase {
  std::vector<std::string> arguments;
  std::string error;
};

class CensusUsage : public testing::TestWithParam<UsageCase> {};

TEST_P(CensusUsage, IsRefusedWithItsReason) {
  std::vector<std::string> arguments = {"census"};
  arguments.insert(arguments.end(), GetParam().arguments.begin(), GetParam().arguments.end());
  const ProgramResult result = runProgram(arguments);
  // Status 2 stands for a wrong command line, against 1 for a census that fails on its input or
  // its checkpoint.
  EXPECT_EQ(result.status, 2);
  EXPECT_EQ(result.out, "");
  // Only the first line is compared, so text after it is free to change. If nothing was written,
  // at throws and the test fails.
  EXPECT_EQ(linesOf(result.err).at(0), "soma census: " + GetParam().error);
}

// The second box has 4 * 4 * 5 = 80 cells, above the limit of 64 that its message gives.
INSTANTIATE_TEST_SUITE_P(
    Errors, CensusUsage,
    testing::Values(UsageCase{{"3x3"}, "BOX: '3x3' is no box: write three sides as 3x3x4"},
                    UsageCase{{"4x4x5"}, "BOX: the census takes boxes of at most 64 cells"},
                    UsageCase{{"2x2x2", "3x3x3"},
                              "BOX: give one box, such as 3x3x4 (or --summary FILE...)"},
                    UsageCase{{"--json", "2x2x2"},
                              "--json: goes with --summary: the census's lines are JSON"}));

// Starts the census, sends SIGINT once it has printed something, and waits for it.
int interruptOncePrinting(const std::vector<std::string>& arguments, const std::string& out) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // The child's standard output goes to a file, so the loop below can tell from the file's size
  // that something was printed, without reading a pipe.
  posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  const pid_t pid = startProgram(programPath(), arguments, actions);
  // Bounds the wait: a census that prints nothing for two minutes gets the signal all the same,
  // and the test does not hang.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(2);
  std::error_code unknown;
  while (std::filesystem::file_size(out, unknown) == 0 &&
         std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  // The child is not reaped before waitpid, so pid still names it even if it has already ended.
  // The raw wait status then shows a normal exit, which the caller tells from death by the signal.
  kill(pid, SIGINT);
  int wait = 0;
  waitpid(pid, &wait, 0);
  return wait;
}

TEST(CensusCheckpoint, GoesOnAfterCtrlCSoThatBothOutputsAreTheWholeCensus) {
  const ProgramResult whole = runProgram({"census", "2x4x4"});
  ASSERT_EQ(whole.status, 0);
  const ScratchDirectory scratch;
  const std::string checkpoint = (scratch.path() / "census.checkpoint").string();
  const std::string first = (scratch.path() / "first.jsonl").string();
  const std::vector<std::string> arguments = {"census",       "--jobs",   "1",
                                              "--checkpoint", checkpoint, "2x4x4"};
  const int wait = interruptOncePrinting(arguments, first);
  const std::string stopped = readFile(first);
  // The program must end by the signal itself, not by an exit status. A census that ran to its end
  // would leave nothing to resume, and the rest of the test would show nothing.
  EXPECT_TRUE(WIFSIGNALED(wait) && WTERMSIG(wait) == SIGINT) << "finished before the signal";
  EXPECT_LT(stopped.size(), whole.out.size());
  const ProgramResult rest = runProgram(arguments);
  EXPECT_EQ(rest.status, 0) << rest.err;
  // The two outputs must join byte for byte: no figure lost, printed twice or cut in the middle of
  // its line where the first run stopped. The summary in the second output must also count the
  // figures printed by the first.
  EXPECT_EQ(stopped + rest.out, whole.out);
  // Done: the same command again has no figure left to print, only the summary.
  EXPECT_EQ(runProgram(arguments), (ProgramResult{lastLine(whole.out), "", 0}));
  // The finished checkpoint is still there and belongs to the 2x4x4 box, so another box is refused
  // with status 1 instead of going on from parts that are not its own.
  const ProgramResult other = runProgram({"census", "--checkpoint", checkpoint, "2x3x5"});
  EXPECT_EQ(other.status, 1);
  EXPECT_EQ(other.err, "soma: " + checkpoint +
                           ": the checkpoint of another census (box, pieces or --part); remove it "
                           "to start again\n");
}

TEST(CensusCheckpoint, ThatCannotBeWrittenStopsTheCensusBeforeItStarts) {
  const ScratchDirectory scratch;
  // The directory "missing" is never made, so the checkpoint cannot be created. The empty output
  // expected below shows that no figure is printed before this is found out.
  const std::string checkpoint = (scratch.path() / "missing" / "census.checkpoint").string();
  EXPECT_EQ(runProgram({"census", "--checkpoint", checkpoint, "2x3x5"}),
            (ProgramResult{"",
                           "soma: " + checkpoint +
                               ": cannot write: No such file or directory; the census stopped "
                               "there\n",
                           1}));
}

}  // namespace
}  // namespace soma::cli_testing
