#include "platform/dos/update_file.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/dos/fault.h"
#include "tests/support/temp_dir.h"

namespace dos {
namespace {

using test_support::TempDir;

class UpdateFileTest : public ::testing::Test {
 protected:
  UpdateFileTest() : in_(dir_.path()) {}
  ~UpdateFileTest() override {
    fault::Disarm();
    SetLockBounds(15000, 10000);
  }
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(dir_.path()))
      names.push_back(e.path().filename());
    std::sort(names.begin(), names.end());
    return names;
  }
  // A lock left by a run of this boot of this PC that has ended: broken at once.
  static std::string EndedRunsLock() {
    pid_t ended = fork();
    if (ended == 0) _exit(0);
    waitpid(ended, nullptr, 0);
    char host[256] = {};
    gethostname(host, sizeof host - 1);
    std::string boot;
    std::getline(std::ifstream("/proc/sys/kernel/random/boot_id"), boot);
    return std::string(host) + "/" + boot + " " + std::to_string(ended) + " 0 t\n";
  }
  static UpdateResult Update() {
    return UpdateFile("ANNE.SCO", 1000, [](std::string& bytes, bool) {
      bytes = "new";
      return true;
    });
  }

  TempDir dir_;
  test_support::InDirectory in_;
};

// Breaking a lock moves it aside and checks what was moved: a lock that cannot be shown to
// be the stale one goes back, also where it cannot be linked back, since removing it would
// let a second writer in beside a live one.
TEST_F(UpdateFileTest, AMovedLockNotShownStaleIsPutBackWhenItsLinkFails) {
  const std::string lock = EndedRunsLock();
  ASSERT_NE(lock.find('/'), std::string::npos);
  dir_.Write("ANNE.SCO", "old");
  // No wait: the run breaks the lock once and gives up, leaving what the break left.
  SetLockBounds(0, 10000);
  dir_.Write(".ANNE.SCO.lck", lock);
  fault::Arm(0, 0);
  ASSERT_EQ(Update(), UpdateResult::Busy);
  const int calls = fault::CallsCounted();
  EXPECT_EQ(Names(), std::vector<std::string>{"ANNE.SCO"}) << "the stale lock is broken";

  // The last three calls read the moved copy back: its open fails, then the link back.
  dir_.Write(".ANNE.SCO.lck", lock);
  fault::Arm(calls - 2, EIO, 2);
  EXPECT_EQ(Update(), UpdateResult::Busy);
  EXPECT_EQ(Names(), (std::vector<std::string>{".ANNE.SCO.lck", "ANNE.SCO"}));
  EXPECT_EQ(dir_.Read(".ANNE.SCO.lck"), lock);
  EXPECT_EQ(dir_.Read("ANNE.SCO"), "old");
}

// Where a share has no hard links (SMB) another PC's lock is a folder holding its holder's
// file: it is judged by the same rules as a lock file, and a broken one goes whole.
TEST_F(UpdateFileTest, ALockFolderIsJudgedAndBrokenLikeALockFile) {
  std::string boot;
  std::getline(std::ifstream("/proc/sys/kernel/random/boot_id"), boot);
  char host[256] = {};
  gethostname(host, sizeof host - 1);
  const std::string live = std::string(host) + "/" + boot + " " + std::to_string(getppid()) + " 0 t\n";
  struct Case {
    const char* what;
    bool withHolder;
    std::string holder;
    int waitMs, staleMs;
    UpdateResult result;
  } cases[] = {
      {"left by an ended run of this PC", true, EndedRunsLock(), 15000, 10000, UpdateResult::Ok},
      {"held by a live run of this PC", true, live, 300, 10000, UpdateResult::Busy},
      {"held by another PC, not renewed", true, "autre-poste 123 0 t\n", 15000, 300, UpdateResult::Ok},
      // Broken well before the stale bound: its maker writes that file at once or never.
      {"still without its holder's file, its maker stopped", false, "", 5000, 10000, UpdateResult::Ok},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    dir_.Write("ANNE.SCO", "old");
    std::filesystem::create_directory(dir_ / ".ANNE.SCO.lck");
    if (c.withHolder) dir_.Write(".ANNE.SCO.lck/holder", c.holder);
    SetLockBounds(c.waitMs, c.staleMs);
    EXPECT_EQ(Update(), c.result);
    if (c.result == UpdateResult::Ok) {
      EXPECT_EQ(dir_.Read("ANNE.SCO"), "new");
      EXPECT_EQ(Names(), std::vector<std::string>{"ANNE.SCO"});
    } else {
      EXPECT_EQ(dir_.Read("ANNE.SCO"), "old");
      EXPECT_EQ(Names(), (std::vector<std::string>{".ANNE.SCO.lck", "ANNE.SCO"}));
      EXPECT_EQ(dir_.Read(".ANNE.SCO.lck/holder"), c.holder);
    }
    std::filesystem::remove_all(dir_ / ".ANNE.SCO.lck");
  }
}

}  // namespace
}  // namespace dos
