// A second reader of the coordinate format, written the plain way, for the
// fuzz targets to hold the production readers to: the whole input in memory,
// split into lines, each line split at its commas, and every field converted
// by a formatted stream extraction, which is what a number of the file is
// defined to be. The production reader works one byte at a time and never
// holds a field of more than a few bytes, so the two share no code beyond the
// Structure class.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "structure/structure.h"

namespace fuzzref {

using Triple = std::array<std::int32_t, 3>;

// A field is a number when an `int` extraction takes all of it.
inline std::optional<std::int32_t> referenceNumber(std::string_view field) {
  std::istringstream in{std::string(field)};
  std::int32_t value = 0;
  if (!(in >> value) || in.peek() != std::istringstream::traits_type::eof()) {
    return std::nullopt;
  }
  return value;
}

// One coordinate line: its first three non-empty fields, the third of which
// must close the line.
inline std::optional<Triple> referenceLine(std::string_view line) {
  Triple triple{};
  int found = 0;
  for (;;) {
    const std::size_t comma = line.find(',');
    const std::string_view field = line.substr(0, comma);
    if (!field.empty()) {
      const std::optional<std::int32_t> value = referenceNumber(field);
      if (!value || *value < 0 || *value > 9) {
        return std::nullopt;
      }
      triple[found++] = *value;
      if (found == 3) {
        return comma == std::string_view::npos ? std::optional(triple) : std::nullopt;
      }
    }
    if (comma == std::string_view::npos) {
      return std::nullopt;
    }
    line.remove_prefix(comma + 1);
  }
}

// The cubes as the lines list them, or nothing when the strict format
// refuses the text.
inline std::optional<std::vector<Triple>> referenceCubes(std::string_view text) {
  std::vector<Triple> cubes;
  while (cubes.size() < 27) {
    if (text.empty()) {
      return std::nullopt;  // the file ends before its 27th coordinate line
    }
    const std::size_t lineFeed = text.find('\n');
    std::string_view line = text.substr(0, lineFeed);
    const bool lineEnd = lineFeed != std::string_view::npos;
    text.remove_prefix(lineEnd ? lineFeed + 1 : text.size());
    if (lineEnd && !line.empty() && line.back() == '\r') {
      line.remove_suffix(1);
    }
    if (line.empty()) {
      continue;
    }
    const std::optional<Triple> cube = referenceLine(line);
    if (!cube) {
      return std::nullopt;
    }
    cubes.push_back(*cube);
    if (cubes.size() == 27 && lineEnd) {
      return std::nullopt;  // a line end, or more, after the last cube
    }
  }
  return cubes;
}

inline soma::Structure referenceBox(const std::vector<Triple>& cubes) {
  Triple low{9, 9, 9};
  Triple high{0, 0, 0};
  for (const Triple& cube : cubes) {
    for (std::size_t axis = 0; axis < 3; ++axis) {
      low[axis] = std::min(low[axis], cube[axis]);
      high[axis] = std::max(high[axis], cube[axis]);
    }
  }
  soma::Structure box(high[0] - low[0] + 1, high[1] - low[1] + 1, high[2] - low[2] + 1);
  for (const Triple& cube : cubes) {
    box.cell(cube[0] - low[0], cube[1] - low[1], cube[2] - low[2]) = true;
  }
  return box;
}

// The dialogue's reading of the text.
inline std::optional<soma::Structure> referenceRead(std::string_view text) {
  const std::optional<std::vector<Triple>> cubes = referenceCubes(text);
  return cubes ? std::optional(referenceBox(*cubes)) : std::nullopt;
}

inline bool isLenientBlank(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f';
}

// One line of a file as people write it, without its line end and with its
// leading blanks gone: three numbers parted by commas, blanks or both, and
// blanks after the third.
inline std::optional<Triple> referenceLenientLine(std::string_view line) {
  std::vector<std::string_view> tokens;
  for (std::size_t i = 0; i < line.size();) {
    if (line[i] == ',' && tokens.size() == 3) {
      return std::nullopt;  // a comma after the third number
    }
    if (line[i] == ',' || isLenientBlank(line[i])) {
      ++i;
      continue;
    }
    std::size_t end = i;
    while (end < line.size() && line[end] != ',' && !isLenientBlank(line[end])) {
      ++end;
    }
    tokens.push_back(line.substr(i, end - i));
    i = end;
  }
  if (tokens.size() != 3) {
    return std::nullopt;
  }
  Triple triple{};
  for (std::size_t axis = 0; axis < 3; ++axis) {
    const std::optional<std::int32_t> value = referenceNumber(tokens[axis]);
    if (tokens[axis].front() == '#' || tokens[axis].front() == ';' || !value || *value < 0 ||
        *value > 9) {
      return std::nullopt;
    }
    triple[axis] = *value;
  }
  return triple;
}

// The command line's reading: lines split at each LF (a CR right before it
// dropped); lines of blanks skipped; comment lines, whose first byte that is
// not a blank is # or ;, skipped unless a CR is left in them; 27 cube lines
// with only such lines after them; no cube twice.
inline std::optional<soma::Structure> referenceLenientRead(std::string_view text) {
  std::vector<Triple> cubes;
  for (;;) {
    const std::size_t lineFeed = text.find('\n');
    std::string_view line = text.substr(0, lineFeed);
    if (lineFeed != std::string_view::npos && line.ends_with('\r')) {
      line.remove_suffix(1);
    }
    std::size_t start = 0;
    while (start < line.size() && isLenientBlank(line[start])) {
      ++start;
    }
    line.remove_prefix(start);
    if (!line.empty() && (line.front() == '#' || line.front() == ';')) {
      if (line.find('\r') != std::string_view::npos) {
        return std::nullopt;
      }
    } else if (!line.empty()) {
      const std::optional<Triple> cube = referenceLenientLine(line);
      if (!cube || cubes.size() == 27) {
        return std::nullopt;
      }
      cubes.push_back(*cube);
    }
    if (lineFeed == std::string_view::npos) {
      break;
    }
    text.remove_prefix(lineFeed + 1);
  }
  if (cubes.size() != 27) {
    return std::nullopt;
  }
  std::vector<Triple> sorted = cubes;
  std::sort(sorted.begin(), sorted.end());
  if (std::adjacent_find(sorted.begin(), sorted.end()) != sorted.end()) {
    return std::nullopt;
  }
  return referenceBox(cubes);
}

}  // namespace fuzzref
