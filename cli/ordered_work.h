// Parallel inside, ordered outside: work items done on several threads,
// their results handed on in the order of the items.
//
// work(i) runs on some worker thread, at most `jobs` at a time; emit(i) runs
// on the calling thread, for i = 0, 1, 2, ..., each as soon as item i and
// every item before it are done. So the output of a long list starts with
// the first item, and a slow item holds back only what comes after it.
// An exception thrown by work(i) is rethrown by the caller in place of
// emit(i), after the workers have stopped.
#pragma once

#include <cstddef>
#include <functional>

namespace soma::cli {

void runInOrder(std::size_t count, unsigned jobs, const std::function<void(std::size_t)>& work,
                const std::function<void(std::size_t)>& emit);

// Every core, or 1 when the system does not say.
unsigned defaultJobs();

}  // namespace soma::cli
