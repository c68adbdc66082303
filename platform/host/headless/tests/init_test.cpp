// The platform's options are taken out of the command line; the rest is the program's.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/host/host.h"
#include "platform/platform.h"
#include "platform/text/cp437.h"
#include "tests/support/temp_dir.h"

namespace platform {
namespace {

// The strings are held by value here so that the argv pointers stay valid during the call. The
// result is Init's own: -1 to carry on, otherwise the exit code.
int InitWith(std::vector<std::string> args) {
  args.insert(args.begin(), "/usr/bin/prog");
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  return Init(int(argv.size()), argv.data(), "prog");
}

TEST(InitTest, PlatformOptionsAreTakenOutOfTheParameters) {
  ASSERT_EQ(InitWith({"--headless", "élève", "--seed=42", "/EGA", "--scale=3"}), -1);
  EXPECT_TRUE(options().headless);
  ASSERT_TRUE(options().seed);
  EXPECT_EQ(*options().seed, 42u);
  EXPECT_EQ(options().scale, 3);
  // The program's name is parameter 0 and is not counted; an index past the last one gives an
  // empty string.
  ASSERT_EQ(ParamCount(), 2);
  EXPECT_EQ(ParamStr(0), "/usr/bin/prog");
  EXPECT_EQ(ParamStr(1), "élève"_cp);  // the program sees code page 437
  EXPECT_EQ(ParamStr(2), "/EGA");
  EXPECT_EQ(ParamStr(3), "");
  host::Install(nullptr);
}

TEST(InitTest, OptionsForEveryPupilAreOffUnlessAskedFor) {
  ASSERT_EQ(InitWith({"--headless"}), -1);
  EXPECT_FALSE(options().voice);
  EXPECT_FALSE(options().sounds);
  EXPECT_FALSE(options().accents);
  EXPECT_EQ(options().colours, "standard");
  EXPECT_EQ(options().audioFile, "");
  ASSERT_EQ(InitWith({"--headless", "--voix=120", "--couleurs=daltonien", "--sons", "--accents",
                      "--audio=lu.wav", "--parole=lu.txt", "CODE"}),
            -1);
  EXPECT_TRUE(options().voice);
  EXPECT_EQ(options().voiceRate, 120);
  EXPECT_EQ(options().colours, "daltonien");
  EXPECT_TRUE(options().sounds);
  EXPECT_TRUE(options().accents);
  EXPECT_EQ(options().audioFile, "lu.wav");
  EXPECT_EQ(options().spokenFile, "lu.txt");
  EXPECT_EQ(ParamCount(), 1);
  for (const char* bad : {"--couleurs=rose", "--couleurs=", "--voix=20", "--voix=x",
                          "--audio=", "--parole=", "--voix=1000"}) {
    EXPECT_EQ(InitWith({"--headless", bad}), 2) << bad;
  }
  host::Install(nullptr);
}

// The numbers sit just outside the ranges: 4294967296 is one more than 32 bits hold, and scale
// runs from 1 to 16. Empty values are refused too. --headless comes first so that no case makes a
// window host.
TEST(InitTest, BadOptionsEndAtOnceWithCode2AndHelpWith0) {
  struct Case {
    std::string option;
    int code;
  } cases[] = {
      {"--seed=x", 2},    {"--seed=4294967296", 2}, {"--seed=", 2}, {"--scale=0", 2},
      {"--scale=17", 2},  {"--script=", 2},         {"--frobnicate", 2},
      {"--script=/nonexistent/script.txt", 2},      {"--help", 0}, {"--version", 0},
  };
  for (const auto& c : cases) EXPECT_EQ(InitWith({"--headless", c.option}), c.code) << c.option;
  host::Install(nullptr);
}

TEST(InitTest, ClassOptionChangesToTheClassFolderOnlyWhenGiven) {
  test_support::TempDir tmp;
  tmp.MakeDir("cm1");
  std::filesystem::path start = std::filesystem::current_path();
  setenv("EXERCICES_CLASSE", (tmp / "cm1").c_str(), 1);
  ASSERT_EQ(InitWith({"--headless"}), -1);
  EXPECT_EQ(std::filesystem::current_path(), start);  // from a terminal: where it was started
  EXPECT_EQ(options().classFolder, "");
  ASSERT_EQ(InitWith({"--headless", "--classe"}), -1);
  EXPECT_EQ(std::filesystem::current_path(), tmp / "cm1");
  // The teacher's files are looked for there.
  EXPECT_EQ(options().classFolder, std::filesystem::canonical(tmp / "cm1").string() + "/");
  std::filesystem::current_path(start);
  setenv("EXERCICES_CLASSE", (tmp / "absent").c_str(), 1);
  testing::internal::CaptureStderr();
  EXPECT_EQ(InitWith({"--headless", "--classe"}), 1);
  EXPECT_NE(testing::internal::GetCapturedStderr().find("prog : dossier de la classe"),
            std::string::npos);
  EXPECT_EQ(std::filesystem::current_path(), start);
  unsetenv("EXERCICES_CLASSE");
  host::Install(nullptr);
}

}  // namespace
}  // namespace platform
