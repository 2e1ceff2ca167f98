// Parallel work handed on in order: each item emitted after its own work
// and every earlier item's, on any number of threads; output handed on in
// pieces as it comes, in item order, within the pace; a stop from the tick or
// from an emit.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <vector>

#include "parallel/ordered_work.h"

namespace soma {
namespace {

class OrderedWork : public testing::TestWithParam<unsigned> {};

// Later items finish first (they sleep less), yet come out in order.
TEST_P(OrderedWork, EmitsInItemOrderAfterTheWork) {
  constexpr std::size_t kItems = 24;
  std::vector<int> done(kItems, 0);
  std::vector<std::size_t> emitted;
  std::mutex doneMutex;
  runInOrder(
      kItems, GetParam(),
      [&](std::size_t item) {
        std::this_thread::sleep_for(std::chrono::milliseconds(kItems - item));
        const std::lock_guard lock(doneMutex);
        done[item] = 1;
      },
      [&](std::size_t item) {
        const std::lock_guard lock(doneMutex);
        for (std::size_t earlier = 0; earlier <= item; ++earlier) {
          EXPECT_EQ(done[earlier], 1) << item;
        }
        emitted.push_back(item);
      });
  std::vector<std::size_t> expected(kItems);
  for (std::size_t item = 0; item < kItems; ++item) {
    expected[item] = item;
  }
  EXPECT_EQ(emitted, expected);
}

TEST_P(OrderedWork, RethrowsAFailureInPlaceOfItsItem) {
  std::vector<std::size_t> emitted;
  EXPECT_THROW(runInOrder(
                   10, GetParam(),
                   [](std::size_t item) {
                     if (item == 3) {
                       throw std::runtime_error("item 3");
                     }
                   },
                   [&](std::size_t item) { emitted.push_back(item); }),
               std::runtime_error);
  EXPECT_EQ(emitted, (std::vector<std::size_t>{0, 1, 2}));
}

// Every item puts its words in several pieces, the later items faster: they come out in the
// items' order, and each item whole once, after its words.
TEST_P(OrderedWork, HandsOnPiecesInItemOrderWithinThePace) {
  constexpr std::uint32_t kItems = 40;
  constexpr std::uint32_t kPieces = 6;
  std::vector<std::uint32_t> emitted;
  std::vector<std::uint32_t> wholes;
  OrderedPlan plan;
  plan.count = kItems;
  plan.jobs = GetParam();
  plan.itemsAhead = 3;
  plan.waitingWords = 8;
  plan.waitingPerItem = 4;
  plan.work = [](std::size_t item, OrderedOutlet& outlet) {
    for (std::uint32_t piece = 0; piece < kPieces; ++piece) {
      std::vector<std::uint32_t> words = {static_cast<std::uint32_t>(item), piece};
      outlet.put(words);
      EXPECT_TRUE(words.empty());
      std::this_thread::sleep_for(std::chrono::microseconds(10 * (kItems - item)));
    }
    return true;
  };
  plan.emit = [&](std::size_t item, std::span<const std::uint32_t> words, bool whole) {
    emitted.insert(emitted.end(), words.begin(), words.end());
    if (whole) {
      wholes.push_back(static_cast<std::uint32_t>(item));
      EXPECT_EQ(emitted.size(), 2 * kPieces * (item + 1)) << item;
    }
    return true;
  };
  runOrdered(plan);
  std::vector<std::uint32_t> expected;
  std::vector<std::uint32_t> items;
  for (std::uint32_t item = 0; item < kItems; ++item) {
    for (std::uint32_t piece = 0; piece < kPieces; ++piece) {
      expected.insert(expected.end(), {item, piece});
    }
    items.push_back(item);
  }
  EXPECT_EQ(emitted, expected);
  EXPECT_EQ(wholes, items);
}

// A slow emit lets the workers run ahead until the pace holds them: the words put and not yet
// emitted never pass what may wait (the others' items' and the head item's own), what is being
// handed on (a quarter of what may wait) and a piece per worker put as the last room went; and
// each piece comes back empty with its room.
TEST_P(OrderedWork, HoldsNoMoreOutputThanThePaceAllows) {
  constexpr std::size_t kItems = 30;
  constexpr std::size_t kPieces = 50;
  constexpr std::size_t kPieceWords = 2;
  std::atomic<std::int64_t> held{0};
  std::atomic<std::int64_t> mostHeld{0};
  std::atomic<std::size_t> roomLost{0};
  std::vector<std::uint32_t> emitted;
  OrderedPlan plan;
  plan.count = kItems;
  plan.jobs = GetParam();
  plan.waitingWords = 40;
  plan.waitingPerItem = 60;
  plan.work = [&](std::size_t item, OrderedOutlet& outlet) {
    std::vector<std::uint32_t> words;
    words.reserve(kPieceWords);
    for (std::size_t piece = 0; piece < kPieces; ++piece) {
      words.assign(kPieceWords, static_cast<std::uint32_t>(item));
      outlet.put(words);
      roomLost += words.capacity() < kPieceWords ? 1 : 0;
      const std::int64_t now = held += kPieceWords;
      std::int64_t most = mostHeld;
      while (now > most && !mostHeld.compare_exchange_weak(most, now)) {
      }
    }
    return true;
  };
  plan.emit = [&](std::size_t, std::span<const std::uint32_t> words, bool) {
    held -= static_cast<std::int64_t>(words.size());
    emitted.insert(emitted.end(), words.begin(), words.end());
    std::this_thread::sleep_for(std::chrono::microseconds(20));
    return true;
  };
  runOrdered(plan);
  const auto bound =
      static_cast<std::int64_t>(plan.waitingWords + plan.waitingPerItem + plan.waitingWords / 4 +
                                std::min<std::size_t>(GetParam(), kItems) * kPieceWords);
  EXPECT_LE(mostHeld.load(), bound);
  EXPECT_EQ(roomLost.load(), 0U);
  ASSERT_EQ(emitted.size(), kItems * kPieces * kPieceWords);
  for (std::size_t at = 0; at < emitted.size(); ++at) {
    ASSERT_EQ(emitted[at], at / (kPieces * kPieceWords)) << at;
  }
}

// A stop from the tick or from an emit. The items from 3 on end only on the stop (or after two
// seconds, without it): the items running see the flag, no item starts after it, and nothing
// more is emitted.
TEST_P(OrderedWork, AStopFromTheTickOrAnEmitEndsTheRun) {
  constexpr std::size_t kItems = 200;
  for (const bool byEmit : {false, true}) {
    SCOPED_TRACE(byEmit);
    std::atomic<std::size_t> started{0};
    std::atomic<std::size_t> sawNoStop{0};
    std::vector<std::size_t> emitted;
    OrderedPlan plan;
    plan.count = kItems;
    plan.jobs = GetParam();
    plan.every = std::chrono::milliseconds(5);
    plan.work = [&](std::size_t item, OrderedOutlet& outlet) {
      ++started;
      if (byEmit && item < 3) {
        return true;
      }
      const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(2);
      while (!outlet.stopFlag() && std::chrono::steady_clock::now() < until) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
      }
      sawNoStop += outlet.stopFlag() ? 0 : 1;
      return false;
    };
    plan.emit = [&](std::size_t item, std::span<const std::uint32_t>, bool) {
      emitted.push_back(item);
      return !byEmit || item < 2;
    };
    int ticks = 0;
    if (!byEmit) {
      plan.tick = [&ticks] { return ++ticks < 3; };
    }
    runOrdered(plan);
    EXPECT_EQ(sawNoStop.load(), 0U);
    EXPECT_LE(started.load(), GetParam() + (byEmit ? 3U : 0U));
    if (byEmit) {
      EXPECT_EQ(emitted, (std::vector<std::size_t>{0, 1, 2}));
    } else {
      EXPECT_TRUE(emitted.empty());
      EXPECT_GE(ticks, 3);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Threads, OrderedWork, testing::Values(1U, 2U, 7U, 64U));

}  // namespace
}  // namespace soma
