// One matrix row as the puzzle sees it: a piece and the cells it covers.
//
// The matrix keeps this compact form beside its packed rows, so that a solver
// reads a row's piece and at most four cells directly instead of scanning
// 7 + cellCount bits.
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "soma/pieces.h"

namespace soma {

struct Placement {
  std::uint8_t piece = 0;
  std::uint8_t cubeCount = 0;
  // The first cubeCount entries, ascending cell indices of the figure's box.
  std::array<std::uint32_t, maxCubesPerPiece> cells{};

  std::span<const std::uint32_t> cubes() const { return {cells.data(), cubeCount}; }
  friend bool operator==(const Placement&, const Placement&) = default;
};

}  // namespace soma
