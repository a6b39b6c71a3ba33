// SPDX-License-Identifier: Apache-2.0
// The coders called from a C translation unit.

#include <gtest/gtest.h>

#include <cstddef>

extern "C" int kvd_coding_c_caller(char* first, size_t size);

TEST(CodersFromC, EveryCoderIsCallableFromC) {
  char first[64];
  EXPECT_EQ(kvd_coding_c_caller(first, sizeof first), 0) << "first failure: " << first;
}
