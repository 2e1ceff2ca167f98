// Where `-o OUT` can lead, tried from outside as a hostile user would: the
// built program is run on each kind of target, and what it printed, how it
// ended and what is left in the folder afterwards are compared.
//
// Tests run as root here and in CI, and root may write any file. The rows
// about permissions therefore run the program as the user nobody when the
// test is root, which is the only way to meet a refusal as root; as another
// user, the read-only row runs as that user and the row that needs a second
// user is skipped.
#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <sys/inotify.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "program_run.h"

namespace soma::cli_testing {
namespace {

namespace fs = std::filesystem;

constexpr uid_t kNobody = 65534;

// How a child ended: its exit status, or the signal that ended it.
struct Ending {
  int status = -1;
  int signal = 0;
  friend bool operator==(const Ending&, const Ending&) = default;
  friend void PrintTo(const Ending& ending, std::ostream* out) {
    *out << "{status " << ending.status << ", signal " << ending.signal << "}";
  }
};

Ending endingOf(int raw) {
  if (WIFSIGNALED(raw)) {
    return {-1, WTERMSIG(raw)};
  }
  return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, 0};
}

// A child started with the three interrupt signals at their default action
// (whoever started the test may have them ignored), standard input empty,
// standard output to `out` (a file in `streams` when -1), standard error to
// a file, optionally as another user.
struct Launch {
  std::vector<std::string> arguments;  // the program first
  fs::path directory = sourceDir();
  std::optional<uid_t> user;
  int out = -1;
  int err = -1;
  std::optional<rlim_t> fileSizeLimit;  // as `ulimit -f` sets it, in bytes
};

Launch command(std::vector<std::string> arguments) {
  Launch what;
  what.arguments = std::move(arguments);
  return what;
}

pid_t launch(const Launch& what, const fs::path& streams) {
  std::vector<std::string> words = what.arguments;
  std::vector<char*> argv;
  for (std::string& word : words) {
    argv.push_back(word.data());
  }
  argv.push_back(nullptr);
  const std::string outName = (streams / "stdout").string();
  const std::string errName = (streams / "stderr").string();
  const pid_t child = ::fork();
  if (child != 0) {
    return child;
  }
  // Only async-signal-safe calls from here to exec.
  for (const int signal : {SIGINT, SIGTERM, SIGHUP, SIGPIPE}) {
    ::signal(signal, SIG_DFL);
  }
  sigset_t none;
  sigemptyset(&none);
  ::sigprocmask(SIG_SETMASK, &none, nullptr);
  const int in = ::open("/dev/null", O_RDONLY);
  const int out = what.out >= 0 ? what.out : ::open(outName.c_str(), O_WRONLY | O_CREAT, 0644);
  const int err = what.err >= 0 ? what.err : ::open(errName.c_str(), O_WRONLY | O_CREAT, 0644);
  if (in < 0 || out < 0 || err < 0 || ::dup2(in, 0) < 0 || ::dup2(out, 1) < 0 ||
      ::dup2(err, 2) < 0 || ::chdir(what.directory.c_str()) != 0) {
    ::_exit(127);
  }
  if (what.fileSizeLimit) {
    const rlimit limit{*what.fileSizeLimit, *what.fileSizeLimit};
    if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) {
      ::_exit(125);
    }
  }
  if (what.user &&
      (::setgroups(0, nullptr) != 0 || ::setgid(*what.user) != 0 || ::setuid(*what.user) != 0)) {
    ::_exit(126);
  }
  ::execv(argv[0], argv.data());
  ::_exit(127);
}

Ending waitFor(pid_t child) {
  int raw = 0;
  while (::waitpid(child, &raw, 0) < 0) {
  }
  return endingOf(raw);
}

// The run of one row: both streams and how the program ended.
struct Outcome {
  std::string out;
  std::string err;
  Ending ending;
  friend bool operator==(const Outcome&, const Outcome&) = default;
  friend void PrintTo(const Outcome& outcome, std::ostream* stream) {
    *stream << "{status " << outcome.ending.status << ", signal " << outcome.ending.signal
            << ", out \"" << outcome.out.substr(0, 200) << "\", err \"" << outcome.err << "\"}";
  }
};

