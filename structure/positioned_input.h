// The bytes of a figure file, one at a time, with the position of the next
// one, for the readers that report where a file goes wrong.
//
// The bytes come from an in-memory text first (a whole figure given as a
// string, or what format detection has already taken from a stream), then
// from a C stream, if any. Lines are counted at each LF and columns in bytes,
// both from 1, so a tab is one column and a CR before the LF is the last
// column of its line. Once the end is met it stays met: a terminal or a pipe
// is not read again after it said "no more".
//
// A read error of the stream either ends the input, as the dialogue's reader
// has always treated it, or throws FileAccessError, so that the command line
// can tell a broken file from a malformed one.
//
// An input may be given a limit in bytes: taking (or peeking at) the byte past
// it throws FigureError at that byte's position, so that no reader can be
// kept busy for ever by an endless stream. The dialogue's reader has none.
#pragma once

#include <cstddef>
#include <cstdio>
#include <string>
#include <string_view>

namespace soma {

struct FilePosition {
  std::size_t line = 1;
  std::size_t column = 1;
};

class PositionedInput {
 public:
  enum class ReadErrors { EndTheInput, Throw };
  static constexpr std::size_t kNoLimit = static_cast<std::size_t>(-1);

  // The bytes of `text` only; the text must outlive the input.
  explicit PositionedInput(std::string_view text, std::size_t byteLimit = kNoLimit);
  // The bytes of `buffered`, then those of `file` (which may be null).
  PositionedInput(std::FILE* file, ReadErrors readErrors, std::string buffered = {},
                  std::size_t byteLimit = kNoLimit);

  PositionedInput(const PositionedInput&) = delete;
  PositionedInput& operator=(const PositionedInput&) = delete;

  // The next byte as an unsigned char value, or EOF at the end. Inline, as
  // the readers call it for every byte.
  int next() {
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
  // The byte next() will return, without taking it.
  int peek() {
    if (peeked_ == kNothingPeeked) {
      peeked_ = fetch();
    }
    return peeked_;
  }
  // Where the byte that next() returns stands.
  FilePosition position() const { return position_; }

 private:
  static constexpr int kNothingPeeked = -2;

  int fetch();
  [[noreturn]] [[gnu::noinline]] void throwPastLimit() const;
  int fetchUnlimited();

  std::string owned_;
  std::string_view pending_;
  std::FILE* file_ = nullptr;
  ReadErrors readErrors_ = ReadErrors::EndTheInput;
  std::size_t byteLimit_ = kNoLimit;
  std::size_t fetched_ = 0;
  bool overLimit_ = false;
  bool ended_ = false;
  int peeked_ = kNothingPeeked;
  FilePosition position_;
};

}  // namespace soma
