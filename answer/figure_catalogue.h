// The catalogue of known figures: one line per figure, sorted by code, so that a figure is
// looked up by its code (soma/figure_code.h) in a binary search.
//
//   # comment lines and empty lines are skipped
//   v1-a-3x3x3-zzzzzr cube 11520 240 library
//   ^                 ^    ^     ^   ^
//   code              name solutions distinct source
//
// Fields are separated by one space and hold none: a name is a word such as `dog` or
// `step-pyramid`; the counts are those of one full set of pieces, as `soma count --distinct`
// gives them; the source says where the figure comes from (`library`: figures/NAME.txt). The
// lines are in byte order of code, then name: one figure may have several names, never the
// same name twice. The checking reader checks all of it and names the line of a fault, so that
// a catalogue edited by hand and left unsorted is told, not looked up wrongly.
//
// A lookup binary-searches the text itself and reads only the lines it lands on, so that a
// catalogue of tens of thousands of figures costs a run no parse of every line: the installed
// catalogue, checked whole by its up-to-date test, is taken unchecked.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace soma {

struct CatalogueEntry {
  std::string code;
  std::string name;
  std::uint64_t solutions = 0;
  std::uint64_t distinct = 0;
  std::string source;

  friend bool operator==(const CatalogueEntry&, const CatalogueEntry&) = default;
};

// A fault of a catalogue's text, at its line (1-based).
class CatalogueError : public std::invalid_argument {
 public:
  CatalogueError(std::size_t line, const std::string& what)
      : std::invalid_argument(what), line_(line) {}
  std::size_t line() const { return line_; }

 private:
  std::size_t line_;
};

class FigureCatalogue {
 public:
  // The empty catalogue: it knows no figure.
  FigureCatalogue() = default;
  // Checks every line: throws CatalogueError for a line that breaks the format or the order.
  explicit FigureCatalogue(std::string_view text);
  // Keeps the text as it is: a fault is told only in a line that a lookup reads, and an
  // unsorted text gives wrong lookups. For a catalogue checked when it was made.
  static FigureCatalogue unchecked(std::string text);
  // As unchecked, over a text the caller keeps alive as long as the catalogue, such as a file
  // mapped into memory, so that a run copies none of it and reads only the pages it searches.
  static FigureCatalogue viewing(std::string_view text);

  // The entries with this code, in the order of their names; empty when none. Throws
  // CatalogueError for a faulty line among them.
  std::vector<CatalogueEntry> find(std::string_view code) const;
  // Every entry, in the catalogue's order.
  std::vector<CatalogueEntry> entries() const;

 private:
  std::string_view text() const { return owns_ ? owned_ : viewed_; }

  // A view into owned_ would not survive a move of a short string, so the two are kept apart.
  std::string owned_;
  std::string_view viewed_;
  bool owns_ = true;
};

// One entry as its line, without the line break.
std::string catalogueLine(const CatalogueEntry& entry);

}  // namespace soma
