// The census's lines as the command line writes and reads them.
//
// A figure, one JSON object a line, its fields in this order:
//   {"code":"v1-a-3x3x3-zzzzzr","cells":[[0,0,0],...],"solutions":11520,"distinct":240}
// cells in the canonical box of the code (figure_code.h), in the order of their index.
// The summary, the last line of a whole census and what `census --summary --json` prints:
//   {"figures":N,"buildable":N,"one_solution":N,"one_distinct":N,"solutions":N,
//    "histogram":[{"from":0,"to":0,"figures":N},...],"most":[{"code":...,"solutions":N,
//    "distinct":N},...]}
// The checkpoint of `census --checkpoint FILE`:
//   soma census checkpoint 1
//   census BOX PIECES PARTS
//   share K N
//   done PARTS                  the share's first parts, whose lines are on standard output
//   tally SUMMARY               their summary, as above, on one line
#pragma once

#include <cstddef>
#include <optional>
#include <string>

#include "census/box_census.h"
#include "census/census_tally.h"
#include "parallel/split_parts.h"

namespace soma::cli {

std::string figureLine(const CensusFigure& figure);

// The summary as a JSON line, and as text for a person.
std::string summaryLine(const CensusTally& tally);
std::string summaryText(const CensusTally& tally);

// The tally of the figure lines in the file ('-': standard input); summary lines are passed
// over. Throws std::runtime_error("FILE:LINE: what is wrong") for a line that is neither.
CensusTally tallyOfCensusFile(const std::string& name);

struct CensusCheckpoint {
  std::string box;
  std::string pieces;
  std::size_t parts = 0;
  PartShare share;
  std::size_t done = 0;
  CensusTally tally;
};

std::string censusCheckpointText(const CensusCheckpoint& checkpoint);
// The checkpoint at `path`, or nullopt when there is none yet; throws std::runtime_error,
// naming the file and line, for one that cannot be read or is damaged.
std::optional<CensusCheckpoint> readCensusCheckpoint(const std::string& path);

std::string censusHelpFooter();

}  // namespace soma::cli
