/*
 * Holds a set as one count per piece, built from a number of sets or from letters, and works out
 * its totals and spelling from those counts. Both factories throw before a count can pass
 * kMaxCopies, and fromLetters() turns the string from letters() back into an equal set.
 */
#include "soma/piece_set.h"

#include <cctype>
#include <stdexcept>

#include "structure/figure_error.h"

namespace soma {

PieceSet PieceSet::fullSets(std::uint32_t sets) {
  if (sets < 1 || sets > kMaxCopies) {
    throw std::invalid_argument("the number of sets must be from 1 to " +
                                std::to_string(kMaxCopies));
  }
  PieceSet set;
  set.copies_.fill(static_cast<std::uint8_t>(sets));
  return set;
}

PieceSet PieceSet::fromLetters(std::string_view letters) {
  if (letters.empty()) {
    throw std::invalid_argument("no piece named; give letters of A, B, L, P, T, V and Z");
  }
  PieceSet set;
  // A new PieceSet starts with one copy of each piece, which would be counted on top of the named
  // letters.
  set.copies_.fill(0);
  for (const char letter : letters) {
    // std::toupper is undefined for a negative char other than EOF, hence the unsigned char.
    const char upper = static_cast<char>(std::toupper(static_cast<unsigned char>(letter)));
    const std::optional<std::uint8_t> piece = pieceOfLetter(upper);
    if (!piece) {
      throw std::invalid_argument(quoted(std::string_view(&letter, 1)) +
                                  " is not a piece; the pieces are A, B, L, P, T, V and Z");
    }
    if (set.copies_[*piece] == kMaxCopies) {
      throw std::invalid_argument("more than " + std::to_string(kMaxCopies) + " copies of " +
                                  upper);
    }
    ++set.copies_[*piece];
  }
  return set;
}

std::uint32_t PieceSet::pieceTotal() const {
  // Unqualified, the name would find this member, which takes no argument.
  return soma::pieceTotal(copies_);
}

std::uint32_t PieceSet::cubeCount() const {
  std::uint32_t cubes = 0;
  for (std::size_t piece = 0; piece < pieceCount; ++piece) {
    // "VLTZ" comes to 4 + 4 + 3 + 4 = 15.
    cubes += copies_[piece] * static_cast<std::uint32_t>(cubesOfPiece(piece));
  }
  return cubes;
}

std::uint32_t PieceSet::mostCopies() const {
  std::uint32_t most = 0;
  for (const std::uint8_t copies : copies_) {
    most = copies > most ? copies : most;
  }
  return most;
}

std::string PieceSet::letters() const {
  std::string text;
  for (std::size_t piece = 0; piece < pieceCount; ++piece) {
    // A count of 0 appends nothing.
    text.append(copies_[piece], letterOfPiece(piece));
  }
  return text;
}

}  // namespace soma
