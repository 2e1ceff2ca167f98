// Pictures as a real renderer draws them: an SVG rendered to PNG by
// rsvg-convert, a page rendered by headless Chromium, and the PNG decoded
// back to pixels so that tests can look at what a person would see.
//
// The tools come from scripts/install-dependencies.sh; a test that cannot
// run one fails and says so, rather than skipping.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace soma::render_testing {

struct Pixel {
  std::uint8_t red = 0;
  std::uint8_t green = 0;
  std::uint8_t blue = 0;
  std::uint8_t alpha = 255;
  friend bool operator==(const Pixel&, const Pixel&) = default;
};

class Image {
 public:
  Image(std::int32_t width, std::int32_t height, std::vector<Pixel> pixels);
  std::int32_t width() const { return width_; }
  std::int32_t height() const { return height_; }
  Pixel at(std::int32_t x, std::int32_t y) const;
  // How many pixels have each colour, given as "#rrggbb" (alpha ignored).
  std::map<std::string, std::int64_t> colourCounts() const;

 private:
  std::int32_t width_;
  std::int32_t height_;
  std::vector<Pixel> pixels_;
};

// Decodes an 8-bit, non-interlaced RGB or RGBA PNG; throws std::runtime_error
// for anything else.
Image decodePng(const std::string& bytes);

// "#rrggbb" of a pixel.
std::string hexColour(const Pixel& pixel);

// A fresh directory, removed with what it holds when the object goes.
class TemporaryDirectory {
 public:
  TemporaryDirectory();
  ~TemporaryDirectory();
  TemporaryDirectory(const TemporaryDirectory&) = delete;
  TemporaryDirectory& operator=(const TemporaryDirectory&) = delete;
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

std::string readBytes(const std::filesystem::path& path);
void writeBytes(const std::filesystem::path& path, const std::string& bytes);

// Renders an SVG document with rsvg-convert at its natural size.
Image renderSvg(const std::string& svg);
Image renderSvgFile(const std::filesystem::path& svg);

// What xmllint says of a document that should be well-formed XML: nothing
// when it is, the parser's complaint when it is not.
std::string xmlProblems(const std::string& document);

// What headless Chromium makes of a local HTML file: its DOM after loading,
// and a screenshot of a window of the given size.
std::string chromiumDom(const std::filesystem::path& page);
Image chromiumScreenshot(const std::filesystem::path& page, std::int32_t width,
                         std::int32_t height);

}  // namespace soma::render_testing