Outcome run(Launch what) {
  const ScratchDirectory streams;
  const Ending ending = waitFor(launch(what, streams.path()));
  return {readFile(streams.path() / "stdout"), readFile(streams.path() / "stderr"), ending};
}

mode_t modeOf(const fs::path& path) {
  struct stat entry {};
  return ::stat(path.c_str(), &entry) == 0 ? entry.st_mode & 07777 : 0;
}

std::string camelPicture() {
  static const std::string picture =
      runProgram({"convert", "--to", "picture", "figures/camel.txt"}).out;
  return picture;
}

// `soma convert --to picture -o OUT figures/camel.txt`, run as `user`.
Outcome convertTo(const std::string& out, std::optional<uid_t> user = std::nullopt) {
  Launch what = command({programPath().string(), "convert", "--to", "picture", "-o", out,
                         (sourceDir() / "figures/camel.txt").string()});
  what.user = user;
  return run(what);
}

const Outcome kSilentSuccess{"", "", {0, 0}};

Outcome cannotWrite(const std::string& out, const std::string& reason) {
  return {"", out + ": cannot write: " + reason + "\n", {1, 0}};
}

// One kind of target: prepare the folder and return OUT, run, then look at
// what is left. `expected` is given OUT, as the messages name it.
struct TargetCase {
  std::string name;
  std::function<std::string(const fs::path& folder)> prepare;
  std::function<Outcome(const std::string& out)> runOn = [](const std::string& out) {
    return convertTo(out);
  };
  std::function<Outcome(const std::string& out)> expected = [](const std::string&) {
    return kSilentSuccess;
  };
  std::function<void(const fs::path& folder)> check;
  // Skips the row unless this holds; says why.
  std::function<std::optional<std::string>()> unlessWhy = [] { return std::nullopt; };
};

void PrintTo(const TargetCase& test, std::ostream* out) {
  *out << test.name;
}

class OutputTarget : public testing::TestWithParam<TargetCase> {};

TEST_P(OutputTarget, KeepsWhatItMustAndWritesWhatItCan) {
  if (const std::optional<std::string> why = GetParam().unlessWhy()) {
    GTEST_SKIP() << *why;
  }
  const ScratchDirectory dir;
  const std::string out = GetParam().prepare(dir.path());
  EXPECT_EQ(GetParam().runOn(out), GetParam().expected(out));
  GetParam().check(dir.path());
}

bool isRoot() {
  return ::geteuid() == 0;
}

// Whether the user nobody can run the built program on the sample figures,
// which a home folder closed to others would prevent.
std::optional<std::string> nobodyCannotRunTheProgram() {
  if (!isRoot()) {
    return std::nullopt;
  }
  Launch version = command({programPath().string(), "--version"});
  version.user = kNobody;
  if (run(version).ending.status != 0 || convertTo("/dev/null", kNobody) != kSilentSuccess) {
    return "the user nobody cannot run " + programPath().string();
  }
  return std::nullopt;
}

// Rows about another user's file need root, to run the program as nobody.
std::optional<std::string> withoutASecondUser() {
  if (!isRoot()) {
    return "needs a second user: run as root to let the program run as nobody";
  }
  return nobodyCannotRunTheProgram();
}

// A folder that the user of the permission rows may write in.
void openToEveryone(const fs::path& folder) {
  fs::permissions(folder, fs::perms::all);
}

// The user who runs the program in the permission rows.
std::optional<uid_t> refusedUser() {
  return isRoot() ? std::optional<uid_t>(kNobody) : std::nullopt;
}

