/*
 * Turns SVG text or a web page into something a test can examine, by running external programs
 * through the shell and reading back the files they leave. A picture goes to a temporary PNG,
 * whose chunks are gathered, inflated and unfiltered into an Image of pixels; the XML check and
 * the DOM dump return text instead. Each run works in its own TemporaryDirectory, so results must
 * be read into memory before that object goes out of scope. Failed launches, unreadable files and
 * unsupported PNG forms surface as exceptions.
 */
#include "rendered_image.h"

#include <sys/wait.h>
#include <unistd.h>
#include <zlib.h>

#include <array>
#include <atomic>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace soma::render_testing {
namespace {

// Reads four bytes, most significant first: 00 00 01 2C gives 300. The bounds-checked at() makes a
// truncated file throw instead of reading past its end.
std::uint32_t bigEndian(const std::string& bytes, std::size_t at) {
  std::uint32_t value = 0;
  for (std::size_t i = 0; i < 4; ++i) {
    value = value << 8 | static_cast<std::uint8_t>(bytes.at(at + i));
  }
  return value;
}

// The caller must know the inflated size beforehand, since the output buffer is allocated once and
// never grows.
std::string inflate(const std::string& compressed, std::size_t expected) {
  std::string out(expected, '\0');
  auto length = static_cast<uLongf>(expected);
  const int result =
      uncompress(reinterpret_cast<Bytef*>(out.data()), &length,
                 reinterpret_cast<const Bytef*>(compressed.data()), compressed.size());
  // On return, length holds the bytes actually produced. A stream that is too long fails with an
  // error code, but one that is too short can still report Z_OK, hence the second test.
  if (result != Z_OK || length != expected) {
    throw std::runtime_error("PNG: the image data does not inflate to its size");
  }
  return out;
}

// Picks the neighbour closest to left + up - upLeft. With 10, 20 and 12 the estimate is 18, the
// distances are 8, 2 and 6, and up wins. Ties must go to left, then up, then upLeft, as the PNG
// format prescribes, or the decoded samples drift from the encoded ones.
std::uint8_t paeth(int left, int up, int upLeft) {
  const int estimate = left + up - upLeft;
  const int toLeft = std::abs(estimate - left);
  const int toUp = std::abs(estimate - up);
  const int toUpLeft = std::abs(estimate - upLeft);
  if (toLeft <= toUp && toLeft <= toUpLeft) {
    return static_cast<std::uint8_t>(left);
  }
  return static_cast<std::uint8_t>(toUp <= toUpLeft ? up : upLeft);
}

// Undoes the per-row filters in place; rows are 1 filter byte and `stride`
// bytes of samples, `channels` bytes per pixel.
std::vector<std::uint8_t> unfilter(const std::string& raw, std::size_t height, std::size_t stride,
                                   std::size_t channels) {
  std::vector<std::uint8_t> samples(height * stride);
  for (std::size_t row = 0; row < height; ++row) {
    const auto filter = static_cast<std::uint8_t>(raw[row * (stride + 1)]);
    for (std::size_t i = 0; i < stride; ++i) {
      const int value = static_cast<std::uint8_t>(raw[row * (stride + 1) + 1 + i]);
      // Neighbours come from the samples already restored, not from raw, so rows must run
      // downwards and bytes left to right. Stepping back by `channels` compares red with red;
      // neighbours outside the image count as 0.
      const int left = i >= channels ? samples[row * stride + i - channels] : 0;
      const int up = row > 0 ? samples[(row - 1) * stride + i] : 0;
      const int upLeft = row > 0 && i >= channels ? samples[(row - 1) * stride + i - channels] : 0;
      int predicted = 0;
      switch (filter) {
        case 0:
          break;
        case 1:
          predicted = left;
          break;
        case 2:
          predicted = up;
          break;
        case 3:
          predicted = (left + up) / 2;
          break;
        case 4:
          predicted = paeth(left, up, upLeft);
          break;
        default:
          throw std::runtime_error("PNG: unknown row filter");
      }
      // Filter arithmetic wraps at a byte: 250 + 10 is stored as 4.
      samples[row * stride + i] = static_cast<std::uint8_t>((value + predicted) & 0xFF);
    }
  }
  return samples;
}

// Runs a command through the shell with its output streams discarded and
// returns its exit status; the tests build every command from their own
// temporary paths.
int runQuietly(const std::string& command) {
  // std::system returns a wait status, not an exit code. A command that did not exit normally
  // yields -1, so callers can simply test for nonzero.
  const int status = std::system((command + " >/dev/null 2>&1").c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Our own temporary paths hold no quote, so single quotes keep them whole.
std::string shellQuoted(const std::filesystem::path& path) {
  std::string quoted(1, '\'');
  quoted.append(path.string());
  quoted.push_back('\'');
  return quoted;
}

// Builds only the common start of the command; callers append the action and the page. Each passes
// a profile inside its temporary directory, so no browser state carries over between runs.
std::string chromiumCommand(const std::filesystem::path& profile) {
  std::string command = std::string(SOMA_CHROMIUM) +
                        " --headless --disable-gpu --disable-quic --no-first-run"
                        " --disable-background-networking --disable-component-update"
                        " --disable-sync --user-data-dir=" +
                        shellQuoted(profile);
  // Chromium refuses to start its sandbox as root; anyone else keeps it.
  if (::geteuid() == 0) {
    command += " --no-sandbox";
  }
  return command;
}

}  // namespace

Image::Image(std::int32_t width, std::int32_t height, std::vector<Pixel> pixels)
    : width_(width), height_(height), pixels_(std::move(pixels)) {}

// Both axes are checked separately because x == width_ would otherwise land silently on the first
// pixel of the next row.
Pixel Image::at(std::int32_t x, std::int32_t y) const {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) {
    throw std::out_of_range("pixel outside the image");
  }
  return pixels_[static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) +
                 static_cast<std::size_t>(x)];
}

