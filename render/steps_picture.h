// Building instructions: the solution put together one piece at a time, in
// the building order, one small picture per step.
//
// Each step shows the pieces placed so far: the new one in its colour, the
// earlier ones in the neutral colour, so that the eye goes to what changed
// (faded piece colours were tried first: a faded blue reads as the sky blue
// of another piece). Under each picture its number and the piece, how it
// comes in when it is not simply lowered, and what it rests on; a last
// picture shows the finished figure in colour. The pictures are laid out in
// rows, read from left to right.
#pragma once

#include <string>
#include <vector>

#include "assembly/building_order.h"
#include "render/svg_picture.h"

namespace soma {

std::string stepsPicture(const Structure& figure, const PieceCells& solution,
                         const std::vector<BuildingStep>& steps, const PictureOptions& options);
// The same with each copy of a piece a step of its own, in its tone.
std::string stepsPicture(const Structure& figure, const PieceCopies& solution,
                         const std::vector<BuildingStep>& steps, const PictureOptions& options);

// What a step says of its move: "" for a piece lowered from above (the
// usual move, left unsaid), "slide it in from the left", or "no straight move
// brings it in".
std::string moveText(const BuildingStep& step);
// What a step says the piece rests on: "on the table and L", "on A and B",
// "hold it: it rests on nothing yet".
std::string restText(const BuildingStep& step);
// The whole sentence of a step: its rest, after its move when that is said
// ("slide it in from the left; on the table and L").
std::string supportText(const BuildingStep& step);

}  // namespace soma
