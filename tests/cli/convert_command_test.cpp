// `soma convert` from outside: round trips between the two formats keep the
// figure, the coordinate file is the strict one the dialogue reads, and the
// refusals leave no file behind.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "program_run.h"

namespace soma::cli_testing {
namespace {

// The parameter is a bare file name in figures/, so the test adds the directory itself.
class ConvertRoundTrip : public testing::TestWithParam<std::string> {};

TEST_P(ConvertRoundTrip, KeepsTheFigureThroughBothFormats) {
  const std::string file = "figures/" + GetParam();
  const ScratchDirectory dir;
  const ProgramResult coordinates = runProgram({"convert", file});
  ASSERT_EQ(coordinates.status, 0) << coordinates.err;
  EXPECT_NE(coordinates.out.back(), '\n');
  // Each output goes to a scratch file because the next run must read what convert itself wrote,
  // not the library file.
  dir.write("strict.txt", coordinates.out);
  const ProgramResult picture =
      runProgram({"convert", "--to", "picture", "strict.txt"}, "", dir.path());
  ASSERT_EQ(picture.status, 0) << picture.err;
  dir.write("picture.txt", picture.out);
  // Closes the loop: coordinates to picture to coordinates must give the first text again, and a
  // picture converted to a picture must not change. The second call spells the option with an
  // equals sign, so both spellings are exercised.
  EXPECT_EQ(runProgram({"convert", "picture.txt"}, "", dir.path()).out, coordinates.out);
  EXPECT_EQ(runProgram({"convert", "--to=picture", "picture.txt"}, "", dir.path()).out,
            picture.out);
  // The same figure: the same count, the same solutions shown.
  const auto solved = [&](const std::string& name, const std::filesystem::path& where) {
    // Cuts everything before the first colon, since the file name in front of it differs between
    // the two runs. Output without a colon makes substr throw std::out_of_range, which fails the
    // test.
    const std::string out = runProgram({"solve", "--show", "1", name}, "", where).out;
    return out.substr(out.find(':'));
  };
  // Each name is relative, so each run needs its own working directory: the scratch one for the
  // picture, the source tree for the library file.
  EXPECT_EQ(solved("picture.txt", dir.path()), solved(file, sourceDir()));
}

INSTANTIATE_TEST_SUITE_P(FigureLibrary, ConvertRoundTrip,
                         testing::Values("cube.txt", "camel.txt", "staircase.txt", "snake.txt",
                                         "pegboard.txt", "exploded-cube.txt"));

// The dialogue reads what convert writes: 27 lines and no final line break.
TEST(ConvertCommand, WritesTheFileTheDialogueReads) {
  const ScratchDirectory dir;
  dir.write("cube.txt", runProgram({"convert", "figures/cube.txt"}).out);
  // With no arguments the program starts its dialogue. The input is the file name, found in the
  // scratch directory, and then three one-letter answers.
  const std::string session = runProgram({}, "cube.txt\no\nn\nn\n", dir.path()).out;
  EXPECT_NE(session.find("L'algorithme DLX a trouve 11520 solutions!"), std::string::npos);
}

TEST(ConvertCommand, KeepsPrePlacedPiecesInAPicture) {
  const ScratchDirectory dir;
  // The layers hold 11, 12 and 4 cubes, 27 in all, and the T covers four cells of the first: three
  // in its top line and one under their middle.
  dir.write("marked.txt",
            "Couche 1 :\nTTT#\n.T##\n####\n\nCouche 2 :\n####\n####\n####\n"
            "\nCouche 3 :\n##..\n##..\n");
  const ProgramResult picture =
      runProgram({"convert", "--to", "picture", "marked.txt"}, "", dir.path());
  EXPECT_EQ(picture.status, 0) << picture.err;
  // Compares only the first layer, where the T is: a heading of 11 characters with its line break
  // and three lines of 5 make 26.
  EXPECT_EQ(picture.out.substr(0, 26), "Couche 1 :\nTTT#\n.T##\n####\n");
}

struct RefusalCase {
  // Written to in.txt as it stands, while err is the expected message without its final line
  // break, which the test adds.
  std::string content;
  std::string err;
  // GoogleTest finds this through argument-dependent lookup and names a failing case by its
  // message instead of dumping the bytes of the struct.
  friend void PrintTo(const RefusalCase& test, std::ostream* out) { *out << test.err; }
};

class ConvertRefusal : public testing::TestWithParam<RefusalCase> {};

TEST_P(ConvertRefusal, SaysWhyAndWritesNothing) {
  const ScratchDirectory dir;
  dir.write("in.txt", GetParam().content);
  const ProgramResult result = runProgram({"convert", "-o", "out.txt", "in.txt"}, "", dir.path());
  EXPECT_EQ(result, (ProgramResult{"", GetParam().err + "\n", 1}));
  // Counts every entry of the directory and does not just look for out.txt, so a temporary file
  // left behind fails too. The input alone makes 1.
  std::size_t files = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(dir.path())) {
    ++files;
  }
  EXPECT_EQ(files, 1U);
}

INSTANTIATE_TEST_SUITE_P(
    CoordinatesCannotHoldIt, ConvertRefusal,
    testing::Values(
        RefusalCase{std::string(27, '#') + "\n",
                    "in.txt: cannot be written as coordinates: the figure is 27 cells long along "
                    "z; a coordinate file holds at most 10 in each direction; write it as a "
                    "picture"},
        RefusalCase{"Couche 1 :\nVV#####\nV######\n#######\n######.\n",
                    "in.txt: cannot be written as coordinates: the figure has pre-placed pieces "
                    "(V), which a coordinate file cannot hold; write it as a picture"},
        RefusalCase{"0,0,0\n", "in.txt:2: the file ends after 1 cube; a figure has exactly 27"}));

// A figure of another set of pieces, with the options that name its set.
struct SetFigure {
  std::string file;
  std::vector<std::string> set;
  // False for a figure longer than a coordinate file can hold; the test then expects a refusal in
  // place of the coordinate round trip.
  bool fitsCoordinates = true;
  // The frontier count of the 3 x 3 x 6 box takes seconds; its round trip gives the same
  // coordinates byte for byte, so the same figure all the same.
  bool counted = true;
  friend void PrintTo(const SetFigure& test, std::ostream* out) { *out << test.file; }
};

class ConvertSetFigure : public testing::TestWithParam<SetFigure> {};

std::vector<std::string> withSet(const std::vector<std::string>& set,
                                 std::vector<std::string> arguments) {
  // The options go right after the command's name, so arguments must hold at least that:
  // {"convert", file} with {"--pieces", "VLTZ"} becomes convert --pieces VLTZ file.
  arguments.insert(arguments.begin() + 1, set.begin(), set.end());
  return arguments;
}

// Picture -> coordinates -> picture, with the set's options: the same figure, the same count,
// and a picture written by convert is written again byte for byte.
TEST_P(ConvertSetFigure, KeepsTheFigureThroughBothFormats) {
  const SetFigure& test = GetParam();
  const std::string file = "figures/sets/" + test.file;
  const ScratchDirectory dir;
  // The picture convert writes, not the library file, is the reference for the byte comparisons
  // below, since the library file may be laid out differently.
  const ProgramResult picture = runProgram(withSet(test.set, {"convert", "--to", "picture", file}));
  ASSERT_EQ(picture.status, 0) << picture.err;
  dir.write("picture.txt", picture.out);
  EXPECT_EQ(
      runProgram(withSet(test.set, {"convert", "--to", "picture", "picture.txt"}), "", dir.path()),
      (ProgramResult{picture.out, "", 0}));
  // The files to count at the end; the coordinate file joins them only if the figure can be
  // written as one.
  std::vector<std::string> converted = {"picture.txt"};
  if (test.fitsCoordinates) {
    const ProgramResult coordinates = runProgram(withSet(test.set, {"convert", file}));
    ASSERT_EQ(coordinates.status, 0) << coordinates.err;
    dir.write("coordinates.txt", coordinates.out);
    EXPECT_EQ(runProgram(withSet(test.set, {"convert", "picture.txt"}), "", dir.path()).out,
              coordinates.out);
    EXPECT_EQ(runProgram(withSet(test.set, {"convert", "--to", "picture", "coordinates.txt"}), "",
                         dir.path())
                  .out,
              picture.out);
    converted.push_back("coordinates.txt");
  } else {
    const ProgramResult refused = runProgram(withSet(test.set, {"convert", file}));
    EXPECT_EQ(refused.status, 1);
    // Checks only the start of the reason, because the length and direction that follow depend on
    // the figure.
    EXPECT_NE(refused.err.find(": cannot be written as coordinates: the figure is "),
              std::string::npos)
        << refused.err;
    EXPECT_EQ(refused.out, "");
  }
  if (!test.counted) {
    return;
  }
  // EXPECT and not ASSERT inside: a fatal assertion returns without a value, which does not
  // compile in a lambda that returns a string.
  const auto counted = [&](const std::string& name, const std::filesystem::path& where) {
    const ProgramResult count = runProgram(withSet(test.set, {"count", name}), "", where);
    EXPECT_EQ(count.status, 0) << count.err;
    return count.out.substr(count.out.find(':'));
  };
  const std::string original = counted(file, sourceDir());
  for (const std::string& name : converted) {
    EXPECT_EQ(counted(name, dir.path()), original) << name;
  }
}

// The trailing flags are positional: bar-54.txt clears fitsCoordinates, while box-3x3x6.txt has to
// spell out true to reach counted and clear it.
INSTANTIATE_TEST_SUITE_P(SetLibrary, ConvertSetFigure,
                         testing::Values(SetFigure{"bar-1x3x5.txt", {"--pieces", "VLTZ"}},
                                         SetFigure{"bar-54.txt", {"--sets", "2"}, false},
                                         SetFigure{"block-2x2x4.txt", {"--pieces", "AABB"}},
                                         SetFigure{"box-2x3x6.txt", {"--pieces", "AABBLLPTZ"}},
                                         SetFigure{"box-2x3x9.txt", {"--sets", "2"}},
                                         SetFigure{"box-3x3x6.txt", {"--sets", "2"}, true, false}));

// The case of a letter is kept where the set has two copies of its piece, since it tells them
// apart; with one copy either case is that piece, and the picture writes it in upper case.
TEST(ConvertCommand, KeepsTheCaseOfASecondCopy) {
  const ScratchDirectory dir;
  // The upper-case A and the lower-case a cover four cells each over the two layers. Were the case
  // lost, the eight cells would no longer show which copy each belongs to.
  const std::string copies = "Couche 1 :\nAA##\nAa##\n\nCouche 2 :\naa##\nAa##\n";
  dir.write("copies.txt", copies);
  EXPECT_EQ(
      runProgram({"convert", "--pieces", "AABB", "--to", "picture", "copies.txt"}, "", dir.path()),
      (ProgramResult{copies, "", 0}));
  // All 15 cells are pre-placed, three for the V and four for each of the others, and every piece
  // is in the set once.
  dir.write("slab.txt", "Couche 1 :\nllzvv\nlzztv\nlzttt\n");
  EXPECT_EQ(
      runProgram({"convert", "--pieces", "VLTZ", "--to", "picture", "slab.txt"}, "", dir.path()),
      (ProgramResult{"Couche 1 :\nLLZVV\nLZZTV\nLZTTT\n", "", 0}));
}

// A figure the set cannot build is refused as count refuses it, before anything is written.
TEST(ConvertCommand, RefusesAFigureThatIsNotTheSetsSize) {
  // V, L and T make 3 + 4 + 4 = 11 cubes, so the cube has 27 - 11 = 16 too many. The message lists
  // the letters in sorted order, not as they were given.
  EXPECT_EQ(runProgram({"convert", "--pieces", "VLT", "figures/cube.txt"}),
            (ProgramResult{
                "", "figures/cube.txt: 27 cubes: 16 too many for the pieces LTV (11 cubes)\n", 1}));
  // The opposite case, with a picture asked for: two sets make 54 cubes, so a figure of 15 lacks
  // 39.
  EXPECT_EQ(runProgram({"convert", "--sets", "2", "--to", "picture", "figures/sets/bar-1x3x5.txt"}),
            (ProgramResult{"",
                           "figures/sets/bar-1x3x5.txt: 15 cubes: 39 to add for the pieces "
                           "AABBLLPPTTVVZZ (54 cubes)\n",
                           1}));
}

TEST(ConvertCommand, ReplacesTheOutputFileWhole) {
  const ScratchDirectory dir;
  const auto out = dir.write("out.txt", "old content");
  // With -o nothing goes to standard output; the file must then equal what a run without -o
  // prints, with none of the old content left.
  EXPECT_EQ(runProgram({"convert", "-o", out.string(), "figures/cube.txt"}),
            (ProgramResult{"", "", 0}));
  EXPECT_EQ(readFile(out), runProgram({"convert", "figures/cube.txt"}).out);
}

TEST(ConvertCommand, ReportsAnOutputItCannotWrite) {
  const ScratchDirectory dir;
  // The parent directory does not exist, so the file cannot be created; the next run names an
  // existing directory as its output.
  const std::string missing = (dir.path() / "no" / "out.txt").string();
  EXPECT_EQ(runProgram({"convert", "-o", missing, "figures/cube.txt"}),
            (ProgramResult{"", missing + ": cannot write: No such file or directory\n", 1}));
  EXPECT_EQ(runProgram({"convert", "-o", dir.path().string(), "figures/cube.txt"}),
            (ProgramResult{"", dir.path().string() + ": cannot write: Is a directory\n", 1}));
}

TEST(ConvertCommand, WritesThroughALinkAndIntoAPipeWithoutReplacingThem) {
  const ScratchDirectory dir;
  const std::string cube = runProgram({"convert", "figures/cube.txt"}).out;
  const auto target = dir.write("target.txt", "old content");
  const auto link = dir.path() / "link.txt";
  std::filesystem::create_symlink(target, link);
  EXPECT_EQ(runProgram({"convert", "-o", link.string(), "figures/cube.txt"}),
            (ProgramResult{"", "", 0}));
  // Renaming a finished file over the link's name would put a regular file there and leave the
  // target with its old content; these two checks catch both.
  EXPECT_TRUE(std::filesystem::is_symlink(link));
  EXPECT_EQ(readFile(target), cube);

  // A named pipe stays a pipe: the output goes to whoever reads it.
  const auto pipe = dir.path() / "pipe";
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
  std::string received;
  // Opening a pipe to read blocks until a writer opens it, so the read needs its own thread while
  // the program runs. Use no ASSERT before the join: its early return would destroy a joinable
  // thread, which calls std::terminate.
  std::thread reader([&] { received = readFile(pipe); });
  const ProgramResult result = runProgram({"convert", "-o", pipe.string(), "figures/cube.txt"});
  // Had the program not opened the pipe, the reader would wait for a writer for ever.
  const int release = ::open(pipe.c_str(), O_WRONLY | O_NONBLOCK);
  // O_NONBLOCK makes the open fail when nobody is reading, as when the reader has already
  // finished, and there is then nothing to close. If it succeeds, the close gives a waiting reader
  // its end of file.
  if (release >= 0) {
    ::close(release);
  }
  // The thread fills received, so it must be joined before the comparison reads it.
  reader.join();
  EXPECT_EQ(result, (ProgramResult{"", "", 0}));
  EXPECT_EQ(received, cube);
  EXPECT_EQ(std::filesystem::status(pipe).type(), std::filesystem::file_type::fifo);
}

TEST(ConvertCommand, ReportsADeviceThatRefusesTheOutputAndLeavesIt) {
  // On Linux this device accepts being opened and fails each write for lack of space, so the error
  // comes from writing and not from opening.
  EXPECT_EQ(runProgram({"convert", "-o", "/dev/full", "figures/cube.txt"}),
            (ProgramResult{"", "/dev/full: cannot write: No space left on device\n", 1}));
  // Still a character device: the failed output neither removed it nor put a regular file in its
  // place.
  EXPECT_EQ(std::filesystem::status("/dev/full").type(), std::filesystem::file_type::character);
}

}  // namespace
}  // namespace soma::cli_testing
