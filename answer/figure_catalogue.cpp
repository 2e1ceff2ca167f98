#include "answer/figure_catalogue.h"

#include <algorithm>
#include <charconv>
#include <optional>
#include <tuple>

#include "soma/figure_code.h"

namespace soma {
namespace {

constexpr std::size_t fieldCount = 5;

// The code's form only, so that loading a large catalogue stays cheap; that each code is
// its figure's own is checked when the catalogue is made.
bool looksWhole(std::string_view code) {
  return looksLikeCode(code) &&
         code.find_first_not_of("0123456789abcdefghjkmnpqrstvwxyz-") == std::string_view::npos;
}

std::vector<std::string_view> fieldsOf(std::string_view line) {
  std::vector<std::string_view> fields;
  for (std::size_t space = line.find(' ');; space = line.find(' ')) {
    fields.push_back(line.substr(0, space));
    if (space == std::string_view::npos) {
      return fields;
    }
    line = line.substr(space + 1);
  }
}

std::uint64_t countOf(std::string_view text, const char* what, std::size_t line) {
  std::uint64_t count = 0;
  const auto [end, fault] = std::from_chars(text.data(), text.data() + text.size(), count);
  if (text.empty() || fault != std::errc() || end != text.data() + text.size() ||
      (text.size() > 1 && text.front() == '0')) {
    throw CatalogueError(
        line, std::string("the ") + what + " '" + std::string(text) + "' is not a whole number");
  }
  return count;
}

CatalogueEntry entryOf(std::string_view text, std::size_t line) {
  const std::vector<std::string_view> fields = fieldsOf(text);
  if (fields.size() != fieldCount ||
      std::any_of(fields.begin(), fields.end(), [](std::string_view f) { return f.empty(); })) {
    throw CatalogueError(line,
                         "a line holds five fields, one space apart: code name solutions "
                         "distinct source");
  }
  if (text.find_first_of("\t\r") != std::string_view::npos) {
    throw CatalogueError(line, "a tab or carriage return in a line: fields are one space apart");
  }
  CatalogueEntry entry{std::string(fields[0]), std::string(fields[1]),
                       countOf(fields[2], "solutions", line), countOf(fields[3], "distinct", line),
                       std::string(fields[4])};
  if (!looksWhole(entry.code)) {
    throw CatalogueError(line, "'" + entry.code + "' is not a figure's code");
  }
  if (entry.distinct > entry.solutions) {
    throw CatalogueError(line, "more distinct solutions than solutions");
  }
  return entry;
}

bool isSkipped(std::string_view line) {
  return line.empty() || line.front() == '#';
}

// The text's lines one by one, from a line's start, each with its number when asked for it.
class LineCursor {
 public:
  // The first line is number 1; a cursor started elsewhere counts its line only when asked.
  LineCursor(std::string_view text, std::size_t start)
      : text_(text), start_(start), number_(start == 0 ? 1 : 0) {}

  bool atEnd() const { return start_ >= text_.size(); }
  std::size_t start() const { return start_; }
  std::string_view line() const {
    const std::size_t end = text_.find('\n', start_);
    return text_.substr(start_, end == std::string_view::npos ? end : end - start_);
  }
  void next() {
    start_ = std::min(text_.size(), start_ + line().size() + 1);
    number_ += number_ == 0 ? 0 : 1;
  }
  void skipUnread() {
    while (!atEnd() && isSkipped(line())) {
      next();
    }
  }
  // Counted from the text's start for a cursor started elsewhere: only for a fault, so that a
  // lookup need not count the lines it passes.
  std::size_t number() const {
    if (number_ != 0) {
      return number_;
    }
    const auto before = text_.substr(0, start_);
    return 1 + static_cast<std::size_t>(std::count(before.begin(), before.end(), '\n'));
  }

 private:
  std::string_view text_;
  std::size_t start_;
  std::size_t number_;
};

std::string_view codeOfLine(std::string_view line) {
  return line.substr(0, line.find(' '));
}

// The start of the first figure line at or after the first line starting at or after `at`.
std::size_t figureLineFrom(std::string_view text, std::size_t at) {
  if (at > 0 && text[at - 1] != '\n') {
    const std::size_t end = text.find('\n', at);
    at = end == std::string_view::npos ? text.size() : end + 1;
  }
  LineCursor cursor(text, at);
  cursor.skipUnread();
  return cursor.start();
}

// The start of the first figure line whose code is not less than `code`: a binary search over
// the text's bytes, each probe moved on to the start of the next figure line.
std::size_t lowerBound(std::string_view text, std::string_view code) {
  // Figure lines starting before low have lesser codes; those starting at high or after not.
  std::size_t low = 0;
  std::size_t high = text.size();
  while (low < high) {
    const std::size_t middle = low + (high - low) / 2;
    LineCursor probe(text, figureLineFrom(text, middle));
    if (probe.start() >= high) {
      high = middle;
    } else if (codeOfLine(probe.line()) < code) {
      probe.next();
      low = probe.start();
    } else {
      high = probe.start();
    }
  }
  return figureLineFrom(text, low);
}

}  // namespace

FigureCatalogue::FigureCatalogue(std::string_view text) : owned_(text) {
  std::optional<CatalogueEntry> last;
  for (LineCursor cursor(owned_, 0); !cursor.atEnd(); cursor.next()) {
    if (isSkipped(cursor.line())) {
      continue;
    }
    const std::size_t number = cursor.number();
    CatalogueEntry entry = entryOf(cursor.line(), number);
    if (last && std::tie(entry.code, entry.name) <= std::tie(last->code, last->name)) {
      throw CatalogueError(
          number, "the lines are not in order of code, then name, each once: " + entry.code + " " +
                      entry.name + " comes after " + last->code + " " + last->name);
    }
    last = std::move(entry);
  }
}

FigureCatalogue FigureCatalogue::unchecked(std::string text) {
  FigureCatalogue catalogue;
  catalogue.owned_ = std::move(text);
  return catalogue;
}

FigureCatalogue FigureCatalogue::viewing(std::string_view text) {
  FigureCatalogue catalogue;
  catalogue.viewed_ = text;
  catalogue.owns_ = false;
  return catalogue;
}

std::vector<CatalogueEntry> FigureCatalogue::find(std::string_view code) const {
  std::vector<CatalogueEntry> found;
  for (LineCursor cursor(text(), lowerBound(text(), code));
       !cursor.atEnd() && codeOfLine(cursor.line()) == code; cursor.next(), cursor.skipUnread()) {
    try {
      found.push_back(entryOf(cursor.line(), 0));
    } catch (const CatalogueError& fault) {
      throw CatalogueError(cursor.number(), fault.what());
    }
  }
  return found;
}

std::vector<CatalogueEntry> FigureCatalogue::entries() const {
  std::vector<CatalogueEntry> all;
  for (LineCursor cursor(text(), 0); !cursor.atEnd(); cursor.next()) {
    if (!isSkipped(cursor.line())) {
      all.push_back(entryOf(cursor.line(), cursor.number()));
    }
  }
  return all;
}

std::string catalogueLine(const CatalogueEntry& entry) {
  return entry.code + " " + entry.name + " " + std::to_string(entry.solutions) + " " +
         std::to_string(entry.distinct) + " " + entry.source;
}

}  // namespace soma
