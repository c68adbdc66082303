// Drafts from the page's JSON, written as the programs read them, each line known by its
// field; what keeps a draft from being saved.
#include "teacher/atelier/drafts.h"

#include <gtest/gtest.h>

#include "tests/support/temp_dir.h"

namespace atelier {
namespace {

using nlohmann::json;

TEST(Drafts, ReadsTheMatchingJson) {
  std::string why;
  auto d = ParseMatchingDraft(json::parse(R"({"nom":"animaux","paires":[{"gauche":"chat","droite":"cat"},
      {"gauche":"chien"}],"aide":["Relie.\nPuis vérifie."]})"), why);
  ASSERT_TRUE(d) << why;
  EXPECT_EQ(d->name, "animaux");
  ASSERT_EQ(d->pairs.size(), 2u);
  EXPECT_EQ(d->pairs[1].first, "chien");
  EXPECT_EQ(d->pairs[1].second, "");
  ASSERT_EQ(d->help.size(), 1u);
}

TEST(Drafts, RefusesWhatIsNotADraft) {
  const char* cases[] = {
      R"({"nom":3})",
      R"({"paires":"x"})",
      R"({"paires":[3]})",
      R"({"paires":[{"gauche":["x"]}]})",
      R"({"aide":[1]})",
      R"({"aide":"x"})",
  };
  for (const char* c : cases) {
    std::string why;
    EXPECT_FALSE(ParseMatchingDraft(json::parse(c), why)) << c;
    EXPECT_FALSE(why.empty()) << c;
  }
  std::string why;
  EXPECT_FALSE(ParseBody("pas du json", why));
  EXPECT_FALSE(ParseBody("[1,2]", why));
  json many = {{"paires", json::array()}};
  for (size_t i = 0; i <= kMaxPairs; ++i) many["paires"].push_back({{"gauche", "a"}, {"droite", "b"}});
  EXPECT_FALSE(ParseMatchingDraft(many, why));
  json series = {{"exercices", json::array()}};
  for (size_t i = 0; i <= kMaxSeriesExercises; ++i) series["exercices"].push_back(json::object());
  EXPECT_FALSE(ParseSeriesDraft(series, why));
  EXPECT_FALSE(ParseSeriesDraft(json::parse(R"({"exercices":[{"questions":["1","2","3","4","5"]}]})"), why));
}

TEST(Drafts, NumbersMayComeAsNumbersOrTexts) {
  std::string why;
  auto d = ParseSeriesDraft(json::parse(R"({"nom":"s","exercices":[{"image":"f01.pcx","questions":["Q"],
      "numerateur":3,"denominateur":"4"}]})"), why);
  ASSERT_TRUE(d) << why;
  EXPECT_EQ(d->exercises[0].numerator, "3");
  EXPECT_EQ(d->exercises[0].denominator, "4");
}

TEST(Drafts, EachLineOfTheFileKnowsItsField) {
  MatchingDraft d{"animaux", {{"chat", "cat"}, {"chien", "dog"}}, {"Page un", "Page deux\nsuite\n\n"}};
  DraftFile fac = MatchingFile(d);
  EXPECT_EQ(fac.bytes, "{ animaux }\r\n{#1\r\nchat\r\ncat\r\n{#2\r\nchien\r\ndog\r\n");
  EXPECT_EQ(fac.Field(1), "");
  EXPECT_EQ(fac.Field(2), "paire-1");
  EXPECT_EQ(fac.Field(3), "paire-1-gauche");
  EXPECT_EQ(fac.Field(7), "paire-2-droite");
  EXPECT_EQ(fac.Field(8), "");
  DraftFile hlp = HelpFile(d.help);
  EXPECT_EQ(hlp.bytes, "Page un\r\n#\r\nPage deux\r\nsuite\r\n#\r\n");
  EXPECT_EQ(hlp.Field(1), "aide-1");
  EXPECT_EQ(hlp.Field(4), "aide-2");
  SeriesDraft s{"serie", {{"f01.pcx", {"Quelle part ?", "Écris-la."}, "1", "2"}}, {}};
  DraftFile dat = SeriesFile(s);
  EXPECT_EQ(dat.Field(2), "exercice-1-image");
  EXPECT_EQ(dat.Field(4), "exercice-1-question-2");
  EXPECT_EQ(dat.Field(5), "exercice-1-numerateur");
  EXPECT_EQ(dat.Field(6), "exercice-1-denominateur");
  EXPECT_EQ(SeriesBytes(s), "F=f01.pcx\r\nQ=Quelle part ?\r\nQ=Écris-la.\r\nN=1\r\nD=2\r\n");
}

TEST(Drafts, SavedFilesReadBackAsTheyWereWritten) {
  test_support::TempDir dir;
  MatchingDraft d{"animaux", {{"chat", "cat"}, {"école", "school"}}, {"Relie les mots.\nPuis vérifie."}};
  dir.Write("animaux.fac", ExerciseBytes(d));
  dir.Write("animaux.hlp", HelpBytes(d.help));
  MatchingDraft back = ReadMatching(dir / "animaux.fac", dir / "animaux.hlp", "animaux");
  EXPECT_EQ(back.pairs, d.pairs);
  EXPECT_EQ(back.help, d.help);
  SeriesDraft s{"serie", {{"f01.pcx", {"Quelle fraction ?"}, "3", "4"}, {"f02.pcx", {}, "1", "2"}}, {}};
  dir.Write("serie.DAT", SeriesBytes(s));
  SeriesDraft sb = ReadSeries(dir / "serie.DAT", dir / "serie.hlp", "serie");
  ASSERT_EQ(sb.exercises.size(), 2u);
  EXPECT_EQ(sb.exercises[0].picture, "f01.pcx");
  EXPECT_EQ(sb.exercises[0].questions, std::vector<std::string>{"Quelle fraction ?"});
  EXPECT_EQ(sb.exercises[1].numerator, "1");
  EXPECT_EQ(sb.exercises[1].denominator, "2");
}

TEST(Drafts, SaveProblemsStandBesideTheirFields) {
  MatchingDraft d{"trop_long_nom", {{"chat", ""}, {"{x", "y"}, {"  ", "z"}}, {"", "#titre"}};
  std::vector<Notice> p = SaveProblems(d);
  auto has = [&](const std::string& field, const std::string& words) {
    for (const Notice& n : p)
      if (n.field == field && n.message.find(words) != std::string::npos) return true;
    return false;
  };
  EXPECT_TRUE(has("nom", "plus de 8"));
  EXPECT_TRUE(has("paire-1-droite", "carte vide"));
  EXPECT_TRUE(has("paire-2-gauche", "« { »"));
  EXPECT_TRUE(has("paire-3-gauche", "carte vide"));
  EXPECT_TRUE(has("aide-1", "page vide"));
  EXPECT_TRUE(has("aide-2", "« # »"));
  EXPECT_TRUE(SaveProblems(MatchingDraft{"ok", {{"a", "b"}}, {}}).empty());
  SeriesDraft s{"s", {{"", {}, "x", "40000"}}, {}};
  p = SaveProblems(s);
  EXPECT_TRUE(has("exercice-1-image", "choisissez"));
  EXPECT_TRUE(has("exercice-1-numerateur", "nombre entier"));
  EXPECT_TRUE(has("exercice-1-denominateur", "nombre entier"));
  EXPECT_TRUE(SaveProblems(SeriesDraft{"s", {}, {}}).size() == 1);
}

}  // namespace
}  // namespace atelier
