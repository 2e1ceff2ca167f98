// The seven pieces side by side, each in its colour with its letter under
// it, so that someone holding a wooden set can tell which letter is which.
//
// Each piece is shown resting on the table as low as it can (the least sum of
// its cubes' heights), in the orientation of the piece table that shows most
// of it (the most faces in view, then the first in the table), so the
// picture follows the table instead of a second description of the shapes.
// B is drawn as the mirror image of A's picture, which is what it is.
#pragma once

#include <string>
#include <vector>

#include "render/isometric_view.h"
#include "render/svg_picture.h"

namespace soma {

// The cubes of piece `piece` (0 to 6) in the orientation the picture shows,
// in a box just large enough for them.
std::vector<PaintedCube> pieceShown(std::size_t piece, BoxSize& box);

std::string piecesPicture(const PictureOptions& options);

// One piece alone as the picture above draws it, without its letter: the page's tray of pieces
// shows each one beside its letter.
std::string piecePicture(std::size_t piece, const PictureOptions& options);

}  // namespace soma