// Keys come from hexColour, which leaves out alpha, so pixels differing only in transparency are
// counted together.
std::map<std::string, std::int64_t> Image::colourCounts() const {
  std::map<std::string, std::int64_t> counts;
  for (const Pixel& pixel : pixels_) {
    ++counts[hexColour(pixel)];
  }
  return counts;
}

std::string hexColour(const Pixel& pixel) {
  // Seven characters, such as #ff8000, and the terminating null.
  std::array<char, 8> text{};
  std::snprintf(text.data(), text.size(), "#%02x%02x%02x", pixel.red, pixel.green, pixel.blue);
  return text.data();
}

Image decodePng(const std::string& bytes) {
  static const std::string signature = "\x89PNG\r\n\x1a\n";
  if (bytes.compare(0, signature.size(), signature) != 0) {
    throw std::runtime_error("not a PNG file");
  }
  std::uint32_t width = 0;
  std::uint32_t height = 0;
  std::size_t channels = 0;
  std::string compressed;
  // A chunk is a 4-byte length, a 4-byte type, the data and a 4-byte checksum, hence the 12 added
  // to length below. The checksum is skipped, not verified.
  for (std::size_t at = signature.size(); at + 8 <= bytes.size();) {
    const std::uint32_t length = bigEndian(bytes, at);
    const std::string type = bytes.substr(at + 4, 4);
    const std::string data = bytes.substr(at + 8, length);
    if (type == "IHDR") {
      width = bigEndian(data, 0);
      height = bigEndian(data, 4);
      const auto depth = static_cast<std::uint8_t>(data.at(8));
      const auto colourType = static_cast<std::uint8_t>(data.at(9));
      const auto interlace = static_cast<std::uint8_t>(data.at(12));
      // unfilter takes one byte per sample and rows stored in sequence; palettes, greyscale,
      // 16-bit samples and interlacing would break that.
      if (depth != 8 || (colourType != 2 && colourType != 6) || interlace != 0) {
        throw std::runtime_error("PNG: only 8-bit non-interlaced RGB or RGBA is read");
      }
      channels = colourType == 6 ? 4 : 3;
    } else if (type == "IDAT") {
      // One zlib stream may be split over several IDAT chunks, so the pieces are joined before
      // inflating.
      compressed += data;
    } else if (type == "IEND") {
      break;
    }
    at += 12 + length;
  }
  if (channels == 0 || width == 0 || height == 0) {
    throw std::runtime_error("PNG: no image header");
  }
  // An RGB image 2 wide and 3 high has a stride of 6; with a filter byte per row it inflates to 21
  // bytes, and unfilter leaves 18.
  const std::size_t stride = width * channels;
  const std::vector<std::uint8_t> samples =
      unfilter(inflate(compressed, height * (stride + 1)), height, stride, channels);
  std::vector<Pixel> pixels(static_cast<std::size_t>(width) * height);
  for (std::size_t i = 0; i < pixels.size(); ++i) {
    const std::uint8_t* sample = &samples[i * channels];
    pixels[i] = {sample[0], sample[1], sample[2], channels == 4 ? sample[3] : std::uint8_t{255}};
  }
  return {static_cast<std::int32_t>(width), static_cast<std::int32_t>(height), std::move(pixels)};
}

