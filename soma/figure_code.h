// A figure's identity: its canonical form (one placing of its cubes shared by every turned and
// moved copy of it), its symmetries, and the printable code that names it.
//
// Canonical form. Each of the 48 axis isometries (symmetry.h) carries the figure's cubes into
// a box whose extents are the figure's, permuted; shifted to start at (0, 0, 0), the cubes are
// a set of cell indices of that box (Structure's numbering: x slowest, z fastest). Images are
// ordered by their box's extents, then by their cell indices ascending, compared as sequences.
// The least of the 24 turns' images is the canonical form: its extents are ascending (a turn
// can put any axis first), and it is the same for every turned and moved copy of the figure.
// The least of the 24 mirrors' images is the canonical form of the mirror image, for free: a
// mirror image's turns are the figure's mirrors. A figure is its own mirror image (achiral)
// when the two are equal; otherwise it is chiral and its mirror image is another figure.
//
// Symmetries. The isometries whose image equals the canonical form (up to the shift) map the
// figure onto itself: `turns` of the 24 turns (at least the identity) and `mirrors` of the 24
// mirrors (0 for a chiral figure, as many as the turns otherwise). They form the figure's point
// group, named by its Schoenflies symbol (C1, Cs, C2v, ... Oh).
//
// Code. The canonical form written out, version 1:
//
//   v1-a-3x3x3-zzzzzr      (the 3x3x3 cube)
//   ^  ^ ^     ^
//   |  | |     the box's cells in order, one bit each (1 a cube), five to a character,
//   |  | |     the first cell the high bit, the last character padded with 0 bits; the
//   |  | |     characters are 0-9 and a-z without i, l, o and u (32 symbols)
//   |  | the canonical box's extents, ascending
//   |  a: the figure is its own mirror image; c: chiral, its mirror image has another code
//   the version of the format: a later format gets another, so that it is seen
//
// Only lower-case letters, digits, '-' and 'x': a code is safe in file names (also on systems
// that ignore case), in URLs and in JSON strings, unquoted in a shell. The cells take
// ceil(a * b * c / 5) characters: 6 for a figure in a 3x3x3 box, 8 in a 3x3x4 box.
//
// Speed. A census asks canonicalise() of millions of figures: it works on the cubes' positions
// alone, tries only the isometries that keep the box's extents ascending (8 of the 48 for three
// different extents), finds the symmetries in the same pass when the figure's own box is
// ascending, holds an image of a box of up to 64 cells as one word (compared without a sort),
// and reuses the form it is given, so that a loop allocates nothing once the form has grown:
// about 0.6 us for a figure in a 2x4x5 box, 1.4 us for the cube (bench/figure_code_bench.cpp).
// The code is written apart (codeOf), only for the figures that are printed.
//
//   CanonicalForm form = canonicalForm(figure);
//   std::string code = codeOf(form);            // "v1-c-2x3x5-..."
//   Structure back = figureOfCode(code);        // the canonical placing of the figure
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "structure/cube_box.h"
#include "structure/structure.h"

namespace soma {

// The version codeOf writes and figureOfCode reads.
inline constexpr int figureCodeVersion = 1;

struct CanonicalForm {
  // The canonical box's extents, ascending, and the canonical cells in it, ascending.
  std::array<std::int32_t, 3> box{0, 0, 0};
  std::vector<std::uint32_t> cells;
  // The mirror image's canonical cells, in the same box; equal to cells when achiral.
  std::vector<std::uint32_t> mirrorCells;
  // How many turns and how many mirrors map the figure onto itself.
  std::uint32_t turns = 0;
  std::uint32_t mirrors = 0;
  // Bit i for axisIsometries()[i] (symmetry.h) of the figure's own box when it maps the figure
  // onto itself.
  std::uint64_t symmetries = 0;
  // Bit i when axisIsometries()[i] carries the figure's own placing onto `cells`.
  std::uint64_t toCanonical = 0;

  bool chiral() const { return mirrors == 0; }
};

// The canonical form of the figure made of `cubes` (at any positions, none repeated, at least
// one), written into `form` so that a caller in a loop reuses its storage.
void canonicalise(std::span<const CubePosition> cubes, CanonicalForm& form);

// The same for a figure in its smallest box, as the readers give it; an empty figure has an
// empty form (box 0x0x0) and no code.
CanonicalForm canonicalForm(const Structure& figure);

// The printable code of the figure, and of its mirror image (the same when achiral).
std::string codeOf(const CanonicalForm& form);
std::string mirrorCodeOf(const CanonicalForm& form);

// The canonical cells as a figure in the canonical box.
Structure canonicalFigure(const CanonicalForm& form);

// The figure a code names, in its canonical placing. Throws std::invalid_argument, its what()
// in the user's words, for a text that is no code of this version, or one that no figure has
// (its box larger than its cubes, its cells not the least placing, its a or c wrong); a code
// read back is always written again the same.
Structure figureOfCode(std::string_view code);

// Whether `text` begins as a code does ("v", a version number, "-"): an argument that names no
// file and looks so is taken for a code.
bool looksLikeCode(std::string_view text);

// The figure's point group, from the symmetries' bits: "C1", "Ci", "Cs", "C2", "C2h", "C2v",
// "C3", "C3v", "S4", "S6", "C4", "C4h", "C4v", "D2", "D2d", "D2h", "D3", "D3d", "D4", "D4h",
// "T", "Td", "Th", "O" or "Oh".
std::string symmetryClassOf(std::uint64_t symmetries);

}  // namespace soma
