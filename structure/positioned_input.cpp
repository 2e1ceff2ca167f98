#include "structure/positioned_input.h"

#include <cerrno>
#include <string>
#include <utility>

#include "structure/figure_error.h"

namespace soma {
namespace {

std::string sizeText(std::size_t bytes) {
  constexpr std::size_t kKiB = 1024;
  if (bytes % (kKiB * kKiB) == 0) {
    return std::to_string(bytes / (kKiB * kKiB)) + " MiB";
  }
  if (bytes % kKiB == 0) {
    return std::to_string(bytes / kKiB) + " KiB";
  }
  return std::to_string(bytes) + " bytes";
}

}  // namespace

PositionedInput::PositionedInput(std::string_view text, std::size_t byteLimit)
    : pending_(text), byteLimit_(byteLimit) {}

PositionedInput::PositionedInput(std::FILE* file, ReadErrors readErrors, std::string buffered,
                                 std::size_t byteLimit)
    : owned_(std::move(buffered)),
      pending_(owned_),
      file_(file),
      readErrors_(readErrors),
      byteLimit_(byteLimit) {}

// The byte fetched is the one at position_: peek() and next() both fetch the
// byte that stands there.
// Once past the limit the input stays there, so that a reader that goes on
// after catching the error meets it again, at the same place.
int PositionedInput::fetch() {
  if (!overLimit_) {
    const int c = fetchUnlimited();
    if (c == EOF || ++fetched_ <= byteLimit_) {
      return c;
    }
    overLimit_ = true;
  }
  throwPastLimit();
}

// Apart from fetch(), so that building the message costs nothing per byte.
void PositionedInput::throwPastLimit() const {
  throw FigureError(position_.line, position_.column,
                    "more than " + sizeText(byteLimit_) +
                        ", which no figure file needs; this is not a figure file");
}

int PositionedInput::fetchUnlimited() {
  if (!pending_.empty()) {
    const auto byte = static_cast<unsigned char>(pending_.front());
    pending_.remove_prefix(1);
    return byte;
  }
  if (ended_ || file_ == nullptr) {
    return EOF;
  }
  errno = 0;
  const int c = std::getc(file_);
  if (c == EOF) {
    ended_ = true;
    if (std::ferror(file_) != 0 && readErrors_ == ReadErrors::Throw) {
      throw FileAccessError(FileAccessError::Step::Read, errno != 0 ? errno : EIO);
    }
  }
  return c;
}

}  // namespace soma
