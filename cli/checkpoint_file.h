// The checkpoint of `count --checkpoint FILE`: the finished parts of a split search and their
// counts, as a small text file that the same command reads back to go on from there.
//
//   soma checkpoint 1
//   search FINGERPRINT PARTS       the part list it belongs to (hexadecimal, decimal)
//   share K N                      the --part it was run with (1 1 without one)
//   INDEX SOLUTIONS NODES          one line per finished part, by increasing index
//
// Every line ends with a newline; the fields are parted by one space and the numbers are
// decimal digits (the fingerprint hexadecimal, in lower case). A count is only ever as good as
// the file it resumes from, so the reader takes nothing on trust: a line cut short, a tab, a
// field too many, a negative or impossible count, a part outside the list or the share, or a
// part listed twice is refused with its line, never read as something else. A part's nodes
// count its root, and each solution is a node entered, so 1 <= SOLUTIONS <= NODES unless
// SOLUTIONS is 0.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "answer/figure_request.h"

namespace soma::cli {

struct Checkpoint {
  std::uint64_t fingerprint = 0;
  std::size_t partCount = 0;
  PartShare share;
  std::map<std::uint32_t, PartCount> finished;
};

std::string checkpointText(const Checkpoint& checkpoint);

// The checkpoint written in `text`; throws std::runtime_error("NAME:LINE: what is wrong", with
// the column when one field is at fault) at the first fault, `name` being the file's.
Checkpoint parseCheckpoint(std::string_view text, const std::string& name);

// Refuses a checkpoint's name that names a folder, before any search is spent on it.
void refuseCheckpointFolder(const std::string& path);

// The checkpoint at `path`, or nullopt when there is no file there yet. A folder, a file that
// cannot be read or a damaged one is refused with a std::runtime_error.
std::optional<Checkpoint> readCheckpoint(const std::string& path);

}  // namespace soma::cli
