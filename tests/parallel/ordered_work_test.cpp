// Parallel work handed on in order: each item emitted after its own work
// and every earlier item's, on any number of threads.
#include <gtest/gtest.h>

#include <chrono>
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

INSTANTIATE_TEST_SUITE_P(Threads, OrderedWork, testing::Values(1U, 2U, 7U, 64U));

}  // namespace
}  // namespace soma
