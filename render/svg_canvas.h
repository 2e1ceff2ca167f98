// An SVG document under construction: elements appended in painting order,
// and the rectangle they cover, from which the document's viewBox is made.
//
// Coordinates are whole user units (one unit is one pixel at natural size),
// which keeps the files small: the isometric lattice of the pictures is
// chosen so that every corner of a cube falls on whole units.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace soma {

struct Bounds {
  std::int32_t left = 0;
  std::int32_t top = 0;
  std::int32_t right = 0;
  std::int32_t bottom = 0;

  std::int32_t width() const { return right - left; }
  std::int32_t height() const { return bottom - top; }
};

enum class TextAnchor : std::uint8_t { Start, Middle, End };

class SvgCanvas {
 public:
  // Widens the covered rectangle so that it holds `area`.
  void include(const Bounds& area);
  const Bounds& bounds() const { return bounds_; }
  bool empty() const { return empty_; }

  // The element text so far; painters append to it directly.
  std::string& body() { return body_; }

  // A line of text whose baseline starts (or is centred, or ends) at x, y.
  // The text is escaped; its rectangle is estimated from its length.
  void text(std::int32_t x, std::int32_t y, std::string_view content, TextAnchor anchor,
            std::int32_t fontSize);

  // The whole document: the viewBox is the covered rectangle with `margin`
  // around it on a white ground. `style` goes into a <style> element unless
  // empty (a page that holds many pictures shares one style sheet); `title`
  // names the picture for screen readers.
  std::string document(std::string_view title, std::string_view style, std::int32_t margin) const;

 private:
  std::string body_;
  Bounds bounds_;
  bool empty_ = true;
};

// Appends the decimal digits of `value` (with a sign when negative).
void appendNumber(std::string& out, std::int32_t value);

// `content` as XML character data that every parser takes, whatever bytes it
// holds: &, <, > and " as their entities, control characters as their
// pictures (U+2400 to U+241F, U+2421), and U+FFFD for each byte that starts
// no well-formed UTF-8 character and for U+FFFE and U+FFFF.
std::string escapeXml(std::string_view content);

}  // namespace soma
