#include "platform/text/encoding.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/text/cp437.h"

namespace cp437 {
namespace {

std::string Utf16(std::u16string_view text, bool little, bool mark = true) {
  std::string out;
  auto put = [&](char16_t u) {
    char a = char(u & 0xFF), b = char(u >> 8);
    out += little ? std::string{a, b} : std::string{b, a};
  };
  if (mark) put(0xFEFF);
  for (char16_t u : text) put(u);
  return out;
}

// The same French line in each encoding a teacher's editor may save, and what is read.
TEST(EncodingTest, EachEncodingOfAFrenchLine) {
  const std::string cp = FromUtf8("À côté, l'élève colorie la pièce carrée");
  struct Case {
    const char* label;
    std::string bytes;
    Encoding encoding;
    std::string text;  // code page 437
  } cases[] = {
      {"UTF-8", "À côté, l'élève colorie la pièce carrée", Encoding::Utf8, cp},
      {"code page 437", cp, Encoding::Cp437, cp},
      {"Windows-1252", "\xC0 c\xF4t\xE9, l'\xE9l\xE8ve colorie la pi\xE8" "ce carr\xE9" "e",
       Encoding::Windows1252, cp},
      {"ISO-8859-1 is read as Windows-1252", "\xE9t\xE9", Encoding::Windows1252, FromUtf8("été")},
      {"UTF-16 little-endian", Utf16(u"À côté, l'élève colorie la pièce carrée", true),
       Encoding::Utf16Le, cp},
      {"UTF-16 big-endian", Utf16(u"À côté, l'élève colorie la pièce carrée", false),
       Encoding::Utf16Be, cp},
      {"ASCII", "plain", Encoding::Cp437, "plain"},
      // é (82h) of the PC beside α (E0h): a DOS file, whatever else it holds.
      {"letters of both stay code page 437", "\x82\xE0", Encoding::Cp437, "\x82\xE0"},
      // Box drawing of an old help file is not Windows-1252's capitals.
      {"box drawing stays code page 437", "\xC9\xCD\xBB\xBA\xC8\xBC", Encoding::Cp437,
       "\xC9\xCD\xBB\xBA\xC8\xBC"},
      {"Windows quotes and dashes", "l\x92\xE9t\xE9 \x96 \x85", Encoding::Windows1252,
       FromUtf8("l?été ? ?")},
      {"UTF-8 cut at the end is not UTF-8", "caf\xC3", Encoding::Cp437, "caf\xC3"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    EXPECT_EQ(DetectEncoding(c.bytes), c.encoding);
    EXPECT_EQ(FromFileBytes(c.bytes), c.text);
  }
}

TEST(EncodingTest, ScanInPiecesAgreesWithTheWhole) {
  const std::string bytes = "un \xC3\xA9t\xC3\xA9 \xE2\x82\xAC";  // été €
  for (size_t cut = 0; cut <= bytes.size(); ++cut) {
    EncodingScan scan;
    scan.Add(bytes.substr(0, cut));
    scan.Add(bytes.substr(cut));
    EXPECT_EQ(scan.Result(), Encoding::Utf8) << cut;
  }
}

TEST(EncodingTest, LostCharactersAndUtf16WithoutItsMark) {
  std::u32string lost;
  EXPECT_EQ(Decode("\x9C\x80", Encoding::Windows1252, &lost), "??");
  EXPECT_EQ(lost, U"œ€");
  lost.clear();
  // A surrogate pair, then a lone high surrogate.
  EXPECT_EQ(Decode(Utf16(u"a\U0001F600b\xD800", true, false), Encoding::Utf16Le, &lost), "a?b?");
  EXPECT_EQ(lost, U"\U0001F600\uFFFD");

  EncodingScan scan;
  scan.Add(Utf16(u"F=f01.pcx\r\nN=1\r\n", true, false));
  EXPECT_TRUE(scan.LooksLikeUtf16());
  EXPECT_EQ(scan.Result(), Encoding::Cp437);
  EncodingScan plain;
  plain.Add("F=f01.pcx\r\n");
  EXPECT_FALSE(plain.LooksLikeUtf16());
  EXPECT_FALSE(plain.HasWindowsLetters());
}

}  // namespace
}  // namespace cp437
