#include "render/svg_canvas.h"

#include <algorithm>
#include <charconv>

namespace soma {
namespace {

// Average advance of a sans-serif character relative to the font size: a
// generous guess, since the text must stay inside the viewBox.
constexpr std::int32_t charWidthPercent = 62;

}  // namespace

void appendNumber(std::string& out, std::int32_t value) {
  char digits[12];
  const auto result = std::to_chars(digits, digits + sizeof digits, value);
  out.append(digits, result.ptr);
}

std::string escapeXml(std::string_view content) {
  std::string escaped;
  escaped.reserve(content.size());
  for (const char c : content) {
    switch (c) {
      case '&':
        escaped += "&amp;";
        break;
      case '<':
        escaped += "&lt;";
        break;
      case '>':
        escaped += "&gt;";
        break;
      case '"':
        escaped += "&quot;";
        break;
      default:
        escaped += c;
    }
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
  if (anchor == TextAnchor::middle) {
    body_ += " text-anchor=\"middle\"";
    left -= width / 2;
  } else if (anchor == TextAnchor::end) {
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
