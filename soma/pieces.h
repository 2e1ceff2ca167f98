// The seven pieces: their numbers, letters, sizes and mirror images.
//
// A piece's number is its column in the placement matrix and its position in
// the list of letters: piece 0 is A, piece 6 is Z. A and B are mirror images
// of each other; every other piece is its own mirror image up to a rotation,
// so a mirror of a whole solution swaps the letters A and B and keeps the
// rest.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>

#include "structure/structure.h"

namespace soma {

inline constexpr std::size_t pieceCount = 7;
inline constexpr std::array<char, pieceCount> pieceLetters = {'A', 'B', 'L', 'P', 'T', 'V', 'Z'};
inline constexpr std::size_t maxCubesPerPiece = 4;
// The three-cube piece, V; all the others have four cubes.
inline constexpr std::uint8_t smallPiece = 5;
// The two pieces that are each other's mirror image.
inline constexpr std::uint8_t pieceA = 0;
inline constexpr std::uint8_t pieceB = 1;
// The pieces whose two possible colour balances (+-2) constrain a figure's
// parity; with the small piece's +-1 they are what the parity test weighs.
inline constexpr std::uint8_t pieceP = 3;
inline constexpr std::uint8_t pieceT = 4;

constexpr std::size_t cubesOfPiece(std::size_t piece) {
  return piece == smallPiece ? 3 : maxCubesPerPiece;
}

constexpr std::uint8_t mirrorPiece(std::uint8_t piece) {
  if (piece == pieceA) {
    return pieceB;
  }
  return piece == pieceB ? pieceA : piece;
}

constexpr char letterOfPiece(std::size_t piece) {
  return pieceLetters[piece];
}

// "an" or "a", as a piece's letter is said aloud: A and L start with a vowel ("an A", "a T").
constexpr const char* articleOf(char letter) {
  return letter == 'A' || letter == 'L' || letter == 'a' || letter == 'l' ? "an" : "a";
}

// The piece of an upper-case letter, or nothing for any other character.
constexpr std::optional<std::uint8_t> pieceOfLetter(char letter) {
  for (std::size_t piece = 0; piece < pieceCount; ++piece) {
    if (pieceLetters[piece] == letter) {
      return static_cast<std::uint8_t>(piece);
    }
  }
  return std::nullopt;
}

// The pieces that `copies[piece]` copies of each piece come to: how many a
// solution places, and so the deepest level of a search that places one a level.
template <class Copies>
constexpr std::uint32_t pieceTotal(const std::array<Copies, pieceCount>& copies) {
  std::uint32_t total = 0;
  for (const Copies count : copies) {
    total += count;
  }
  return total;
}

constexpr std::size_t cubesOfAllPieces() {
  std::size_t cubes = 0;
  for (std::size_t piece = 0; piece < pieceCount; ++piece) {
    cubes += cubesOfPiece(piece);
  }
  return cubes;
}
static_assert(cubesOfAllPieces() == static_cast<std::size_t>(figureCubeCount),
              "the seven pieces build a figure of exactly figureCubeCount cubes");

}  // namespace soma
