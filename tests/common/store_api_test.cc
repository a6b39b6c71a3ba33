// SPDX-License-Identifier: Apache-2.0
// Store reads into caller buffers, store writes, and the KVD_ ceremony's
// log lines.
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "common/api.h"
#include "common/store.h"
#include "harness/harness.h"

namespace {

// The area is filled with 'x' before each read, so a byte that should have been cleared and a byte
// that should have been left alone both show. The size counts the terminator: 5 leaves room for
// four characters, "auto", and 1 for the empty text, which still counts as found.
TEST(Store, ReadItemSizes) {
  kvdtest::SetItem("dial_mode", "auto_dial");
  struct Case {
    int size;
    bool found;
    const char* want;
  };
  const Case cases[] = {
      {64, true, "auto_dial"}, {10, true, "auto_dial"}, {5, true, "auto"}, {1, true, ""}};
  for (const Case& c : cases) {
    // One byte more than the largest size, so that area[c.size] is still inside the array when the
    // size is 64.
    char area[65];
    std::memset(area, 'x', sizeof area);
    EXPECT_EQ(kvd::ReadItem("dial_mode", area, c.size), c.found) << c.size;
    EXPECT_STREQ(area, c.want) << c.size;
    // Starts at the end of the expected text: everything from there up to the size must be zero,
    // not just the terminator.
    for (int i = static_cast<int>(std::strlen(c.want)); i < c.size; ++i)
      ASSERT_EQ(area[i], '\0') << "zeroed up to the size: " << c.size;
    EXPECT_EQ(area[c.size], 'x') << "nothing past the size: " << c.size;
  }
  char area[16];
  std::memset(area, 'x', sizeof area);
  // Without a size the whole array counts, and a missing item clears all 16 bytes.
  EXPECT_FALSE(kvd::ReadItem("no_such_item", area));
  EXPECT_EQ(std::string(area, sizeof area), std::string(sizeof area, '\0'));
  char kept[4] = "old";
  // With size 0 there is no room even for a terminator, so the read fails although the item
  // exists, and the buffer keeps its text.
  EXPECT_FALSE(kvd::ReadItem("dial_mode", kept, 0));
  EXPECT_STREQ(kept, "old");
}

TEST(Store, ReadIntoLeavesTheBufferOnFailureAndReadLessOneKeepsTheLastByte) {
  kvdtest::SetItem("dial_mode", "auto_dial");
  struct Case {
    int size;
    kvd::Cut cut;
    bool found;
    const char* want;
  };
  // kLessOne reads with one byte less than the size: 8 becomes 7, six characters and a terminator,
  // hence "auto_d". Size 1 becomes 0, which fails like a plain size of 0.
  const Case cases[] = {
      {8, kvd::Cut::kWhole, true, "auto_di"},    {8, kvd::Cut::kLessOne, true, "auto_d"},
      {1, kvd::Cut::kWhole, true, ""},           {1, kvd::Cut::kLessOne, false, "xxxxxxxxx"},
      {0, kvd::Cut::kWhole, false, "xxxxxxxxx"},
  };
  for (const Case& c : cases) {
    char area[10];
    std::memset(area, 'x', sizeof area - 1);
    // A failed read must leave the nine x's; this terminator lets them be compared as a string.
    area[sizeof area - 1] = '\0';
    EXPECT_EQ(kvd::ReadInto("dial_mode", area, c.size, c.cut), c.found) << c.size;
    EXPECT_STREQ(area, c.want) << c.size;
  }
  char kept[10] = "old";
  EXPECT_FALSE(kvd::ReadInto("no_such_item", kept, sizeof kept));
  EXPECT_STREQ(kept, "old");
  EXPECT_FALSE(kvd::ReadInto("dial_mode", nullptr, 8));

  char area[8];
  std::memset(area, 'x', sizeof area);
  EXPECT_TRUE(kvd::ReadItemLessOne("dial_mode", area));
  EXPECT_STREQ(area, "auto_d") << "read with 7 into 8 bytes";
  EXPECT_EQ(area[7], '\0');
  std::memset(area, 'x', sizeof area);
  // Unlike ReadInto, a failed ReadItemLessOne clears the caller's whole array.
  EXPECT_FALSE(kvd::ReadItemLessOne("no_such_item", area));
  EXPECT_EQ(std::string(area, sizeof area), std::string(sizeof area, '\0'));
}

TEST(Store, WritesTheTextOrTheGivenLength) {
  EXPECT_TRUE(kvd::WriteItem("lcd_brightness", "80"));
  EXPECT_EQ(kvdtest::GetItem("lcd_brightness"), "80");
  EXPECT_TRUE(kvd::WriteItemSized("lock_state", "12345", 3));
  EXPECT_EQ(kvdtest::GetItem("lock_state"), "123");
  EXPECT_TRUE(kvd::SaveItems());
  // A null text is refused before the stored value is touched: "80" from the first write is still
  // there.
  EXPECT_FALSE(kvd::WriteItem("lcd_brightness", nullptr));
  EXPECT_EQ(kvdtest::GetItem("lcd_brightness"), "80");
}

TEST(ApiCall, EnterLineResultLinesAndCodes) {
  {
    kvd::ApiCall call("KVD_Example");
    // Refused gives 1 and writes no line: the five lines expected below are the enter line and one
    // for each Done.
    EXPECT_EQ(call.Refused(), 1);
    EXPECT_EQ(call.Done(0), 0);
    EXPECT_EQ(call.Done(9999, "language", "de"), 1);
    EXPECT_EQ(call.Done(1001, "mode", 2), 1);
    EXPECT_EQ(call.Done(0, "text", nullptr), 0);
  }
  const std::vector<std::string> want = {
      "KVD_Example enter",           "KVD_Example ,err=0",      "KVD_Example language=de,err=9999",
      "KVD_Example mode=2,err=1001", "KVD_Example text=,err=0",
  };
  EXPECT_EQ(kvdtest::LogMessages(), want);
  std::vector<kvdtest::LogRecord> records = kvdtest::ReadLog();
  ASSERT_FALSE(records.empty());
  EXPECT_EQ(records[0].module, "Device_UI_SDK");
  EXPECT_EQ(records[0].level, 6);
  EXPECT_EQ(kvd::ApiResult(0), 0);
  EXPECT_EQ(kvd::ApiResult(-1), 1);
}

}  // namespace
