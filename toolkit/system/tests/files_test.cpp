#include "toolkit/system/files.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/support/temp_dir.h"
#include "platform/dos/paths.h"
#include "platform/text/cp437.h"

namespace tk {
namespace {

using test_support::InDirectory;
using test_support::TempDir;

TEST(FilesTest, FileExistsWhenItCanBeWritten) {
  TempDir tmp;
  tmp.Write("ANNE.sco", "x");
  tmp.Write("locked.sco", "x");
  tmp.ReadOnly("locked.sco");
  tmp.MakeDir("dir.sco");
  tmp.Write(cp437::ToUtf8("Zoé.sco"_cp), "");
  struct Case {
    std::string name;
    bool exists;
  } cases[] = {
      {tmp / "ANNE.sco", true},
      {tmp / "anne.SCO", true},  // names are found whatever their case
      {tmp / "missing.sco", false},
      {tmp / "missing/ANNE.sco", false},
      {tmp / "locked.sco", false},  // read-only counts as absent
      {tmp / "dir.sco", false},
      {tmp.path().string() + "/" + std::string("ZOÉ.SCO"_cp), true},
      {"", false},
  };
  for (const auto& c : cases) EXPECT_EQ(FileExists(c.name), c.exists) << c.name;
  EXPECT_EQ(tmp.Read("ANNE.sco"), "x");  // opening changed nothing
  InDirectory here(tmp.path());
  EXPECT_TRUE(FileExists("Anne.Sco"));
}

TEST(FilesTest, LocateProgram) {
  LocateProgram();
  std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe");
  EXPECT_EQ(ProgramDir.view(), cp437::FromUtf8(self.parent_path().string() + "/"));
  EXPECT_EQ(ProgramName.view(), "FILES_TE");  // "files_tests", cut to 8, in capitals
}

TEST(FilesTest, DataDirIsBesideTheProgramOrInTheInstalledShare) {
  TempDir tmp;
  auto put = [&tmp](const std::string& file) {
    tmp.MakeDir(std::filesystem::path(file).parent_path().string());
    tmp.Write(file, "");
  };
  // A copied folder: programs and data side by side.
  put("copied/bin/trialien");
  put("copied/bin/tables.fac");
  // An unpacked package, with a share folder and nothing but programs in bin.
  put("root/usr/bin/trialien");
  put("root/usr/share/" SUITE_PACKAGE "/FRACTION.DAT");
  // Both: a copied folder dropped beside an installation keeps its own data.
  put("both/bin/FRACTCM2.dat");
  put("both/share/" SUITE_PACKAGE "/tables.fac");
  // A share folder of another package, or a file under the package's name.
  put("other/bin/trialien");
  put("other/share/autre/tables.fac");
  put("file/bin/trialien");
  put("file/share/" SUITE_PACKAGE);
  tmp.MakeDir("empty/bin");
  tmp.MakeDir("empty/share/" SUITE_PACKAGE);
  struct Case {
    std::string exeDir, dataDir;
  } cases[] = {
      {"copied/bin/", "copied/bin/"},
      {"root/usr/bin/", "root/usr/share/" SUITE_PACKAGE "/"},
      {"both/bin/", "both/bin/"},
      {"other/bin/", "other/bin/"},
      {"file/bin/", "file/bin/"},
      {"empty/bin/", "empty/share/" SUITE_PACKAGE "/"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(DataDir(tmp / c.exeDir), tmp / c.dataDir) << c.exeDir;
  }
}

TEST(FilesTest, DataFilesAreLookedForBesideTheSeriesThenInTheTeachersFolderThenInstalled) {
  TempDir tmp;
  for (const char* dir : {"bin", "classe", "classe/Exercices", "series", "classe/Exercices/sub.fac"})
    tmp.MakeDir(dir);
  for (const char* file : {"bin/tables.fac", "bin/tables.hlp", "bin/FRACTION.DAT", "bin/d12.pcx",
                           "bin/sub.fac", "classe/Exercices/Tables.FAC", "classe/Exercices/mien.fac",
                           "classe/Exercices/d12.pcx", "series/d12.pcx"})
    tmp.Write(file, "");
  const std::string bin = tmp / "bin/", teacher = tmp / "classe/Exercices/", series = tmp / "series/";
  struct Case {
    std::string teacherDir, name, beside, found;
  } cases[] = {
      // Without --classe, the installed data only, as before.
      {"", "tables.fac", "", bin + "tables.fac"},
      {"", "mien.fac", "", bin + "mien.fac"},
      // With it, the teacher's file of the same name hides the bundled one, whatever the case.
      {teacher, "tables.fac", "", teacher + "Tables.FAC"},
      {teacher, "tables.hlp", "", bin + "tables.hlp"},
      {teacher, "mien.fac", "", teacher + "mien.fac"},
      {teacher, "absent.fac", "", bin + "absent.fac"},  // found nowhere: the usual place
      {teacher, "sub.fac", "", bin + "sub.fac"},         // a folder is no file
      // A series' pictures: beside it first.
      {teacher, "d12.pcx", series, series + "d12.pcx"},
      {teacher, "d12.pcx", tmp / "classe/", teacher + "d12.pcx"},
      {"", "d12.pcx", tmp / "nothing/", bin + "d12.pcx"},
      {"", "FRACTION.DAT", "", bin + "FRACTION.DAT"},
  };
  const Text<255> savedDir = ProgramDir;
  ProgramDir = bin;
  for (const auto& c : cases) {
    TeacherDir = c.teacherDir;
    std::string found = FindDataFile(c.name, c.beside);
    // The teacher's name is found whatever its case; compare without it.
    EXPECT_TRUE(dos::SameName(found, c.found)) << c.name << " beside " << c.beside << ": " << found;
  }
  TeacherDir.clear();
  ProgramDir = savedDir;
}

}  // namespace
}  // namespace tk
