#include "toolkit/system/files.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/support/temp_dir.h"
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
      {tmp.path() + "/" + std::string("ZOÉ.SCO"_cp), true},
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

}  // namespace
}  // namespace tk
