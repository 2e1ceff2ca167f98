// The colours of the pictures: one per piece, a neutral one for a bare
// figure, and the three shades of each that make a cube read as a solid.
//
// A paint is named by one character: a piece letter (A B L P T V Z) paints
// in that piece's colour, and 'N' paints the neutral colour.
// Every face of a cube gets one of three shades of its paint: the top
// lightest, the face towards the viewer's left darker, the one towards the
// right darkest, as daylight from above and a little to the left would do.
//
// Copies of one piece in one picture (a set with two T's) are told apart by
// tone: the first copy in the piece's colour, the second lighter or darker,
// the third the other way, and so on round again; each copy keeps its own
// outline, so two copies of one tone never pass for one piece either.
//
// The seven piece colours are the Okabe-Ito palette without its black, a set
// chosen so that readers with any common colour-vision deficiency can tell
// them apart; a letter has the same colour in every picture.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace soma {

using Paint = char;
inline constexpr Paint neutralPaint = 'N';

enum class Shade : std::uint8_t { Top = 0, Left = 1, Right = 2 };

// Whether `paint` names a colour: a piece letter or 'N'.
bool isPaint(Paint paint);

using Tone = std::uint8_t;
inline constexpr Tone toneCount = 3;

// The tone of a piece's copy (copies numbered from 0).
Tone toneOfCopy(std::uint32_t copy);

// The fill of one shade of a paint as "#rrggbb".
std::string fillColour(Paint paint, Shade shade, Tone tone = 0);

// The CSS class of one shade of a paint, e.g. "A0" for the top of piece A,
// "A3" for the top of its second copy: the paint, then 3 * tone + shade.
std::string shadeClass(Paint paint, Shade shade, Tone tone = 0);

// A style sheet that defines the classes of the given paints (each character
// of `paints` one paint; unknown or repeated characters are skipped) in the
// first `tones` tones, and the edges of every face.
std::string styleSheet(std::string_view paints, Tone tones = 1);

// Every paint: the seven pieces and the neutral colour.
std::string_view allPaints();

}  // namespace soma
