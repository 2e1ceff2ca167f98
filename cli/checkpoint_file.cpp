/*
 * Writes the checkpoint of a count as text and reads it back strictly. readCheckpoint loads the
 * file and hands it to parseCheckpoint, which reads the head first and then one line per finished
 * part, since the part lines are checked against the head's part count and share. CheckpointReader
 * walks the text and knows the current line, so a fault can name its place. The first fault throws
 * std::runtime_error, and no half-read checkpoint is returned.
 */
#include "cli/checkpoint_file.h"

#include <sys/stat.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <stdexcept>
#include <system_error>
#include <vector>

#include "cli/file_name.h"
#include "structure/figure_error.h"

namespace soma::cli {
namespace {

// Both the writer and the reader use this line, so changing it makes files written before
// unreadable.
constexpr std::string_view kFirstLine = "soma checkpoint 1";
constexpr std::string_view kSearchLine = "a line 'search FINGERPRINT PARTS' was expected";
constexpr std::string_view kShareLine = "a line 'share K N' was expected";
constexpr std::string_view kPartLine = "a line 'PART SOLUTIONS NODES' was expected";

// The text is a view into the file's contents and is valid as long as they are.
struct Field {
  std::string_view text;
  std::size_t column = 0;  // from 1
};

// Reads one file's lines and says what is wrong with them, where.
class CheckpointReader {
 public:
  // Neither the text nor the name is copied: both must outlive the reader.
  CheckpointReader(std::string_view text, const std::string& name) : rest_(text), name_(name) {}

  // The next line, without its newline; nullopt at the end of the file. A last line without
  // its newline is a file cut short while it was written by something else than this program
  // (which replaces the file whole): its last number may have lost digits.
  std::optional<std::string_view> nextLine() {
    if (rest_.empty()) {
      return std::nullopt;
    }
    // Counted before the newline is looked for, so the fault below names the line that was cut
    // short.
    ++line_;
    const std::size_t end = rest_.find('\n');
    if (end == std::string_view::npos) {
      fault(0, "the line has no newline: the file was cut short");
    }
    const std::string_view line = rest_.substr(0, end);
    rest_.remove_prefix(end + 1);
    return line;
  }

  // The line's fields, parted by one space; `expected` says what the line should be.
  std::vector<Field> fields(std::string_view line, std::string_view expected) {
    std::vector<Field> fields;
    std::size_t start = 0;
    // The loop runs one step past the last character, so that the end of the line closes the last
    // field as a space would. "7 12 40" gives 7 at column 1, 12 at column 3 and 40 at column 6.
    for (std::size_t at = 0; at <= line.size(); ++at) {
      if (at < line.size() && line[at] != ' ') {
        const auto byte = static_cast<unsigned char>(line[at]);
        if (line[at] == '\t') {
          fault(at + 1, "a tab: the fields are parted by one space");
        }
        // This refuses control characters and bytes beyond ASCII, among them the carriage return
        // of a Windows line end.
        if (byte < 0x20 || byte >= 0x7F) {
          fault(at + 1, "the byte " + soma::quoted(line.substr(at, 1)) + " has no place here");
        }
        continue;
      }
      // An empty field: the line is empty, or a space stands first, last or next to another. Later
      // code can therefore rely on fields that are not empty, as number does with front().
      if (at == start) {
        fault(at + 1, std::string(expected) + " (the fields parted by one space)");
      }
      fields.push_back({line.substr(start, at - start), start + 1});
      start = at + 1;
    }
    return fields;
  }

  // Reads decimal digits up to most, which must be at least 9, or most - next could wrap around. A
  // minus sign followed by digits gets a message of its own; other stray characters share one.
  std::uint64_t number(const Field& field, std::uint64_t most) {
    const std::string shown = soma::quoted(field.text);
    if (field.text.front() == '-' && field.text.size() > 1 &&
        field.text.find_first_not_of("0123456789", 1) == std::string_view::npos) {
      fault(field.column, shown + " is negative: a count is never below 0");
    }
    if (field.text.find_first_not_of("0123456789") != std::string_view::npos) {
      fault(field.column, shown + " is not a whole number");
    }
    std::uint64_t value = 0;
    for (const char digit : field.text) {
      const auto next = static_cast<std::uint64_t>(digit - '0');
      // Tests before multiplying, so value cannot overflow. With most 4294967295 and value
      // 429496729, the digit 5 passes, as (most - 5) / 10 is 429496729; the digit 6 gives
      // 429496728 and is refused.
      if (value > (most - next) / 10) {
        fault(field.column, shown + " is too large (at most " + std::to_string(most) + ")");
      }
      value = value * 10 + next;
    }
    return value;
  }

