// A search split into parts, as a user meets it: the same count and the same
// solutions in the same order for every --jobs; `count --part K/N` shares run
// by GNU parallel adding up to the whole; --part values refused; a listing of
// billions printed as it is found.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/cli/program_run.h"

namespace soma::cli_testing {
namespace {

const std::string kCube = "figures/cube.txt";
const std::string kBox2x3x6 = "figures/sets/box-2x3x6.txt";
const std::string kBox2x3x9 = "figures/sets/box-2x3x9.txt";

std::string afterFirstLine(const std::string& text) {
  return text.substr(text.find('\n') + 1);
}

std::vector<std::string> with(std::vector<std::string> arguments, const std::string& jobs) {
  arguments.insert(arguments.begin() + 1, {"--jobs", jobs});
  return arguments;
}

TEST(SplitSearch, EveryNumberOfJobsPrintsTheSameBytes) {
  const std::vector<std::vector<std::string>> commands = {
      {"count", "--method", "search", "--pieces", "VLLPPTT", kCube, "figures/tower.txt"},
      {"count", "--json", "--part", "2/3", kCube},
      {"solve", "--pieces", "VLLPPTT", "--show", "all", kCube},
      {"solve", "--pieces", "VLPTZZZ", "--max", "40", "--show", "1,17,40", kCube},
      {"solve", "--pieces", "AABBLLPTZ", "--show", "2,40-45,81504", kBox2x3x6},
  };
  for (const auto& command : commands) {
    const ProgramResult one = runProgram(with(command, "1"));
    EXPECT_EQ(one.status, 0) << one.err;
    EXPECT_EQ(one.err, "");
    for (const std::string jobs : {"2", "7"}) {
      EXPECT_EQ(runProgram(with(command, jobs)), one) << command.front() << " --jobs " << jobs;
    }
  }
  EXPECT_EQ(
      runProgram({"count", "--jobs", "7", "--method", "search", "--pieces", "VLLPPTT", kCube}).out,
      kCube + ": 3216 solutions\n");
}

// A listing printed as the search finds it holds the same solutions as one kept whole: those
// of a --max search that keeps them, in the same order, for every --jobs.
// Three files on four threads: the two small shares finish first, and the large one's search
// is stopped and started again on the threads they freed, keeping its finished parts. Its line,
// nodes included, is the one it has when counted alone.
TEST(SplitSearch, ThreadsGivenAgainAsFilesFinishLeaveEveryLineAsCountedAlone) {
  const std::string box3x3x6 = "figures/sets/box-3x3x6.txt";
  const std::vector<std::string> files = {box3x3x6, kBox2x3x9, kBox2x3x9};
  std::vector<std::string> together = {"count",    "--jobs", "4",      "--sets", "2",
                                       "--method", "search", "--part", "1/4096"};
  std::string alone;
  for (const std::string& file : files) {
    std::vector<std::string> one(together);
    one.push_back(file);
    const ProgramResult result = runProgram(one);
    ASSERT_EQ(result.status, 0) << result.err;
    alone += result.out;
  }
  together.insert(together.end(), files.begin(), files.end());
  EXPECT_EQ(runProgram(together), (ProgramResult{alone, "", 0}));
}

TEST(SplitSearch, AListingOfAllSolutionsIsTheKeptOneAsItIsFound) {
  const ProgramResult kept =
      runProgram({"solve", "--pieces", "AABBLLPTZ", "--max", "81504", "--show", "all", kBox2x3x6});
  ASSERT_EQ(kept.status, 0) << kept.err;
  ASSERT_TRUE(kept.out.starts_with(kBox2x3x6 + ": 81504 solutions\nSolution 1\n"));
  for (const std::string jobs : {"1", "4"}) {
    EXPECT_EQ(
        runProgram({"solve", "--jobs", jobs, "--pieces", "AABBLLPTZ", "--show", "all", kBox2x3x6}),
        kept)
        << "--jobs " << jobs;
  }
  // A number beyond the count is known before any solution is printed.
  EXPECT_EQ(runProgram({"solve", "--pieces", "AABBLLPTZ", "--show", "1,90000", kBox2x3x6}),
            (ProgramResult{kBox2x3x6 + ": 81504 solutions\n",
                           "soma solve: --show asks for solution 90000, but " + kBox2x3x6 +
                               " has only 81504 solutions\n",
                           2}));
}

// Billions of solutions: the listing starts at once, and a reader that stops reading ends the
// program quietly, as a closed pipe ends every command.
TEST(SplitSearch, AListingOfBillionsStartsAtOnceAndEndsWithItsReader) {
  const ProgramResult first =
      runProgram({"solve", "--sets", "2", "--max", "2000", "--show", "all", kBox2x3x9});
  ASSERT_EQ(first.status, 0) << first.err;
  for (const std::string jobs : {"1", "4"}) {
    const ProgramResult head = runProgramAt("/bin/sh",
                                            {"-c", std::string("'")
                                                       .append(programPath().string())
                                                       .append("' solve --jobs ")
                                                       .append(jobs)
                                                       .append(" --sets 2 --show all ")
                                                       .append(kBox2x3x9)
                                                       .append(" | head -c 200000")},
                                            "", sourceDir());
    EXPECT_EQ(head.status, 0);
    EXPECT_EQ(head.err, "");
    ASSERT_EQ(head.out.size(), 200000U);
    EXPECT_TRUE(head.out.starts_with(kBox2x3x9 + ": 6490644296 solutions\nSolution 1\n"));
    const std::string listed = afterFirstLine(head.out);
    EXPECT_EQ(listed, afterFirstLine(first.out).substr(0, listed.size())) << "--jobs " << jobs;
  }
  // Nor does it go on printing into a full disk.
  EXPECT_EQ(
      runProgramAt("/bin/sh",
                   {"-c", std::string("'")
                              .append(programPath().string())
                              .append("' solve --sets 2 --show all ")
                              .append(kBox2x3x9)
                              .append(" > /dev/full")},
                   "", sourceDir()),
      (ProgramResult{
          "", "soma: cannot write the results to standard output: No space left on device\n", 1}));
}

TEST(SplitSearch, PartsRunByGnuParallelAddUpToTheWhole) {
  for (const std::string pieces : {"ABLPTVZ", "VLLPPTT"}) {
    const ProgramResult whole =
        runProgram({"count", "--json", "--method", "search", "--pieces", pieces, kCube});
    ASSERT_EQ(whole.status, 0);
    const ProgramResult parts =
        runProgramAt("/usr/bin/parallel",
                     {"--will-cite", "--keep-order", programPath().string(), "count", "--json",
                      "--pieces", pieces, "--part", "{}/5", kCube, ":::", "1", "2", "3", "4", "5"},
                     "", sourceDir());
    ASSERT_EQ(parts.status, 0) << parts.err;
    const ProgramResult sum =
        runProgramAt("/usr/bin/jq",
                     {"-s", "-r",
                      "[map(.solutions), map(.parts), map(.part)] | map(if .[0] | type == "
                      "\"number\" then add else join(\" \") end) | join(\" \")"},
                     parts.out, sourceDir());
    const ProgramResult total =
        runProgramAt("/usr/bin/jq", {"-r", ".solutions"}, whole.out, sourceDir());
    const std::string solutions = total.out.substr(0, total.out.size() - 1);
    ASSERT_EQ(sum.status, 0) << sum.err;
    EXPECT_EQ(sum.out.substr(0, sum.out.find(' ')), solutions) << parts.out;
    EXPECT_NE(sum.out.find(" 1/5 2/5 3/5 4/5 5/5\n"), std::string::npos) << sum.out;
  }
}

TEST(SplitSearch, APartLineSaysWhichShareItIs) {
  const ProgramResult part = runProgram({"count", "--part", "1/1", "--pieces", "VAABBZZ", kCube});
  EXPECT_EQ(part.status, 0);
  EXPECT_EQ(part.out.rfind(kCube + ": 0 solutions (no arrangement of the pieces fills it)", 0), 0U)
      << part.out;
  const ProgramResult json = runProgram({"count", "--json", "--part", "3/4", kCube});
  EXPECT_NE(json.out.find("\"part\":\"3/4\""), std::string::npos) << json.out;
  EXPECT_NE(json.out.find("\"nodes\":"), std::string::npos) << json.out;
  // A share that holds no solution of a figure that has one says so, not that nothing fills
  // the figure: the V fills its three cubes in the one part of share 1, and share 2 is empty.
  const std::string v = "##\n#.\n";
  EXPECT_EQ(runProgram({"count", "--part", "2/2", "--pieces", "V", "-"}, v),
            (ProgramResult{
                "-: 0 solutions (none in the parts searched) (part 2/2: 0 of 1 parts, 0 nodes)\n",
                "", 0}));
  const ProgramResult emptyShare =
      runProgram({"count", "--json", "--part", "2/2", "--pieces", "V", "-"}, v);
  EXPECT_NE(emptyShare.out.find("\"reason\":\"none in the parts searched\""), std::string::npos)
      << emptyShare.out;
  // A tree cut into no parts is whole in every share: the zero has the whole count's reason.
  EXPECT_EQ(runProgram({"count", "--part", "2/2", "figures/bridge.txt"}),
            (ProgramResult{"figures/bridge.txt: 0 solutions (no arrangement of the pieces fills "
                           "it) (part 2/2: 0 of 0 parts, 0 nodes)\n",
                           "", 0}));
}

TEST(SplitSearch, RefusesAPartThatIsNotKOfN) {
  for (const std::string part : {"0/3", "4/3", "3", "a/b", "1/0", "/2", "2/"}) {
    const ProgramResult result = runProgram({"count", "--part", part, kCube});
    EXPECT_EQ(result.status, 2) << part;
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(
        result.err.rfind("soma count: --part: '" + part + "' is not K/N with K from 1 to N\n", 0),
        0U)
        << result.err;
  }
  // Any N that a share's 32-bit number holds, and past it a message that says the bound.
  EXPECT_EQ(runProgram({"count", "--part", "1/1073741825", kCube}),
            (ProgramResult{kCube + ": 0 solutions (none in the parts searched) (part "
                                   "1/1073741825: 1 of 16948 parts, 9 nodes)\n",
                           "", 0}));
  EXPECT_EQ(runProgram({"count", "--part", "4294967295/4294967295", kCube}).status, 0);
  EXPECT_EQ(runProgram({"count", "--part", "1/4294967296", kCube}),
            (ProgramResult{"",
                           "soma count: --part: '1/4294967296' is not K/N with K from 1 to N: N "
                           "is at most 4294967295\nRun 'soma count --help' for usage.\n",
                           2}));
  const ProgramResult distinct = runProgram({"count", "--distinct", "--part", "1/2", kCube});
  EXPECT_EQ(distinct.status, 2);
  const ProgramResult two =
      runProgram({"count", "--checkpoint", "/nonexistent/c", kCube, "figures/tower.txt"});
  EXPECT_EQ(two.status, 2);
  EXPECT_NE(two.err.find("--checkpoint"), std::string::npos) << two.err;
}

}  // namespace
}  // namespace soma::cli_testing