// `{ echo before; soma convert -o TARGET ...; echo after; } >> log.txt`, as
// a shell runs it; TARGET may name the shell's own descriptor as $$.
TargetCase appendedThrough(const std::string& name, const std::string& target) {
  TargetCase test;
  test.name = name;
  test.prepare = [](const fs::path& folder) {
    std::ofstream(folder / "log.txt") << "earlier\n";
    return (folder / "log.txt").string();
  };
  test.runOn = [target](const std::string& log) {
    const std::string script = "{ echo before; \"$0\" convert --to picture -o " + target +
                               " figures/camel.txt; echo after; } >> '" + log + "'";
    return run(command({"/bin/sh", "-c", script, programPath().string()}));
  };
  test.check = [](const fs::path& folder) {
    EXPECT_EQ(readFile(folder / "log.txt"), "earlier\nbefore\n" + camelPicture() + "after\n");
    EXPECT_EQ(filesIn(folder), (std::vector<std::string>{"log.txt"}));
  };
  return test;
}

TargetCase namedOfLength(std::size_t length) {
  TargetCase test;
  test.name = "AName" + std::to_string(length) + "BytesLong";
  test.prepare = [length](const fs::path& folder) {
    return (folder / std::string(length, 'n')).string();
  };
  test.check = [length](const fs::path& folder) {
    EXPECT_EQ(filesIn(folder), (std::vector<std::string>{std::string(length, 'n')}));
    EXPECT_EQ(readFile(folder / std::string(length, 'n')), camelPicture());
  };
  return test;
}

