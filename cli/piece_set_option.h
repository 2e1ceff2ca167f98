// The set of pieces a command builds figures from: `--pieces LETTERS` (any
// multiset of the seven letters, such as VLT or AABBLLPPTTVVZZ) or
// `--sets N` (N full sets); one full set, as the dialogue, without either.
// A LETTERS that names no set is a usage error, said in the user's words:
// "'X' is not a piece; the pieces are A, B, L, P, T, V and Z".
#pragma once

#include <cstdint>
#include <string>

#include <CLI/CLI.hpp>

#include "soma/piece_set.h"
#include "structure/file_limits.h"

namespace soma::cli {

struct PieceSetChoice {
  std::string letters;     // empty unless --pieces
  std::uint32_t sets = 0;  // 0 unless --sets

  PieceSet pieces() const;
};

// The most full sets a figure file can be built from: three sets have more cubes than a
// figure file of the command line holds.
inline constexpr std::uint32_t kMostSets = fileMostCubes / figureCubeCount;

// Why LETTERS names no set a figure file can be built from (a letter that is no piece, more
// cubes than a figure holds...), or empty when it names one.
std::string pieceLettersFault(const std::string& letters);

// Adds --pieces and --sets (either one, not both) to the command.
void addPieceSetOptions(CLI::App& command, PieceSetChoice& choice);

}  // namespace soma::cli
