#include "platform/dos/paths.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>

#include "platform/dos/errors.h"
#include "tests/support/cases.h"
#include "tests/support/temp_dir.h"
#include "platform/text/cp437.h"

namespace dos {
namespace {

using test_support::ExpectResults;
using test_support::InDirectory;
using test_support::TempDir;

TEST(ErrorsTest, ErrnoBecomesTheNearestDosCode) {
  ExpectResults<int, int>(FromErrno, {{ENOENT, 2}, {ENOTDIR, 3}, {ENAMETOOLONG, 3}, {EMFILE, 4},
                                      {ENFILE, 4}, {EACCES, 5}, {EPERM, 5}, {EISDIR, 5},
                                      {EBADF, 6}, {ENOMEM, 8}, {EROFS, 19}, {ENOSPC, 29},
                                      {EIO, 31}, {EPIPE, 31}, {0, 0}});
}

TEST(PathsTest, FullPath) {
  TempDir tmp;
  InDirectory here(tmp.path());
  std::string cwd = std::filesystem::current_path().string();
  std::string home = std::getenv("HOME") ? std::getenv("HOME") : "/";
  ExpectResults<std::string, std::string>(FullPath, {
      {"", cwd},
      {".", cwd},
      {"a/b.txt", cwd + "/a/b.txt"},
      {"a/", cwd + "/a/"},
      {"a/..", cwd},
      {"/x/./y/../z", "/x/z"},
      {"/x//y/", "/x/y/"},
      {"/..", "/"},
      {"/", "/"},
      {"~", home},
      {"~/notes.txt", (home == "/" ? "" : home) + "/notes.txt"},
      {"Mixed/Case.TXT", cwd + "/Mixed/Case.TXT"},
  });
}

TEST(PathsTest, SplitPath) {
  // The last slash and the last dot decide. A leading dot starts no extension, and a path that
  // ends in a slash has an empty name.
  struct Case {
    std::string path, dir, name, ext;
  } cases[] = {
      {"/a/b/name.ext", "/a/b/", "name", ".ext"},
      {"name", "", "name", ""},
      {"/a/.profile", "/a/", ".profile", ""},
      {"/a/b.tar.gz", "/a/", "b.tar", ".gz"},
      {"/a/", "/a/", "", ""},
      {"/a/..", "/a/", "..", ""},
      {"*.fac", "", "*", ".fac"},
      {"/usr/bin/trialien", "/usr/bin/", "trialien", ""},
  };
  for (const auto& c : cases) {
    PathParts p = SplitPath(c.path);
    EXPECT_EQ(p.dir, c.dir) << c.path;
    EXPECT_EQ(p.name, c.name) << c.path;
    EXPECT_EQ(p.ext, c.ext) << c.path;
  }
}

TEST(PathsTest, NamesMatchWhateverTheirCase) {
  TempDir tmp;
  tmp.MakeDir("Exercices");
  tmp.Write("Exercices/Tables.FAC", "x");
  tmp.Write(cp437::ToUtf8("Élève.sco"_cp), "y");
  ExpectResults<std::string, std::string>(HostPath, {
      {tmp / "exercices/tables.fac", tmp / "Exercices/Tables.FAC"},
      {tmp / "EXERCICES/TABLES.FAC", tmp / "Exercices/Tables.FAC"},
      {tmp / "Exercices/Tables.FAC", tmp / "Exercices/Tables.FAC"},
      // A missing name keeps the case it was given; the directories before it are found.
      {tmp / "EXERCICES/Nouveau.fac", tmp / "Exercices/Nouveau.fac"},
      {tmp / "absent/Tables.FAC", tmp / "absent/Tables.FAC"},
      {tmp / "exercices/", tmp / "Exercices/"},
      // Paths are code page 437 here and UTF-8 on the disk.
      {tmp.path().string() + "/" + std::string("élève.SCO"_cp),
       tmp / cp437::ToUtf8("Élève.sco"_cp)},
  });
}

TEST(PathsTest, SameNameFoldsLettersOnly) {
  EXPECT_TRUE(SameName("Tables.FAC", "tables.fac"));
  EXPECT_TRUE(SameName("ÉLÉGANT"_cp, "élégANT"_cp));
  // É and E are different letters, not two cases of one.
  EXPECT_FALSE(SameName("ÉLEVE"_cp, "ELEVE"));  // no accent is dropped
  EXPECT_FALSE(SameName("a.fac", "a.fa"));
}

TEST(PathsTest, CurrentDirectory) {
  TempDir tmp;
  tmp.MakeDir("Classe");
  InDirectory here(tmp.path());
  std::string real = std::filesystem::current_path().string();
  EXPECT_EQ(GetCurrentDir(), real);
  EXPECT_EQ(SetCurrentDir("CLASSE"), 0);
  // The answer has the spelling on disk, not the capitals that were asked for.
  EXPECT_EQ(GetCurrentDir(), real + "/Classe");
  EXPECT_EQ(SetCurrentDir(".."), 0);
  EXPECT_EQ(GetCurrentDir(), real);
  // A missing directory and, below, a plain file give the same code.
  EXPECT_EQ(SetCurrentDir("absent"), kPathNotFound);
  tmp.Write("file", "");
  EXPECT_EQ(SetCurrentDir("file"), kPathNotFound);
  // The failed changes must leave the current directory as it was.
  EXPECT_EQ(GetCurrentDir(), real);
}

}  // namespace
}  // namespace dos
