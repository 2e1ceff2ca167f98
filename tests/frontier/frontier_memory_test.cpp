// The frontier count's memory budget as the allocator sees it: this program replaces operator
// new and delete to follow the bytes alive, so that what the count holds at its peak is
// measured rather than taken from its own account. It runs alone in its executable, where
// nothing else shares the allocator's counters.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstdlib>
#include <new>
#include <vector>

#include "frontier/frontier_count.h"
#include "soma/piece_set.h"
#include "soma/soma_matrix.h"

namespace {

std::atomic<std::size_t> liveBytes{0};
std::atomic<std::size_t> peakBytes{0};

// Each block starts with its size, so that an unsized delete gives back what was taken.
constexpr std::size_t kHeader = alignof(std::max_align_t);

void* takeBlock(std::size_t size) {
  void* block = std::malloc(size + kHeader);
  if (block == nullptr) {
    throw std::bad_alloc();
  }
  *static_cast<std::size_t*>(block) = size;
  const std::size_t live = liveBytes += size;
  std::size_t peak = peakBytes.load();
  while (live > peak && !peakBytes.compare_exchange_weak(peak, live)) {
  }
  return static_cast<char*>(block) + kHeader;
}

void giveBack(void* pointer) noexcept {
  if (pointer == nullptr) {
    return;
  }
  char* block = static_cast<char*>(pointer) - kHeader;
  liveBytes -= *reinterpret_cast<std::size_t*>(block);
  std::free(block);
}

}  // namespace

void* operator new(std::size_t size) {
  return takeBlock(size);
}
void* operator new[](std::size_t size) {
  return takeBlock(size);
}
void operator delete(void* pointer) noexcept {
  giveBack(pointer);
}
void operator delete[](void* pointer) noexcept {
  giveBack(pointer);
}
void operator delete(void* pointer, std::size_t) noexcept {
  giveBack(pointer);
}
void operator delete[](void* pointer, std::size_t) noexcept {
  giveBack(pointer);
}

namespace soma {
namespace {

struct Measured {
  FrontierCount count;
  std::size_t heldAtPeak = 0;  // the most the count held beyond what was alive before it
};

Measured countMeasured(const SomaMatrix& matrix, std::size_t budget) {
  FrontierLimits limits;
  limits.memoryBudget = budget;
  const std::size_t before = liveBytes.load();
  peakBytes = before;
  Measured measured;
  measured.count = countByFrontier(matrix, limits);
  measured.heldAtPeak = peakBytes.load() - before;
  return measured;
}

// The two-set 2 x 3 x 9 box's tables reach some 25 MB: from budgets that starve its first
// steps to one that holds them all, every count either comes out whole or gives up, and the
// allocator never sees it hold more than its budget. Beyond what the budget weighs, only the
// cells' order is alive (a few kilobytes of ranks).
TEST(FrontierMemoryTest, NeverHoldsMoreThanItsBudget) {
  const SomaMatrix box(Structure(2, 3, 9, true), PrePlacement(), PieceSet::fullSets(2));
  constexpr std::size_t kOrderBytes = std::size_t{16} << 10;
  bool counted = false;
  bool gaveUp = false;
  for (const std::size_t budget :
       {std::size_t{64} << 10, std::size_t{1} << 20, std::size_t{6} << 20, std::size_t{12} << 20,
        std::size_t{24} << 20, std::size_t{64} << 20}) {
    const Measured measured = countMeasured(box, budget);
    EXPECT_LE(measured.heldAtPeak, budget + kOrderBytes) << budget;
    EXPECT_LE(measured.count.peakBytes, budget) << budget;
    EXPECT_LE(measured.count.peakBytes, measured.heldAtPeak) << budget;
    if (measured.count.outcome == FrontierOutcome::Counted) {
      EXPECT_EQ(measured.count.solutions, Count128{6490644296}) << budget;
      counted = true;
    } else {
      EXPECT_EQ(measured.count.outcome, FrontierOutcome::OverBudget) << budget;
      gaveUp = true;
    }
  }
  EXPECT_TRUE(counted && gaveUp) << "the budgets no longer cover both ends";
}

}  // namespace
}  // namespace soma
