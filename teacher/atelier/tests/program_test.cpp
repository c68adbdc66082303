// The atelier command as a teacher starts it: the address it prints, Ctrl-C, the end when
// left alone, and what it says when it cannot start.
#include <fcntl.h>
#include <stdlib.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <iterator>
#include <regex>
#include <thread>

#include "platform/web/gate.h"
#include "platform/web/test_client.h"
#include "tests/support/e2e.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

class Started {
 public:
  Started(const fs::path& dir, std::vector<std::string> args) : out_(dir / "sortie.txt") {
    std::string program = e2e::ProgramPath("atelier").string();
    args.insert(args.begin(), program);
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, out_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    EXPECT_EQ(posix_spawn(&pid_, program.c_str(), &actions, nullptr, argv.data(), environ), 0);
    posix_spawn_file_actions_destroy(&actions);
  }
  ~Started() {
    if (pid_ > 0 && !ended_) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
  }
  std::string Output() const {
    std::ifstream in(out_);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  // The port and secret of the address it prints, once it has printed it.
  bool Address(int& port, std::string& secret) const {
    const std::regex address(R"(http://127\.0\.0\.1:(\d+)/\?cle=([0-9a-f]{32}))");
    for (int i = 0; i < 500; ++i) {
      std::smatch m;
      std::string out = Output();
      if (std::regex_search(out, m, address)) {
        port = std::stoi(m[1]);
        secret = m[2];
        return true;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
  }
  void Signal(int sig) const { kill(pid_, sig); }
  // The exit code, -1 when it had not ended after `seconds`.
  int Wait(int seconds) {
    for (int i = 0; i < seconds * 100; ++i) {
      int status = 0;
      if (waitpid(pid_, &status, WNOHANG) == pid_) {
        ended_ = true;
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return -1;
  }

 private:
  fs::path out_;
  pid_t pid_ = -1;
  bool ended_ = false;
};

TEST(AtelierProgram, PrintsItsSecretAddressAndEndsOnCtrlC) {
  e2e::TempDir dir;
  fs::create_directory(dir / "Classe");
  Started atelier(dir.path(), {(dir / "Classe").string(), "--sans-navigateur"});
  int port = 0;
  std::string secret;
  ASSERT_TRUE(atelier.Address(port, secret)) << atelier.Output();
  EXPECT_NE(atelier.Output().find("Exercices de la classe : " + (dir / "Classe" / "Exercices").string() + "/"),
            std::string::npos) << atelier.Output();
  web::testing::RawResponse r = web::testing::Send(
      port, web::testing::Compose("GET", "/api/exercices", port, web::CookieName(port) + "=" + secret, ""));
  EXPECT_EQ(r.status, 200);
  atelier.Signal(SIGINT);
  EXPECT_EQ(atelier.Wait(10), 0);
  EXPECT_NE(atelier.Output().find("Atelier fermé."), std::string::npos) << atelier.Output();
  // The port is free again.
  EXPECT_EQ(web::testing::Send(port, web::testing::Compose("GET", "/", port, "", ""), 500).status, 0);
}

TEST(AtelierProgram, EndsWhenNoPageIsOpenAndOnTheChosenPort) {
  e2e::TempDir dir;
  // A port of its own: one the system has just given out free.
  Started probe(dir.path(), {dir.path().string(), "--sans-navigateur", "--inactivite", "1"});
  int port = 0;
  std::string secret;
  ASSERT_TRUE(probe.Address(port, secret));
  EXPECT_EQ(probe.Wait(10), 0);
  EXPECT_NE(probe.Output().find("aucune page ouverte depuis longtemps"), std::string::npos) << probe.Output();
  Started atelier(dir.path(), {dir.path().string(), "--sans-navigateur", "--inactivite=1",
                               "--port=" + std::to_string(port)});
  int again = 0;
  ASSERT_TRUE(atelier.Address(again, secret)) << atelier.Output();
  EXPECT_EQ(again, port);
  EXPECT_EQ(atelier.Wait(10), 0);
}

TEST(AtelierProgram, AFileOpenedWithItIsShownAsANewDraftAndNeverWritten) {
  e2e::TempDir dir;
  fs::create_directories(dir / "Classe" / "Exercices");
  const std::string fac = "{ Mes doubles }\r\n{#1\r\n2\r\n4\r\n{#2\r\n3\r\n6\r\n";
  dir.Write("Bureau.fac", fac);
  dir.Write("Bureau.hlp", "Double chaque nombre.\r\n#\r\n");
  dir.Write("Classe/Exercices/miens.fac", fac);
  const struct {
    std::string file, landing;
  } cases[] = {
      {(dir / "Bureau.fac").string(), "/exercice.html?ouvert=1"},
      {(dir / "Classe" / "Exercices" / "miens.fac").string(), "/exercice.html?nom=miens&source=classe"},
  };
  // As the menu starts it: the class folder of EXERCICES_CLASSE.
  setenv("EXERCICES_CLASSE", (dir / "Classe").c_str(), 1);
  for (const auto& c : cases) {
    Started atelier(dir.path(), {c.file, "--sans-navigateur"});
    int port = 0;
    std::string secret;
    ASSERT_TRUE(atelier.Address(port, secret)) << atelier.Output();
    web::testing::RawResponse r =
        web::testing::Send(port, web::testing::Compose("GET", "/?cle=" + secret, port, "", ""));
    EXPECT_EQ(r.status, 200);
    EXPECT_EQ(web::testing::RefreshTarget(r), c.landing);
    const std::string cookie = web::CookieName(port) + "=" + secret;
    r = web::testing::Send(port, web::testing::Compose("GET", "/api/ouvert", port, cookie, ""));
    if (c.landing.find("ouvert") != std::string::npos) {
      EXPECT_EQ(r.status, 200);
      EXPECT_NE(r.body.find("\"gauche\":\"2\""), std::string::npos) << r.body;
      EXPECT_NE(r.body.find("Double chaque nombre."), std::string::npos) << r.body;
      EXPECT_NE(r.body.find("\"nom\":\"Bureau\""), std::string::npos) << r.body;
    } else {
      EXPECT_EQ(r.status, 404);
    }
    atelier.Signal(SIGTERM);
    EXPECT_EQ(atelier.Wait(10), 0);
  }
  unsetenv("EXERCICES_CLASSE");
  EXPECT_EQ(dir.Read("Bureau.fac"), fac);
  EXPECT_FALSE(fs::exists(dir / "Classe" / "Exercices" / "Bureau.fac"));
}

TEST(AtelierProgram, SaysInFrenchWhyItCannotStart) {
  e2e::TempDir dir;
  dir.Write("notes.txt", "rien");
  const struct {
    std::vector<std::string> args;
    int code;
    const char* says;
  } cases[] = {
      {{(dir / "absent").string(), "--sans-navigateur"}, 1, "dossier de la classe introuvable"},
      {{dir.path().string(), "--port", "0"}, 2, "port incompris"},
      {{dir.path().string(), "--port", "99999"}, 2, "port incompris"},
      {{dir.path().string(), "--inactivite", "jamais"}, 2, "durée incomprise"},
      {{dir.path().string(), "--bavard"}, 2, "paramètre incompris"},
      {{dir.path().string(), dir.path().string()}, 2, "un seul dossier de classe"},
      {{(dir / "notes.txt").string()}, 1, "ni un exercice (.fac) ni une série (.DAT)"},
      {{"--help"}, 0, "Usage : atelier [DOSSIER_CLASSE"},
  };
  for (const auto& c : cases) {
    e2e::RunResult r = e2e::Run(e2e::ProgramPath("atelier"), c.args, dir.path(), {}, 20);
    EXPECT_EQ(r.exitCode, c.code) << c.says;
    EXPECT_NE((r.out + r.err).find(c.says), std::string::npos) << r.out << r.err;
  }
}

}  // namespace
