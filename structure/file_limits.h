// The sizes the command line's figure readers take, in one place, so that a
// larger set of pieces changes one line here and nothing in the readers.
//
// The dialogue's reader keeps its own fixed figure of figureCubeCount cubes;
// these bounds concern the lenient coordinate reader, the picture reader and
// the format detection in front of them.
#pragma once

#include <cstddef>
#include <cstdint>

#include "structure/structure.h"

namespace soma {

// The cubes a figure file of the command line holds, exactly; also the most
// cells a picture's line, lines a layer and layers a picture hold, so that
// the longest bar fits in each direction.
inline constexpr std::int32_t fileCubeCount = figureCubeCount;

// The most cubes a figure file of the command line may hold for a set of
// pieces other than one full set: two full sets (54) and a little more, and as
// many cells as a row of 64-bit masks, one per cube, holds. It is the limit of
// every figure: the searches that keep a figure's cubes in one mask take
// theirs from here, so that a file the reader takes is one they can search.
inline constexpr std::int32_t fileMostCubes = 64;

// How many cubes a reader takes: exactly `cubes` (one full set, 27: the
// reader says what is missing or too many), or, with `exact` false, any
// number from 1 to `cubes` (a set of pieces, whose size the command line then
// checks against the figure's). A picture's lines, layers and rows may hold as
// many cells as `cubes`, so that the longest bar fits in each direction.
struct CubeLimit {
  std::size_t cubes = static_cast<std::size_t>(fileCubeCount);
  bool exact = true;
};
inline constexpr CubeLimit anyFileCubes{static_cast<std::size_t>(fileMostCubes), false};

// The most bytes a figure file may hold. A figure takes a few hundred bytes,
// and the largest picture, the whole 27 x 27 x 27 box drawn cell by cell as
// the dialogue spaces its cells, about 60 KiB, so no figure file comes near
// this; a file that passes it (an endless stream of empty lines, a device)
// is refused at that byte instead of being read for ever.
inline constexpr std::size_t fileByteLimit = std::size_t{1} << 20;

}  // namespace soma
