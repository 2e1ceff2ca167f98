/*
 * Checks how Structure builds a figure from a file of 27 lines, each with the x,y,z of one cube.
 * Helpers make line lists that are known to be good; a test alters one, joins it to a text, writes
 * that into a directory of its own and gives the path to the constructor. Refusals go through two
 * helpers that tell bad content from a file that cannot be opened, by exception type and by
 * message. The bytes at the very end of a file matter, so the texts are joined without a final
 * line end.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "structure/structure.h"

namespace soma {
namespace {

namespace fs = std::filesystem;

// 26 distinct cubes that span 0..9 on every axis, so that no shift happens,
// and that avoid the cell (3, 0, 9) probed by the single-line cases.
std::vector<std::string> spanningLines() {
  // These two corners alone fix the box at 10 x 10 x 10.
  std::vector<std::string> lines = {"0,0,0", "9,9,9"};
  // Adds 24 cubes for i from 1 to 24, the first being 1,5,8. The y value is never 0, which keeps
  // them off (0, 0, 0) and (3, 0, 9), and x stays below 9, which keeps them off (9, 9, 9). No two
  // are alike, because the remainders by 9 and by 8 that give x and z repeat together only after
  // 72 steps.
  for (int i = 1; lines.size() < 26; ++i) {
    lines.push_back(std::to_string(i % 9) + "," + std::to_string((i * 4) % 9 + 1) + "," +
                    std::to_string((i * 7) % 8 + 1));
  }
  return lines;
}

// Puts the line end between lines only. Files with a line end after the last line are refused, so
// a test that wants one adds it itself.
std::string joinLines(const std::vector<std::string>& lines, const std::string& lineEnd = "\n") {
  std::string text;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    text += (i == 0 ? "" : lineEnd) + lines[i];
  }
  return text;
}

// The worked example: the 2 x 4 x 4 block at x 2..3, y 1..4, z 5..8 less the
// four cells at x 3, y 4 and the cell (3, 3, 8).
std::vector<std::string> workedExampleLines() {
  // With z innermost and x outermost, the lines come out in the order of the cell indexes. The
  // five missing cubes are the last five of the 32 cells, so the 27 lines fill exactly the cells 0
  // to 26.
  std::vector<std::string> lines;
  for (int x = 2; x <= 3; ++x) {
    for (int y = 1; y <= 4; ++y) {
      for (int z = 5; z <= 8; ++z) {
        const bool missing = x == 3 && (y == 4 || (y == 3 && z == 8));
        if (!missing) {
          lines.push_back(std::to_string(x) + "," + std::to_string(y) + "," + std::to_string(z));
        }
      }
    }
  }
  return lines;
}

class StructureFileTest : public testing::Test {
 protected:
  void SetUp() override {
    std::string name = testing::UnitTest::GetInstance()->current_test_info()->name();
    // The name of a parameterized test holds a slash, as in "FirstAndLastLine/0". Left in, it
    // would make a nested directory, and TearDown would remove only the inner one. The process id
    // keeps test runs in parallel apart.
    std::replace(name.begin(), name.end(), '/', '_');
    dir_ = fs::temp_directory_path() /
           ("structure_file_test_" + std::to_string(::getpid()) + "_" + name);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  // Binary mode keeps line ends and NUL bytes exactly as given. The temporary stream is closed at
  // the end of its statement, so the content is complete before the path is returned. A second
  // call with the same name replaces the file.
  std::string write(const std::string& content, const std::string& name = "figure.txt") {
    const fs::path path = dir_ / name;
    std::ofstream(path, std::ios::binary) << content;
    return path.string();
  }

  fs::path dir_;
};

// Bad content must throw invalid_argument, which is not a runtime_error, so neither this helper
// nor expectOpenError can accept the other's fault.
void expectFormatError(const std::string& path) {
  try {
    Structure figure(path);
    ADD_FAILURE() << "accepted " << path;
  } catch (const std::invalid_argument& error) {
    EXPECT_STREQ(error.what(), "File format not valid!");
  }
}

void expectOpenError(const std::string& path) {
  try {
    Structure figure(path);
    ADD_FAILURE() << "accepted " << path;
  } catch (const std::runtime_error& error) {
    EXPECT_STREQ(error.what(), "File does not exist or cannot be read!");
  }
}

struct LineCase {
  std::string line;
  bool valid;  // a valid line always places its cube at (3, 0, 9) or, for x, as noted
  int x = 3;
};

void PrintTo(const LineCase& c, std::ostream* os) {
  *os << testing::PrintToString(c.line);
}

// Takes the parameter through WithParamInterface because StructureFileTest already derives from
// testing::Test; TestWithParam would bring in that base a second time.
class CoordinateLineTest : public StructureFileTest,
                           public testing::WithParamInterface<LineCase> {};

TEST_P(CoordinateLineTest, FirstAndLastLine) {
  const LineCase& c = GetParam();
  std::vector<std::string> lines = spanningLines();
  // Each line is tried in both places because the first is followed by a line end and the last by
  // the end of the file.
  for (const bool asLast : {false, true}) {
    std::vector<std::string> file = lines;
    file.insert(asLast ? file.end() : file.begin(), c.line);
    const std::string path = write(joinLines(file));
    if (!c.valid) {
      expectFormatError(path);
      continue;
    }
    const Structure figure(path);
    // 1000 cells mean the box still spans 0 to 9 on each axis, so the coordinates in the file are
    // also those in the figure and the probe below looks at the right cell.
    ASSERT_EQ(figure.cellCount(), 1000) << c.line;
    EXPECT_TRUE(figure.isFilled(c.x, 0, 9)) << c.line;
    EXPECT_EQ(figure.filledCount(), 27) << c.line;
  }
}

// Blanks may stand before a number but not after it. Extra commas before the last number are
// skipped, yet a comma at the end, or a field with nothing but a blank, is refused. Values run
// from 0 to 9, and -0 counts as 0, hence the x given for that line.
INSTANTIATE_TEST_SUITE_P(
    Lines, CoordinateLineTest,
    testing::Values(LineCase{"3,0,9", true}, LineCase{"3, 0, 9", true}, LineCase{"\t3,0,9", true},
                    LineCase{"+3,0,9", true}, LineCase{"03,0,9", true}, LineCase{"-0,0,9", true, 0},
                    LineCase{",3,,0,9", true}, LineCase{"3,0,,9", true},
                    LineCase{"\r3,\v0,\f9", true}, LineCase{"3 ,0,9", false},
                    LineCase{"3,0,9 ", false}, LineCase{"3,0,9,", false},
                    LineCase{"3,0,9,4", false}, LineCase{"3,0", false}, LineCase{",,,", false},
                    LineCase{"3,0,10", false}, LineCase{"-1,0,9", false}, LineCase{"3,x,9", false},
                    LineCase{"0x3,0,9", false}, LineCase{"+,3,0,9", false},
                    LineCase{"3, ,0,9", false}, LineCase{" ", false}, LineCase{"3;0;9", false},
                    LineCase{"3,0,\xC3\xA9", false}, LineCase{std::string("3,0,9\0", 6), false}));

TEST_F(StructureFileTest, WorkedExample) {
  std::vector<std::string> lines = workedExampleLines();
  ASSERT_EQ(lines.size(), 27U);
  ASSERT_EQ(lines.front(), "2,1,5");
  std::swap(lines[26], *std::find(lines.begin(), lines.end(), "3,3,7"));
  const Structure figure(write(joinLines(lines)));
  EXPECT_EQ(figure.dimX(), 2);
  EXPECT_EQ(figure.dimY(), 4);
  EXPECT_EQ(figure.dimZ(), 4);
  for (int i = 0; i < 32; ++i) {
    EXPECT_EQ(figure.isFilled(i), i <= 26) << "cell " << i;
  }
  EXPECT_TRUE(figure.isFilled(1, 2, 2));  // from the line 3,3,7

  // The order of the lines carries no meaning.
  std::reverse(lines.begin(), lines.end());
  EXPECT_EQ(Structure(write(joinLines(lines), "reversed.txt")), figure);
}

TEST_F(StructureFileTest, LineEndsAndEmptyLines) {
  const std::vector<std::string> lines = workedExampleLines();
  const Structure plain(write(joinLines(lines)));
  EXPECT_EQ(Structure(write(joinLines(lines, "\r\n"), "crlf.txt")), plain);
  // Empty lines before and between the coordinates are skipped and do not count towards the 27;
  // only those after the last coordinate line make the file invalid.
  EXPECT_EQ(Structure(write("\n\r\n\n" + joinLines(lines, "\n\n\r\n"), "gaps.txt")), plain);

  expectFormatError(write(joinLines(lines) + "\n", "final_lf.txt"));
  expectFormatError(write(joinLines(lines, "\r\n") + "\r\n", "final_crlf.txt"));
  expectFormatError(write(joinLines(lines) + "\r", "final_cr.txt"));
  expectFormatError(write(joinLines(lines) + "\n\n", "final_empty_line.txt"));
  expectFormatError(write(joinLines(lines) + "\nrubbish", "more.txt"));
}

TEST_F(StructureFileTest, ExactlyTwentySevenLines) {
  std::vector<std::string> lines = workedExampleLines();
  expectFormatError(write(""));
  expectFormatError(write("\n\n\n"));
  expectFormatError(write(joinLines({lines.begin(), lines.end() - 1})));
  expectFormatError(write(joinLines({lines.begin(), lines.end() - 1}) + "\n"));
  // The added line is valid in itself, so the file can only be refused for having 28 lines.
  lines.push_back("0,0,0");
  expectFormatError(write(joinLines(lines)));
}

TEST_F(StructureFileTest, ByteOrderMarkIsNotANumber) {
  expectFormatError(write("\xEF\xBB\xBF" + joinLines(workedExampleLines())));
}

TEST_F(StructureFileTest, BoxIsTheSmallestThatHoldsTheFigure) {
  std::vector<std::string> flat;
  // x runs from 5 to 7, y from 0 to 8 and z stays at 4, which gives a box of 3 x 9 x 1 once the
  // offsets are taken away.
  for (int i = 0; i < 27; ++i) {
    flat.push_back(std::to_string(i / 9 + 5) + "," + std::to_string(i % 9) + ",4");
  }
  const Structure slab(write(joinLines(flat)));
  EXPECT_EQ(slab.dimX(), 3);
  EXPECT_EQ(slab.dimY(), 9);
  EXPECT_EQ(slab.dimZ(), 1);
  EXPECT_EQ(slab.filledCount(), 27);

  const Structure spanning(write(joinLines(spanningLines()) + "\n3,0,9", "spanning.txt"));
  EXPECT_EQ(spanning.cellCount(), 1000);
  EXPECT_TRUE(spanning.isFilled(0, 0, 0));
  EXPECT_TRUE(spanning.isFilled(9, 9, 9));
}

TEST_F(StructureFileTest, RepeatedCubeIsReadAsOne) {
  std::vector<std::string> lines = workedExampleLines();
  // The file still has its 27 lines, so it is accepted; the count applies to lines, not to
  // distinct cubes.
  lines[5] = lines[4];
  const Structure figure(write(joinLines(lines)));
  EXPECT_EQ(figure.filledCount(), 26);
}

TEST_F(StructureFileTest, HugeLinesCostNoMemory) {
  // Leading zeros and empty fields are harmless however many there are...
  std::vector<std::string> lines = workedExampleLines();
  // The zeros run straight into the 2, so after about a million empty fields the first number is a
  // 2 with about a million leading zeros, and the line still means 2,1,5.
  lines[0] = std::string(1 << 20, ',') + std::string(1 << 20, '0') + "2,1,5";
  EXPECT_EQ(Structure(write(joinLines(lines))),
            Structure(write(joinLines(workedExampleLines()), "plain.txt")));
  // ...and a long run of anything else is refused.
  expectFormatError(write(std::string(1 << 22, '7'), "sevens.txt"));
  expectFormatError(write(std::string(1 << 22, 'x'), "letters.txt"));
}

// These devices never reach an end, so a reader that loaded the whole file first would not return.
// The random one gives other bytes at each opening, hence the repeats.
TEST_F(StructureFileTest, EndlessDevicesAreRefusedAtOnce) {
  expectFormatError("/dev/zero");
  for (int attempt = 0; attempt < 20; ++attempt) {
    expectFormatError("/dev/urandom");
  }
}

TEST_F(StructureFileTest, UnopenableFiles) {
  expectOpenError((dir_ / "missing.txt").string());
  expectOpenError(dir_.string());
  expectOpenError("");
  const std::string locked = write(joinLines(workedExampleLines()), "locked.txt");
  fs::permissions(locked, fs::perms::none);
  // Permissions do not stop root, for whom the file would open. The skip comes after the other
  // checks so that they run for every user.
  if (::access(locked.c_str(), R_OK) == 0) {
    GTEST_SKIP() << "this user reads files without read permission (root)";
  }
  expectOpenError(locked);
}

}  // namespace
}  // namespace soma
