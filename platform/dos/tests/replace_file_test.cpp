#include "platform/dos/replace_file.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/temp_dir.h"

namespace dos {
namespace {

namespace fs = std::filesystem;
using test_support::TempDir;

std::string Read(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

void Write(const fs::path& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }

// Every name of the folders, hidden temporary files included.
std::vector<std::string> Names(const fs::path& dir) {
  std::vector<std::string> names;
  for (const auto& e : fs::recursive_directory_iterator(dir)) names.push_back(fs::relative(e.path(), dir));
  std::sort(names.begin(), names.end());
  return names;
}

// More files than a batch keeps open at once, in two folders, one of them replacing a file
// whose mode is kept: nothing changes before Finish, everything after it, nothing left over.
TEST(ReplaceBatchTest, PutsEveryFileInPlaceAtTheEndAndKeepsModes) {
  TempDir dir;
  fs::create_directories(dir.path() / "classe");
  Write(dir.path() / "classe/bilan.html", "ancien");
  chmod((dir.path() / "classe/bilan.html").c_str(), 0640);
  std::vector<std::string> expected{"classe", "classe/bilan.html"};
  {
    ReplaceBatch batch;
    for (int i = 0; i < 70; ++i) {
      std::string name = "bilan-" + std::to_string(i) + ".csv";
      ASSERT_EQ(batch.Add((dir.path() / name).string(), "page " + std::to_string(i)), ReplaceResult::Ok);
      expected.push_back(name);
    }
    ASSERT_EQ(batch.Add((dir.path() / "classe/bilan.html").string(), "nouveau"), ReplaceResult::Ok);
    EXPECT_EQ(Read(dir.path() / "classe/bilan.html"), "ancien");
    EXPECT_EQ(batch.Finish(), std::vector<std::string>{});
  }
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(Names(dir.path()), expected) << "no temporary file left";
  for (int i = 0; i < 70; ++i)
    EXPECT_EQ(Read(dir.path() / ("bilan-" + std::to_string(i) + ".csv")), "page " + std::to_string(i));
  EXPECT_EQ(Read(dir.path() / "classe/bilan.html"), "nouveau");
  struct stat st {};
  ASSERT_EQ(stat((dir.path() / "classe/bilan.html").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0640u);
}

TEST(ReplaceBatchTest, AFileThatCannotBeWrittenLeavesTheOthersAndABatchNotFinishedChangesNothing) {
  TempDir dir;
  fs::create_directories(dir.path() / "dossier");
  Write(dir.path() / "garde.csv", "ancien");
  {
    ReplaceBatch batch;
    EXPECT_EQ(batch.Add((dir.path() / "absent/bilan.csv").string(), "x"), ReplaceResult::WriteFailed);
    EXPECT_EQ(batch.Add((dir.path() / "dossier").string(), "x"), ReplaceResult::CannotCreate);
    EXPECT_EQ(batch.Add((dir.path() / "bilan.csv").string(), "nouveau"), ReplaceResult::Ok);
    EXPECT_EQ(batch.Finish(), std::vector<std::string>{});
  }
  EXPECT_EQ(Read(dir.path() / "bilan.csv"), "nouveau");
  EXPECT_TRUE(fs::is_directory(dir.path() / "dossier"));
  {
    ReplaceBatch batch;
    EXPECT_EQ(batch.Add((dir.path() / "garde.csv").string(), "nouveau"), ReplaceResult::Ok);
    EXPECT_EQ(batch.Add((dir.path() / "neuf.csv").string(), "nouveau"), ReplaceResult::Ok);
  }
  EXPECT_EQ(Read(dir.path() / "garde.csv"), "ancien");
  EXPECT_EQ(Names(dir.path()), (std::vector<std::string>{"bilan.csv", "dossier", "garde.csv"}));
}

}  // namespace
}  // namespace dos
