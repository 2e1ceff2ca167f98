// The command-line examples of the README and of the command line's reference
// (docs/command-line.md), run as a reader copies them into a shell from the
// repository's root: each runs, and prints what the text shows below it.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "program_run.h"

namespace soma::cli_testing {
namespace {

const std::string kProgram = "./build/release/bin/soma";

struct Example {
  std::string command;
  std::string shown;  // the output block after it, if any
  bool hasOutput = false;
};

// The lines of a document under `heading`, up to the next heading of its
// level; every line for an empty heading.
std::vector<std::string> sectionLines(const std::string& document, const std::string& heading) {
  std::ifstream text(sourceDir() / document);
  std::vector<std::string> lines;
  bool inside = heading.empty();
  for (std::string line; std::getline(text, line);) {
    if (!heading.empty() && line.rfind("## ", 0) == 0) {
      inside = line == heading;
      continue;
    }
    if (inside) {
      lines.push_back(line);
    }
  }
  return lines;
}

// Indented lines that run the program or write its input, each with the
// fenced block that follows it, when one does before the next example.
std::vector<Example> examplesOf(const std::vector<std::string>& lines) {
  std::vector<Example> examples;
  for (std::size_t at = 0; at < lines.size(); ++at) {
    const std::string& line = lines[at];
    const bool runs = line.rfind("    ", 0) == 0 && (line.find(kProgram) != std::string::npos ||
                                                     line.rfind("    printf '", 0) == 0);
    if (!runs) {
      continue;
    }
    Example example{line.substr(4), "", false};
    std::size_t next = at + 1;
    while (next < lines.size() && lines[next].empty()) {
      ++next;
    }
    if (next < lines.size() && lines[next] == "```") {
      example.hasOutput = true;
      for (++next; next < lines.size() && lines[next] != "```"; ++next) {
        example.shown.append(lines[next]).append("\n");
      }
    }
    examples.push_back(example);
  }
  return examples;
}

std::string withBuiltProgram(std::string command) {
  const std::string program = std::string("'").append(programPath().string()).append("'");
  for (std::size_t at = command.find(kProgram); at != std::string::npos;
       at = command.find(kProgram, at + program.size())) {
    command.replace(at, kProgram.size(), program);
  }
  return command;
}

// Runs each example in a fresh folder that sees the figure library, and
// compares the block shown below it with what it printed.
void expectExamplesPrintWhatIsShown(const std::vector<Example>& examples) {
  const ScratchDirectory root;
  std::filesystem::create_directory_symlink(sourceDir() / "figures", root.path() / "figures");
  for (const Example& example : examples) {
    const ProgramResult run =
        runProgramAt("/bin/sh", {"-c", withBuiltProgram(example.command)}, "", root.path());
    if (!example.hasOutput) {
      EXPECT_EQ(run.status, 0) << example.command << "\n" << run.err;
      continue;
    }
    // A block shows what the command prints; a diagnostic when that is all.
    EXPECT_EQ(run.out.empty() ? run.err : run.out, example.shown) << example.command;
  }
}

TEST(Readme, CommandLineExamplesPrintWhatTheReadmeShows) {
  const std::vector<Example> examples = examplesOf(sectionLines("README.md", "## Command line"));
  ASSERT_GE(examples.size(), 6U);
  expectExamplesPrintWhatIsShown(examples);
}

TEST(CommandLineReference, ExamplesPrintWhatItShows) {
  const std::vector<Example> examples = examplesOf(sectionLines("docs/command-line.md", ""));
  ASSERT_GE(examples.size(), 8U);
  expectExamplesPrintWhatIsShown(examples);
}

TEST(IdentityReference, ExamplesPrintWhatItShows) {
  const std::vector<Example> examples = examplesOf(sectionLines("docs/identity.md", ""));
  ASSERT_GE(examples.size(), 5U);
  expectExamplesPrintWhatIsShown(examples);
}

}  // namespace
}  // namespace soma::cli_testing
