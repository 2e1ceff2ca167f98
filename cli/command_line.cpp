#include "cli/command_line.h"

#include <cerrno>
#include <memory>
#include <new>
#include <optional>
#include <ostream>
#include <streambuf>
#include <string>
#include <system_error>
#include <vector>

#include <CLI/CLI.hpp>

#include "cli/census_command.h"
#include "cli/command_io.h"
#include "cli/convert_command.h"
#include "cli/count_command.h"
#include "cli/draw_command.h"
#include "cli/identify_command.h"
#include "cli/puzzle_command.h"
#include "cli/solve_command.h"
#include "cli/version.h"
#include "structure/figure_error.h"

namespace soma::cli {
namespace {

constexpr const char* kOutOfMemory =
    "soma: out of memory: the system would give this run no more (a limit such as ulimit -v, or "
    "the machine's memory)\n";

// CLI11's help, but for the "Excludes: --sets" it writes after an option's
// name: which options go together is said in the descriptions and in the
// usage error, in the program's words.
class HelpFormatter : public CLI::Formatter {
 public:
  std::string make_option_opts(const CLI::Option* option) const override {
    if (!option->get_option_text().empty()) {
      return " " + option->get_option_text();
    }
    std::string opts;
    if (option->get_type_size() != 0) {
      if (!option->get_type_name().empty()) {
        opts += " " + get_label(option->get_type_name());
      }
      if (!option->get_default_str().empty()) {
        opts += "=" + option->get_default_str();
      }
      if (option->get_expected_max() == CLI::detail::expected_max_vector_size) {
        opts += " ...";
      } else if (option->get_expected_min() > 1) {
        opts += " x " + std::to_string(option->get_expected());
      }
      if (option->get_required()) {
        opts += " " + get_label("REQUIRED");
      }
    }
    return opts;
  }
};

void describeProgram(CLI::App& soma) {
  soma.formatter(std::make_shared<HelpFormatter>());
  // A switch such as --json takes no value: CLI11 would read --json=3 as on
  // and --json=no as off, and the user who typed either meant something else.
  soma.option_defaults()->disable_flag_override();
  soma.name("soma");
  soma.description(
      "Solves SOMA cube figures: shapes of 27 unit cubes, built from the seven pieces\n"
      "A B L P T V Z, or of as many cubes as any set of them (--pieces, --sets).\n"
      "Without arguments, soma starts the interactive dialogue (French).");
  soma.set_version_flag("--version", std::string("soma ") + programVersion);
  soma.require_subcommand(1);
  soma.get_formatter()->label("SUBCOMMAND", "COMMAND");
  soma.footer(
      "Run 'soma COMMAND --help' for the options of a command.\n"
      "\n"
      "Examples:\n"
      "  soma count figures/cube.txt figures/camel.txt figures/pegboard.txt\n"
      "  soma solve --show 1,2 figures/cube.txt\n"
      "  soma");
}

// Registers every command; a new command adds one line here.
void addCommands(CLI::App& soma, CommandIo& io) {
  addCountCommand(soma, io);
  addSolveCommand(soma, io);
  addConvertCommand(soma, io);
  addDrawCommand(soma, io);
  addIdentifyCommand(soma, io);
  addPuzzleCommand(soma, io);
  addCensusCommand(soma, io);
  // The user's word for them is "command", as in `soma COMMAND --help`.
  for (CLI::App* command : soma.get_subcommands({})) {
    command->group("Commands");
  }
}

// The command the arguments name, or the program itself: usage errors and
// the hint to the help are given for it.
std::string commandName(const CLI::App& soma) {
  const std::vector<CLI::App*> chosen = soma.get_subcommands();
  return chosen.empty() ? "soma" : "soma " + chosen.front()->get_name();
}

// An option's description without its "(default: ...)": what it takes.
std::string purpose(const CLI::Option& option) {
  std::string text = option.get_description();
  const std::size_t open = text.rfind(" (default");
  if (open != std::string::npos && text.find(')', open) + 1 == text.size()) {
    text.erase(open);
  }
  if (!text.empty() && text.front() >= 'A' && text.front() <= 'Z') {
    text.front() = static_cast<char>(text.front() - 'A' + 'a');
  }
  return text;
}

std::string optionNames(const CLI::App& command) {
  std::string names;
  for (const CLI::Option* option : command.get_options()) {
    if (!option->get_positional()) {
      names.append(names.empty() ? "" : ", ").append(option->get_name());
    }
  }
  return names;
}

// An argument that looks like an option but is none: the parser would only
// say that FILE is missing or that the word was not expected.
std::optional<std::string> unknownOption(const CLI::App& command, const std::string& name) {
  for (const std::string& argument : command.remaining()) {
    if (argument.size() < 2 || argument.front() != '-' || argument == "--") {
      continue;
    }
    const std::string what = "unknown option " + soma::quoted(argument);
    if (argument.find_first_of("./") != std::string::npos) {
      return what + "; if it is a file, put '--' before it: " + name + " -- " + argument;
    }
    return what + "; the options of " + command.get_name() + ": " + optionNames(command);
  }
  return std::nullopt;
}

// An option given more often than it is taken.
std::optional<std::string> repeatedOption(const CLI::App& command) {
  for (const CLI::Option* option : command.get_options()) {
    if (!option->get_positional() && option->get_expected_max() == 1 && option->count() > 1) {
      return option->get_name() + " is given " + std::to_string(option->count()) +
             " times; give it once (" + option->get_name() + " " + option->get_type_name() + ": " +
             purpose(*option) + ")";
    }
  }
  return std::nullopt;
}

// A value given to a switch (--json=3): CLI11 says "json was given a
// disallowed flag override".
std::optional<std::string> valueOnSwitch(const CLI::App& command, const CLI::ParseError& error) {
  const std::string what = error.what();
  const std::size_t end = what.find(" was given a disallowed flag override");
  if (dynamic_cast<const CLI::ArgumentMismatch*>(&error) == nullptr || end == std::string::npos) {
    return std::nullopt;
  }
  const std::string name = "--" + what.substr(0, end);
  for (const CLI::Option* option : command.get_options()) {
    if (option->check_name(name)) {
      return name + " takes no value; give it alone (" + name + ": " + purpose(*option) + ")";
    }
  }
  return name + " takes no value; give it alone";
}

// The parser's error in the program's own words, naming the option and what
// it takes; a validator's message already reads so ("--max: '0' is too small:
// give a whole number from 1 to 4294967295").
std::string usageMessage(const CLI::App& command, const std::string& name,
                         const CLI::ParseError& error) {
  if (std::optional<std::string> unknown = unknownOption(command, name)) {
    return *unknown;
  }
  if (std::optional<std::string> repeated = repeatedOption(command)) {
    return *repeated;
  }
  if (dynamic_cast<const CLI::ExcludesError*>(&error) != nullptr) {
    // CLI11 says "--pieces excludes --sets"; say what to do instead.
    const std::string what = error.what();
    const std::size_t cut = what.find(" excludes ");
    if (cut != std::string::npos) {
      return what.substr(0, cut) + " and " + what.substr(cut + 10) +
             " cannot be given together; give one of them";
    }
  }
  if (std::optional<std::string> valued = valueOnSwitch(command, error)) {
    return *valued;
  }
  if (dynamic_cast<const CLI::RequiredError*>(&error) != nullptr) {
    return "no FILE given; name a figure file ('-' is standard input)";
  }
  if (dynamic_cast<const CLI::ExtrasError*>(&error) != nullptr && !command.remaining().empty()) {
    return soma::quoted(command.remaining().front()) + " is one FILE too many; " +
           command.get_name() + " takes one figure file";
  }
  if (dynamic_cast<const CLI::ArgumentMismatch*>(&error) != nullptr) {
    for (const CLI::Option* option : command.get_options()) {
      if (!option->get_positional() && option->count() == 0 &&
          std::string(error.what()).rfind(option->get_name() + ":", 0) == 0) {
        return option->get_name() + " needs " + option->get_type_name() + ": " + purpose(*option);
      }
    }
  }
  return error.what();
}

const CLI::App& chosenCommand(const CLI::App& soma) {
  const std::vector<CLI::App*> chosen = soma.get_subcommands();
  return chosen.empty() ? soma : *chosen.front();
}

int reportUsageError(const CLI::App& soma, const CLI::Error& error, std::ostream& err) {
  const std::string command = commandName(soma);
  const auto* parseError = dynamic_cast<const CLI::ParseError*>(&error);
  err << command << ": "
      << (parseError ? usageMessage(chosenCommand(soma), command, *parseError)
                     : std::string(error.what()))
      << "\nRun '" << command << " --help' for usage.\n"
      << std::flush;
  return kUsageError;
}

// CLI11 would call an unknown command an unexpected argument; name it as
// what the user meant it to be.
std::optional<std::string> unknownCommand(const CLI::App& soma, int argc, const char* const* argv) {
  if (argc < 2) {
    return std::nullopt;
  }
  const std::string first = argv[1];
  if (first == "-h" || first == "--help" || first == "--version") {
    return std::nullopt;
  }
  std::string known;
  for (const CLI::App* command : soma.get_subcommands({})) {
    if (command->get_name() == first) {
      return std::nullopt;
    }
    known.append(known.empty() ? "" : ", ").append(command->get_name());
  }
  const std::string what =
      !first.empty() && first.front() == '-'
          ? soma::quoted(first) + " is not an option of soma; a command comes first"
          : "unknown command " + soma::quoted(first);
  return "soma: " + what + " (the commands: " + known + ")\nRun 'soma --help' for usage.\n";
}

// Keeps the reason of the first write to `out` that failed, which the stream itself forgets:
// its later writes do nothing, and errno is long overwritten when the command ends. Put
// between the stream and its buffer while it lives, it passes every write on unchanged.
class WriteFailureKept : public std::streambuf {
 public:
  explicit WriteFailureKept(std::ostream& out) : out_(out), kept_(out.rdbuf()) { out.rdbuf(this); }
  ~WriteFailureKept() override { out_.rdbuf(kept_); }
  WriteFailureKept(const WriteFailureKept&) = delete;
  WriteFailureKept& operator=(const WriteFailureKept&) = delete;

