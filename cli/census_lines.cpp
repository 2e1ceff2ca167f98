/*
 * Turns census figures, tallies and checkpoints into text and reads them back. summaryLine serves
 * both the printed summary and the last line of a checkpoint, and tallyOfJson is its inverse, so
 * the two have to change together. tallyOfCensusFile instead rebuilds a tally from the figure
 * lines, one at a time. The readers report faults as std::runtime_error with the file's name, and
 * with the line where one is to blame; the helpers throw std::invalid_argument, which the readers
 * translate.
 */
#include "cli/census_lines.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "cli/file_name.h"

namespace soma::cli {
namespace {

// The JSON library marks a whole number without a sign as unsigned, so -1, 2.5 and "3" are refused
// rather than converted. For a value that is no object, find gives end(), so that case ends in the
// same exception.
std::uint64_t countOf(const nlohmann::json& object, const char* field) {
  const auto at = object.find(field);
  if (at == object.end() || !at->is_number_unsigned()) {
    throw std::invalid_argument(std::string("no count '") + field + "'");
  }
  return at->get<std::uint64_t>();
}

// Takes the fields summaryLine writes, in whatever order they stand, and throws when one is absent
// or of the wrong type.
CensusTally tallyOfJson(const nlohmann::json& object) {
  CensusTally tally;
  tally.figures = countOf(object, "figures");
  tally.buildable = countOf(object, "buildable");
  tally.oneSolution = countOf(object, "one_solution");
  tally.oneDistinct = countOf(object, "one_distinct");
  tally.solutions = countOf(object, "solutions");
  const auto histogram = object.find("histogram");
  const auto most = object.find("most");
  if (histogram == object.end() || !histogram->is_array() || most == object.end() ||
      !most->is_array()) {
    throw std::invalid_argument("no histogram or most");
  }
  // Just the counts are taken: a bin's bounds follow from its place in the list, which is how
  // summaryLine gets them, so the order of the bins must be kept.
  for (const nlohmann::json& bin : *histogram) {
    tally.histogram.push_back(countOf(bin, "figures"));
  }
  for (const nlohmann::json& leader : *most) {
    if (!leader.contains("code") || !leader["code"].is_string()) {
      throw std::invalid_argument("a leader without its code");
    }
    tally.leaders.push_back({leader["code"].get<std::string>(), countOf(leader, "solutions"),
                             countOf(leader, "distinct")});
  }
  return tally;
}

// An empty stream gives an empty string, which the checkpoint reader then refuses at its first
// line.
std::string readWhole(std::istream& in) {
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

}  // namespace

// A cell's index is x * plane + y * box[2] + z, and the divisions undo that. In a 3x3x4 box the
// plane is 12, so cell 17 gives x = 17 / 12 = 1, y = 17 / 4 % 3 = 1 and z = 17 % 4 = 1. The code
// is inserted without escaping, so it must hold no quote or backslash.
std::string figureLine(const CensusFigure& figure) {
  std::string line = "{\"code\":\"" + figure.code + "\",\"cells\":[";
  const std::int32_t plane = figure.box[1] * figure.box[2];
  bool first = true;
  for (const std::uint32_t cell : *figure.cells) {
    const auto index = static_cast<std::int32_t>(cell);
    line += first ? "[" : ",[";
    first = false;
    line += std::to_string(index / plane) + "," +
            std::to_string(index / figure.box[2] % figure.box[1]) + "," +
            std::to_string(index % figure.box[2]) + "]";
  }
  line += "],\"solutions\":" + std::to_string(figure.solutions) +
          ",\"distinct\":" + std::to_string(figure.distinct) + "}\n";
  return line;
}

// The text has one newline, at its end. The checkpoint relies on that: its reader takes the tally
// as a single line.
std::string summaryLine(const CensusTally& tally) {
  std::string line;
  const auto field = [&line](const char* name, std::uint64_t value) {
    line += '"';
    line += name;
    line += "\":";
    line += std::to_string(value);
  };
  line += '{';
  field("figures", tally.figures);
  line += ',';
  field("buildable", tally.buildable);
  line += ',';
  field("one_solution", tally.oneSolution);
  line += ',';
  field("one_distinct", tally.oneDistinct);
  line += ',';
  field("solutions", tally.solutions);
  line += ",\"histogram\":[";
  for (std::size_t bin = 0; bin < tally.histogram.size(); ++bin) {
    const CountBin range = countBin(bin);
    line += bin == 0 ? "{" : ",{";
    field("from", range.from);
    line += ',';
    field("to", range.to);
    line += ',';
    field("figures", tally.histogram[bin]);
    line += '}';
  }
  line += "],\"most\":[";
  for (std::size_t i = 0; i < tally.leaders.size(); ++i) {
    const CensusLeader& leader = tally.leaders[i];
    line += i == 0 ? "{\"code\":\"" : ",{\"code\":\"";
    line += leader.code;
    line += "\",";
    field("solutions", leader.solutions);
    line += ',';
    field("distinct", leader.distinct);
    line += '}';
  }
  line += "]}\n";
  return line;
}

std::string summaryText(const CensusTally& tally) {
  std::ostringstream text;
  text << "figures: " << tally.figures << "\nbuildable: " << tally.buildable
       << "\none solution: " << tally.oneSolution
       << "\none distinct solution: " << tally.oneDistinct << "\nsolutions: " << tally.solutions
       << "\nfigures by their solutions:\n";
  for (std::size_t bin = 0; bin < tally.histogram.size(); ++bin) {
    const CountBin range = countBin(bin);
    text << "  " << range.from;
    // A bin of one count prints as that number, a wider one as a range such as 3-4.
    if (range.to != range.from) {
      text << '-' << range.to;
    }
    text << ": " << tally.histogram[bin] << '\n';
  }
  text << "most solutions:\n";
  for (const CensusLeader& leader : tally.leaders) {
    text << "  " << leader.code << ": " << leader.solutions << " solutions, " << leader.distinct
         << " distinct\n";
  }
  return text.str();
}

// Stops at the first line that does not fit, counting lines from 1 for the message. As summary
// lines are skipped, the whole output of a census can be read back without counting its figures
// twice.
CensusTally tallyOfCensusFile(const std::string& name) {
  std::ifstream file;
  if (name != "-") {
    file.open(name, std::ios::binary);
    if (!file) {
      throw std::runtime_error(shownName(name) + ": cannot be read: " + std::strerror(errno));
    }
  }
  std::istream& in = name == "-" ? std::cin : file;
  CensusTally tally;
  std::string line;
  std::size_t number = 0;
  while (std::getline(in, line)) {
    ++number;
    // With exceptions turned off, a line that does not parse gives a discarded value, which is no
    // object. Broken JSON and blank lines are thus refused by the same test below.
    const nlohmann::json object = nlohmann::json::parse(line, nullptr, false);
    try {
      if (!object.is_object()) {
        throw std::invalid_argument("not a JSON object");
      }
      if (object.contains("figures")) {
        continue;  // a summary: its figures are the lines before it
      }
      const auto code = object.find("code");
      if (code == object.end() || !code->is_string()) {
        throw std::invalid_argument("no code");
      }
      tally.add(code->get<std::string>(), countOf(object, "solutions"),
                countOf(object, "distinct"));
    } catch (const std::invalid_argument& fault) {
      throw std::runtime_error(shownName(name) + ":" + std::to_string(number) +
                               ": not a census line (" + fault.what() + ")");
    }
  }
  // The loop ends in the same way at the end of the input and on a read error; bad() tells them
  // apart, so a partial tally is not returned as a full one.
  if (in.bad()) {
    throw std::runtime_error(shownName(name) + ": cannot be read");
  }
  return tally;
}

// The reader splits the census line at blanks, so box and pieces must each be one word, neither
// empty nor holding a space. The share is written from 1: index 2 of 8 becomes "share 3 8".
std::string censusCheckpointText(const CensusCheckpoint& checkpoint) {
  std::string text = "soma census checkpoint 1\n";
  text += "census " + checkpoint.box + " " + checkpoint.pieces + " " +
          std::to_string(checkpoint.parts) + "\n";
  text += "share " + std::to_string(checkpoint.share.index + 1) + " " +
          std::to_string(checkpoint.share.count) + "\n";
  text += "done " + std::to_string(checkpoint.done) + "\n";
  return text + "tally " + summaryLine(checkpoint.tally);
}

std::optional<CensusCheckpoint> readCensusCheckpoint(const std::string& path) {
  std::error_code unknown;
  if (!std::filesystem::exists(path, unknown)) {
    return std::nullopt;
  }
  std::ifstream file(path, std::ios::binary);
  if (!file) {
    throw std::runtime_error(shownName(path) + ": cannot be read: " + std::strerror(errno));
  }
  const std::string text = readWhole(file);
  std::istringstream lines(text);
  std::string line;
  std::size_t number = 0;
  // Takes the next line, requires that it begin with start, and returns the rest: "done 12" gives
  // "12". The calls below must follow the order of the lines in the file. number keeps the line
  // last asked for, for the messages here and in the catch block.
  const auto next = [&](const std::string& start) {
    ++number;
    if (!std::getline(lines, line) || line.rfind(start, 0) != 0) {
      throw std::runtime_error(shownName(path) + ":" + std::to_string(number) +
                               ": not a census checkpoint (" + start + "... expected)");
    }
    return line.substr(start.size());
  };
  CensusCheckpoint checkpoint;
  try {
    if (next("soma census checkpoint ") != "1") {
      throw std::runtime_error(shownName(path) + ":1: a checkpoint of another version");
    }
    std::istringstream census(next("census "));
    census >> checkpoint.box >> checkpoint.pieces >> checkpoint.parts;
    std::istringstream share(next("share "));
    std::uint32_t index = 0;
    share >> index >> checkpoint.share.count;
    // An index of 0 wraps around here, but the check below refuses it before the checkpoint is
    // returned.
    checkpoint.share.index = index - 1;
    // Whether the share really has that many parts is not known here; CensusRun compares the
    // number with its range.
    checkpoint.done = std::stoull(next("done "));
    checkpoint.tally = tallyOfJson(nlohmann::json::parse(next("tally ")));
    // A failed extraction leaves its stream in the failed state, so one test at the end covers the
    // fields read from both lines.
    if (!census || !share || index == 0 || index > checkpoint.share.count) {
      throw std::invalid_argument("a field out of place");
    }
  } catch (const std::exception& fault) {
    // Faults that already name the file pass through unchanged. The rest, such as a number that
    // std::stoull refuses or JSON that does not parse, say nothing of the file, so they are
    // replaced by a message with its name and line.
    if (dynamic_cast<const std::runtime_error*>(&fault) != nullptr &&
        std::string(fault.what()).rfind(shownName(path), 0) == 0) {
      throw;
    }
    throw std::runtime_error(shownName(path) + ":" + std::to_string(number) +
                             ": a damaged census checkpoint");
  }
  return checkpoint;
}

// Describes the output of figureLine and summaryLine to the user, so a change to their fields has
// to be made here too.
std::string censusHelpFooter() {
  return "Prints every figure of the set's cubes (27 for one set) that fits in BOX\n"
         "(three sides in any order: 3x3x4, 4x3x3...) and is connected through faces,\n"
         "each once up to turns (a chiral figure and its mirror image are two figures),\n"
         "one JSON object a line:\n"
         "  {\"code\":\"v1-...\",\"cells\":[[x,y,z],...],\"solutions\":N,\"distinct\":N}\n"
         "cells in the canonical box of the code (docs/identity.md). The figures come by\n"
         "their own box (sides ascending, the smaller first), then in the order the\n"
         "generation meets them; a chiral pair comes together. The last line is the\n"
         "summary: figures, buildable (at least one solution), one_solution,\n"
         "one_distinct, solutions (their sum), histogram (figures by their count: 0, 1,\n"
         "2, 3-4, 5-8...) and most (the figures with the most solutions). The order is\n"
         "the same whatever --jobs; docs/census.md has the numbers of some boxes.\n"
         "\n"
         "--part K/N prints only the K-th of N shares of the census, without the summary:\n"
         "the shares' lines, concatenated in order, are the whole census's figure lines.\n"
         "--checkpoint FILE notes in FILE the parts whose lines were printed; Ctrl-C stops\n"
         "after the parts finished, and the same command (its output appended to the\n"
         "first) goes on from there. --summary FILE... reads census lines, of one run or\n"
         "of its shares, and prints their summary (--json: the summary line).\n"
         "\n"
         "Exit status: 0 when done; 1 when a FILE or the checkpoint cannot be read or\n"
         "written; 2 for a usage error; a stopped census ends by its signal.\n"
         "\n"
         "Examples:\n"
         "  soma census 2x3x5 > census-2x3x5.jsonl\n"
         "  soma census --pieces VLT 2x3x3\n"
         "  soma census --part 3/8 2x4x4 > share-3.jsonl\n"
         "  soma census --summary --json share-*.jsonl";
}

}  // namespace soma::cli
