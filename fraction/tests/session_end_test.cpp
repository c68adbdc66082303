// The session ends under a pupil who left the program open with points earned: a logout
// (SIGTERM), a hang-up (SIGHUP), the X server going away. The result is saved as a
// confirmed quit saves it, at once; and a failure before the first screen is shown on it.
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "platform/host/sdl/tests/x_session.h"
#include "toolkit/shell/tests/program_e2e.h"

namespace {

using namespace xsession;

const std::string kProgram = std::string(SUITE_BIN_DIR) + "/fraction";

// The record of the fractions program after one right answer (5 points) counted as a
// finished attempt.
std::string FractionRecord(int attempts, int best) {
  std::string bytes(22, '\0');
  bytes[9] = 8;
  bytes.replace(10, 8, "FRACTION");
  bytes[18] = char(attempts);
  bytes[20] = char(best);
  return bytes;
}

const std::string kAnne = shell_e2e::PupilFile("Dupont", "Jean", "CE1");

// Everything written into a FIFO until its writer closes it; the writer is blocked in its
// open until then, so this is where the program stands.
std::string DrainFifo(const std::string& path) {
  int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return {};
  std::string bytes;
  char buf[4096];
  ssize_t n;
  while ((n = read(fd, buf, sizeof buf)) > 0) bytes.append(buf, size_t(n));
  close(fd);
  return bytes;
}

struct Ending {
  const char* name;
  int signal;  // 0: the X server is stopped
  int exitCode;
  const char* said;
};
const Ending kSignals[] = {
    {"SIGTERM", SIGTERM, 128 + SIGTERM, "fin de la session (SIGTERM)"},
    {"SIGHUP", SIGHUP, 128 + SIGHUP, "fin de la session (SIGHUP)"},
};

// Headless: the first exercise answered right, then the script's dump into a FIFO holds
// the program still while the signal comes from outside, as a logout sends it.
TEST(SessionEnd, ASignalSavesTheEarnedPointsHeadless) {
  const std::string answer = "wait 5\ntype 1\nkey Tab\ntype 2\nkey Enter\nwait 5\n";
  struct Moment {
    const char* name;
    std::string script;  // before the program is held
    const char* shown;
    bool saved;
  } moments[] = {
      {"before any point", "", "Exercice n° 1/20", false},
      {"with points", answer, "Exercice n° 2/20", true},
      // Nobody answers the question any more: leaving is confirmed.
      {"while asked to confirm", answer + "key Alt-X\n", "Veux-tu vraiment quitter ?", true},
  };
  for (const Moment& m : moments) {
    for (const Ending& e : kSignals) {
      bool withPoints = m.saved;
      SCOPED_TRACE(std::string(e.name) + " " + m.name);
      TempDir dir;
      dir.Write("ANNE.sco", kAnne);
      ASSERT_EQ(mkfifo((dir / "here").c_str(), 0600), 0);
      ASSERT_EQ(mkfifo((dir / "held").c_str(), 0600), 0);
      dir.Write("s.txt", m.script + "dump here\ndump held\n");
      Process p;
      ASSERT_TRUE(p.Start(kProgram, {"--script=s.txt", "--seed=1", "FRACTION.DAT", "ANNE"}, {},
                          dir / "out", dir / "err", dir.path()));
      std::string shown = DrainFifo(dir / "here");
      EXPECT_NE(shown.find(m.shown), std::string::npos) << shown;
      ASSERT_EQ(kill(p.pid(), e.signal), 0);
      // A signal that comes just before the script's open of the second FIFO leaves that
      // open waiting for a reader (a script's artefact, not a program's wait): here is one.
      int held = open((dir / "held").c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
      int code = -1;
      bool ended = p.WaitExit(Ms(10000), code);
      if (held >= 0) close(held);
      ASSERT_TRUE(ended) << "still running";
      EXPECT_EQ(code, e.exitCode);
      std::string err = ReadFile(dir / "err");
      EXPECT_NE(err.find(std::string("fraction : ") + e.said), std::string::npos) << err;
      EXPECT_EQ(err.find("script ended"), std::string::npos) << err;
      // The whole file, never half of it: the header and the one record of the run.
      EXPECT_EQ(ReadFile(dir / "ANNE.sco"), withPoints ? kAnne + FractionRecord(1, 5) : kAnne);
    }
  }
}

// A pupil's score file that this account cannot write is told as such, not as an unknown
// code (whose registration could only fail).
TEST(SessionEnd, AScoreFileThatCannotBeWrittenIsToldAsSuch) {
  TempDir dir;
  dir.Write("ANNE.sco", kAnne);
  dir.Write("s.txt", "type anne\nkey Enter\ndump shown.json\nkey Enter\n");
  std::vector<std::string> args{"--script=s.txt", "--seed=1", "FRACTION.DAT", "/VGA"};
  std::string program = kProgram;
  if (geteuid() == 0) {
    // The super-user writes any file: the pupil is another account, as in a classroom.
    std::string setpriv = FindOnPath("setpriv");
    if (setpriv.empty()) GTEST_SKIP() << "setpriv (util-linux) is needed when run as root";
    args.insert(args.begin(), {"--reuid=65534", "--regid=65534", "--clear-groups", kProgram});
    program = setpriv;
    chmod(dir.path().c_str(), 0777);
  }
  chmod((dir / "ANNE.sco").c_str(), 0444);
  Process p;
  ASSERT_TRUE(p.Start(program, args, {}, dir / "out", dir / "err", dir.path()));
  int code = -1;
  ASSERT_TRUE(p.WaitExit(Ms(20000), code));
  e2e::Dump d;
  ASSERT_TRUE(e2e::ReadDump(dir / "shown.json", d)) << ReadFile(dir / "err");
  const e2e::DumpView* box = d.Find("InfoBox");
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->message,
            "Le fichier ANNE.sco existe mais ne peut pas être écrit :\rton résultat ne serait "
            "pas enregistré.\rPréviens ton maître ou ta maîtresse.");
  EXPECT_EQ(d.Find("YesNoBox"), nullptr);  // no "inconnu! Inscrire ?"
  EXPECT_EQ(ReadFile(dir / "ANNE.sco"), kAnne);
}

// Captures the window until its picture stops changing; false after the timeout.
bool Settled(const Xvfb& server, unsigned long window, Picture& picture) {
  Picture last;
  std::string error;
  for (auto end = Clock::now() + Ms(10000); Clock::now() < end;) {
    std::this_thread::sleep_for(Ms(150));
    if (!CaptureWindow(server, window, picture, error)) return false;
    if (picture.rgb == last.rgb) return true;
    last = picture;
  }
  return false;
}

// Types the first exercise's answer (1/2) into `window`, showing `asked`, and sends it:
// the answer must show, then the second exercise, so that its points are earned.
void AnswerTheFirstExercise(const Xvfb& server, Xdo& xdo, unsigned long window,
                            const Picture& asked) {
  Picture typed, next;
  ASSERT_TRUE(xdo.Do({"type", "--delay", "40", "1"}));
  ASSERT_TRUE(xdo.Do({"key", "Tab"}));
  ASSERT_TRUE(xdo.Do({"type", "--delay", "40", "2"}));
  ASSERT_TRUE(Settled(server, window, typed));
  ASSERT_NE(typed.rgb, asked.rgb) << "the answer does not show";
  ASSERT_TRUE(xdo.Do({"key", "Return"}));
  ASSERT_TRUE(Settled(server, window, next));  // the second exercise: the answer counted
  ASSERT_NE(next.rgb, typed.rgb);
}

// In a real window: the pupil types the first answer, then the session ends.
TEST(SessionEnd, TheEndOfTheSessionSavesInAWindow) {
  std::string why = WhyNoSession(true);
  if (!why.empty()) GTEST_SKIP() << why;
  std::vector<Ending> endings(std::begin(kSignals), std::end(kSignals));
  endings.push_back({"the X server stopped", 0, 1, "l'écran a été fermé"});
  for (const Ending& e : endings) {
    SCOPED_TRACE(e.name);
    Xvfb server;
    std::string error;
    ASSERT_TRUE(server.Start(1024, 768, error)) << error;
    Xdo xdo(server);
    TempDir dir;
    dir.Write("ANNE.sco", kAnne);
    Process p;
    ASSERT_TRUE(p.Start(kProgram, {"--scale=1", "FRACTION.DAT", "ANNE"}, server.Env(),
                        dir / "out", dir / "err", dir.path()));
    unsigned long window = xdo.WaitWindow(p.pid(), Ms(10000));
    ASSERT_NE(window, 0u) << "no window; stderr: " << ReadFile(dir / "err");
    ASSERT_TRUE(xdo.Focus(window));
    Picture asked;
    ASSERT_TRUE(Settled(server, window, asked));
    ASSERT_NO_FATAL_FAILURE(AnswerTheFirstExercise(server, xdo, window, asked));
    auto start = Clock::now();
    if (e.signal) ASSERT_EQ(kill(p.pid(), e.signal), 0);
    else kill(server.pid(), SIGTERM);
    int code = -1;
    ASSERT_TRUE(p.WaitExit(Ms(10000), code)) << "still running";
    auto took = std::chrono::duration_cast<Ms>(Clock::now() - start).count();
    EXPECT_LT(took, 5000) << "a logout does not wait that long";
    EXPECT_EQ(code, e.exitCode) << ReadFile(dir / "err");
    EXPECT_NE(ReadFile(dir / "err").find(e.said), std::string::npos) << ReadFile(dir / "err");
    EXPECT_EQ(ReadFile(dir / "ANNE.sco"), kAnne + FractionRecord(1, 5));
  }
}

// Under a Wayland compositor (SDL's Wayland driver), the compositor going away reaches the
// program as a close request would: it must end as the session's end, not ask "Quitte ?"
// of nobody. Weston runs nested in Xvfb (its X backend gives it a keyboard to type with).
TEST(SessionEnd, TheEndOfAWaylandCompositorSavesAsTheSessionsEnd) {
  std::string why = WhyNoSession(true);
  if (!why.empty()) GTEST_SKIP() << why;
  std::string weston = FindOnPath("weston");
  if (weston.empty()) GTEST_SKIP() << "needs the Debian package weston";
  Xvfb server;
  std::string error;
  ASSERT_TRUE(server.Start(1024, 768, error)) << error;
  TempDir runtime, dir;
  chmod(runtime.path().c_str(), 0700);
  std::vector<std::string> env = server.Env();
  env.push_back("XDG_RUNTIME_DIR=" + runtime.path().string());
  Process compositor;
  ASSERT_TRUE(compositor.Start(weston, {"--backend=x11-backend.so", "--socket=wayland-test",
                                        "--use-pixman", "--no-config", "--width=1024",
                                        "--height=768"},
                               env, dir / "weston.out", dir / "weston.err"));
  for (auto end = Clock::now() + Ms(10000);
       !std::filesystem::exists(runtime / "wayland-test") && Clock::now() < end;)
    std::this_thread::sleep_for(Ms(50));
  ASSERT_TRUE(std::filesystem::exists(runtime / "wayland-test")) << ReadFile(dir / "weston.err");
  Xdo xdo(server);
  unsigned long screen = 0;  // the compositor's output: the one window on the X server
  for (auto end = Clock::now() + Ms(10000); !screen && Clock::now() < end;) {
    ToolResult r = RunTool(FindOnPath("xdotool"), {"search", "--class", "Weston"}, server.Env());
    screen = std::strtoul(r.out.c_str(), nullptr, 10);
    if (!screen) std::this_thread::sleep_for(Ms(50));
  }
  ASSERT_NE(screen, 0u) << ReadFile(dir / "weston.err");
  Picture empty, asked;  // the compositor's desktop before the program
  ASSERT_TRUE(Settled(server, screen, empty));
  dir.Write("ANNE.sco", kAnne);
  std::vector<std::string> programEnv = env;
  programEnv.insert(programEnv.end(),
                    {"DISPLAY=-", "WAYLAND_DISPLAY=wayland-test", "SDL_VIDEODRIVER=wayland"});
  Process p;
  ASSERT_TRUE(p.Start(kProgram, {"--scale=1", "FRACTION.DAT", "ANNE"}, programEnv, dir / "out",
                      dir / "err", dir.path()));
  for (auto end = Clock::now() + Ms(10000); Clock::now() < end;) {
    ASSERT_TRUE(Settled(server, screen, asked));
    if (asked.rgb != empty.rgb) break;
  }
  ASSERT_NE(asked.rgb, empty.rgb) << "no window; stderr: " << ReadFile(dir / "err");
  ASSERT_TRUE(xdo.Focus(screen));
  ASSERT_NO_FATAL_FAILURE(AnswerTheFirstExercise(server, xdo, screen, asked));
  auto start = Clock::now();
  compositor.Kill();  // gone at once, as when it crashes
  int code = -1;
  ASSERT_TRUE(p.WaitExit(Ms(10000), code)) << "still running: asking \"Quitte ?\" of nobody";
  auto took = std::chrono::duration_cast<Ms>(Clock::now() - start).count();
  EXPECT_LT(took, 5000);
  EXPECT_EQ(code, 1) << ReadFile(dir / "err");
  EXPECT_NE(ReadFile(dir / "err").find("fraction : l'écran a été fermé"), std::string::npos)
      << ReadFile(dir / "err");
  EXPECT_EQ(ReadFile(dir / "ANNE.sco"), kAnne + FractionRecord(1, 5));
}

// Started from the menu, a class folder that cannot be used is shown in a box of its own,
// not as a black window, and the program ends with a failure once it is read.
TEST(SessionEnd, AStartFailureIsShownInABox) {
  std::string why = WhyNoSession(false);
  if (!why.empty()) GTEST_SKIP() << why;
  Xvfb server;
  std::string error;
  ASSERT_TRUE(server.Start(1024, 768, error)) << error;
  TempDir dir;
  std::vector<std::string> env = server.Env();
  env.push_back("EXERCICES_CLASSE=" + (dir / "partage-absent"));
  Process p;
  ASSERT_TRUE(p.Start(kProgram, {"--classe"}, env, dir / "out", dir / "err", dir.path()));
  std::string err;
  for (auto end = Clock::now() + Ms(10000); err.empty() && Clock::now() < end;) {
    std::this_thread::sleep_for(Ms(100));
    err = ReadFile(dir / "err");
  }
  EXPECT_NE(err.find("fraction : dossier de la classe " + (dir / "partage-absent")),
            std::string::npos) << err;
  EXPECT_FALSE(std::filesystem::exists(dir / "partage-absent"));
  // The box (centred on the screen) holds the program until it is read and closed.
  std::this_thread::sleep_for(Ms(1500));
  ASSERT_TRUE(p.Running()) << "ended without showing why";
  // The box is the one window on the server (its name is not one xdotool reads); its
  // button takes Enter.
  ToolResult r = RunTool(FindOnPath("xdotool"), {"search", "--maxdepth", "1", "--onlyvisible", ""}, env);
  std::string box = r.out.substr(0, r.out.size() - 1);
  box = box.substr(box.rfind('\n') + 1);
  Xdo xdo(server);
  ASSERT_TRUE(xdo.Do({"windowfocus", "--sync", box}));
  ASSERT_TRUE(xdo.Do({"key", "Return"}));
  int code = -1;
  ASSERT_TRUE(p.WaitExit(Ms(10000), code)) << "the box did not close";
  EXPECT_EQ(code, 1);
}

}  // namespace
