// The installed tree: `cmake --install` into a fresh prefix gives the
// program, the figure library and a man page that man can show, and the
// installed program works from there.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "program_run.h"

namespace soma::cli_testing {
namespace {

namespace fs = std::filesystem;

// Builds one scratch prefix for the whole suite and checks it from outside. The suite set-up runs
// the install, each test reaches into the result through under(), and the tear-down deletes the
// prefix. The tests share that tree and only read it or run programs from it, so their order
// doesn't matter.
class InstalledTree : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    prefix_ = new ScratchDirectory;
    const ProgramResult install = runProgramAt(
        SOMA_CMAKE, {"--install", SOMA_BUILD_DIR, "--prefix", prefix_->path().string()}, "",
        prefix_->path());
    ASSERT_EQ(install.status, 0) << install.out << install.err;
  }
  static void TearDownTestSuite() {
    delete prefix_;
    prefix_ = nullptr;
  }
  // Valid only between set-up and tear-down. Pass a relative path: an absolute one would replace
  // the prefix when joined. An empty string gives the prefix itself, used below as a working
  // directory.
  static fs::path under(const std::string& relative) { return prefix_->path() / relative; }

 private:
  // Static because GoogleTest makes a new fixture object for each test.
  static ScratchDirectory* prefix_;
};

ScratchDirectory* InstalledTree::prefix_ = nullptr;

TEST_F(InstalledTree, HoldsTheProgramTheFiguresAndTheManPage) {
  EXPECT_TRUE(fs::is_regular_file(under("bin/soma")));
  const auto permissions = fs::status(under("bin/soma")).permissions();
  EXPECT_NE(permissions & fs::perms::owner_exec, fs::perms::none);
  const fs::path figures = sourceDir() / "figures";
  // Walks the source figures, so a figure added there is checked without editing this test.
  for (const auto& entry : fs::recursive_directory_iterator(figures)) {
    if (entry.is_regular_file()) {
      // Keeps subfolders: figures/sets/box-2x3x9.txt must land at
      // share/soma/figures/sets/box-2x3x9.txt.
      const fs::path relative = fs::relative(entry.path(), figures);
      EXPECT_TRUE(fs::is_regular_file(under("share/soma/figures") / relative)) << relative;
    }
  }
  EXPECT_TRUE(fs::is_regular_file(under("share/man/man1/soma.1")));
  EXPECT_TRUE(fs::is_regular_file(under("share/soma/catalogue.txt")));
}

TEST_F(InstalledTree, RunsFromThePrefixOnItsFigures) {
  const fs::path soma = under("bin/soma");
  EXPECT_EQ(runProgramAt(soma, {"--version"}, "", under("")),
            (ProgramResult{"soma " SOMA_VERSION "\n", "", 0}));
  // The relative name resolves because the prefix is the working directory, and the output repeats
  // it as given. 11520 is the cube's 240 distinct solutions times its 48 rotations and
  // reflections.
  EXPECT_EQ(runProgramAt(soma, {"count", "share/soma/figures/cube.txt"}, "", under("")),
            (ProgramResult{"share/soma/figures/cube.txt: 11520 solutions\n", "", 0}));
  // The catalogue is found beside the installed program, from any working directory.
  const ProgramResult dog =
      runProgramAt(soma, {"identify", "--json", under("share/soma/figures/dog.txt").string()}, "",
                   fs::temp_directory_path());
  EXPECT_EQ(dog.err, "");
  EXPECT_NE(dog.out.find(R"("name":"dog")"), std::string::npos) << dog.out;
}

TEST_F(InstalledTree, ManShowsThePageWithEveryCommand) {
  // env sets the page width, cat replaces the interactive pager, and -l reads this file instead of
  // searching the manual path.
  const ProgramResult page = runProgramAt(
      "/usr/bin/env",
      {"MANWIDTH=80", "man", "-P", "cat", "-l", under("share/man/man1/soma.1").string()}, "",
      under(""));
  ASSERT_EQ(page.status, 0) << page.err;
  for (const std::string heading : {"NAME", "SYNOPSIS", "COMMANDS", "EXIT STATUS", "FILES"}) {
    // The newlines on both sides demand a whole unindented line, so the word inside running text
    // doesn't count.
    EXPECT_NE(page.out.find("\n" + heading + "\n"), std::string::npos) << heading;
  }
  for (const std::string command : {"count", "solve", "convert"}) {
    EXPECT_NE(page.out.find("   soma " + command + "\n"), std::string::npos) << command;
  }
  EXPECT_NE(page.out.find("soma " SOMA_VERSION), std::string::npos);
}

}  // namespace
}  // namespace soma::cli_testing
