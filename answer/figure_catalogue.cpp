#include "answer/figure_catalogue.h"

#include <algorithm>
#include <charconv>
#include <tuple>

#include "soma/figure_code.h"

namespace soma {
namespace {

constexpr std::size_t fieldCount = 5;

struct ByCode {
  bool operator()(const CatalogueEntry& entry, std::string_view code) const {
    return entry.code < code;
  }
  bool operator()(std::string_view code, const CatalogueEntry& entry) const {
    return code < entry.code;
  }
};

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

}  // namespace

FigureCatalogue::FigureCatalogue(std::string_view text) {
  std::size_t number = 0;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    const std::string_view line = text.substr(0, end);
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    ++number;
    if (isSkipped(line)) {
      continue;
    }
    CatalogueEntry entry = entryOf(line, number);
    if (!entries_.empty() &&
        std::tie(entry.code, entry.name) <= std::tie(entries_.back().code, entries_.back().name)) {
      throw CatalogueError(number, "the lines are not in order of code, then name, each once: " +
                                       entry.code + " " + entry.name + " comes after " +
                                       entries_.back().code + " " + entries_.back().name);
    }
    entries_.push_back(std::move(entry));
  }
}

std::span<const CatalogueEntry> FigureCatalogue::find(std::string_view code) const {
  const auto [first, last] = std::equal_range(entries_.begin(), entries_.end(), code, ByCode());
  return std::span<const CatalogueEntry>(entries_).subspan(
      static_cast<std::size_t>(first - entries_.begin()), static_cast<std::size_t>(last - first));
}

std::string catalogueLine(const CatalogueEntry& entry) {
  return entry.code + " " + entry.name + " " + std::to_string(entry.solutions) + " " +
         std::to_string(entry.distinct) + " " + entry.source;
}

}  // namespace soma
