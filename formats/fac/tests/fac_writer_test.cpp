// A .fac written from pairs reads back as the same records.
#include "formats/fac/fac_writer.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "platform/text/cp437.h"
#include "tests/support/temp_dir.h"

namespace fac {
namespace {

using Texts = std::vector<std::pair<std::string, std::string>>;

std::vector<Pair> PairsOf(const Texts& texts) {
  std::vector<Pair> pairs;
  for (const auto& [left, right] : texts) pairs.push_back({tk::Str(left), tk::Str(right)});
  return pairs;
}

// Every record of the file, in file order, as the program takes them out of its pool.
Texts ReadBack(const std::string& path) {
  Pool pool = ReadPool(path);
  EXPECT_NE(pool, nullptr);
  Texts out;
  Pair pair;
  while (pool && TakeRecord(*pool, 1, pair)) out.emplace_back(pair.left.str(), pair.right.str());
  if (pool) {
    EXPECT_EQ(pool->Count(), 0) << "lines outside the records";
  }
  return out;
}

std::string AllHighBytes() {
  std::string s;
  for (int c = 0x80; c <= 0xFF; ++c) s += char(c);
  return s;
}

TEST(FacWriterTest, WrittenPairsReadBackAsTheSameRecords) {
  struct Case {
    const char* name;
    Texts written;
    std::string title;
    Texts read;  // what the reader gives back
  } cases[] = {
      {"plain pairs", {{"3x4", "12"}, {"5x5", "25"}, {"6x7", "42"}}, "", {{"3x4", "12"}, {"5x5", "25"}, {"6x7", "42"}}},
      {"blanks the reader removes", {{" 3 x 4 ", "12"}, {"1 / 2", "0,5 "}}, "tables de multiplication",
       {{"3x4", "12"}, {"1/2", "0,5"}}},
      {"accents and every high byte", {{std::string("été"_cp), std::string("½"_cp)}, {AllHighBytes(), "#"}}, "",
       {{std::string("été"_cp), std::string("½"_cp)}, {AllHighBytes(), "#"}}},
      {"texts that look like markers further on", {{"a{#", "}"}}, "{#1", {{"a{#", "}"}}},
      {"no pair", {}, "vide", {}},
      {"texts of 255 characters", {{std::string(255, 'g'), std::string(255, 'd')}}, "",
       {{std::string(255, 'g'), std::string(255, 'd')}}},
  };
  test_support::TempDir dir;
  for (const Case& c : cases) {
    const std::vector<Pair> pairs = PairsOf(c.written);
    ASSERT_EQ(Problem(pairs, c.title), std::nullopt) << c.name;
    ASSERT_TRUE(Write(dir / "ex.fac", pairs, c.title)) << c.name;
    EXPECT_EQ(ReadBack(dir / "ex.fac"), c.read) << c.name;
  }
}

TEST(FacWriterTest, TheBytesAreTheBundledFilesOwn) {
  const std::vector<Pair> pairs = PairsOf({{"3x3", "9"}, {std::string("été"_cp), "hiver"}});
  EXPECT_EQ(Encode(pairs, "Les saisons"),
            "{ Les saisons }\r\n{#1\r\n3x3\r\n9\r\n{#2\r\nété\r\nhiver\r\n");
  EXPECT_EQ(Encode(PairsOf({{"3x3", "9"}})), "{#1\r\n3x3\r\n9\r\n");  // ASCII: as an old PC wrote it
}

TEST(FacWriterTest, PairsTheReaderCouldNotGiveBackAreRefused) {
  struct Case {
    Texts pairs;
    std::string title;
    std::string why;
  } cases[] = {
      {{{"a", "b"}, {"", "d"}}, "", "paire 2, texte de gauche : un texte vide (ou fait de blancs) ne serait pas lu"},
      {{{"a", "   "}}, "", "paire 1, texte de droite : un texte vide (ou fait de blancs) ne serait pas lu"},
      {{{"{a", "b"}}, "", "paire 1, texte de gauche : un texte ne peut pas commencer par « { »"},
      {{{"a", " {b"}}, "", "paire 1, texte de droite : un texte ne peut pas commencer par « { »"},
      {{{"a\r\nb", "c"}}, "", "paire 1, texte de gauche : un texte tient sur une seule ligne"},
      {{{"a", "b\x1a"}}, "", "paire 1, texte de droite : un texte tient sur une seule ligne"},
      {{{"a", "b"}}, " # titre", "le titre ne peut pas commencer par « # »"},
      {{{"a", "b"}}, "deux\nlignes", "le titre tient sur une seule ligne"},
  };
  test_support::TempDir dir;
  for (const Case& c : cases) {
    const std::vector<Pair> pairs = PairsOf(c.pairs);
    EXPECT_EQ(Problem(pairs, c.title), c.why) << c.why;
    EXPECT_FALSE(Write(dir / "refused.fac", pairs, c.title)) << c.why;
  }
  EXPECT_EQ(dir.Read("refused.fac"), "") << "nothing written";
  EXPECT_FALSE(Write(dir.MakeDir("folder.fac"), PairsOf({{"a", "b"}})));
}

}  // namespace
}  // namespace fac
