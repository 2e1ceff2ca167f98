// The command line's entry point: which format a file is read in, and what
// it says about files it cannot open. Endless inputs are fed through a C
// stream that counts the bytes taken, so "refused at once" is a number.
#include "structure/figure_file.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "soma/pieces.h"
#include "structure/coordinate_file.h"
#include "structure/figure_error.h"
#include "structure/file_limits.h"
#include "structure/structure.h"
#include "tests/support/sample_figures.h"

namespace soma {
namespace {

namespace fs = std::filesystem;

struct Detection {
  std::string name;
  std::string text;
  FigureFormat format;
};

void PrintTo(const Detection& c, std::ostream* os) {
  *os << c.name;
}

class FormatDetectionTest : public testing::TestWithParam<Detection> {};

TEST_P(FormatDetectionTest, FirstMeaningfulLineDecides) {
  const Detection& c = GetParam();
  const FigureFile file = readFigure(c.text, pieceLetters);
  EXPECT_EQ(file.format, c.format);
  EXPECT_EQ(file.figure, Structure(3, 3, 3, true));
}

const std::string kCubePicture = "###\n###\n###\n\n###\n###\n###\n\n###\n###\n###\n";

INSTANTIATE_TEST_SUITE_P(
    Files, FormatDetectionTest,
    testing::Values(
        Detection{"Coordinates", samples::cubeCoordinates(), FigureFormat::Coordinates},
        Detection{"CoordinatesWithFinalLineEnd", "\n\n" + samples::cubeCoordinates() + "\n\n",
                  FigureFormat::Coordinates},
        // No line of it decides, each starting with '#': a picture all the same.
        Detection{"Picture", kCubePicture, FigureFormat::Picture},
        Detection{"PictureAfterCommentsAndBlankLines",
                  "; 3 x 3 x 3, with commas, in a comment\n  \n\n" + kCubePicture,
                  FigureFormat::Picture},
        Detection{"CoucheLineHasADigit", "  Couche 1 :\n" + kCubePicture, FigureFormat::Picture},
        Detection{"LayerLineHasADigit", "Layer 1\n" + kCubePicture, FigureFormat::Picture},
        Detection{"LowerCaseLayerLine", "\t layer 1:\n" + kCubePicture, FigureFormat::Picture},
        Detection{"HeaderLinesHaveDigits",
                  "cube.txt: 11520 solutions, 240 distinct\nDistinct solution 2 (solution 7)\n" +
                      kCubePicture,
                  FigureFormat::Picture},
        Detection{"CoordinatesAfterHashComments", "# the cube\n#\n" + samples::cubeCoordinates(),
                  FigureFormat::Coordinates},
        Detection{"CoordinatesAfterSemicolonComments",
                  "; the cube, 27 cubes\n" + samples::cubeCoordinates(), FigureFormat::Coordinates},
        Detection{"BlanksInsteadOfCommas", "0 0 0\n" + samples::cubeCoordinates().substr(6),
                  FigureFormat::Coordinates}));

void expectFault(const std::string& text, const std::string& what) {
  try {
    readFigure(text, pieceLetters);
    ADD_FAILURE() << "accepted";
  } catch (const FigureError& error) {
    EXPECT_STREQ(error.what(), what.c_str());
  }
}

TEST(FigureFileTest, EachFormatReportsItsOwnFaults) {
  expectFault(samples::cubeCoordinates() + "\n1,1,1",
              "line 28: a 28th cube; a figure has exactly 27");
  expectFault("0,0,0\n0,0,1.5\n", "line 2, column 5: '1.5' is not a whole number from 0 to 9");
  // A comment line on its own is the command line's allowance, not within a line.
  expectFault("# the cube\n0,0,0 ; corner\n",
              "line 2, column 7: a comment after a number; a comment takes a line of its own, "
              "starting with # or ;");
  expectFault("##\n#q",
              "line 2, column 2: 'q' is not a cell; draw . or - for an empty cell, # o x "
              "* or a piece letter (A B L P T V Z) for a cube, and start a comment with ;");
  expectFault("", "line 1: the file holds no cube; a figure has exactly 27");
  // Only the first 64 KiB decide; what has not decided by then is a picture.
  expectFault(std::string(70000, '\n') + samples::cubeCoordinates(),
              "line 4097: more than 4096 lines; a picture has at most 4096");
}

// Where the box starts in the file, so that a message can name a cube as the
// file writes it: the smallest coordinates, or layer, line and cell from 0.
TEST(FigureFileTest, TellsWhereTheFigureStoodInTheFile) {
  std::string shifted;
  for (int i = 0; i < 27; ++i) {
    shifted += std::to_string(i / 9 + 4) + " " + std::to_string(i / 3 % 3) + " " +
               std::to_string(i % 3 + 7) + "\n";
  }
  const FigureFile coordinates = readFigure(shifted, pieceLetters);
  EXPECT_EQ(coordinates.figure, Structure(3, 3, 3, true));
  EXPECT_EQ(coordinates.origin, (CubePosition{4, 0, 7}));

  const std::string layer = ".....\n.###\n.###\n.###\n\n";
  const FigureFile picture = readFigure("...\n\n" + layer + layer + layer, pieceLetters);
  EXPECT_EQ(picture.figure, Structure(3, 3, 3, true));
  EXPECT_EQ(picture.origin, (CubePosition{1, 1, 1}));
}

TEST(FigureFileTest, PictureMarksComeThrough) {
  const FigureFile file = readFigure("TTT\n.T.\n" + std::string(23, '#'), pieceLetters);
  EXPECT_EQ(file.format, FigureFormat::Picture);
  EXPECT_EQ(file.marks, (FigureMarks{{'T', {0, 1, 2, 24}}}));
}

// A C stream of `pattern` repeated for ever, counting the bytes read from it.
class EndlessStream {
 public:
  explicit EndlessStream(std::string pattern) : pattern_(std::move(pattern)) {
    cookie_io_functions_t functions{};
    functions.read = [](void* cookie, char* buffer, std::size_t size) -> ssize_t {
      auto& self = *static_cast<EndlessStream*>(cookie);
      for (std::size_t i = 0; i < size; ++i) {
        buffer[i] = self.pattern_[self.taken_++ % self.pattern_.size()];
      }
      return static_cast<ssize_t>(size);
    };
    file_ = ::fopencookie(this, "r", functions);
  }
  ~EndlessStream() { std::fclose(file_); }
  EndlessStream(const EndlessStream&) = delete;
  EndlessStream& operator=(const EndlessStream&) = delete;

