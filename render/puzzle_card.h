// A puzzle's card, to print: on one A4 page, the figure's name (or code) and "one solution" at
// the top, the figure in the pictures' style (the whole and its layers lifted apart) with the
// pieces given in their colours and every other cube grey, a legend of the pieces given and of
// the grey cubes, and what there is to do.
//
//   std::string card = puzzleCard(figure, given, {.name = "cube", .code = "v1-a-3x3x3-zzzzzr"});
//
// The page is 210 x 297 mm (its user unit a tenth of a millimetre); the figure is a picture of
// its own inside it, scaled to the room left by the words, so a figure of any size fits.
#pragma once

#include <string>

#include "soma/piece_cells.h"
#include "structure/structure.h"

namespace soma {

struct PuzzleCardText {
  std::string name;  // the figure's name, empty when it has none: the code is the heading then
  std::string code;
  std::uint32_t pieceCount = 7;  // how many pieces build the figure, given ones included
};

std::string puzzleCard(const Structure& figure, const PieceCopies& given,
                       const PuzzleCardText& text);

}  // namespace soma
