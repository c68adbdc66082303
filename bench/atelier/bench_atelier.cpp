// The workshop as the page uses it, on a class folder of its own: the real atelier
// started with --sans-navigateur, driven over 127.0.0.1 as the page drives it.
//   - a preview of the board after an edit (a pair's text changed each time),
//   - the live check of that exercise,
//   - a preview of an exercise screen (the first and the third of a series),
//   - the server's resident memory (VmRSS, VmHWM) after it all.
// Usage: bench_atelier [RUNS]   (30 by default). Prints figures; judges nothing.
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "platform/web/gate.h"
#include "platform/web/test_client.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using Clock = std::chrono::steady_clock;

struct Figures {
  std::vector<double> ms;
  void Print(const char* what) {
    std::sort(ms.begin(), ms.end());
    if (ms.empty()) return;
    std::printf("%-44s median %6.1f ms   p90 %6.1f ms   max %6.1f ms   (%zu runs)\n", what,
                ms[ms.size() / 2], ms[ms.size() * 9 / 10], ms.back(), ms.size());
  }
};

std::string Status(pid_t pid, const std::string& key) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/status");
  for (std::string line; std::getline(in, line);)
    if (line.rfind(key + ":", 0) == 0) return line.substr(key.size() + 1);
  return "?";
}

json Exercise(int variant) {
  json pairs = json::array();
  for (int i = 1; i <= 12; ++i)
    pairs.push_back({{"gauche", std::to_string(i) + "x7"}, {"droite", std::to_string(7 * i + (i == 1 ? variant : 0))}});
  return {{"nom", "fois7"}, {"paires", pairs}, {"aide", {"Relie chaque calcul a son resultat."}}};
}

}  // namespace

int main(int argc, char** argv) {
  const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 30;
  char pattern[] = "/tmp/bench_atelier_XXXXXX";
  if (!mkdtemp(pattern)) return 1;
  const fs::path dir = pattern, out = dir / "sortie.txt";
  fs::create_directory(dir / "Classe");

  std::string program = std::string(SUITE_BIN_DIR) + "/atelier", classe = (dir / "Classe").string(),
              flag = "--sans-navigateur";
  std::vector<char*> args{program.data(), classe.data(), flag.data(), nullptr};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  pid_t pid = 0;
  if (posix_spawn(&pid, program.c_str(), &actions, nullptr, args.data(), environ) != 0) return 1;
  posix_spawn_file_actions_destroy(&actions);

  std::smatch m;
  std::string first;
  const std::regex address(R"(http://127\.0\.0\.1:(\d+)/\?cle=([0-9a-f]+))");
  for (int i = 0; i < 500 && !std::regex_search(first, m, address); ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    std::ifstream in(out);
    std::getline(in, first);
  }
  if (m.empty()) {
    std::fprintf(stderr, "bench_atelier: no address from atelier\n");
    kill(pid, SIGTERM);
    return 1;
  }
  const int port = std::stoi(m[1]);
  const std::string cookie = web::CookieName(port) + "=" + m[2].str(),
                    origin = "http://127.0.0.1:" + std::to_string(port);
  auto post = [&](const std::string& path, const json& body, double& ms) {
    auto t0 = Clock::now();
    web::testing::RawResponse r = web::testing::Send(port, web::testing::Compose("POST", path, port, cookie, origin, body.dump()));
    ms = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
    return r;
  };

  std::printf("atelier (pid %d) on port %d, %d runs each\n", int(pid), port, runs);
  Figures board, check, screen1, screen3;
  for (int i = 0; i < runs; ++i) {
    json draft = Exercise(i);
    double ms = 0;
    if (post("/api/exercice/verifier", draft, ms).status != 200) std::fprintf(stderr, "check failed\n");
    check.ms.push_back(ms);
    draft["type"] = "exercice";
    draft["tirage"] = i + 1;
    if (post("/api/apercu", draft, ms).status != 200) std::fprintf(stderr, "board preview failed\n");
    board.ms.push_back(ms);
  }
  json series = {{"nom", "MASERIE"}, {"type", "serie"}, {"exercices", json::array()}};
  for (const char* picture : {"f01.pcx", "f02.pcx", "f03.pcx"})
    series["exercices"].push_back({{"image", picture}, {"questions", {"Quelle fraction ?"}},
                                   {"numerateur", "1"}, {"denominateur", "2"}});
  for (int i = 0; i < runs; ++i) {
    double ms = 0;
    series["exercices"][0]["numerateur"] = std::to_string(1 + i % 2);
    series["numero"] = 1;
    if (post("/api/apercu", series, ms).status != 200) std::fprintf(stderr, "screen preview failed\n");
    screen1.ms.push_back(ms);
    series["numero"] = 3;
    if (post("/api/apercu", series, ms).status != 200) std::fprintf(stderr, "screen preview failed\n");
    screen3.ms.push_back(ms);
  }
  board.Print("board preview after an edit (12 pairs)");
  check.Print("live check of that exercise");
  screen1.Print("exercise screen preview, exercise 1 of 3");
  screen3.Print("exercise screen preview, exercise 3 of 3");
  std::printf("atelier resident memory: VmRSS%s, peak VmHWM%s\n", Status(pid, "VmRSS").c_str(),
              Status(pid, "VmHWM").c_str());

  kill(pid, SIGTERM);
  int status = 0;
  waitpid(pid, &status, 0);
  std::printf("atelier ended by SIGTERM with exit code %d\n", WIFEXITED(status) ? WEXITSTATUS(status) : -1);
  fs::remove_all(dir);
  return 0;
}