std::vector<TargetCase> targetCases() {
  std::vector<TargetCase> cases;
  {
    TargetCase test;
    test.name = "ANewFileGetsTheModeTheUmaskLeaves";
    test.prepare = [](const fs::path& folder) { return (folder / "new.txt").string(); };
    test.runOn = [](const std::string& out) {
      const mode_t before = ::umask(027);
      Outcome outcome = convertTo(out);
      ::umask(before);
      return outcome;
    };
    test.check = [](const fs::path& folder) {
      EXPECT_EQ(readFile(folder / "new.txt"), camelPicture());
      EXPECT_EQ(modeOf(folder / "new.txt"), 0640U);
      EXPECT_EQ(filesIn(folder), (std::vector<std::string>{"new.txt"}));
    };
    cases.push_back(test);
  }
  {
    // The name gets the new file; another hard link keeps the old content.
    TargetCase test;
    test.name = "AnExistingFileIsReplacedAndKeepsItsMode";
    test.prepare = [](const fs::path& folder) {
      std::ofstream(folder / "old.txt") << "old content";
      fs::permissions(folder / "old.txt", static_cast<fs::perms>(0604));
      fs::create_hard_link(folder / "old.txt", folder / "other-name.txt");
      return (folder / "old.txt").string();
    };
    test.check = [](const fs::path& folder) {
      EXPECT_EQ(readFile(folder / "old.txt"), camelPicture());
      EXPECT_EQ(modeOf(folder / "old.txt"), 0604U);
      EXPECT_EQ(readFile(folder / "other-name.txt"), "old content");
      EXPECT_EQ(filesIn(folder), (std::vector<std::string>{"old.txt", "other-name.txt"}));
    };
    cases.push_back(test);
  }
  {
    // Root replacing a user's file must not leave it root's: the user could
    // no longer write it.
    TargetCase test;
    test.name = "AFileReplacedByRootKeepsItsOwnerAndGroup";
    test.unlessWhy = []() -> std::optional<std::string> {
      if (!isRoot()) {
        return "only root can give a file to another user";
      }
      return std::nullopt;
    };
    test.prepare = [](const fs::path& folder) {
      const fs::path file = folder / "theirs.txt";
      std::ofstream(file) << "their content";
      EXPECT_EQ(::chown(file.c_str(), kNobody, kNobody), 0);
      fs::permissions(file, static_cast<fs::perms>(0660));
      return file.string();
    };
    test.check = [](const fs::path& folder) {
      struct stat entry {};
      ASSERT_EQ(::stat((folder / "theirs.txt").c_str(), &entry), 0);
      EXPECT_EQ(entry.st_uid, kNobody);
      EXPECT_EQ(entry.st_gid, kNobody);
      EXPECT_EQ(entry.st_mode & 07777, 0660U);
      EXPECT_EQ(readFile(folder / "theirs.txt"), camelPicture());
      EXPECT_EQ(filesIn(folder), (std::vector<std::string>{"theirs.txt"}));
    };
    cases.push_back(test);
  }
  {
    // Relative links, each read from its own folder.
    TargetCase test;
    test.name = "ALinkToALinkReplacesTheFileAtTheEnd";
    test.prepare = [](const fs::path& folder) {
      fs::create_directory(folder / "sub");
      std::ofstream(folder / "target.txt") << "old content";
      fs::create_symlink("../target.txt", folder / "sub" / "second");
      fs::create_symlink("sub/second", folder / "first");
      return (folder / "first").string();
    };
    test.check = [](const fs::path& folder) {
      EXPECT_EQ(readFile(folder / "target.txt"), camelPicture());
      EXPECT_EQ(fs::read_symlink(folder / "first"), "sub/second");
      EXPECT_EQ(fs::read_symlink(folder / "sub" / "second"), "../target.txt");
      EXPECT_EQ(filesIn(folder), (std::vector<std::string>{"first", "sub", "target.txt"}));
    };
    cases.push_back(test);
  }
  {
    TargetCase test;
    test.name = "ADanglingLinkCreatesTheFileItNames";
    test.prepare = [](const fs::path& folder) {
      fs::create_symlink("missing.txt", folder / "dangling");
      return (folder / "dangling").string();
    };
    test.check = [](const fs::path& folder) {
      EXPECT_EQ(fs::read_symlink(folder / "dangling"), "missing.txt");
      EXPECT_EQ(readFile(folder / "missing.txt"), camelPicture());
      EXPECT_EQ(filesIn(folder), (std::vector<std::string>{"dangling", "missing.txt"}));
    };
    cases.push_back(test);
  }
  {
    TargetCase test;
    test.name = "ALinkIntoAMissingFolderIsReported";
    test.prepare = [](const fs::path& folder) {
      fs::create_symlink("no/such/file.txt", folder / "dangling");
      return (folder / "dangling").string();
    };
    test.expected = [](const std::string& out) {
      return cannotWrite(out, "No such file or directory");
    };
    test.check = [](const fs::path& folder) {
      EXPECT_EQ(filesIn(folder), (std::vector<std::string>{"dangling"}));
    };
    cases.push_back(test);
  }
  {
    TargetCase test;
    test.name = "AReadOnlyFileIsRefusedAndLeftAlone";
    test.unlessWhy = nobodyCannotRunTheProgram;
    test.prepare = [](const fs::path& folder) {
      openToEveryone(folder);
      std::ofstream(folder / "read-only.txt") << "old content";
      if (isRoot()) {
        fs::path file = folder / "read-only.txt";
        EXPECT_EQ(::chown(file.c_str(), kNobody, kNobody), 0);
      }
      fs::permissions(folder / "read-only.txt", static_cast<fs::perms>(0444));
      return (folder / "read-only.txt").string();
    };
    test.runOn = [](const std::string& out) { return convertTo(out, refusedUser()); };
    test.expected = [](const std::string& out) { return cannotWrite(out, "Permission denied"); };
    test.check = [](const fs::path& folder) {
      EXPECT_EQ(readFile(folder / "read-only.txt"), "old content");
      EXPECT_EQ(modeOf(folder / "read-only.txt"), 0444U);
      EXPECT_EQ(filesIn(folder), (std::vector<std::string>{"read-only.txt"}));
    };
    cases.push_back(test);
  }
  {
    // The folder would let a rename replace it; the file's owner would not.
    TargetCase test;
    test.name = "AnotherUsersFileInAWritableFolderIsRefused";
    test.unlessWhy = withoutASecondUser;
    test.prepare = [](const fs::path& folder) {
      openToEveryone(folder);
      std::ofstream(folder / "theirs.txt") << "their content";
      fs::permissions(folder / "theirs.txt", static_cast<fs::perms>(0644));
      return (folder / "theirs.txt").string();
    };
    test.runOn = [](const std::string& out) { return convertTo(out, kNobody); };
    test.expected = [](const std::string& out) { return cannotWrite(out, "Permission denied"); };
    test.check = [](const fs::path& folder) {
      EXPECT_EQ(readFile(folder / "theirs.txt"), "their content");
      EXPECT_EQ(filesIn(folder), (std::vector<std::string>{"theirs.txt"}));
    };
    cases.push_back(test);
  }
  {
    // As in /tmp: the user may write the file but not rename over it.
    TargetCase test;
    test.name = "AnotherUsersWritableFileInAStickyFolderIsLeftWhole";
    test.unlessWhy = withoutASecondUser;
    test.prepare = [](const fs::path& folder) {
      fs::permissions(folder, static_cast<fs::perms>(01777));
      std::ofstream(folder / "shared.txt") << "their content";
      fs::permissions(folder / "shared.txt", static_cast<fs::perms>(0666));
      return (folder / "shared.txt").string();
    };
    test.runOn = [](const std::string& out) { return convertTo(out, kNobody); };
    test.expected = [](const std::string& out) {
      return cannotWrite(out, "Operation not permitted");
    };
    test.check = [](const fs::path& folder) {
      EXPECT_EQ(readFile(folder / "shared.txt"), "their content");
      EXPECT_EQ(filesIn(folder), (std::vector<std::string>{"shared.txt"}));
    };
    cases.push_back(test);
  }
  cases.push_back(appendedThrough("DevStdoutAppendedToByTheShell", "/dev/stdout"));
  cases.push_back(appendedThrough("DevFdAppendedToByTheShell", "/dev/fd/1"));
  cases.push_back(appendedThrough("ProcSelfFdAppendedToByTheShell", "/proc/self/fd/1"));
  cases.push_back(appendedThrough("TheShellsOwnDescriptorAppendedTo", "/proc/$$/fd/1"));
  {
    // Had the program not opened the pipe, the reader would wait for ever:
    // the test opens it for writing itself once the program is done.
    TargetCase test;
    test.name = "ANamedPipeStaysAPipe";
    test.prepare = [](const fs::path& folder) {
      EXPECT_EQ(::mkfifo((folder / "pipe").c_str(), 0600), 0);
      return (folder / "pipe").string();
    };
    test.runOn = [](const std::string& pipe) {
      std::string received;
      std::thread reader([&] { received = readFile(pipe); });
      Outcome outcome = convertTo(pipe);
      const int release = ::open(pipe.c_str(), O_WRONLY | O_NONBLOCK);
      if (release >= 0) {
        ::close(release);
      }
      reader.join();
      EXPECT_EQ(received, camelPicture());
      return outcome;
    };
    test.check = [](const fs::path& folder) {
      EXPECT_EQ(fs::status(folder / "pipe").type(), fs::file_type::fifo);
      EXPECT_EQ(filesIn(folder), (std::vector<std::string>{"pipe"}));
    };
    cases.push_back(test);
  }
  {
    TargetCase test;
    test.name = "AFullDeviceIsReportedAndStaysADevice";
    test.prepare = [](const fs::path&) { return std::string("/dev/full"); };
    test.expected = [](const std::string& out) {
      return cannotWrite(out, "No space left on device");
    };
    test.check = [](const fs::path& folder) {
      EXPECT_EQ(fs::status("/dev/full").type(), fs::file_type::character);
      EXPECT_TRUE(filesIn(folder).empty());
    };
    cases.push_back(test);
  }
  {
    // Past `ulimit -f` the write fails like any other, instead of the
    // signal ending the program with the temporary file left behind.
    TargetCase test;
    test.name = "AFileSizeLimitIsReportedAndLeavesTheOldFile";
    test.prepare = [](const fs::path& folder) {
      std::ofstream(folder / "old.svg") << "old picture";
      return (folder / "old.svg").string();
    };
    // The limit holds for standard error too: room for the message, not
    // for the picture of the cube (some 7 kB).
    test.runOn = [](const std::string& out) {
      Launch what = command({programPath().string(), "draw", "-o", out, "figures/cube.txt"});
      what.fileSizeLimit = 2000;
      return run(what);
    };
    test.expected = [](const std::string& out) { return cannotWrite(out, "File too large"); };
    test.check = [](const fs::path& folder) {
      EXPECT_EQ(readFile(folder / "old.svg"), "old picture");
      EXPECT_EQ(filesIn(folder), (std::vector<std::string>{"old.svg"}));
    };
    cases.push_back(test);
  }
  // ".XXXXXX" after a name of 249 bytes or more would pass the limit of 255.
  cases.push_back(namedOfLength(249));
  cases.push_back(namedOfLength(255));
  {
    TargetCase test;
    test.name = "ANameTooLongForAnyFileIsReported";
    test.prepare = [](const fs::path& folder) { return (folder / std::string(256, 'n')).string(); };
    test.expected = [](const std::string& out) { return cannotWrite(out, "File name too long"); };
    test.check = [](const fs::path& folder) { EXPECT_TRUE(filesIn(folder).empty()); };
    cases.push_back(test);
  }
  return cases;
}

