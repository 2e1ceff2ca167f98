/*
 * Turns --pieces and --sets into the PieceSet a command builds from. The letters are checked while
 * the command line is parsed, so a bad set is refused before pieces() reads the stored choice.
 */
#include "cli/piece_set_option.h"

#include <stdexcept>

#include "cli/number_option.h"

namespace soma::cli {

// Letters win over sets; with neither given, the result is the default PieceSet.
PieceSet PieceSetChoice::pieces() const {
  if (!letters.empty()) {
    return PieceSet::fromLetters(letters);
  }
  return sets == 0 ? PieceSet() : PieceSet::fullSets(sets);
}

std::string pieceLettersFault(const std::string& letters) {
  try {
    const PieceSet set = PieceSet::fromLetters(letters);
    if (set.cubeCount() > static_cast<std::uint32_t>(fileMostCubes)) {
      return "the pieces " + set.letters() + " have " + std::to_string(set.cubeCount()) +
             " cubes; a figure has at most " + std::to_string(fileMostCubes);
    }
    return std::string();
  } catch (const std::invalid_argument& fault) {
    return std::string(fault.what());
  }
}

void addPieceSetOptions(CLI::App& command, PieceSetChoice& choice) {
  // For CLI11 an empty string from a check means the text is accepted.
  const CLI::Validator aSet([](std::string& text) { return pieceLettersFault(text); }, "");
  CLI::Option* letters =
      command
          .add_option("--pieces", choice.letters, "Build figures from these pieces (VLT, AABB...)")
          ->type_name("LETTERS")
          ->check(aSet);
  // excludes refuses both options together, so a parsed command line sets at most one field of the
  // choice.
  command
      .add_option("--sets", choice.sets, "Build figures from N full sets of pieces, not --pieces")
      ->type_name("N")
      ->transform(wholeNumber(1, kMostSets))
      ->excludes(letters);
}

}  // namespace soma::cli