  std::FILE* file() const { return file_; }
  std::size_t taken() const { return taken_; }

 private:
  std::string pattern_;
  std::size_t taken_ = 0;
  std::FILE* file_ = nullptr;
};

TEST(FigureFileTest, EndlessInputsAreRefusedAfterFewBytes) {
  // Detection looks at 64 KiB at most; the stream buffers a few KiB more.
  // (Endless zeros or commas are left out: they could still begin a
  // coordinate file, leading zeros and empty fields being harmless; the
  // size limit ends them, below.)
  constexpr std::size_t kFewBytes = 80 * 1024;
  for (const std::string& pattern :
       {std::string(1, '\0'), std::string(" "), std::string("\n"), std::string("\r\n \n"),
        std::string("#"), std::string("#\n"), std::string(";\n"), std::string("0,"),
        std::string("Couche 1 :\n"), std::string("\x8f\x13,7\xff z\n", 8)}) {
    SCOPED_TRACE(testing::PrintToString(pattern));
    EndlessStream stream(pattern);
    ASSERT_NE(stream.file(), nullptr);
    EXPECT_THROW(readFigure(stream.file(), pieceLetters), FigureError);
    EXPECT_LT(stream.taken(), kFewBytes);
  }
}

// What could still be a figure file is read up to the size limit, not for ever.
TEST(FigureFileTest, EndlessInputsEndAtTheSizeLimit) {
  constexpr std::size_t kStreamBuffer = 64 * 1024;
  for (const std::string& pattern : {std::string("0"), std::string(","), std::string("0,0,0\n\n"),
                                     std::string("\n# a comment\n"), std::string("0 ")}) {
    SCOPED_TRACE(testing::PrintToString(pattern));
    EndlessStream stream(pattern);
    ASSERT_NE(stream.file(), nullptr);
    EXPECT_THROW(readFigure(stream.file(), pieceLetters), FigureError);
    EXPECT_LT(stream.taken(), fileByteLimit + kStreamBuffer);
  }
}

// A C stream that gives `content`, then fails with an I/O error.
std::FILE* failingAfter(std::string& content) {
  cookie_io_functions_t functions{};
  functions.read = [](void* cookie, char* buffer, std::size_t size) -> ssize_t {
    auto& rest = *static_cast<std::string*>(cookie);
    if (rest.empty()) {
      errno = EIO;
      return -1;
    }
    const std::size_t taken = std::min(size, rest.size());
    rest.copy(buffer, taken);
    rest.erase(0, taken);
    return static_cast<ssize_t>(taken);
  };
  return ::fopencookie(&content, "r", functions);
}

// The dialogue's reader takes a read error for the end of the file; the
// command line's says the file could not be read, wherever the error comes.
TEST(FigureFileTest, ReadErrorsMidwayAreToldApart) {
  // While telling the format, and after it, in either format.
  for (const std::string& start :
       {std::string("\n\n"), std::string("0,0,0\n0,0,1\n"), std::string("###\n#")}) {
    std::string content = start;
    std::FILE* file = failingAfter(content);
    ASSERT_NE(file, nullptr);
    try {
      readFigure(file, pieceLetters);
      ADD_FAILURE() << "read";
    } catch (const FileAccessError& error) {
      EXPECT_EQ(error.step(), FileAccessError::Step::Read);
      EXPECT_STREQ(error.what(), "cannot read: Input/output error");
    }
    std::fclose(file);
  }
  std::string content = "0,0,0\n0,0,1\n";
  std::FILE* file = failingAfter(content);
  try {
    readCoordinates(file, Strictness::Strict);
    ADD_FAILURE() << "read";
  } catch (const FigureError& error) {
    EXPECT_STREQ(error.what(), "line 3: the file ends after 2 cubes; a figure has exactly 27");
  }
  std::fclose(file);
}

TEST(FigureFileTest, EndlessDevicesAreRefused) {
  EXPECT_THROW(readFigureFile("/dev/zero", pieceLetters), FigureError);
  for (int attempt = 0; attempt < 20; ++attempt) {
    EXPECT_THROW(readFigureFile("/dev/urandom", pieceLetters), FigureError);
  }
}

class FigureFileOpeningTest : public testing::Test {
 protected:
  void SetUp() override {
    dir_ =
        fs::temp_directory_path() / ("figure_file_test_" + std::to_string(::getpid()) + "_" +
                                     testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  fs::path dir_;
};

void expectAccessFault(const std::string& name, const std::string& what) {
  try {
    readFigureFile(name, pieceLetters);
    ADD_FAILURE() << "accepted " << name;
  } catch (const FileAccessError& error) {
    EXPECT_STREQ(error.what(), what.c_str());
    EXPECT_EQ(error.step(), FileAccessError::Step::Open);
  }
}

TEST_F(FigureFileOpeningTest, NamesAreUsedAsGiven) {
  const fs::path cube = dir_ / "cube figure.txt";
  std::ofstream(cube, std::ios::binary) << samples::cubeCoordinates();
  EXPECT_EQ(readFigureFile(cube.string(), pieceLetters).figure, Structure(3, 3, 3, true));
  expectAccessFault((dir_ / "missing.txt").string(), "cannot open: No such file or directory");
  expectAccessFault("", "cannot open: No such file or directory");
  expectAccessFault(dir_.string(), "cannot open: Is a directory");
  expectAccessFault(cube.string() + std::string(1, '\0'), "cannot open: No such file or directory");
  expectAccessFault(std::string(5000, 'n'), "cannot open: File name too long");
}

}  // namespace
}  // namespace soma
