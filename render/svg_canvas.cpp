#include "render/svg_canvas.h"

#include <algorithm>
#include <charconv>

#include "render/utf8.h"

namespace soma {
namespace {

// Average advance of a sans-serif character relative to the font size: a
// generous guess, since the text must stay inside the viewBox.
constexpr std::int32_t charWidthPercent = 62;

// What stands for a byte that begins no well-formed UTF-8 character, and for
// the two noncharacters that XML forbids (U+FFFE, U+FFFF).
constexpr std::string_view replacementCharacter = "\xEF\xBF\xBD";

// One well-formed character as XML text. Control characters are shown by
// their pictures (U+2400 to U+241F, U+2421 for delete): XML 1.0 forbids
// most of them even as character references, and in a name they are better
// seen than lost, a tab or a newline included, since a title or a caption is
// one line.
void appendEscaped(std::string& out, std::string_view character) {
  const auto first = static_cast<unsigned char>(character[0]);
  if (character.size() > 1) {
    const bool forbidden = character == "\xEF\xBF\xBE" || character == "\xEF\xBF\xBF";
    out += forbidden ? replacementCharacter : character;
    return;
  }
  if (first < 0x20U || first == 0x7FU) {
    out += "\xE2\x90";
    out += static_cast<char>(first == 0x7FU ? 0xA1U : 0x80U + first);
    return;
  }
  switch (first) {
    case '&':
      out += "&amp;";
      break;
    case '<':
      out += "&lt;";
      break;
    case '>':
      out += "&gt;";
      break;
    case '"':
      out += "&quot;";
      break;
    default:
      out += character;
  }
}

}  // namespace

void appendNumber(std::string& out, std::int32_t value) {
  char digits[12];
  const auto result = std::to_chars(digits, digits + sizeof digits, value);
  out.append(digits, result.ptr);
}

std::string escapeXml(std::string_view content) {
  std::string escaped;
  escaped.reserve(content.size());
  for (std::size_t at = 0; at < content.size();) {
    const std::size_t length = utf8Length(content.substr(at));
    if (length == 0) {
      escaped += replacementCharacter;
      ++at;
      continue;
    }
    appendEscaped(escaped, content.substr(at, length));
    at += length;
  }
  return escaped;
}

void SvgCanvas::include(const Bounds& area) {
  if (empty_) {
    bounds_ = area;
    empty_ = false;
    return;
  }
  bounds_.left = std::min(bounds_.left, area.left);
  bounds_.top = std::min(bounds_.top, area.top);
  bounds_.right = std::max(bounds_.right, area.right);
  bounds_.bottom = std::max(bounds_.bottom, area.bottom);
}

void SvgCanvas::text(std::int32_t x, std::int32_t y, std::string_view content, TextAnchor anchor,
                     std::int32_t fontSize) {
  const auto width = static_cast<std::int32_t>(content.size()) * fontSize * charWidthPercent / 100;
  std::int32_t left = x;
  body_ += "<text x=\"";
  appendNumber(body_, x);
  body_ += "\" y=\"";
  appendNumber(body_, y);
  body_ += '"';
  if (anchor == TextAnchor::Middle) {
    body_ += " text-anchor=\"middle\"";
    left -= width / 2;
  } else if (anchor == TextAnchor::End) {
    body_ += " text-anchor=\"end\"";
    left -= width;
  }
  body_ += " font-size=\"";
  appendNumber(body_, fontSize);
  body_ += "\">";
  body_ += escapeXml(content);
  body_ += "</text>";
  include({left, y - fontSize, left + width, y + fontSize / 4});
}

std::string SvgCanvas::document(std::string_view title, std::string_view style,
                                std::int32_t margin) const {
  const Bounds view = {bounds_.left - margin, bounds_.top - margin, bounds_.right + margin,
                       bounds_.bottom + margin};
  std::string box;
  for (const std::int32_t value : {view.left, view.top, view.width(), view.height()}) {
    if (!box.empty()) {
      box += ' ';
    }
    appendNumber(box, value);
  }
  std::string svg = "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"" + box + "\" width=\"";
  appendNumber(svg, view.width());
  svg += "\" height=\"";
  appendNumber(svg, view.height());
  svg += "\" role=\"img\" font-family=\"sans-serif\" fill=\"#222\"><title>";
  svg += escapeXml(title);
  svg += "</title>";
  if (!style.empty()) {
    svg += "<style>";
    svg += style;
    svg += "</style>";
  }
  svg += "<rect x=\"";
  appendNumber(svg, view.left);
  svg += "\" y=\"";
  appendNumber(svg, view.top);
  svg += "\" width=\"100%\" height=\"100%\" fill=\"#fff\"/>";
  svg += body_;
  svg += "</svg>\n";
  return svg;
}

}  // namespace soma
