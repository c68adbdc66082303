#include "platform/dos/text_file.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/dos/errors.h"
#include "tests/support/temp_dir.h"
#include "platform/text/cp437.h"

namespace dos {
namespace {

using test_support::TempDir;
using Lines = std::vector<std::string>;

TEST(TextFileTest, LineEndsEncodingsAndLimits) {
  std::string e = "é"_cp.data();  // 82h
  std::string longLine(300, 'x');
  std::string longUtf8;
  // Each é takes two bytes in UTF-8, 600 in all. The limit counts characters after conversion, so
  // 255 bytes of 82h are expected; a cut at 255 raw bytes would leave only 127 whole letters.
  for (int i = 0; i < 300; ++i) longUtf8 += "é";
  struct Case {
    const char* label;
    std::string bytes;
    Lines lines;
    bool utf8;
  } cases[] = {
      {"CR LF", "un\r\ndeux\r\n", {"un", "deux"}, false},
      {"LF", "un\ndeux\n", {"un", "deux"}, false},
      {"lone CR", "un\rdeux", {"un", "deux"}, false},
      {"no final line end", "un\r\ndeux", {"un", "deux"}, false},
      {"empty file", "", {}, false},
      {"one empty line", "\r\n", {""}, false},
      {"empty lines kept", "a\n\n\nb\n", {"a", "", "", "b"}, false},
      {"Ctrl-Z ends the file", "un\r\n\x1a" "deux\r\n", {"un"}, false},
      {"Ctrl-Z inside a line", "un\x1a" "deux", {"un"}, false},
      {"UTF-8", "élève\r\nà côté\n", {cp437::FromUtf8("élève"), cp437::FromUtf8("à côté")}, true},
      {"code page 437", e + "l" + e + "ve\n", {e + "l" + e + "ve"}, false},
      {"UTF-8 byte-order mark", "\xef\xbb\xbf#\r\nélève\n", {"#", cp437::FromUtf8("élève")}, true},
      {"byte-order mark alone", "\xef\xbb\xbf", {}, true},
      {"invalid UTF-8 is code page 437", "\xc3\xa9 \x82\n", {"\xc3\xa9 \x82"}, false},
      {"ASCII only", "plain\n", {"plain"}, false},
      {"long line", longLine + "\nnext\n", {std::string(255, 'x'), "next"}, false},
      {"long UTF-8 line", longUtf8 + "\nnext", {std::string(255, '\x82'), "next"}, true},
  };
  TempDir tmp;
  for (const auto& c : cases) {
    std::string path = tmp.Write("case.txt", c.bytes);
    Lines lines;
    EXPECT_EQ(ReadTextLines(path, lines), 0) << c.label;
    EXPECT_EQ(lines, c.lines) << c.label;
    // ReadTextLines keeps its reader to itself, so a second one opens the same file to tell the
    // encoding.
    TextReader reader;
    ASSERT_EQ(reader.Open(path), 0);
    EXPECT_EQ(reader.IsUtf8(), c.utf8) << c.label;
  }
}

// UTF-16 is read through its own line ends, with its byte 1Ah inside characters; a
// Windows-1252 file by its own letters.
TEST(TextFileTest, Utf16AndWindows1252Files) {
  auto utf16 = [](std::u16string_view text, bool little) {
    std::string out;
    for (char16_t u : std::u16string(u"\uFEFF") + std::u16string(text)) {
      char a = char(u & 0xFF), b = char(u >> 8);
      out += little ? std::string{a, b} : std::string{b, a};
    }
    return out;
  };
  const std::u16string text = u"{#1\r\n\u011A\u00E9t\u00E9\rdeux\n\r\nfin\x1A" u"apr\u00E8s";
  const Lines lines = {"{#1", "?" + cp437::FromUtf8("été"), "deux", "", "fin"};
  TempDir tmp;
  for (bool little : {true, false}) {
    Lines got;
    EXPECT_EQ(ReadTextLines(tmp.Write("u16.txt", utf16(text, little)), got), 0);
    EXPECT_EQ(got, lines) << little;
    TextReader reader;
    ASSERT_EQ(reader.Open(tmp / "u16.txt"), 0);
    EXPECT_EQ(reader.encoding(), little ? cp437::Encoding::Utf16Le : cp437::Encoding::Utf16Be);
  }
  Lines got;
  EXPECT_EQ(ReadTextLines(tmp.Write("ansi.txt", "pi\xE8" "ce\r\ncarr\xE9" "e\r\n"), got), 0);
  EXPECT_EQ(got, (Lines{cp437::FromUtf8("pièce"), cp437::FromUtf8("carrée")}));
  // A line cut to its limit in UTF-16 as in the other encodings.
  EXPECT_EQ(ReadTextLines(tmp.Write("long.txt", utf16(std::u16string(300, u'\u00E9'), true)), got), 0);
  EXPECT_EQ(got, Lines{std::string(255, '\x82')});
}

TEST(TextFileTest, LinesAcrossTheReadBuffer) {
  // CR LF pairs and UTF-8 sequences cut by the 4096-byte reads.
  std::string bytes;
  Lines expected;
  for (int i = 0; bytes.size() < 20000; ++i) {
    // The run of 0 to 36 letters and the growing number shift each line against the buffer edges,
    // so that the cuts fall at varying places in a line.
    std::string line = std::string(size_t(i % 37), 'a') + "é" + std::to_string(i);
    bytes += line + "\r\n";
    expected.push_back(cp437::FromUtf8(line));
  }
  TempDir tmp;
  Lines lines;
  ASSERT_EQ(ReadTextLines(tmp.Write("big.txt", bytes), lines), 0);
  EXPECT_EQ(lines, expected);
}

TEST(TextFileTest, Failures) {
  TempDir tmp;
  Lines lines;
  EXPECT_EQ(ReadTextLines(tmp / "missing.txt", lines), kFileNotFound);
  EXPECT_EQ(ReadTextLines(tmp / "missing/x.txt", lines), kPathNotFound);
  EXPECT_EQ(ReadTextLines(tmp.path(), lines), kAccessDenied);
  // Stored in one case and asked for in another: the opening must find it all the same.
  tmp.Write("Case.TXT", "found\n");
  EXPECT_EQ(ReadTextLines(tmp / "case.txt", lines), 0);
  EXPECT_EQ(lines, Lines{"found"});

  // A file that opens but cannot be read: the reading of /proc/self/mem at 0 fails.
  TextReader reader;
  ASSERT_EQ(reader.Open("/proc/self/mem"), 0);
  // A failed read is not the end: were this true, a loop on AtEnd would stop without ever seeing
  // the error.
  EXPECT_FALSE(reader.AtEnd());
  std::string line = "old";
  EXPECT_NE(reader.ReadLine(line), 0);
  EXPECT_EQ(line, "");
  TextReader closed;
  EXPECT_TRUE(closed.AtEnd());
}

}  // namespace
}  // namespace dos

