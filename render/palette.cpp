// Colours are kept as the piece's base colour only; the shades are derived,
// so a change of palette is one line per piece.
#include "render/palette.h"

#include <array>
#include <cassert>
#include <cstdio>

#include "soma/pieces.h"

namespace soma {
namespace {

struct Rgb {
  int red = 0;
  int green = 0;
  int blue = 0;
};

// Okabe-Ito: orange, sky blue, bluish green, yellow, blue, vermillion,
// reddish purple, in the order of pieceLetters.
constexpr std::array<Rgb, pieceCount> pieceColours = {{
    {0xE6, 0x9F, 0x00},
    {0x56, 0xB4, 0xE9},
    {0x00, 0x9E, 0x73},
    {0xF0, 0xE4, 0x42},
    {0x00, 0x72, 0xB2},
    {0xD5, 0x5E, 0x00},
    {0xCC, 0x79, 0xA7},
}};
constexpr Rgb neutralColour = {0xD0, 0xD0, 0xCC};

// How much of the colour each shade keeps: enough contrast between the
// three faces of a cube to see its corner, not so much that the dark side of
// the blue piece turns black.
constexpr std::array<int, 3> shadePercent = {100, 80, 62};

int mix(int channel, int percent, int towards) {
  return (channel * percent + towards * (100 - percent) + 50) / 100;
}

Rgb baseColour(Paint paint) {
  const auto piece = pieceOfLetter(paint);
  assert(paint == neutralPaint || piece.has_value());
  return piece ? pieceColours[*piece] : neutralColour;
}

}  // namespace

bool isPaint(Paint paint) {
  return paint == neutralPaint || pieceOfLetter(paint).has_value();
}

std::string fillColour(Paint paint, Shade shade) {
  const Rgb colour = baseColour(paint);
  const int percent = shadePercent[static_cast<std::size_t>(shade)];
  std::array<char, 8> text{};
  std::snprintf(text.data(), text.size(), "#%02x%02x%02x", mix(colour.red, percent, 0),
                mix(colour.green, percent, 0), mix(colour.blue, percent, 0));
  return text.data();
}

std::string shadeClass(Paint paint, Shade shade) {
  return {paint, static_cast<char>('0' + static_cast<int>(shade))};
}

std::string styleSheet(std::string_view paints) {
  // Thin edges between the cubes of a piece, a heavier line round each piece
  // (class "o"), so that two pieces of close colours still read as two;
  // cubes seen through (class "g") let half of what is behind them show, and
  // keep their edges (class "h").
  std::string style =
      "path{stroke:#444;stroke-width:.7;stroke-linejoin:round}"
      ".o{fill:none;stroke:#111;stroke-width:2;stroke-linecap:round}"
      ".f{fill:#eee;stroke:#ccc}"
      ".g{fill-opacity:.5;stroke:none}.h{fill:none}";
  std::string seen;
  for (const Paint paint : paints) {
    if (!isPaint(paint) || seen.find(paint) != std::string::npos) {
      continue;
    }
    seen += paint;
    for (const Shade shade : {Shade::Top, Shade::Left, Shade::Right}) {
      style += '.' + shadeClass(paint, shade) + "{fill:" + fillColour(paint, shade) + '}';
    }
  }
  return style;
}

std::string_view allPaints() {
  return "ABLPTVZN";
}

}  // namespace soma
