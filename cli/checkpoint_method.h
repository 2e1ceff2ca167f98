// How a count with --checkpoint is made. A checkpoint keeps the finished parts of the split
// search, so with --checkpoint every count is made by that search, in parts, whatever the
// set: one full set too, and a set the frontier programme would count. That way a run
// taken up again from a complete checkpoint answers at once, and the count is made the same
// way whether or not the frontier's states would have fitted in memory. The frontier
// programme has no parts to keep, so --method frontier with --checkpoint is refused.
#pragma once

#include "answer/figure_request.h"
#include "cli/split_control.h"

namespace soma::cli {

// Whether the count goes by the split search's parts (FigureRequest::inParts); a usage error
// for --checkpoint with --method frontier.
bool countedInParts(const SplitOptions& split, CountMethod method);

}  // namespace soma::cli
