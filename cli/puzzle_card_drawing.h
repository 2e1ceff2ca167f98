// `soma draw --puzzle FILE`: FILE made a puzzle (cli/puzzle_run.h) and drawn as its card to
// print (render/puzzle_card.h), named by the installed catalogue when it knows the figure and
// by its code otherwise.
#pragma once

#include <optional>
#include <string>

#include "cli/command_io.h"
#include "soma/piece_set.h"

namespace soma::cli {

// The card's SVG, or nothing after the diagnostic of a figure that has no puzzle.
std::optional<std::string> drawPuzzleCard(const std::string& file, const PieceSet& pieces,
                                          unsigned jobs, CommandIo& io);

}  // namespace soma::cli
