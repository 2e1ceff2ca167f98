// Figure files as users pipe and write them, through the built program: a
// solution shown by `soma solve --show K` read back by `soma solve -`, a
// stream that never ends, and files written by hand in the command line's
// allowances.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "structure/file_limits.h"
#include "tests/cli/program_run.h"

namespace soma {
namespace {

using cli_testing::ProgramResult;
using cli_testing::runProgram;

std::vector<std::string> lines(const std::string& text) {
  std::vector<std::string> result;
  std::size_t start = 0;
  for (std::size_t end = text.find('\n'); end != std::string::npos;
       start = end + 1, end = text.find('\n', start)) {
    result.push_back(text.substr(start, end - start));
  }
  return result;
}

// What follows the first `count` lines of `text`.
std::string afterLines(const std::string& text, std::size_t count) {
  std::size_t start = 0;
  for (std::size_t i = 0; i < count; ++i) {
    start = text.find('\n', start) + 1;
  }
  return text.substr(start);
}

// The shown solution, all its pieces placed by letter, has one solution: itself.
TEST(FigureStreamTest, ShownSolutionReadsBack) {
  for (const std::vector<std::string>& show :
       {std::vector<std::string>{"solve", "--show", "5", "figures/tower.txt"},
        std::vector<std::string>{"solve", "--distinct", "--show", "2", "figures/cube.txt"}}) {
    SCOPED_TRACE(show.back());
    const ProgramResult shown = runProgram(show);
    ASSERT_EQ(shown.status, 0);
    const std::string picture = afterLines(shown.out, 2);
    ASSERT_NE(picture.find("Couche 1 :"), std::string::npos);
    EXPECT_EQ(runProgram({"solve", "-"}, shown.out),
              (ProgramResult{"-: 1 solution\nSolution 1\n" + picture, "", 0}));
  }
}

TEST(FigureStreamTest, SeveralShownSolutionsAreRefused) {
  const ProgramResult shown = runProgram({"solve", "--show", "2-3", "figures/tower.txt"});
  ASSERT_EQ(shown.status, 0);
  const std::vector<std::string> shownLines = lines(shown.out);
  std::size_t second = 0;
  while (second < shownLines.size() && shownLines[second] != "Solution 3") {
    ++second;
  }
  ASSERT_LT(second, shownLines.size());
  EXPECT_EQ(runProgram({"solve", "-"}, shown.out),
            (ProgramResult{"",
                           "-:" + std::to_string(second + 1) +
                               ": another solution begins here; a picture holds one figure, so "
                               "show one solution alone (soma solve --show K)\n",
                           1}));
  // A count without a picture says what to ask for.
  EXPECT_EQ(runProgram({"solve", "-"}, runProgram({"count", "figures/tower.txt"}).out),
            (ProgramResult{"",
                           "-:2: the input shows no solution, only what the command line said of "
                           "it; ask for one with soma solve --show K\n",
                           1}));
}

// The shell's own pipeline, endless: refused at the byte past the limit.
TEST(FigureStreamTest, EndlessStreamIsRefused) {
  const std::string command = "(echo 0,0,0; yes '') | timeout 60 '" +
                              cli_testing::programPath().string() +
                              "' count - 2>&1; echo \"status $?\"";
  std::FILE* pipe = ::popen(command.c_str(), "r");
  ASSERT_NE(pipe, nullptr);
  std::string output;
  char buffer[256];
  for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) {
    output.append(buffer, n);
  }
  ::pclose(pipe);
  // "0,0,0" and its LF are line 1, then one empty line per byte.
  EXPECT_EQ(output, "-:" + std::to_string(fileByteLimit - 4) +
                        ":1: more than 1 MiB, which no figure file needs; this is not a figure "
                        "file\nstatus 1\n");
}

TEST(FigureStreamTest, FilesAsPeopleWriteThem) {
  std::string coordinates = "# the cube, by hand\n\n";
  std::string picture = "; the cube\n";
  for (int x = 0; x < 3; ++x) {
    picture += "layer " + std::to_string(x + 1) + "\n###\n###\n###\n";
    for (int i = 0; i < 9; ++i) {
      coordinates +=
          std::to_string(x) + " " + std::to_string(i / 3) + ", " + std::to_string(i % 3) + "  \n";
    }
    coordinates += "; layer " + std::to_string(x + 1) + " done\n";
  }
  const cli_testing::ScratchDirectory dir;
  dir.write("coordinates.txt", coordinates);
  dir.write("picture.txt", picture);
  EXPECT_EQ(
      runProgram({"count", "coordinates.txt", "picture.txt"}, "", dir.path()),
      (ProgramResult{"coordinates.txt: 11520 solutions\npicture.txt: 11520 solutions\n", "", 0}));
}

}  // namespace
}  // namespace soma
