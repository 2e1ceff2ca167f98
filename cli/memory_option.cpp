/*
 * Turns the text of a memory size into a byte budget, and the budget into a policy that reports
 * when a count gives up on it. The option's text is parsed twice, once to refuse a bad size with a
 * message and once to store it, and frontierPolicy() later reads the stored choice. Nothing is
 * cached: the machine's memory and the address space limit are asked for on each call.
 */
#include "cli/memory_option.h"

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <limits>
#include <ostream>
#include <utility>

#include "cli/file_name.h"
#include "cli/split_control.h"
#include "structure/figure_error.h"

namespace soma::cli {
namespace {

// A sum of two values can pass this bound without wrapping, since std::size_t reaches twice as
// far; readMemorySize() relies on that in its last check.
constexpr std::size_t kMostSize = std::size_t{1} << 63;

// No limit, or a failed query, gives the largest value, so that it drops out of the std::min in
// defaultMemoryBudget().
std::size_t addressSpaceLimit() {
  rlimit limit{};
  if (getrlimit(RLIMIT_AS, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY) {
    return std::numeric_limits<std::size_t>::max();
  }
  return static_cast<std::size_t>(limit.rlim_cur);
}

// The power of 1024 a unit letter names, 0 for none.
std::size_t unitOf(char letter) {
  switch (letter) {
    case 'K':
    case 'k':
      return std::size_t{1} << 10;
    case 'M':
    case 'm':
      return std::size_t{1} << 20;
    case 'G':
    case 'g':
      return std::size_t{1} << 30;
    case 'T':
    case 't':
      return std::size_t{1} << 40;
    default:
      return 0;
  }
}

// Empty text is refused too, which is why "5.", ".5" and "G" are not sizes.
bool allDigits(std::string_view text) {
  return !text.empty() && text.find_first_not_of("0123456789") == std::string_view::npos;
}

// An empty result means the size is accepted, as CLI::Validator expects. When the machine's memory
// is unknown (0), the upper check is skipped.
std::string sizeFault(const std::string& text) {
  const std::optional<std::size_t> size = readMemorySize(text);
  if (!size) {
    return soma::quoted(text) +
           " is not a size: give bytes, or a number with K, M, G or T after it "
           "(powers of 1024), such as 512M or 1.5G";
  }
  if (*size == 0) {
    return soma::quoted(text) + " is too small: give at least 1 byte, such as 512M or 1.5G";
  }
  if (const std::size_t machine = machineMemory(); machine != 0 && *size > machine) {
    return soma::quoted(text) + " is more than this machine's " + memoryText(machine) +
           " of memory";
  }
  return {};
}

}  // namespace

std::size_t machineMemory() {
  const long pages = sysconf(_SC_PHYS_PAGES);
  const long pageSize = sysconf(_SC_PAGESIZE);
  if (pages <= 0 || pageSize <= 0) {
    return 0;
  }
  return static_cast<std::size_t>(pages) * static_cast<std::size_t>(pageSize);
}

// With 2 GiB of memory and no address space limit, half the machine wins over the default: 1 GiB.
std::size_t defaultMemoryBudget() {
  std::size_t budget = std::min(kDefaultFrontierBudget, addressSpaceLimit() / 2);
  if (const std::size_t machine = machineMemory(); machine != 0) {
    budget = std::min(budget, machine / 2);
  }
  return budget;
}

std::size_t MemoryChoice::budget() const {
  return given.value_or(defaultMemoryBudget());
}

// "1.5G" splits into whole 1, fraction "5" and unit 2^30: 1073741824 + 500 * 2^30 / 1000 =
// 1610612736 bytes.
std::optional<std::size_t> readMemorySize(std::string_view text) {
  const std::size_t numberEnd = std::min(text.find_first_not_of("0123456789."), text.size());
  const std::string_view number = text.substr(0, numberEnd);
  std::string_view unitText = text.substr(numberEnd);
  std::size_t unit = 1;
  if (!unitText.empty()) {
    unit = unitOf(unitText.front());
    unitText.remove_prefix(1);
    // Only "iB" may follow the letter, so "2GiB" is read while "2GB" and "100B" are refused.
    if (unit == 0 || !(unitText.empty() || unitText == "iB")) {
      return std::nullopt;
    }
  }
  const std::size_t point = number.find('.');
  const std::string_view whole = number.substr(0, point);
  const std::string_view fraction =
      point == std::string_view::npos ? std::string_view() : number.substr(point + 1);
  // A second point ends up in the fraction and fails the digit test there.
  if (!allDigits(whole) || (point != std::string_view::npos && !allDigits(fraction)) ||
      fraction.size() > 3) {
    return std::nullopt;
  }
  std::size_t bytes = 0;
  for (const char digit : whole) {
    // Tested before multiplying, so a number of any length stops here without overflow.
    if (bytes > kMostSize / 10) {
      return std::nullopt;
    }
    bytes = bytes * 10 + static_cast<std::size_t>(digit - '0');
  }
  // Dividing the bound avoids a product that could wrap. With unit 1 this also catches 2^63 + 1,
  // which the loop lets through.
  if (bytes > kMostSize / unit) {
    return std::nullopt;
  }
  bytes *= unit;
  // The fraction in thousandths, times the unit: below 2^50.
  std::size_t thousandths = 0;
  // Missing decimals count as zeros: "5" becomes 500 and "25" becomes 250.
  for (std::size_t k = 0; k < 3; ++k) {
    thousandths =
        thousandths * 10 + (k < fraction.size() ? static_cast<std::size_t>(fraction[k] - '0') : 0);
  }
  // Rounds down, so "0.5" without a unit is 0 bytes, which sizeFault() refuses as too small.
  const std::size_t extra = thousandths * unit / 1000;
  return bytes + extra > kMostSize ? std::nullopt : std::optional<std::size_t>(bytes + extra);
}

std::string memoryText(std::size_t bytes) {
  constexpr std::array<const char*, 5> kUnits = {"B", "KiB", "MiB", "GiB", "TiB"};
  std::size_t unit = 0;
  while (unit + 1 < kUnits.size() && bytes >> (10 * (unit + 1)) != 0) {
    ++unit;
  }
  const std::size_t scale = std::size_t{1} << (10 * unit);
  const std::size_t whole = bytes / scale;
  const std::size_t hundredths = bytes % scale * 100 / scale;  // below 2^47
  std::string text = std::to_string(whole);
  if (hundredths != 0) {
    // The tenths digit is kept even when 0, so 5 hundredths read ".05", while 50 read ".5".
    text += "." + std::to_string(hundredths / 10) +
            (hundredths % 10 != 0 ? std::to_string(hundredths % 10) : "");
  }
  return text + " " + kUnits[unit];
}

// The callback holds a reference to `choice`, which must outlive the parsing. The check runs
// before it, so a refused text is not stored as "not given".
void addMemoryOption(CLI::App& command, MemoryChoice& choice) {
  command
      .add_option_function<std::string>(
          "--memory", [&choice](const std::string& text) { choice.given = readMemorySize(text); },
          "Memory a count by frontiers may hold, such as 512M or 2G (default: 1.5G, or half "
          "the machine's memory or address space when that is less)")
      ->type_name("SIZE")
      ->check(CLI::Validator([](std::string& text) { return sizeFault(text); }, ""));
}

std::string fallbackNotice(const std::string& name, const FrontierFallback& fallback) {
  const std::string budget = memoryText(fallback.memoryBudget);
  std::string why;
  switch (fallback.reason) {
    case FrontierGiveUp::OverBudget:
      why = "the count needs more than " + budget + " by the frontier";
      break;
    case FrontierGiveUp::OutOfMemory:
      why = "the system gave the count by the frontier less memory than its " + budget;
      break;
    case FrontierGiveUp::TooWide:
      why = "the figure is too wide for the count by the frontier";
      break;
  }
  return shownName(name) + ": " + why + "; searching instead";
}

// The budget is fixed at this call, and `name` is copied into the callback; `io` and `control` are
// not, so both must live as long as the policy may be used.
FrontierPolicy frontierPolicy(const MemoryChoice& choice, CommandIo& io, const std::string& name,
                              SplitControl* control) {
  return {.memoryBudget = choice.budget(),
          .onFallback = [&io, name, control](const FrontierFallback& fallback) {
            const auto write = [&] {
              io.err << "soma: " << fallbackNotice(name, fallback) << '\n' << std::flush;
            };
            if (control != nullptr) {
              control->writeWithoutProgress(write);
            } else {
              write();
            }
          }};
}

}  // namespace soma::cli
