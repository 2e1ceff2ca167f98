// The digits of counts past 64 bits.
#include <gtest/gtest.h>

#include "soma/count128.h"

namespace soma {
namespace {

TEST(Count128Test, WritesCountsBeyondSixtyFourBits) {
  EXPECT_EQ(toDecimal(0), "0");
  EXPECT_EQ(toDecimal(40443182120ULL), "40443182120");
  EXPECT_EQ(toDecimal(Count128{1} << 64), "18446744073709551616");
  EXPECT_EQ(toDecimal(~Count128{0}), "340282366920938463463374607431768211455");
}

}  // namespace
}  // namespace soma
