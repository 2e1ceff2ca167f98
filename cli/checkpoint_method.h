// How a count with --checkpoint is made. A checkpoint keeps the finished parts of the split
// search, so a checkpoint that exists is taken up by that search, in parts, whatever the set:
// a run taken up again from a complete checkpoint answers at once, without counting by
// frontiers again first. Without one yet, the count goes as it would without --checkpoint: a
// count that needs no search in parts (one full set, a set the frontier programme counts
// within its budget) takes less time than a checkpoint would save, and leaves none; a search
// that runs, the frontier's fallback included, writes it. The frontier programme has no parts
// to keep, so --method frontier with --checkpoint is refused.
#pragma once

#include "answer/figure_request.h"
#include "cli/split_control.h"

namespace soma::cli {

// Whether the count goes by the split search's parts (FigureRequest::inParts); a usage error
// for --checkpoint with --method frontier.
bool countedInParts(const SplitOptions& split, CountMethod method);

}  // namespace soma::cli
