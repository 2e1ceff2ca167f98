/*
 * Chooses between a count in parts and an ordinary one, by whether the checkpoint file exists.
 */
#include "cli/checkpoint_method.h"

#include <CLI/CLI.hpp>
#include <filesystem>
#include <system_error>

namespace soma::cli {

bool countedInParts(const SplitOptions& split, CountMethod method) {
  if (split.checkpoint.empty()) {
    return false;
  }
  if (method == CountMethod::Frontier) {
    throw CLI::ValidationError("--checkpoint",
                               "keeps the parts of a search, and the count by frontiers "
                               "(--method frontier) has none; give one or the other");
  }
  std::error_code unreadable;
  // With the error code, exists does not throw: a path that cannot be examined gives false.
  return std::filesystem::exists(split.checkpoint, unreadable);
}

}  // namespace soma::cli