INSTANTIATE_TEST_SUITE_P(Targets, OutputTarget, testing::ValuesIn(targetCases()),
                         [](const testing::TestParamInfo<TargetCase>& info) {
                           return info.param.name;
                         });

// Waits until a file is created in `folder`, stops `child` at once and
// says whether the file is still there: the write is under way. False when
// the program was done before it could be stopped.
bool stoppedWhileWriting(int watch, pid_t child, const fs::path& folder, std::size_t filesBefore) {
  char events[4096];
  pollfd ready{watch, POLLIN, 0};
  if (::poll(&ready, 1, 60000) != 1 || ::read(watch, events, sizeof events) <= 0) {
    return false;
  }
  ::kill(child, SIGSTOP);
  int raw = 0;
  if (::waitpid(child, &raw, WUNTRACED) != child || !WIFSTOPPED(raw)) {
    return false;
  }
  return filesIn(folder).size() > filesBefore;
}

class InterruptedWrite : public testing::TestWithParam<int> {};

// A gallery of the cube's 11520 solutions is about 90 MB: its temporary file
// exists long enough to be caught. The program is stopped while it writes,
// sent the signal, and let go on.
TEST_P(InterruptedWrite, RemovesTheTemporaryFileAndEndsByTheSignal) {
  const int signal = GetParam();
  for (int attempt = 0; attempt < 5; ++attempt) {
    const ScratchDirectory dir;
    const ScratchDirectory streams;
    std::ofstream(dir.path() / "big.html") << "old page";
    const int watch = ::inotify_init1(IN_CLOEXEC);
    ASSERT_GE(watch, 0);
    ASSERT_GE(::inotify_add_watch(watch, dir.path().c_str(), IN_CREATE), 0);
    const pid_t child = launch(command({programPath().string(), "draw", "--all", "-o",
                                        (dir.path() / "big.html").string(), "figures/cube.txt"}),
                               streams.path());
    const bool caught = stoppedWhileWriting(watch, child, dir.path(), 1);
    ::close(watch);
    ::kill(child, signal);
    ::kill(child, SIGCONT);
    const Ending ending = waitFor(child);
    if (!caught) {
      continue;  // done too soon to be interrupted: try again
    }
    EXPECT_EQ(ending, (Ending{-1, signal}));
    EXPECT_EQ(readFile(streams.path() / "stderr"), "");
    EXPECT_EQ(filesIn(dir.path()), (std::vector<std::string>{"big.html"}));
    EXPECT_EQ(readFile(dir.path() / "big.html"), "old page");
    return;
  }
  FAIL() << "the program was never caught while writing its file";
}