namespace dos {
namespace {

// No parameter or file makes a program read for ever: a text file larger than any of the
// suite's, or a device without end, is refused at its opening.
TEST(TextFileTest, FilesAboveTheBoundAreRefused) {
  TempDir tmp;
  std::string line = "ligne de texte\r\n";
  std::string atBound;
  while (atBound.size() + line.size() <= kMaxTextFileSize) atBound += line;
  // The line is 16 bytes, so 65536 of them fill the 1048576 bytes exactly and this adds nothing;
  // it matters only if the line or the bound changes.
  atBound += std::string(kMaxTextFileSize - atBound.size(), 'x');
  struct Case {
    const char* label;
    std::string path;
    int code;
  } cases[] = {
      {"exactly at the bound", tmp.Write("at.txt", atBound), 0},
      {"one byte more", tmp.Write("over.txt", atBound + "y"), kTextTooLarge},
      // Not UTF-8 from the first byte: the encoding is known at once, the size still counts.
      {"code page 437", tmp.Write("cp.txt", "\x82" + atBound), kTextTooLarge},
      {"after a Ctrl-Z nothing is read", tmp.Write("z.txt", "fin\x1a" + atBound + atBound), 0},
      {"a device without end", "/dev/zero", kTextTooLarge},
  };
  for (const Case& c : cases) {
    TextReader reader;
    EXPECT_EQ(reader.Open(c.path), c.code) << c.label;
    // A refused file leaves the reader closed, which counts as at the end, while each accepted
    // file still has its first line waiting.
    EXPECT_TRUE(reader.AtEnd() == (c.code != 0)) << c.label << ": a refused file gives no line";
  }
  Lines lines;
  EXPECT_EQ(ReadTextLines("/dev/zero", lines), kTextTooLarge);
  EXPECT_TRUE(lines.empty());
}

}  // namespace
}  // namespace dos
