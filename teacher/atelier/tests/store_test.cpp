// The teacher's files: names as the programs take them, the teacher's folder and the
// bundled models side by side, the models never written.
#include "teacher/atelier/store.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "tests/support/temp_dir.h"

namespace atelier {
namespace {

namespace fs = std::filesystem;

TEST(Store, NamesFollowTheProgramsRules) {
  for (const char* good : {"tables", "A", "CM2_fr-1", "12345678"})
    EXPECT_FALSE(ExerciseStore::NameProblem(good)) << good;
  const struct {
    const char* name;
    const char* says;
  } bad[] = {
      {"", "donnez un nom"},
      {"123456789", "plus de 8 caractères"},
      {"../x", "que des lettres"},
      {"..", "que des lettres"},
      {"a/b", "que des lettres"},
      {"a.fac", "que des lettres"},
      {"été", "que des lettres"},
      {"a b", "que des lettres"},
      {"\\x", "que des lettres"},
  };
  for (const auto& c : bad) {
    auto problem = ExerciseStore::NameProblem(c.name);
    ASSERT_TRUE(problem) << c.name;
    EXPECT_NE(problem->find(c.says), std::string::npos) << c.name << ": " << *problem;
  }
}

class StoreTest : public ::testing::Test {
 protected:
  StoreTest() : store_(classe_.path() + "/Exercices/", bundled_.path() + "/") {
    bundled_.Write("tables.fac", "{#1\nA\nB\n");
    bundled_.Write("tables.hlp", "aide\n#\n");
    bundled_.Write("heures.fac", "{#1\nA\nB\n");
    bundled_.Write("trop_long_nom.fac", "{#1\nA\nB\n");
    bundled_.Write("FRACTION.DAT", "F=f01.pcx\nN=1\nD=2\n");
  }
  test_support::TempDir classe_, bundled_;
  ExerciseStore store_;
};

TEST_F(StoreTest, WritesIntoExercicesOnlyMakingItOnFirstSave) {
  EXPECT_FALSE(fs::exists(classe_ / "Exercices"));
  std::string why;
  ASSERT_TRUE(store_.Write(Kind::kExercise, "tables", "{#1\nX\nY\n", why)) << why;
  EXPECT_EQ(classe_.Read("Exercices/tables.fac"), "{#1\nX\nY\n");
  // The model is as it was.
  EXPECT_EQ(bundled_.Read("tables.fac"), "{#1\nA\nB\n");
  std::string bytes;
  ASSERT_TRUE(store_.Read(Kind::kExercise, Source::kClass, "tables", bytes, why));
  EXPECT_EQ(bytes, "{#1\nX\nY\n");
  ASSERT_TRUE(store_.Read(Kind::kExercise, Source::kBundled, "tables", bytes, why));
  EXPECT_EQ(bytes, "{#1\nA\nB\n");
  // Written again: replaced whole, no temporary file left beside it.
  ASSERT_TRUE(store_.Write(Kind::kExercise, "tables", "{#1\nZ\nW\n", why));
  EXPECT_EQ(classe_.Read("Exercices/tables.fac"), "{#1\nZ\nW\n");
  size_t files = 0;
  for (const auto& e : fs::directory_iterator(classe_ / "Exercices")) files += e.is_regular_file();
  EXPECT_EQ(files, 1u);
}

TEST_F(StoreTest, RefusesNamesBeforeAnyPath) {
  std::string why, bytes;
  for (const char* name : {"../tables", "../../etc/passwd", "/tmp/x", "a/../b", ""}) {
    EXPECT_FALSE(store_.Write(Kind::kExercise, name, "x", why)) << name;
    EXPECT_FALSE(store_.Read(Kind::kExercise, Source::kBundled, name, bytes, why)) << name;
    EXPECT_EQ(store_.PathOf(Kind::kExercise, Source::kClass, name), "") << name;
  }
  EXPECT_FALSE(fs::exists(classe_ / "Exercices"));
  EXPECT_FALSE(fs::exists(fs::path(classe_.path()) / "tables.fac"));
}

TEST_F(StoreTest, ListsTheTeachersFilesFirstHidingModelsOfTheSameName) {
  std::string why;
  ASSERT_TRUE(store_.Write(Kind::kExercise, "TABLES", "{#1\nX\nY\n", why));
  ASSERT_TRUE(store_.Write(Kind::kExercise, "animaux", "{#1\nX\nY\n", why));
  std::vector<Entry> list = store_.List(Kind::kExercise);
  ASSERT_EQ(list.size(), 4u);  // the model of a name too long is left out
  EXPECT_EQ(list[0].name, "animaux");
  EXPECT_EQ(list[1].name, "TABLES");
  EXPECT_EQ(list[0].source, Source::kClass);
  EXPECT_EQ(list[2].name, "heures");
  EXPECT_FALSE(list[2].hidden);
  EXPECT_EQ(list[3].name, "tables");
  EXPECT_EQ(list[3].source, Source::kBundled);
  EXPECT_TRUE(list[3].hidden);
  ASSERT_EQ(store_.List(Kind::kSeries).size(), 1u);
  EXPECT_EQ(store_.List(Kind::kSeries)[0].name, "FRACTION");
}

TEST_F(StoreTest, AFolderThatCannotBeWrittenIsSaidInFrench) {
  // "Exercices" taken by a file: nothing can be made inside it, whoever runs the test.
  classe_.Write("Exercices", "pas un dossier");
  std::string why;
  EXPECT_FALSE(store_.Write(Kind::kExercise, "tables", "x", why));
  EXPECT_NE(why.find("impossible d'écrire"), std::string::npos) << why;
  EXPECT_EQ(classe_.Read("Exercices"), "pas un dossier");
}

}  // namespace
}  // namespace atelier