INSTANTIATE_TEST_SUITE_P(Signals, InterruptedWrite, testing::Values(SIGINT, SIGTERM, SIGHUP),
                         [](const testing::TestParamInfo<int>& info) {
                           return std::string(info.param == SIGINT    ? "CtrlC"
                                              : info.param == SIGTERM ? "Terminate"
                                                                      : "HangUp");
                         });

// Everything a terminal shows until the program closes its side.
std::string screenOf(int terminal) {
  std::string screen;
  char buffer[4096];
  for (;;) {
    const ssize_t got = ::read(terminal, buffer, sizeof buffer);
    if (got <= 0) {
      return screen;  // EIO once no process holds the terminal
    }
    screen.append(buffer, static_cast<std::size_t>(got));
  }
}

// A terminal that passes the bytes as written, without \r before \n: `terminal` reads what
// the program writes to `screenSide`.
void openRawTerminal(int& terminal, int& screenSide) {
  ASSERT_EQ(::openpty(&terminal, &screenSide, nullptr, nullptr, nullptr), 0);
  termios raw{};
  ASSERT_EQ(::tcgetattr(screenSide, &raw), 0);
  ::cfmakeraw(&raw);
  ASSERT_EQ(::tcsetattr(screenSide, TCSANOW, &raw), 0);
}

