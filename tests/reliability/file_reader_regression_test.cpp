// Figure files that the everyday tests cannot produce: names the system
// cannot represent, files that open but fail to read, and files locked against
// a user who is not allowed to read them, also when the suite runs as root.
#include <grp.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>

#include "structure/structure.h"

namespace soma {
namespace {

namespace fs = std::filesystem;

std::string cubeLines() {
  std::string text;
  for (int i = 0; i < 27; ++i) {
    if (i > 0) {
      text += '\n';
    }
    text.append({static_cast<char>('0' + i / 9), ',', static_cast<char>('0' + i / 3 % 3), ',',
                 static_cast<char>('0' + i % 3)});
  }
  return text;
}

// How reading a figure file ended.
enum class Outcome { Read, OpenError, FormatError, OtherError };

Outcome readFigure(const std::string& name) {
  try {
    const Structure figure(name);
    return Outcome::Read;
  } catch (const std::invalid_argument& error) {
    return std::string(error.what()) == "File format not valid!" ? Outcome::FormatError
                                                                 : Outcome::OtherError;
  } catch (const std::runtime_error& error) {
    return std::string(error.what()) == "File does not exist or cannot be read!"
               ? Outcome::OpenError
               : Outcome::OtherError;
  } catch (...) {
    return Outcome::OtherError;
  }
}

class FileReaderRegressionTest : public testing::Test {
 protected:
  void SetUp() override {
    dir_ =
        fs::temp_directory_path() / ("reliability_reader_" + std::to_string(::getpid()) + "_" +
                                     testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(dir_);
    // Searchable by everyone, so that an unprivileged child reaches the files.
    fs::permissions(dir_, fs::perms::owner_all | fs::perms::group_exec | fs::perms::others_exec);
    cube_ = (dir_ / "cube.txt").string();
    std::ofstream(cube_, std::ios::binary) << cubeLines();
  }
  void TearDown() override { fs::remove_all(dir_); }

  fs::path dir_;
  std::string cube_;
};

// A path cannot hold a NUL byte, so a name with one names no file. Cutting
// the name at the NUL would read another file than the one named.
TEST_F(FileReaderRegressionTest, NameWithNulByteNamesNoFile) {
  ASSERT_EQ(readFigure(cube_), Outcome::Read);
  EXPECT_EQ(readFigure(cube_ + std::string(1, '\0')), Outcome::OpenError);
  EXPECT_EQ(readFigure(cube_ + std::string(1, '\0') + "other.txt"), Outcome::OpenError);
}

// A read error counts as the end of the file: a file that opens but cannot be
// read ends before its first line, which is a format error. /proc/self/mem
// opens for reading, and reading its first page fails with an I/O error.
TEST_F(FileReaderRegressionTest, ReadErrorCountsAsEndOfFile) {
  const std::string failingFile = "/proc/self/mem";
  if (std::ifstream probe(failingFile); !probe.is_open()) {
    GTEST_SKIP() << failingFile << " cannot be opened here";
  }
  EXPECT_EQ(readFigure(failingFile), Outcome::FormatError);
}

// The reader under the dialogue now knows where a file goes wrong; the
// dialogue must still see only its one message, and what the command line
// alone allows (a final line break) or alone refuses (a repeated cube) must
// not leak into it.
TEST_F(FileReaderRegressionTest, DialogueSeesOnlyItsOneMessage) {
  const auto write = [&](const std::string& name, const std::string& content) {
    const std::string path = (dir_ / name).string();
    std::ofstream(path, std::ios::binary) << content;
    return path;
  };
  for (const std::string& content :
       {cubeLines() + "\n", cubeLines() + "\n\n", "; a comment\n" + cubeLines(),
        "\xEF\xBB\xBF" + cubeLines(), cubeLines().replace(0, 1, "1.5"), std::string("0,0,0\n"),
        std::string("###\n###\n###\n\n###\n###\n###\n\n###\n###\n###")}) {
    EXPECT_EQ(readFigure(write("bad.txt", content)), Outcome::FormatError) << content;
  }
  std::string repeated = cubeLines();
  repeated.replace(repeated.size() - 5, 5, "0,0,0");
  const std::string path = write("repeated.txt", repeated);
  ASSERT_EQ(readFigure(path), Outcome::Read);
  EXPECT_EQ(Structure(path).filledCount(), 26);
}

// A file without read permission cannot be opened. Root reads it anyway, so
// the check runs in a child process that drops to the unprivileged user
// "nobody" first; the figure-file tests proper skip this case under root.
TEST_F(FileReaderRegressionTest, UnreadableFileForAnUnprivilegedUser) {
  fs::permissions(cube_, fs::perms::none);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    constexpr uid_t kNobody = 65534;
    if (::geteuid() == 0 &&
        (::setgroups(0, nullptr) != 0 || ::setgid(kNobody) != 0 || ::setuid(kNobody) != 0)) {
      ::_exit(100);
    }
    if (::access(cube_.c_str(), R_OK) == 0) {
      ::_exit(101);  // still allowed to read it: the case cannot be set up
    }
    ::_exit(static_cast<int>(readFigure(cube_)));
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  ASSERT_LT(WEXITSTATUS(status), 100) << "could not drop the permission to read";
  EXPECT_EQ(static_cast<Outcome>(WEXITSTATUS(status)), Outcome::OpenError);
}

}  // namespace
}  // namespace soma
