// The program driven headless by scripts, as the automation and every end-to-end test use it.
#include <gtest/gtest.h>

#include <filesystem>

#include "tests/support/e2e.h"

namespace {

using e2e::TempDir;

TEST(HeadlessTest, ScreenshotThenAltXEndsNormally) {
  struct Case {
    std::vector<std::string> args;
    int w, h;
  } cases[] = {{{}, 640, 480}, {{"/VGA"}, 640, 480}, {{"/EGA"}, 640, 350},
               {{"/EGA", "/VGA"}, 640, 480}, {{"/ega"}, 640, 480}};
  for (const auto& c : cases) {
    TempDir dir;
    auto r = e2e::RunScript("trialien", "screenshot a.png\nkey Alt-X\n", dir, c.args);
    EXPECT_EQ(r.exitCode, 0) << r.err;
    e2e::Screenshot img;
    ASSERT_TRUE(e2e::ReadPng(dir / "a.png", img)) << (c.args.empty() ? "" : c.args[0]);
    EXPECT_EQ(img.width, c.w);
    EXPECT_EQ(img.height, c.h);
    EXPECT_EQ(img.palette.size(), 16u);
  }
}

TEST(HeadlessTest, ScriptEndingBeforeTheProgramGivesExitCode3) {
  TempDir dir;
  auto r = e2e::RunScript("trialien", "# nothing but a comment\nwait 3\n", dir);
  EXPECT_EQ(r.exitCode, 3);
  EXPECT_NE(r.err.find("script ended"), std::string::npos) << r.err;
}

TEST(HeadlessTest, MalformedLineGivesExitCode2AndNamesIt) {
  // The first script has a good Alt-X line before the bad one, and still code 2 is expected, not
  // the 0 that Alt-X gives.
  const char* scripts[] = {"key Alt-X\nclick 10\n", "frobnicate\n", "key Nope\n",
                           "drag 1 2 3\n", "wait -1\n"};
  for (const char* s : scripts) {
    TempDir dir;
    auto r = e2e::RunScript("trialien", s, dir);
    EXPECT_EQ(r.exitCode, 2) << s;
    EXPECT_NE(r.err.find("ligne"), std::string::npos) << r.err;
  }
}

TEST(HeadlessTest, DumpDescribesTheScreenAndViews) {
  TempDir dir;
  auto r = e2e::RunScript("trialien", "dump d.json\nkey Alt-X\n", dir, {"/EGA"});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  e2e::Dump d;
  ASSERT_TRUE(e2e::ReadDump(dir / "d.json", d)) << dir.Read("d.json");
  EXPECT_EQ(d.width, 640);
  EXPECT_EQ(d.height, 350);
  ASSERT_FALSE(d.views.empty());
  EXPECT_EQ(d.views[0].w, 640);
  EXPECT_EQ(d.views[0].h, 350);
  EXPECT_TRUE(d.views[0].active);
}

TEST(HeadlessTest, HelpAndVersionExitAtOnce) {
  TempDir dir;
  auto r = e2e::Run(e2e::ProgramPath("trialien"), {"--help"}, dir.path());
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_NE(r.out.find("--script"), std::string::npos);
  r = e2e::Run(e2e::ProgramPath("trialien"), {"--version"}, dir.path());
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_NE(r.out.find("trialien"), std::string::npos);
  r = e2e::Run(e2e::ProgramPath("trialien"), {"--bogus"}, dir.path());
  EXPECT_EQ(r.exitCode, 2);
}

TEST(HeadlessTest, AScriptThatCannotBeReadEndsWithCode2AndItsName) {
  TempDir dir;
  std::filesystem::create_directory(dir / "folder");
  // Missing, a folder (its reading fails), a file whose reading fails, no end.
  for (const char* script : {"absent.txt", "folder", "/proc/self/mem", "/dev/zero"}) {
    auto r = e2e::Run(e2e::ProgramPath("trialien"), {std::string("--script=") + script},
                      dir.path(), {}, 30);
    EXPECT_EQ(r.exitCode, 2) << script << ": " << r.err;
    // rfind limited to position 0 can match only at the start, so this checks a prefix.
    EXPECT_EQ(r.err.rfind("script: ", 0), 0u) << r.err;
    EXPECT_NE(r.err.find(script), std::string::npos) << r.err;
  }
}

}  // namespace
