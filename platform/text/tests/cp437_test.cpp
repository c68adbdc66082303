#include "platform/text/cp437.h"

#include <gtest/gtest.h>

#include <string>

namespace cp437 {
namespace {

TEST(Cp437Test, RoundTripsFrenchText) {
  EXPECT_EQ("é"_cp, "\x82");
  EXPECT_EQ(ToUtf8("Répertoire"_cp), "Répertoire");
  EXPECT_EQ(FromUtf8("Léa ½"), "L\x82" "a \xAB");
  EXPECT_EQ(FromUtf8("œ"), "?");
  EXPECT_TRUE(LooksLikeUtf8("Léa"));
  EXPECT_FALSE(LooksLikeUtf8("L\x82" "a"));
  EXPECT_FALSE(LooksLikeUtf8("plain"));
  EXPECT_EQ(FromFileBytes("L\x82" "a"), "L\x82" "a");
}

// Every byte has its own character, so that any file written in UTF-8 reads back the same.
TEST(Cp437Test, EveryByteRoundTripsThroughUnicodeAndUtf8) {
  for (int c = 1; c < 256; ++c) {
    SCOPED_TRACE(c);
    const std::string byte(1, char(c));
    EXPECT_EQ(FromUnicode(ToUnicode(uint8_t(c))), c);
    EXPECT_EQ(FromUtf8(ToUtf8(byte)), byte);
  }
  EXPECT_EQ(FromUnicode(U'œ'), -1);
  EXPECT_EQ(FromUnicode(U'€'), -1);
}

TEST(Cp437Test, Utf8DecodingRefusesWhatIsNotUtf8) {
  struct Case {
    const char* what;
    std::string bytes;
    long code;      // of the first sequence; -1: refused
    size_t length;  // bytes it advanced
  } cases[] = {
      {"ASCII", "a", 'a', 1},
      {"two bytes", "é", 0xE9, 2},
      {"three bytes", "€", 0x20AC, 3},
      {"four bytes", "\xF0\x9F\x98\x80", 0x1F600, 4},
      {"a lone continuation byte", "\x80", -1, 1},
      {"cut short", "\xC3", -1, 1},
      {"a bad continuation", "\xC3" "a", -1, 1},
      {"an overlong form", "\xC0\xAF", -1, 1},
      {"a surrogate", "\xED\xA0\x80", -1, 1},
      {"beyond U+10FFFF", "\xF4\x90\x80\x80", -1, 1},
      {"a code page 437 byte", "\x82" "a", -1, 1},
  };
  for (const Case& c : cases) {
    size_t i = 0;
    EXPECT_EQ(DecodeUtf8(c.bytes.data(), c.bytes.size(), i), c.code) << c.what;
    EXPECT_EQ(i, c.length) << c.what;
  }
}

TEST(Cp437Test, LostCharactersAreToldAndGlyphsShowTheControlPictures) {
  std::u32string lost;
  EXPECT_EQ(FromUtf8("cœur €\xFF", &lost), "c?ur ??");
  EXPECT_EQ(lost, (std::u32string{U'œ', U'€', U'\uFFFD'}));
  EXPECT_EQ(GlyphsToUtf8(std::string("\x01\x00\x7F" "a", 4)), "☺ ⌂a");
  EXPECT_EQ(ToUtf8("\x01"), "\x01") << "as text, a control character stays itself";
}

}  // namespace
}  // namespace cp437