  // The system's error number of the first failure, 0 when none said one.
  int reason() const { return reason_; }

 protected:
  std::streamsize xsputn(const char* bytes, std::streamsize count) override {
    errno = 0;
    const std::streamsize written = kept_->sputn(bytes, count);
    return written < count ? failed(written) : written;
  }
  int_type overflow(int_type byte) override {
    if (traits_type::eq_int_type(byte, traits_type::eof())) {
      return traits_type::not_eof(byte);
    }
    errno = 0;
    const int_type put = kept_->sputc(traits_type::to_char_type(byte));
    return traits_type::eq_int_type(put, traits_type::eof()) ? failed(put) : put;
  }
  int sync() override {
    errno = 0;
    const int synced = kept_->pubsync();
    return synced != 0 ? failed(synced) : synced;
  }

 private:
  template <class Result>
  Result failed(Result result) {
    if (reason_ == 0) {
      reason_ = errno;
    }
    return result;
  }

  std::ostream& out_;
  std::streambuf* kept_;
  int reason_ = 0;
};

// Parses and runs; the exit status before the output is checked.
int parseAndRun(CLI::App& soma, CommandIo& io, int argc, const char* const* argv) {
  if (const std::optional<std::string> unknown = unknownCommand(soma, argc, argv)) {
    io.err << *unknown << std::flush;
    return kUsageError;
  }
  try {
    soma.parse(argc, argv);
  } catch (const CLI::CallForHelp& help) {
    return soma.exit(help, io.out, io.err);
  } catch (const CLI::CallForVersion& version) {
    return soma.exit(version, io.out, io.err);
  } catch (const CLI::ParseError& error) {
    return reportUsageError(soma, error, io.err);
  } catch (const std::bad_alloc&) {
    // What the budgets do not bound (a search's kept solutions, a limit below what any count
    // needs) ends the run with the reason, never an abort; lines already printed stay.
    io.err << kOutOfMemory << std::flush;
    io.raise(kBadInput);
  }
  return io.status;
}

}  // namespace

int runCommandLine(int argc, const char* const* argv, std::ostream& out, std::ostream& err) {
  const WriteFailureKept failureKept(out);
  CommandIo io{out, err};
  CLI::App soma;
  describeProgram(soma);
  addCommands(soma, io);
  io.status = parseAndRun(soma, io, argc, argv);
  // A result that never reached its reader is no success (`> /dev/full`).
  if (!out.flush()) {
    const int reason = failureKept.reason();
    err << "soma: cannot write the results to standard output"
        << (reason != 0 ? ": " + std::error_code(reason, std::generic_category()).message() : "")
        << '\n'
        << std::flush;
    io.raise(kBadInput);
  }
  return io.status;
}

}  // namespace soma::cli
