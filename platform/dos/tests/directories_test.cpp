#include "platform/dos/directories.h"

#include <gtest/gtest.h>

#include <pthread.h>
#include <signal.h>

#include <filesystem>
#include <string>

#include "platform/dos/errors.h"
#include "platform/dos/exec.h"
#include "tests/support/temp_dir.h"

namespace dos {
namespace {

using test_support::TempDir;
namespace fs = std::filesystem;

TEST(DirectoriesTest, MakeRenameDeleteRemove) {
  TempDir tmp;
  EXPECT_EQ(MakeDir(tmp / "classe"), kOk);
  EXPECT_EQ(MakeDir(tmp / "classe"), kAccessDenied) << "the name is taken";
  EXPECT_EQ(MakeDir(tmp / "absent/classe"), kPathNotFound);
  tmp.Write("classe/a.png", "png");
  EXPECT_EQ(RemoveDir(tmp / "classe"), kAccessDenied) << "not empty";
  EXPECT_EQ(DeleteFile(tmp / "classe"), kAccessDenied) << "a directory is no file";
  // Names are found whatever their case; a rename never replaces a file.
  tmp.Write("b.png", "autre");
  // The target b.png exists, so a.png must stay where it is; the next rename depends on that.
  EXPECT_EQ(Rename(tmp / "CLASSE/A.PNG", tmp / "b.png"), kAccessDenied);
  EXPECT_EQ(Rename(tmp / "CLASSE/A.PNG", tmp / "c.png"), kOk);
  EXPECT_EQ(tmp.Read("c.png"), "png");
  EXPECT_EQ(DeleteFile(tmp / "c.png"), kOk);
  EXPECT_EQ(DeleteFile(tmp / "c.png"), kFileNotFound);
  EXPECT_EQ(RemoveDir(tmp / "Classe"), kOk);
  EXPECT_FALSE(fs::exists(tmp / "classe"));
}

TEST(ExecTest, ExitCodeOutputDirectoryAndTimeLimit) {
  TempDir tmp;
  tmp.MakeDir("ici");
  // Output and error text share one file, in the order written. The expected directory is made
  // canonical because the temporary path may contain links.
  ExecResult r = Exec("/bin/sh", {"-c", "pwd; echo erreur >&2; exit 7"}, tmp / "ici",
                      tmp / "sortie.txt", 20);
  EXPECT_EQ(r.error, 0);
  EXPECT_EQ(r.exitCode, 7);
  EXPECT_FALSE(r.timedOut);
  EXPECT_EQ(tmp.Read("sortie.txt"), fs::canonical(tmp / "ici").string() + "\nerreur\n");

  // exec puts sleep in the shell's place, so the one-second limit strikes the sleeping process
  // itself.
  r = Exec("/bin/sh", {"-c", "exec sleep 20"}, tmp.path(), "", 1);
  EXPECT_TRUE(r.timedOut);
  EXPECT_EQ(r.exitCode, -1);

  // A program that cannot start is reported in error.
  r = Exec(tmp / "pas-de-programme", {}, tmp.path(), "", 5);
  EXPECT_NE(r.error, 0);
}

TEST(ExecTest, TheProgramStartsWithNoSignalBlocked) {
  // As a server blocks Ctrl-C in its threads to wait for it on one of its own.
  sigset_t blocked, before;
  sigemptyset(&blocked);
  sigaddset(&blocked, SIGINT);
  sigaddset(&blocked, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &blocked, &before);
  TempDir tmp;
  ExecResult r = Exec("/bin/sh", {"-c", "grep SigBlk /proc/self/status"}, tmp.path(),
                      tmp / "sortie.txt", 20);
  pthread_sigmask(SIG_SETMASK, &before, nullptr);
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_EQ(tmp.Read("sortie.txt"), "SigBlk:\t0000000000000000\n");
}

}  // namespace
}  // namespace dos
