// A class folder on a mount whose cache may hide what other PCs write: the programs started
// from the menu say so once, naming the folder, the mount and the guide's options, and then
// run as usual. The mount table is a fixture (SUITE_MOUNTINFO) naming the test's folder.
#include <signal.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "platform/host/sdl/tests/x_session.h"
#include "tests/support/e2e.h"
#include "toolkit/shell/tests/program_e2e.h"

namespace {

namespace fs = std::filesystem;

const std::string kWarned = " est sur un partage cifs monté avec cache=loose : ";

std::string Table(const std::string& folder, const std::string& cache) {
  return "21 1 259:2 / / rw,relatime shared:1 - ext4 /dev/sda1 rw,errors=remount-ro\n"
         "42 21 0:47 / " + folder + " rw,relatime shared:32 - cifs //serveur/classe "
         "rw,vers=3.1.1,cache=" + cache + ",uid=1000,gid=2000,actimeo=1\n";
}

size_t Count(const std::string& text, const std::string& part) {
  size_t n = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

struct Scene {
  e2e::TempDir top;
  std::string folder;
  explicit Scene(const std::string& cache) {
    top.MakeDir("cm1");
    folder = fs::canonical(top / "cm1").string();
    top.Write("mountinfo", Table(folder, cache));
  }
  std::vector<std::string> Env() const {
    return {"EXERCICES_CLASSE=" + folder, "SUITE_MOUNTINFO=" + (top / "mountinfo").string()};
  }
};

// Headless: the line once on standard error, then the first screen (the file list of
// trialien, the code dialog of fraction). With a safe mount, or without --classe, nothing.
TEST(ClassMount, AProgramSaysOnceThatItsFolderIsUnsafeAndStillRuns) {
  struct Case {
    std::string program, cache;
    bool inClass;
    bool warned;
    std::string type, text;  // a view of the first screen
  } cases[] = {
      {"trialien", "loose", true, true, "FileWindow", "FICHIERS"},
      {"fraction", "loose", true, true, "CodeDialog", "CODE"},
      {"trialien", "strict", true, false, "FileWindow", "FICHIERS"},
      {"fraction", "loose", false, false, "CodeDialog", "CODE"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.program + " cache=" + c.cache + (c.inClass ? " --classe" : ""));
    Scene scene(c.cache);
    scene.top.MakeDir("ailleurs");
    scene.top.Write("script.txt", "wait 5\ndump " + (scene.top / "shown.json").string() + "\n");
    std::vector<std::string> args{"--script=" + (scene.top / "script.txt").string(), "--seed=1"};
    if (c.inClass) args.push_back("--classe");
    e2e::RunResult r = e2e::Run(e2e::ProgramPath(c.program), args, scene.top / "ailleurs",
                                scene.Env());
    e2e::Dump shown;
    ASSERT_TRUE(e2e::ReadDump(scene.top / "shown.json", shown)) << r.err;
    EXPECT_NE(shown.Find(c.type, c.text), nullptr) << "the first screen";
    if (!c.warned) {
      EXPECT_EQ(Count(r.err, " est sur un partage "), 0u) << r.err;
      continue;
    }
    EXPECT_EQ(Count(r.err, kWarned), 1u) << r.err;
    EXPECT_NE(r.err.find(c.program + " : le dossier de la classe " + scene.folder + kWarned +
                         "ce poste peut ne pas voir ce qu'un autre poste y a écrit, et des "
                         "résultats peuvent être perdus. Montez-le avec l'option cache=strict, "
                         "celle par défaut : voir le guide d'installation, section « Les "
                         "options de montage ».\n"),
              std::string::npos)
        << r.err;
  }
}

// The teacher's tools say it too, once, and do their work as on a safe mount.
TEST(ClassMount, TheTeachersToolsSayItOnceAndWorkAsUsual) {
  struct Case {
    std::string tool;
    std::vector<std::string> args;  // "@" stands for the class folder
    bool fromFolder;                // started in the folder itself (named ".")
    std::string said;               // what is named, the folder following it
  } cases[] = {
      {"bilan", {"@"}, false, "bilan : le dossier "},
      {"bilan", {}, true, "bilan : le dossier "},
      {"eleves", {"@"}, false, "eleves : le dossier "},
      {"verifie", {"--classe", "addition.fac"}, false, "verifie : le dossier de la classe "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tool + (c.fromFolder ? " from the folder" : ""));
    e2e::RunResult runs[2];
    std::string folder;
    for (int unsafe = 0; unsafe < 2; ++unsafe) {
      Scene scene(unsafe ? "loose" : "strict");
      folder = scene.folder;
      scene.top.Write("cm1/ANNE.sco", shell_e2e::PupilFile("Dupont", "Anne", "CM1"));
      std::vector<std::string> args = c.args;
      for (std::string& a : args)
        if (a == "@") a = scene.folder;
      runs[unsafe] = e2e::Run(e2e::ProgramPath(c.tool), args,
                              c.fromFolder ? fs::path(scene.folder) : fs::path(scene.top.path()),
                              scene.Env());
    }
    EXPECT_EQ(Count(runs[0].err, " est sur un partage "), 0u) << runs[0].err;
    EXPECT_EQ(Count(runs[1].err, kWarned), 1u) << runs[1].err;
    EXPECT_NE(runs[1].err.find(c.said + folder + kWarned), std::string::npos) << runs[1].err;
    EXPECT_EQ(runs[1].exitCode, runs[0].exitCode);
    EXPECT_EQ(runs[1].out, runs[0].out);
    EXPECT_EQ(runs[1].exitCode, 0) << runs[1].err;
  }
}

// In a window: the same words in a box before the program's window; once the pupil closes
// it, the program opens its window and runs (a logout then ends it as usual).
TEST(ClassMount, TheWarningIsABoxThePupilClosesBeforeTheProgramGoesOn) {
  using namespace xsession;
  std::string why = WhyNoSession(false);
  if (!why.empty()) GTEST_SKIP() << why;
  Xvfb server;
  std::string error;
  ASSERT_TRUE(server.Start(1024, 768, error)) << error;
  Scene scene("loose");
  std::vector<std::string> env = server.Env();
  for (const std::string& e : scene.Env()) env.push_back(e);
  Process p;
  ASSERT_TRUE(p.Start(e2e::ProgramPath("fraction").string(), {"--classe"}, env,
                      scene.top / "out", scene.top / "err", scene.top.path()));
  std::string err;
  for (auto end = Clock::now() + Ms(10000); err.empty() && Clock::now() < end;) {
    std::this_thread::sleep_for(Ms(100));
    err = ReadFile(scene.top / "err");
  }
  EXPECT_EQ(Count(err, kWarned), 1u) << err;
  Xdo xdo(server);
  // The box holds the program before its own window.
  EXPECT_EQ(xdo.WaitWindow(p.pid(), Ms(1500), Ms(50)), 0ul) << "no box before the window";
  ASSERT_TRUE(p.Running());
  ToolResult r =
      RunTool(FindOnPath("xdotool"), {"search", "--maxdepth", "1", "--onlyvisible", ""}, env);
  ASSERT_FALSE(r.out.empty()) << "no box on the screen";
  std::string box = r.out.substr(0, r.out.size() - 1);
  box = box.substr(box.rfind('\n') + 1);
  ASSERT_TRUE(xdo.Do({"windowfocus", "--sync", box}));
  ASSERT_TRUE(xdo.Do({"key", "Return"}));
  EXPECT_NE(xdo.WaitWindow(p.pid(), Ms(10000), Ms(50)), 0ul) << "the program did not go on";
  ASSERT_TRUE(p.Running());
  ASSERT_EQ(kill(p.pid(), SIGTERM), 0);
  int code = -1;
  ASSERT_TRUE(p.WaitExit(Ms(10000), code));
  EXPECT_EQ(code, 143);
  err = ReadFile(scene.top / "err");
  EXPECT_NE(err.find("fraction : fin de la session (SIGTERM)"), std::string::npos)
      << "a logout is caught again once the box is closed: " << err;
  EXPECT_EQ(Count(err, kWarned), 1u) << "said once";
}

}  // namespace
