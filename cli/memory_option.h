// The memory a count by frontiers may hold (`--memory SIZE` on count, solve and draw), and
// what the command line says when that count gives up and the search counts instead.
//
// A SIZE is a number of bytes, or a number with K, M, G or T after it (powers of 1024, with
// or without "iB"): 512M, 1.5G, 2GiB. Without --memory the budget is the smaller of 1.5 GiB,
// half the machine's memory and half the address space a limit leaves the process (ulimit
// -v), so that the tables and everything else fit in what it has; a SIZE beyond the
// machine's memory is refused.
//
//   soma: box.txt: the count needs more than 1.5 GiB by the frontier; searching instead
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include <CLI/CLI.hpp>

#include "answer/figure_request.h"
#include "cli/command_io.h"

namespace soma::cli {

class SplitControl;

struct MemoryChoice {
  std::optional<std::size_t> given;  // --memory, when given

  std::size_t budget() const;
};

// The budget without --memory.
std::size_t defaultMemoryBudget();

// The machine's memory in bytes (0 when it cannot be told).
std::size_t machineMemory();

// Reads a SIZE (at most three decimals); nullopt when it is none (no number, an unknown unit,
// past 2^63 bytes).
std::optional<std::size_t> readMemorySize(std::string_view text);

// Bytes in the largest unit they fill, at most two decimals, cut rather than rounded so
// that "more than" stays true: "1.5 GiB", "512 MiB", "100 B".
std::string memoryText(std::size_t bytes);

// Adds --memory to the command.
void addMemoryOption(CLI::App& command, MemoryChoice& choice);

// The request's frontier policy for the figure named `name`: the budget chosen and, when
// the programme gives up, a line on standard error (between progress lines, through
// `control` when there is one) that says why and that the search counts instead.
FrontierPolicy frontierPolicy(const MemoryChoice& choice, CommandIo& io, const std::string& name,
                              SplitControl* control = nullptr);

// The line itself, without "soma: ".
std::string fallbackNotice(const std::string& name, const FrontierFallback& fallback);

}  // namespace soma::cli
