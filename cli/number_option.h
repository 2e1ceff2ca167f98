// Whole-number options (`--jobs N`, `--max N`, ...) checked with one message
// for every command: "'0' is not a whole number from 1 to 1024". Leading
// zeros are fine, signs and anything else are not.
#pragma once

#include <cstdint>

#include <CLI/CLI.hpp>

namespace soma::cli {

CLI::Validator wholeNumber(std::uint64_t least, std::uint64_t most);

}  // namespace soma::cli