struct TerminalCase {
  std::vector<std::string> arguments;
  Outcome expected;  // out: the start of what the terminal shows
};

void PrintTo(const TerminalCase& test, std::ostream* out) {
  for (const std::string& argument : test.arguments) {
    *out << argument << " ";
  }
}

class DrawOnATerminal : public testing::TestWithParam<TerminalCase> {};

// Standard output is a real terminal (standard error a file, to be read
// apart): without -o the picture is refused, -o - writes it all the same.
TEST_P(DrawOnATerminal, WritesMarkupThereOnlyWhenAskedInSoManyWords) {
  int terminal = -1;
  int screenSide = -1;
  ASSERT_NO_FATAL_FAILURE(openRawTerminal(terminal, screenSide));
  std::vector<std::string> arguments = GetParam().arguments;
  arguments.insert(arguments.begin(), programPath().string());
  const ScratchDirectory streams;
  Launch what = command(arguments);
  what.out = screenSide;
  const pid_t child = launch(what, streams.path());
  ::close(screenSide);
  const std::string screen = screenOf(terminal);
  ::close(terminal);
  const Ending ending = waitFor(child);
  const Outcome& expected = GetParam().expected;
  EXPECT_EQ(ending, expected.ending);
  EXPECT_EQ(readFile(streams.path() / "stderr"), expected.err);
  EXPECT_EQ(screen.substr(0, expected.out.size()), expected.out);
  if (expected.out.empty()) {
    EXPECT_EQ(screen, "");
  }
}

const std::string kSvgStart = "<svg xmlns=\"http://www.w3.org/2000/svg\"";

INSTANTIATE_TEST_SUITE_P(
    Draw, DrawOnATerminal,
    testing::Values(
        TerminalCase{{"draw", "figures/cube.txt"},
                     {"",
                      "soma draw: SVG is not written to a terminal: give -o FILE or redirect the "
                      "output (-o - writes it here all the same)\nRun 'soma draw --help' for "
                      "usage.\n",
                      {2, 0}}},
        TerminalCase{{"draw", "--distinct", "figures/cube.txt"},
                     {"",
                      "soma draw: HTML is not written to a terminal: give -o FILE or redirect "
                      "the output (-o - writes it here all the same)\nRun 'soma draw --help' "
                      "for usage.\n",
                      {2, 0}}},
        TerminalCase{{"draw", "-o", "-", "figures/cube.txt"}, {kSvgStart, "", {0, 0}}},
        TerminalCase{{"draw", "--pieces", "--output=-"}, {kSvgStart, "", {0, 0}}}));