  // Sixteen hexadecimal digits fill 64 bits, so the length check keeps std::stoull within range.
  // Lower case is the form checkpointText writes.
  std::uint64_t hexadecimal(const Field& field) {
    if (field.text.size() > 16 ||
        field.text.find_first_not_of("0123456789abcdef") != std::string_view::npos) {
      fault(field.column, soma::quoted(field.text) +
                              " is not a fingerprint (1 to 16 hexadecimal digits, in lower case)");
    }
    return std::stoull(std::string(field.text), nullptr, 16);
  }

  std::size_t line() const { return line_; }

  [[noreturn]] void fault(std::size_t column, const std::string& what) const {
    throw std::runtime_error(soma::diagnosticLine(shownName(name_), line_, column, what));
  }

  // A line that should be there is not: the fault is that of the line after the last.
  [[noreturn]] void missing(std::string_view expected) {
    ++line_;
    fault(0, std::string(expected));
  }

 private:
  std::string_view rest_;
  const std::string& name_;
  std::size_t line_ = 0;
};

// The next line of the head: `word` and two numbers, as `expected` says.
std::vector<Field> headLine(CheckpointReader& reader, std::string_view word,
                            std::string_view expected) {
  const std::optional<std::string_view> line = reader.nextLine();
  if (!line) {
    reader.missing(std::string(expected) + ", not the end of the file");
  }
  std::vector<Field> fields = reader.fields(*line, expected);
  if (fields.size() != 3 || fields[0].text != word) {
    reader.fault(0, std::string(expected));
  }
  return fields;
}

void readHead(CheckpointReader& reader, Checkpoint& checkpoint) {
  const std::optional<std::string_view> first = reader.nextLine();
  if (!first) {
    reader.missing("a line 'soma checkpoint 1' was expected: the file is empty");
  }
  if (*first != kFirstLine) {
    reader.fault(0, "not a checkpoint of soma count");
  }
  const std::vector<Field> search = headLine(reader, "search", kSearchLine);
  checkpoint.fingerprint = reader.hexadecimal(search[1]);
  // The limit is the largest 32-bit number, here and for the share, so the later casts to 32 bits
  // lose nothing.
  checkpoint.partCount = reader.number(search[2], ~std::uint32_t{0});
  const std::vector<Field> share = headLine(reader, "share", kShareLine);
  const std::uint64_t index = reader.number(share[1], ~std::uint32_t{0});
  const std::uint64_t count = reader.number(share[2], ~std::uint32_t{0});
  // This also rules out a count of 0, by which readPart would otherwise divide. The file counts
  // shares from 1 and the program from 0: "share 3 8" becomes index 2 of 8.
  if (index == 0 || index > count) {
    reader.fault(0, std::string(kShareLine) + ", K from 1 to N");
  }
  checkpoint.share = {static_cast<std::uint32_t>(index - 1), static_cast<std::uint32_t>(count)};
}

// One line of a finished part, checked against the head and the lines before it.
void readPart(CheckpointReader& reader, std::string_view line, Checkpoint& checkpoint,
              std::map<std::uint32_t, std::size_t>& lineOf, PartCount& total) {
  const std::vector<Field> fields = reader.fields(line, kPartLine);
  if (fields.size() != 3) {
    // With too many fields the message points at the first one too many; with too few there is no
    // such column, so 0 is passed.
    reader.fault(fields.size() > 3 ? fields[3].column : 0,
                 std::string(kPartLine) + ", with " + std::to_string(fields.size()) +
                     (fields.size() == 1 ? " field" : " fields"));
  }
  const std::uint64_t index = reader.number(fields[0], ~std::uint32_t{0});
  PartCount part;
  part.solutions = reader.number(fields[1], ~std::uint64_t{0});
  part.nodes = reader.number(fields[2], ~std::uint64_t{0});
  const std::string partName = "part " + std::to_string(index);
  if (index >= checkpoint.partCount) {
    reader.fault(fields[0].column,
                 partName + (checkpoint.partCount == 0
                                 ? std::string(" is not in the list, which has no parts")
                                 : " is not in the list, whose parts go from 0 to " +
                                       std::to_string(checkpoint.partCount - 1)));
  }
  // Parts are dealt out to the shares in turn: share 3/8 has parts 2, 10, 18 and so on.
  if (index % checkpoint.share.count != checkpoint.share.index) {
    reader.fault(fields[0].column, partName + " is not in share " +
                                       std::to_string(checkpoint.share.index + 1) + "/" +
                                       std::to_string(checkpoint.share.count));
  }
  const auto key = static_cast<std::uint32_t>(index);
  if (const auto earlier = lineOf.find(key); earlier != lineOf.end()) {
    reader.fault(fields[0].column,
                 partName + " is listed twice: first on line " + std::to_string(earlier->second));
  }
  if (part.nodes == 0) {
    reader.fault(fields[2].column, "a part's nodes count its root: never 0");
  }
  if (part.solutions > part.nodes) {
    reader.fault(fields[1].column, "more solutions than nodes: each solution is a node entered");
  }
  // An unsigned sum that wraps around is smaller than what was added to, which is how the overflow
  // shows. Passing this for each part means the finished counts can be summed in 64 bits.
  if (total.solutions + part.solutions < total.solutions ||
      total.nodes + part.nodes < total.nodes) {
    reader.fault(0, "the counts add up past 64 bits");
  }
  // Nothing is recorded until all the checks have passed. The line number goes into lineOf so that
  // a repeated part can be reported with its first place.
  total.solutions += part.solutions;
  total.nodes += part.nodes;
  lineOf.emplace(key, reader.line());
  checkpoint.finished.emplace(key, part);
}

}  // namespace

// std::hex stays in force until std::dec, without which the counts would come out in hexadecimal
// too. Fingerprint 255 with 40 parts gives "search ff 40". Each line ends in a newline, as the
// reader demands.
std::string checkpointText(const Checkpoint& checkpoint) {
  std::ostringstream out;
  out << kFirstLine << "\nsearch " << std::hex << checkpoint.fingerprint << std::dec << ' '
      << checkpoint.partCount << "\nshare " << checkpoint.share.index + 1 << ' '
      << checkpoint.share.count << '\n';
  for (const auto& [index, part] : checkpoint.finished) {
    out << index << ' ' << part.solutions << ' ' << part.nodes << '\n';
  }
  return out.str();
}

// A head without part lines is valid and gives an empty list of finished parts. The part lines may
// come in any order.
Checkpoint parseCheckpoint(std::string_view text, const std::string& name) {
  CheckpointReader reader(text, name);
  Checkpoint checkpoint;
  readHead(reader, checkpoint);
  std::map<std::uint32_t, std::size_t> lineOf;
  PartCount total;
  while (const std::optional<std::string_view> line = reader.nextLine()) {
    readPart(reader, *line, checkpoint, lineOf, total);
  }
  return checkpoint;
}

// A path that does not exist passes: the error goes into the unused code instead of being thrown.
void refuseCheckpointFolder(const std::string& path) {
  std::error_code none;
  if (std::filesystem::is_directory(path, none)) {
    throw std::runtime_error(shownName(path) +
                             ": is a directory; --checkpoint takes the name of a file");
  }
}

std::optional<Checkpoint> readCheckpoint(const std::string& path) {
  struct stat entry {};
  // A file that does not exist is a normal start and gives nullopt. Other failures throw, so that
  // an unreadable checkpoint is not mistaken for an absent one and its finished parts forgotten.
  if (::stat(path.c_str(), &entry) != 0) {
    if (errno == ENOENT) {
      return std::nullopt;
    }
    throw std::runtime_error(shownName(path) + ": cannot read: " +
                             std::error_code(errno, std::generic_category()).message());
  }
  // On Linux a directory can be opened for reading and fails only once it is read, so it is
  // refused before that with a clearer message.
  refuseCheckpointFolder(path);
  std::ifstream in(path, std::ios::binary);
  // The extra parentheses around the first iterator are needed: without them this line would
  // declare a function.
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (!in.is_open() || in.bad()) {
    throw std::runtime_error(shownName(path) + ": cannot read: " +
                             std::error_code(errno, std::generic_category()).message());
  }
  return parseCheckpoint(text, path);
}

}  // namespace soma::cli
