// The command line's own surface: help, version, and usage errors with
// their messages and exit status 2; the dialogue still starts without
// arguments.
#include <gtest/gtest.h>

#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "program_run.h"

namespace soma::cli_testing {
namespace {

TEST(Usage, VersionIsTheOneTheBuildDeclares) {
  // SOMA_VERSION has to be a string literal, because it is joined to its neighbours by adjacency
  // alone. The whole result is compared, so any output on standard error fails the test too.
  EXPECT_EQ(runProgram({"--version"}), (ProgramResult{"soma " SOMA_VERSION "\n", "", 0}));
}

TEST(Usage, ShortHelpNamesEveryCommandAndEndsWithExamples) {
  const ProgramResult help = runProgram({"--help"});
  EXPECT_EQ(help.status, 0);
  EXPECT_EQ(help.err, "");
  for (const std::string command : {"count", "solve", "convert", "draw", "identify", "puzzle", "census"}) {
    // The line break and two spaces before the name, and the space after it, tie the match to a
    // line that begins with the command; "count" inside a sentence does not satisfy it.
    EXPECT_NE(help.out.find("\n  " + command + " "), std::string::npos) << command;
  }
  const std::size_t examples = help.out.find("Examples:\n");
  ASSERT_NE(examples, std::string::npos);
  // A blank line after the heading would mean that another section follows, so its absence shows
  // that the examples come last.
  EXPECT_EQ(help.out.find("\n\n", examples), std::string::npos);
}

// The example lines of a help text: those after "Examples:", without "  ".
std::vector<std::string> examplesOf(const std::string& help) {
  // The result keeps the leading "soma": the line "  soma count x" becomes "soma count x", the
  // form expectExamplesRun expects.
  std::vector<std::string> examples;
  const std::size_t start = help.find("Examples:\n");
  // Without the heading the stream is empty and so is the result. Callers have to check the size,
  // since running an empty list of examples passes.
  std::istringstream lines(start == std::string::npos ? "" : help.substr(start));
  std::string line;
  // Drops the heading itself, which would otherwise end the loop below at once.
  std::getline(lines, line);
  // The first line that does not start with "  soma" ends the list, be it blank, a remark or a
  // wrapped continuation. An example placed after such a line is neither returned nor run.
  while (std::getline(lines, line) && line.rfind("  soma", 0) == 0) {
    examples.push_back(line.substr(2));
  }
  return examples;
}

// Runs the examples in turn, as a user copies them into a shell, in a
// folder that has the figure library.
void expectExamplesRun(const std::vector<std::string>& examples) {
  // One directory serves the whole list, so a later example can read a file that an earlier one
  // wrote, and the order of the examples matters.
  const ScratchDirectory dir;
  // The link lets relative names such as figures/cube.txt resolve from the scratch directory. It
  // leads to the real library, so an example that writes below figures/ would change the source
  // tree.
  std::filesystem::create_directory_symlink(sourceDir() / "figures", dir.path() / "figures");
  for (const std::string& example : examples) {
    if (example == "soma") {
      continue;  // the dialogue, which the dialogue's own tests drive
    }
    // substr(4) cuts off "soma" and keeps the space after it: "soma count x" becomes the quoted
    // path of the built program followed by " count x". The quotes hold a path with spaces
    // together, while the rest stays open to the shell, so redirections and pipes work.
    const std::string command = "'" + programPath().string() + "'" + example.substr(4);
    const ProgramResult run = runProgramAt("/bin/sh", {"-c", command}, "", dir.path());
    // The status is the shell's; for a pipeline that is the status of its last command. A failure
    // does not stop the loop, so one run reports every broken example.
    EXPECT_EQ(run.status, 0) << example << "\n" << run.err;
  }
}

TEST(Usage, ShortHelpExamplesRun) {
  const std::vector<std::string> examples = examplesOf(runProgram({"--help"}).out);
  // Guards against an empty list, which would pass unnoticed below. A bare "soma" counts here
  // although expectExamplesRun skips it.
  EXPECT_GE(examples.size(), 2U);
  expectExamplesRun(examples);
}

// The parameter is the command's name as typed; both tests below run once for each name.
class CommandHelp : public testing::TestWithParam<std::string> {};

// Each command's help is complete: its options, the exit statuses, and
// examples that run as they stand.
TEST_P(CommandHelp, DescribesTheCommandWithExamplesThatRun) {
  const ProgramResult help = runProgram({GetParam(), "--help"});
  EXPECT_EQ(help.status, 0);
  EXPECT_NE(help.out.find("Usage: soma " + GetParam()), std::string::npos);
  EXPECT_NE(help.out.find("Exit status:"), std::string::npos);
  const std::vector<std::string> examples = examplesOf(help.out);
  EXPECT_GE(examples.size(), 1U);
  expectExamplesRun(examples);
}

// Which options go together is said in the descriptions, in the program's words, not in the
// parser's "Excludes: --sets" after an option's name.
TEST_P(CommandHelp, ListsTheOptionsWithoutTheParsersWords) {
  const std::string help = runProgram({GetParam(), "--help"}).out;
  for (const char* words : {"Excludes:", "Needs:"}) {
    EXPECT_EQ(help.find(words), std::string::npos) << words;
  }
}

// A new command has to be added here, in the list of ShortHelpNamesEveryCommandAndEndsWithExamples
// and in the expected messages of BadCommandLines that spell out the commands.
INSTANTIATE_TEST_SUITE_P(EveryCommand, CommandHelp,
                         testing::Values("count", "solve", "convert", "draw", "identify",
                                         "puzzle", "census"));

// One bad command line, without the program's name, and the exact text expected on standard error,
// hint included.
struct UsageCase {
  std::vector<std::string> arguments;
  std::string err;
  // GoogleTest finds this by argument-dependent lookup and uses it to show a failing case. The
  // brackets make an empty argument visible: {""} prints as "[] ".
  friend void PrintTo(const UsageCase& test, std::ostream* out) {
    for (const std::string& argument : test.arguments) {
      *out << '[' << argument << "] ";
    }
  }
};

class UsageError : public testing::TestWithParam<UsageCase> {};

TEST_P(UsageError, IsExplainedWithStatusTwo) {
  // Standard output must stay empty: a usage error is found before any result is printed.
  EXPECT_EQ(runProgram(GetParam().arguments), (ProgramResult{"", GetParam().err, 2}));
}

// Starts with the line break that ends the message, so the texts in the table carry none of their
// own. hint("soma count") gives "Run 'soma count --help' for usage." on a second line.
std::string hint(const std::string& command) {
  return "\nRun '" + command + " --help' for usage.\n";
}

// The hint names plain "soma" while no command is recognised, and "soma count" or the like
// afterwards. Limits are tried one step outside: 0 below 1, and 4294967296 above 4294967295. In a
// list only the faulty item is quoted, so "1,,2" reports '' and "2,x\ty" reports the second item.
// Doubled backslashes in the expected texts stand for the visible escape, single ones in the
// arguments for the raw byte.
INSTANTIATE_TEST_SUITE_P(
    BadCommandLines, UsageError,
    testing::Values(
        UsageCase{{"bogus"},
                  "soma: unknown command 'bogus' (the commands: count, solve, convert, draw, "
                  "identify, puzzle, census)" +
                      hint("soma")},
        UsageCase{{"--frob", "count"},
                  "soma: '--frob' is not an option of soma; a command comes first (the commands: "
                  "count, solve, convert, draw, identify, puzzle, census)" +
                      hint("soma")},
        UsageCase{{""},
                  "soma: unknown command '' (the commands: count, solve, convert, draw, identify, "
                  "puzzle, census)" +
                      hint("soma")},
        UsageCase{{"count"},
                  "soma count: no FILE given; name a figure file ('-' is standard input)" +
                      hint("soma count")},
        // A file named like an option: the way out is '--'.
        UsageCase{{"count", "-dash.txt"},
                  "soma count: unknown option '-dash.txt'; if it is a file, put '--' before it: "
                  "soma count -- -dash.txt" +
                      hint("soma count")},
        // A switch takes no value: CLI11 would read 3 or yes as on and no as off.
        UsageCase{{"count", "--json=3", "figures/cube.txt"},
                  "soma count: --json takes no value; give it alone (--json: one JSON object per "
                  "file and line)" +
                      hint("soma count")},
        UsageCase{{"solve", "--distinct=no", "figures/cube.txt"},
                  "soma solve: --distinct takes no value; give it alone (--distinct: count the "
                  "solutions up to the figure's symmetries; --show numbers those)" +
                      hint("soma solve")},
        UsageCase{{"solve", "-o", "x", "figures/cube.txt"},
                  "soma solve: unknown option '-o'; the options of solve: --help, --max, --show, "
                  "--json, --steps, --distinct, --pieces, --sets, --jobs, --progress, --memory" +
                      hint("soma solve")},
        UsageCase{{"solve", "--steps", "figures/cube.txt"},
                  "soma solve: --steps requires --json" + hint("soma solve")},
        UsageCase{{"solve", "--show", "2", "--show", "3", "figures/cube.txt"},
                  "soma solve: --show is given 2 times; give it once (--show LIST: solutions to "
                  "print: all, none or a list such as 1,5,7-9)" +
                      hint("soma solve")},
        UsageCase{{"count", "--jobs", "0", "figures/cube.txt"},
                  "soma count: --jobs: '0' is too small: give a whole number from 1 to 1024" +
                      hint("soma count")},
        UsageCase{{"count", "--jobs=two", "figures/cube.txt"},
                  "soma count: --jobs: 'two' is not a number: give a whole number from 1 to 1024" +
                      hint("soma count")},
        UsageCase{{"count", "--jobs"},
                  "soma count: --jobs needs N: threads for the files and their searches" +
                      hint("soma count")},
        UsageCase{{"solve", "--max=4294967296", "figures/cube.txt"},
                  "soma solve: --max: '4294967296' is too large: give a whole number from 1 to "
                  "4294967295" +
                      hint("soma solve")},
        UsageCase{{"solve", "--max", "-3", "figures/cube.txt"},
                  "soma solve: --max: '-3' is too small: give a whole number from 1 to "
                  "4294967295" +
                      hint("soma solve")},
        UsageCase{{"solve", "--show", "0", "figures/cube.txt"},
                  "soma solve: --show: '0' is too small: solutions are numbered from 1 to "
                  "4294967295" +
                      hint("soma solve")},
        // A range too large is still a range.
        UsageCase{{"solve", "--show", "1-99999999999", "figures/cube.txt"},
                  "soma solve: --show: '99999999999' is too large: solutions are numbered from 1 "
                  "to 4294967295" +
                      hint("soma solve")},
        UsageCase{{"solve", "--show", "9-7", "figures/cube.txt"},
                  "soma solve: --show: '9-7' runs backwards; write 7-9" + hint("soma solve")},
        UsageCase{{"solve", "--show", "1,,2", "figures/cube.txt"},
                  "soma solve: --show: '' is not a solution number, a range like 7-9, 'all' or "
                  "'none'" +
                      hint("soma solve")},
        UsageCase{{"solve", "figures/cube.txt", "figures/camel.txt"},
                  "soma solve: 'figures/camel.txt' is one FILE too many; solve takes one figure "
                  "file" +
                      hint("soma solve")},
        UsageCase{{"convert", "--to", "svg", "figures/cube.txt"},
                  "soma convert: --to: 'svg' is not a format: give coordinates or picture" +
                      hint("soma convert")},
        // A value's bytes keep the message on one line and readable, as a file's do.
        UsageCase{{"solve", "--max", "1\n\xff", "figures/cube.txt"},
                  "soma solve: --max: '1\\x0A\\xFF' is not a number: give a whole number from 1 "
                  "to 4294967295" +
                      hint("soma solve")},
        UsageCase{{"count", "--pieces", "V\nL", "figures/cube.txt"},
                  "soma count: --pieces: '\\x0A' is not a piece; the pieces are A, B, L, P, T, V "
                  "and Z" +
                      hint("soma count")},
        UsageCase{{"solve", "--show", "2,x\ty", "figures/cube.txt"},
                  "soma solve: --show: 'x\\ty' is not a solution number, a range like 7-9, 'all' "
                  "or 'none'" +
                      hint("soma solve")},
        UsageCase{{"solve", "--show", "9-7\r", "figures/cube.txt"},
                  "soma solve: --show: '9-7\\r' is not a solution number, a range like 7-9, 'all' "
                  "or 'none'" +
                      hint("soma solve")},
        UsageCase{{"solve", "--show", "9\x1b-7", "figures/cube.txt"},
                  "soma solve: --show: '9\\x1B-7' is not a solution number, a range like 7-9, "
                  "'all' or 'none'" +
                      hint("soma solve")}));

// Every whole number is read by one rule: a sign and leading zeros change
// nothing, and a leading zero never means octal.
TEST(Usage, ReadsEveryWholeNumberAlike) {
  // Each pair holds the text given to --max and the count it must lead to. "010" tells the bases
  // apart: read as octal it would give 8, not 10.
  const struct {
    const char* max;
    const char* count;
  } cases[] = {{"7", "7"}, {"007", "7"}, {"+7", "7"}, {"010", "10"}, {"+010", "10"}};
  for (const auto& [max, count] : cases) {
    // The cube has 11520 solutions, far more than any cap here, so the number printed is the cap
    // as the program understood it. "--show none" keeps the output to that single line.
    EXPECT_EQ(
        runProgram({"solve", std::string("--max=") + max, "--show", "none", "figures/cube.txt"}),
        (ProgramResult{std::string("figures/cube.txt: ") + count + " solutions\n", "", 0}))
        << max;
  }
  // 8 is not an octal digit, so a reader that guesses the base would stop after the 0, and --jobs
  // refuses 0. The thread count does not show in the output; the test proves only that the value
  // is accepted.
  EXPECT_EQ(runProgram({"count", "--jobs", "08", "figures/camel.txt"}),
            (ProgramResult{"figures/camel.txt: 1 solution\n", "", 0}));
}

TEST(Usage, NoArgumentStartsTheDialogue) {
  // Standard input is empty, so the dialogue meets the end of input at its first question and must
  // still finish with status 0.
  const ProgramResult result = runProgram({}, "");
  // rfind with position 0 can match only at the very start, so this checks a prefix; what follows
  // the prompt is left open.
  EXPECT_EQ(result.out.rfind("\n  Veuillez entrer le nom du fichier", 0), 0U);
  EXPECT_EQ(result.status, 0);
}

}  // namespace
}  // namespace soma::cli_testing
