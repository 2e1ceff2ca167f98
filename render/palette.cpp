// Colours are kept as the piece's base colour only; the shades are derived,
// so a change of palette is one line per piece.
#include "render/palette.h"

#include <algorithm>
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

// A tone as how much of the colour it keeps and what it is mixed with. The
// second copy of a piece goes the way that keeps it clear of the other
// pieces' colours: lighter for most, darker for the orange and the blue,
// whose lighter tones come close to the yellow and the sky blue (so that the
// first two tones of different pieces stay at least 25 apart in CIE Lab);
// the third copy goes the other way.
struct ToneMix {
  int percent = 100;
  int towards = 0;
};
constexpr ToneMix lighter = {55, 255};
constexpr ToneMix darker = {60, 0};
constexpr std::array<bool, pieceCount> darkerSecondCopy = {true, false, false, false,
                                                           true, false, false};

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

Tone toneOfCopy(std::uint32_t copy) {
  return static_cast<Tone>(copy % toneCount);
}

std::string fillColour(Paint paint, Shade shade, Tone tone) {
  Rgb colour = baseColour(paint);
  if (tone % toneCount != 0) {
    const auto piece = pieceOfLetter(paint);
    const bool darkerFirst = piece.has_value() && darkerSecondCopy[*piece];
    const ToneMix& toned = (tone % toneCount == 1) == darkerFirst ? darker : lighter;
    colour = {mix(colour.red, toned.percent, toned.towards),
              mix(colour.green, toned.percent, toned.towards),
              mix(colour.blue, toned.percent, toned.towards)};
  }
  const int percent = shadePercent[static_cast<std::size_t>(shade)];
  std::array<char, 8> text{};
  std::snprintf(text.data(), text.size(), "#%02x%02x%02x", mix(colour.red, percent, 0),
                mix(colour.green, percent, 0), mix(colour.blue, percent, 0));
  return text.data();
}

std::string shadeClass(Paint paint, Shade shade, Tone tone) {
  return paint + std::to_string(3 * (tone % toneCount) + static_cast<int>(shade));
}

std::string styleSheet(std::string_view paints, Tone tones) {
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
    for (Tone tone = 0; tone < std::min(tones, toneCount); ++tone) {
      for (const Shade shade : {Shade::Top, Shade::Left, Shade::Right}) {
        style +=
            '.' + shadeClass(paint, shade, tone) + "{fill:" + fillColour(paint, shade, tone) + '}';
      }
    }
  }
  return style;
}

std::string_view allPaints() {
  return "ABLPTVZN";
}

}  // namespace soma
