// The sizes --memory reads and the words that name a budget: powers of 1024 either way, a
// budget's words never more than it.
#include "cli/memory_option.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <optional>
#include <string>

namespace soma::cli {
namespace {

constexpr std::size_t kKiB = std::size_t{1} << 10;
constexpr std::size_t kMiB = std::size_t{1} << 20;
constexpr std::size_t kGiB = std::size_t{1} << 30;

TEST(MemorySize, ReadsBytesAndPowersOf1024) {
  const struct {
    const char* text;
    std::optional<std::size_t> bytes;
  } cases[] = {
      {"1610612736", 1610612736},
      {"512M", 512 * kMiB},
      {"512m", 512 * kMiB},
      {"1.5G", 3 * kGiB / 2},
      {"2GiB", 2 * kGiB},
      {"0.25T", kGiB << 8},
      {"1.001K", 1025},  // 1025.024 bytes: the fraction of a byte is dropped
      {"8388608T", std::size_t{1} << 63},
      {"8388609T", std::nullopt},
      {"99999999999999999999", std::nullopt},
      {"1.5GB", std::nullopt},
      {"1.2345G", std::nullopt},
      {"G", std::nullopt},
      {".5G", std::nullopt},
      {"5.G", std::nullopt},
      {"1 G", std::nullopt},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(readMemorySize(c.text), c.bytes) << c.text;
  }
}

TEST(MemorySize, IsWrittenInTheLargestUnitItFillsCutToTwoDecimals) {
  const struct {
    std::size_t bytes;
    const char* text;
  } cases[] = {
      {100, "100 B"},
      {1023, "1023 B"},
      {kKiB, "1 KiB"},
      {512 * kMiB, "512 MiB"},
      {3 * kGiB / 2, "1.5 GiB"},
      {kGiB + kGiB / 16, "1.06 GiB"},  // 1.0625 GiB
      {1536000000, "1.43 GiB"},        // 1.4305 GiB
      {kGiB + kGiB / 100 - 1, "1 GiB"},
      {2 * kGiB - 1, "1.99 GiB"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(memoryText(c.bytes), c.text) << c.bytes;
  }
}

}  // namespace
}  // namespace soma::cli
