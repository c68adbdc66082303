#include "toolkit/system/text.h"

#include <gtest/gtest.h>

#include <cstring>

#include "platform/text/cp437.h"
#include "toolkit/system/memory.h"

namespace tk {
namespace {

TEST(TextTest, PadTo) {
  Str ab("AB");
  PadTo(ab, 5);
  EXPECT_EQ(ab.view(), "AB   ");
  Str twenty("ABCDEFGHIJKLMNOPQRST");
  PadTo(twenty, 13);
  EXPECT_EQ(twenty.view(), "ABCDEFGHIJKLM");
}

TEST(TextTest, CapacityCutsOnAssignment) {
  Text<8> code;
  code = "ABCDEFGHIJK";
  EXPECT_EQ(code.view(), "ABCDEFGH");
  // The new text takes its own capacity of 4, not the source's 255, so the later Append finds no
  // room and changes nothing.
  Str longer("0123456789");
  Text<4> small(longer);
  EXPECT_EQ(small.view(), "0123");
  small.Append("xyz");
  EXPECT_EQ(small.size(), 4u);
}

TEST(TextTest, UpperCaseLeavesAccentedLetters) {
  Str t("été à l'île"_cp);
  UpperCase(t);
  EXPECT_EQ(t.view(), "éTé à L'îLE"_cp);
}

TEST(TextTest, IntToText) {
  // A width of 300 is first limited to 255, which leaves 252 blanks before the three characters of
  // "-12". A negative width, or one below the length of the number, adds no blanks.
  struct Case {
    int32_t value;
    int width;
    std::string expected;
  } cases[] = {{-5, 3, " -5"}, {42, 0, "42"}, {12345, 3, "12345"}, {0, 2, " 0"},
               {-2147483647 - 1, 0, "-2147483648"}, {7, -3, "7"},
               {12, 40, "                                      12"},
               {-12, 300, std::string(252, ' ') + "-12"}};  // as wide as a text can be
  for (const auto& c : cases)
    EXPECT_EQ(IntToText(c.value, c.width).view(), c.expected) << c.value << "/" << c.width;
}

TEST(TextTest, MeasureText) {
  struct Case {
    std::string text;
    int lines, longest;
  } cases[] = {
      {"", 1, 0},
      {"ab\rcde", 2, 3},
      {"abc\r", 2, 3},
      {"a\nb", 1, 3},  // a line feed is a character like any other
      {"\r\r", 3, 0},
  };
  for (const auto& c : cases) {
    TextMeasure m = MeasureText(c.text);
    EXPECT_EQ(m.lines, c.lines) << c.text;
    EXPECT_EQ(m.longest, c.longest) << c.text;
  }
}

TEST(MemoryTest, HeapTexts) {
  size_t before = BytesInUse();
  HeapText* empty = NewText("");
  ASSERT_NE(empty, nullptr);
  EXPECT_EQ(BytesInUse() - before, 1u);
  HeapText* t = NewText("abc");
  EXPECT_EQ(TextOf(t), "abc");
  DisposeText(t);
  DisposeText(empty);
  DisposeText(nullptr);
  EXPECT_EQ(BytesInUse(), before);
  HeapText* room = NewEmptyText(20);  // capacity + 1 bytes, holding the empty text
  ASSERT_NE(room, nullptr);
  EXPECT_EQ(BytesInUse() - before, 21u);
  EXPECT_EQ(TextOf(room), "");
  // The size is given by hand as 20 + 1, because the text inside is empty and its length says
  // nothing about the room reserved.
  FreeBlock(room, 21);
  EXPECT_EQ(BytesInUse(), before);
}

TEST(MemoryTest, BudgetMakesAllocationReturnNone) {
  SetMemoryBudget(BytesInUse() + 10);
  // Of the 10 bytes of headroom the first block takes 8, so a second block of 8 no longer fits.
  void* a = AllocBlock(8);
  EXPECT_NE(a, nullptr);
  EXPECT_EQ(AllocBlock(8), nullptr);
  FreeBlock(a, 8);
  SetMemoryBudget(std::nullopt);
}

TEST(MemoryTest, MoveBlockOverlapsBothWays) {
  char up[] = "0123456789";
  // Source and target share two bytes. A plain forward copy would read bytes it had already
  // overwritten and give "0120120189".
  MoveBlock(up, up + 3, 5);
  EXPECT_STREQ(up, "0120123489");
  char down[] = "0123456789";
  MoveBlock(down + 3, down, 5);
  EXPECT_STREQ(down, "3456756789");
  MoveBlock(down, down + 1, 0);
  EXPECT_STREQ(down, "3456756789");
}

}  // namespace
}  // namespace tk