// The process id separates concurrent test programs and the atomic counter separates directories
// within one. Clearing the path first removes leftovers of an earlier process that had the same
// id.
TemporaryDirectory::TemporaryDirectory() {
  static std::atomic<int> counter{0};
  path_ = std::filesystem::temp_directory_path() /
          ("soma-render-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
  std::filesystem::remove_all(path_);
  std::filesystem::create_directories(path_);
}

TemporaryDirectory::~TemporaryDirectory() {
  // The error_code overload keeps a failed cleanup from throwing out of the destructor.
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

std::string readBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    throw std::runtime_error("cannot read " + path.string());
  }
  std::ostringstream content;
  content << in.rdbuf();
  return content.str();
}

void writeBytes(const std::filesystem::path& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary);
  out << bytes;
  // Flushing here brings out errors still hidden by buffering; a file that could not be opened is
  // caught by the same test.
  if (!out.flush()) {
    throw std::runtime_error("cannot write " + path.string());
  }
}

Image renderSvg(const std::string& svg) {
  const TemporaryDirectory dir;
  writeBytes(dir.path() / "picture.svg", svg);
  return renderSvgFile(dir.path() / "picture.svg");
}

Image renderSvgFile(const std::filesystem::path& svg) {
  const TemporaryDirectory dir;
  const int status = runQuietly(std::string(SOMA_RSVG_CONVERT) + " " + shellQuoted(svg) + " -o " +
                                shellQuoted(dir.path() / "picture.png"));
  if (status != 0) {
    throw std::runtime_error(std::string(SOMA_RSVG_CONVERT) + " could not render " + svg.string() +
                             " (scripts/install-dependencies.sh installs librsvg2-bin)");
  }
  return decodePng(readBytes(dir.path() / "picture.png"));
}

// An empty result means well-formed. Anything xmllint writes to its error stream is returned, even
// when it exits with 0.
std::string xmlProblems(const std::string& document) {
  const TemporaryDirectory dir;
  writeBytes(dir.path() / "document.xml", document);
  const std::filesystem::path report = dir.path() / "report.txt";
  const int status =
      std::system((std::string(SOMA_XMLLINT) + " --noout " +
                   shellQuoted(dir.path() / "document.xml") + " 2>" + shellQuoted(report))
                      .c_str());
  // The shell exits with 127 when it cannot find the command; that is a setup failure and throws,
  // whereas xmllint's own nonzero codes describe the document.
  if (!WIFEXITED(status) || WEXITSTATUS(status) == 127) {
    throw std::runtime_error(
        std::string(SOMA_XMLLINT) +
        " did not run (scripts/install-dependencies.sh installs libxml2-utils)");
  }
  const std::string complaint = readBytes(report);
  // The suffix keeps the result non-empty if xmllint fails without writing a message.
  return WEXITSTATUS(status) == 0 ? complaint : complaint + " (xmllint failed)";
}

// Returns the document as serialised by the browser after loading, captured from its standard
// output; its error stream is dropped so that log lines cannot mix in.
std::string chromiumDom(const std::filesystem::path& page) {
  const TemporaryDirectory dir;
  const std::filesystem::path dom = dir.path() / "dom.html";
  const int status =
      std::system((chromiumCommand(dir.path() / "profile") + " --dump-dom " +
                   shellQuoted("file://" + std::filesystem::absolute(page).string()) + " >" +
                   shellQuoted(dom) + " 2>/dev/null")
                      .c_str());
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    throw std::runtime_error(std::string(SOMA_CHROMIUM) +
                             " failed (scripts/install-dependencies.sh installs chromium)");
  }
  return readBytes(dom);
}

Image chromiumScreenshot(const std::filesystem::path& page, std::int32_t width,
                         std::int32_t height) {
  const TemporaryDirectory dir;
  const std::filesystem::path shot = dir.path() / "shot.png";
  const int status =
      runQuietly(chromiumCommand(dir.path() / "profile") +
                 " --hide-scrollbars --window-size=" + std::to_string(width) + "," +
                 std::to_string(height) + " --screenshot=" + shellQuoted(shot) + " " +
                 shellQuoted("file://" + std::filesystem::absolute(page).string()));
  // A zero exit status alone is not taken as proof that the screenshot was written.
  if (status != 0 || !std::filesystem::exists(shot)) {
    throw std::runtime_error(std::string(SOMA_CHROMIUM) +
                             " failed (scripts/install-dependencies.sh installs chromium)");
  }
  return decodePng(readBytes(shot));
}

}  // namespace soma::render_testing
