// The command line's figure files where the everyday tests cannot reach:
// standard input as a pipe (the bytes looked at to tell the format must still
// be read as the figure), files that open but fail to read, and files locked
// against an unprivileged user.
#include <grp.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <string>

#include "soma/pieces.h"
#include "structure/figure_error.h"
#include "structure/figure_file.h"
#include "structure/structure.h"
#include "tests/support/sample_figures.h"

namespace soma {
namespace {

namespace fs = std::filesystem;

const std::string kCubePicture = "; the cube\n###\n###\n###\n\n###\n#T#\n###\n\n###\n###\n###\n";

// How reading a figure ended, as a child process's exit status.
enum class Outcome { CubeRead = 1, OtherFigure, FigureFault, OpenFault, ReadFault, OtherFault };

Outcome readFigureNamed(const std::string& name) {
  try {
    const FigureFile file = readFigureFile(name, pieceLetters);
    return file.figure == Structure(3, 3, 3, true) ? Outcome::CubeRead : Outcome::OtherFigure;
  } catch (const FigureError&) {
    return Outcome::FigureFault;
  } catch (const FileAccessError& error) {
    return error.step() == FileAccessError::Step::Open ? Outcome::OpenFault : Outcome::ReadFault;
  } catch (...) {
    return Outcome::OtherFault;
  }
}

// Runs `body` in a child process and returns its exit status.
template <class Body>
int inChild(Body body) {
  const pid_t child = ::fork();
  if (child == 0) {
    ::_exit(body());
  }
  int status = 0;
  if (child < 0 || ::waitpid(child, &status, 0) != child || !WIFEXITED(status)) {
    return -1;
  }
  return WEXITSTATUS(status);
}

// `-` reads standard input, here a pipe that cannot be rewound.
int readStandardInputFromPipe(const std::string& content) {
  return inChild([&] {
    std::array<int, 2> ends{};
    if (::pipe(ends.data()) != 0 ||
        ::write(ends[1], content.data(), content.size()) != static_cast<ssize_t>(content.size()) ||
        ::close(ends[1]) != 0 || ::dup2(ends[0], STDIN_FILENO) < 0) {
      return 100;
    }
    return static_cast<int>(readFigureNamed("-"));
  });
}

TEST(FigureFileRegressionTest, StandardInputInEitherFormat) {
  EXPECT_EQ(readStandardInputFromPipe(samples::cubeCoordinates() + "\n"),
            static_cast<int>(Outcome::CubeRead));
  EXPECT_EQ(readStandardInputFromPipe(kCubePicture), static_cast<int>(Outcome::CubeRead));
  EXPECT_EQ(readStandardInputFromPipe(std::string(3000, '\n') + kCubePicture),
            static_cast<int>(Outcome::CubeRead));
  EXPECT_EQ(readStandardInputFromPipe("0,0,0\n"), static_cast<int>(Outcome::FigureFault));
}

// Unlike the dialogue, which takes a read error for the end of the file, the
// command line says the file could not be read. /proc/self/mem opens for
// reading, and reading its first page fails with an I/O error.
TEST(FigureFileRegressionTest, ReadErrorIsNotAFormatFault) {
  const std::string failingFile = "/proc/self/mem";
  if (std::ifstream probe(failingFile); !probe.is_open()) {
    GTEST_SKIP() << failingFile << " cannot be opened here";
  }
  try {
    readFigureFile(failingFile, pieceLetters);
    ADD_FAILURE() << "read";
  } catch (const FileAccessError& error) {
    EXPECT_EQ(error.step(), FileAccessError::Step::Read);
    EXPECT_STREQ(error.what(), "cannot read: Input/output error");
  }
}

// Root reads any file, so the check runs in a child that drops to "nobody".
TEST(FigureFileRegressionTest, UnreadableFileForAnUnprivilegedUser) {
  const fs::path dir =
      fs::temp_directory_path() / ("figure_file_regression_" + std::to_string(::getpid()));
  fs::create_directories(dir);
  fs::permissions(dir, fs::perms::owner_all | fs::perms::group_exec | fs::perms::others_exec);
  const std::string cube = (dir / "cube.txt").string();
  std::ofstream(cube, std::ios::binary) << samples::cubeCoordinates() + "\n";
  fs::permissions(cube, fs::perms::none);
  const int status = inChild([&] {
    constexpr uid_t kNobody = 65534;
    if (::geteuid() == 0 &&
        (::setgroups(0, nullptr) != 0 || ::setgid(kNobody) != 0 || ::setuid(kNobody) != 0)) {
      return 100;
    }
    if (::access(cube.c_str(), R_OK) == 0) {
      return 101;
    }
    try {
      readFigureFile(cube, pieceLetters);
    } catch (const FileAccessError& error) {
      return std::string(error.what()) == "cannot open: Permission denied" ? 0 : 102;
    } catch (...) {
    }
    return 103;
  });
  fs::remove_all(dir);
  EXPECT_EQ(status, 0);
}

}  // namespace
}  // namespace soma
