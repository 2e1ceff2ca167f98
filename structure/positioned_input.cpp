#include "structure/positioned_input.h"

#include <cerrno>
#include <utility>

#include "structure/figure_error.h"

namespace soma {

PositionedInput::PositionedInput(std::string_view text) : pending_(text) {}

PositionedInput::PositionedInput(std::FILE* file, ReadErrors readErrors, std::string buffered)
    : owned_(std::move(buffered)), pending_(owned_), file_(file), readErrors_(readErrors) {}

int PositionedInput::next() {
  int c = peeked_;
  if (c == kNothingPeeked) {
    c = fetch();
  }
  peeked_ = kNothingPeeked;
  if (c == '\n') {
    ++position_.line;
    position_.column = 1;
  } else if (c != EOF) {
    ++position_.column;
  }
  return c;
}

int PositionedInput::peek() {
  if (peeked_ == kNothingPeeked) {
    peeked_ = fetch();
  }
  return peeked_;
}

int PositionedInput::fetch() {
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