// Both streams on one terminal, as a shell leaves them: the progress line of a long count is
// rewritten in place, and cleared before the count line, which starts on a line of its own.
TEST(CountOnATerminal, ClearsItsProgressLineBeforeTheCountLine) {
  int terminal = -1;
  int screenSide = -1;
  ASSERT_NO_FATAL_FAILURE(openRawTerminal(terminal, screenSide));
  // One share of the two-set 2 x 3 x 9 box on one thread: about five seconds in the release
  // build, well past the second before progress shows.
  const std::string box = "figures/sets/box-2x3x9.txt";
  Launch what = command({programPath().string(), "count", "--jobs", "1", "--sets", "2", "--method",
                         "search", "--part", "1/256", box});
  what.out = screenSide;
  what.err = screenSide;
  const ScratchDirectory streams;
  const pid_t child = launch(what, streams.path());
  ::close(screenSide);
  const std::string screen = screenOf(terminal);
  ::close(terminal);
  EXPECT_EQ(waitFor(child), (Ending{0, 0}));
  ASSERT_NE(screen.find("% of the parts, "), std::string::npos) << screen;
  const std::size_t line = screen.find(box + ": ");
  ASSERT_NE(line, std::string::npos) << screen;
  const std::string before = screen.substr(0, line);
  EXPECT_TRUE(before.ends_with("\r\x1b[K")) << before.substr(before.size() - 40);
  EXPECT_EQ(screen.substr(screen.find('\n', line)), "\n") << screen.substr(line);
}

// A pipe the program inherits non-blocking (some programs leave their
// pipes so): once it is full a write fails with EAGAIN, and the program must
// wait for the reader rather than give up. The reader here lets the pipe
// fill up before it reads anything.
TEST(OutputToADescriptor, WaitsOnANonBlockingPipeThatIsFull) {
  const std::vector<std::string> arguments{"draw", "--all", "--max", "40", "figures/cube.txt"};
  const std::string page = runProgram(arguments).out;
  int pipe[2];
  ASSERT_EQ(::pipe(pipe), 0);
  const int capacity = ::fcntl(pipe[0], F_GETPIPE_SZ);
  ASSERT_GT(page.size(), static_cast<std::size_t>(capacity));
  ASSERT_EQ(::fcntl(pipe[1], F_SETFL, O_NONBLOCK), 0);
  std::vector<std::string> withOutput{programPath().string(), "draw", "-o", "/dev/stdout"};
  withOutput.insert(withOutput.end(), arguments.begin() + 1, arguments.end());
  Launch what = command(withOutput);
  what.out = pipe[1];
  const ScratchDirectory streams;
  const pid_t child = launch(what, streams.path());
  ::close(pipe[1]);
  // Until the pipe is full, or the program gave up before it was.
  const auto gaveUp = [child] {
    siginfo_t info{};
    return ::waitid(P_PID, static_cast<id_t>(child), &info, WEXITED | WNOHANG | WNOWAIT) == 0 &&
           info.si_pid == child;
  };
  int waiting = 0;
  while (::ioctl(pipe[0], FIONREAD, &waiting) == 0 && waiting < capacity && !gaveUp()) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  std::string received;
  char buffer[65536];
  for (ssize_t got = 0; (got = ::read(pipe[0], buffer, sizeof buffer)) > 0;) {
    received.append(buffer, static_cast<std::size_t>(got));
  }
  ::close(pipe[0]);
  EXPECT_EQ(waitFor(child), (Ending{0, 0}));
  EXPECT_EQ(readFile(streams.path() / "stderr"), "");
  EXPECT_EQ(received.size(), page.size());
  EXPECT_TRUE(received == page);
}

// The other side of the rule: into a pipe the picture flows as before.
TEST(DrawIntoAPipe, WritesThePictureWithoutBeingAsked) {
  const Outcome piped =
      run(command({"/bin/sh", "-c",
                   "\"$0\" draw figures/cube.txt | head -c " + std::to_string(kSvgStart.size()),
                   programPath().string()}));
  EXPECT_EQ(piped, (Outcome{kSvgStart, "", {0, 0}}));
}

}  // namespace
}  // namespace soma::cli_testing
