// A help file written from its pages reads back as the same pages.
#include "formats/help/help_writer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "formats/help/help_pages.h"
#include "platform/text/cp437.h"
#include "tests/support/temp_dir.h"

namespace help {
namespace {

std::vector<Page> ReadBack(const std::string& path) {
  tk::HelpPages pages(path);
  EXPECT_TRUE(pages.Ok()) << path;
  std::vector<Page> out;
  for (int n = 1; n <= pages.Count(); ++n) {
    Page page;
    for (int k = 1; k <= pages.Page(n)->Count(); ++k) page.push_back(pages.Page(n)->GetText(k).str());
    out.push_back(page);
  }
  return out;
}

TEST(HelpWriterTest, WrittenPagesReadBackAsTheSamePages) {
  struct Case {
    const char* name;
    std::vector<Page> pages;
  } cases[] = {
      {"two pages", {{"        TITRE", "", "Relie chaque calcul à son résultat."}, {"Page 2"}}},
      {"empty lines inside and at the end of a page", {{"début", "", "  ", "milieu", "", ""}, {"x"}}},
      {"a # further in a line, a line of blanks first", {{"Page #1", "C# n'est pas une fin"}, {"   ", "texte"}}},
      {"accents and a line of 255 characters", {{std::string("½ · ² é"_cp), std::string(255, 'l')}}},
      {"no page", {}},
  };
  test_support::TempDir dir;
  for (const Case& c : cases) {
    ASSERT_EQ(Problem(c.pages), std::nullopt) << c.name;
    ASSERT_TRUE(Write(dir / "aide.hlp", c.pages)) << c.name;
    EXPECT_EQ(ReadBack(dir / "aide.hlp"), c.pages) << c.name;
  }
}

TEST(HelpWriterTest, TheBytesAreTheBundledFilesOwn) {
  EXPECT_EQ(Encode(std::vector<Page>{{"Fermer l'aide : bouton OK.", ""}, {std::string("Été"_cp)}}),
            "Fermer l'aide : bouton OK.\r\n\r\n#\r\nÉté\r\n#\r\n");
}

TEST(HelpWriterTest, PagesTheReaderCouldNotGiveBackAreRefused) {
  struct Case {
    std::vector<Page> pages;
    std::string why;
  } cases[] = {
      {{{"a"}, {}}, "page 2 : une page vide ne serait pas lue"},
      {{{"", "texte"}}, "page 1 : la première ligne d'une page ne peut pas être vide"},
      {{{"a", "# pas une fin"}}, "page 1, ligne 2 : une ligne qui commence par « # » termine la page"},
      {{{"a", "b\rc"}}, "page 1, ligne 2 : un texte tient sur une seule ligne"},
      {{{"a"}, {"b", std::string(256, 'l')}}, "page 2, ligne 2 : une ligne de 256 caractères serait coupée à 255"},
  };
  test_support::TempDir dir;
  for (const Case& c : cases) {
    EXPECT_EQ(Problem(c.pages), c.why) << c.why;
    EXPECT_FALSE(Write(dir / "refused.hlp", c.pages)) << c.why;
  }
  EXPECT_EQ(dir.Read("refused.hlp"), "") << "nothing written";
  EXPECT_FALSE(Write(dir.MakeDir("folder.hlp"), std::vector<Page>{{"a"}}));
}

}  // namespace
}  // namespace help
