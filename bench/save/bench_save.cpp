// Saves of a result, as RecordResult makes them (a read-modify-write under the file's
// lock, a synced temporary file renamed into place, the folder synced), in a fresh folder
// of the temporary directory (give TMPDIR to measure another disk or a network mount).
//   1. one writer, a file of 1 000 records: saves per second;
//   2. 8 writers (processes) for one pupil at once: saves per second in all, and the
//      longest wait for the lock.
// Usage: bench_save [seconds, default 2] [writers, default 8] [saves per writer, default 50]
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/dos/update_file.h"
#include "toolkit/shell/score_file.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

tk::ScoreRecord Key(const std::string& exercise, const std::string& program) {
  tk::ScoreRecord r;
  r.exercise = exercise;
  r.program = program;
  return r;
}

bool Finish(const std::string& code, const std::string& exercise, int16_t score) {
  tk::ScoreRecord current = Key(exercise, "TRIALIEN");
  current.best = score;
  tk::PupilHeader pupil;
  return tk::UpdateScoreRecord(code, current, pupil) == tk::ScoreFileResult::Ok;
}

// A pupil's file of `records` records.
bool MakeFile(const std::string& code, int records) {
  tk::PupilHeader h;
  h.surname = "Banc";
  h.firstName = "Essai";
  h.className = "CM2";
  if (!tk::CreateScoreFile(code, h)) return false;
  for (int i = 0; i < records; ++i) {
    tk::ScoreRecord r = Key("e" + std::to_string(1000 + i).substr(1), "TRIALIEN");
    r.attempts = int16_t(i);
    r.best = int16_t(i % 101);
    if (tk::SaveScoreRecord(code, r) != tk::ScoreFileResult::Ok) return false;
  }
  return true;
}

struct Writers {
  double elapsed = 0, worstWait = 0;  // seconds
  int failed = 0;                     // writers with a failed save
};

// `writers` processes each making `saves` saves for pupil ANNE, started together.
Writers RunWriters(int writers, int saves) {
  Writers out;
  std::vector<std::pair<pid_t, int>> children;
  auto start = Clock::now();
  for (int w = 0; w < writers; ++w) {
    int fds[2];
    if (pipe(fds) != 0) break;
    pid_t pid = fork();
    if (pid == 0) {
      close(fds[0]);
      int failed = 0;
      for (int i = 0; i < saves; ++i) failed += !Finish("ANNE", "tables", int16_t(i % 100));
      double wait = dos::LongestLockWait();
      if (write(fds[1], &wait, sizeof wait) != sizeof wait) failed = 1;
      _exit(failed ? 1 : 0);
    }
    close(fds[1]);
    children.push_back({pid, fds[0]});
  }
  for (auto [pid, fd] : children) {
    double wait = 0;
    if (read(fd, &wait, sizeof wait) == sizeof wait) out.worstWait = std::max(out.worstWait, wait);
    close(fd);
    int st = 0;
    waitpid(pid, &st, 0);
    out.failed += !(WIFEXITED(st) && WEXITSTATUS(st) == 0);
  }
  out.elapsed = std::chrono::duration<double>(Clock::now() - start).count();
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  double seconds = argc > 1 ? std::atof(argv[1]) : 2;
  int writers = argc > 2 ? std::atoi(argv[2]) : 8;
  int perWriter = argc > 3 ? std::atoi(argv[3]) : 50;
  if (seconds <= 0) seconds = 2;
  if (writers < 1) writers = 8;
  if (perWriter < 1) perWriter = 50;

  std::string pattern = (fs::temp_directory_path() / "bench_save_XXXXXX").string();
  if (!mkdtemp(pattern.data())) return 1;
  fs::path dir = pattern, back = fs::current_path();
  fs::current_path(dir);
  int status = 0;

  if (!MakeFile("BIG", 1000)) {
    std::printf("cannot make the file in %s\n", dir.c_str());
    status = 1;
  } else {
    long saves = 0;
    auto start = Clock::now();
    double elapsed = 0;
    do {
      if (!Finish("BIG", "e500", 50)) status = 1;
      ++saves;
      elapsed = std::chrono::duration<double>(Clock::now() - start).count();
    } while (elapsed < seconds);
    std::printf("one writer, 1000-record file (%zu bytes): %.0f saves/s, %.2f ms a save\n",
                size_t(fs::file_size("BIG.sco")), saves / elapsed, 1000 * elapsed / saves);
  }

  // Writers for one pupil at once, each a process of its own as each run is: bursts of
  // one save each (a class finishing together), then each writer saving without pause.
  tk::PupilHeader h;
  h.surname = "Banc";
  h.firstName = "Essai";
  h.className = "CM2";
  tk::CreateScoreFile("ANNE", h);
  int expected = 0;
  Writers burst;
  for (int round = 0; round < 20; ++round) {
    Writers one = RunWriters(writers, 1);
    burst.elapsed += one.elapsed;
    burst.worstWait = std::max(burst.worstWait, one.worstWait);
    burst.failed += one.failed;
    expected += writers;
  }
  Writers sustained = RunWriters(writers, perWriter);
  expected += writers * perWriter;
  tk::ScoreRecord stored = Key("tables", "TRIALIEN");
  tk::FindScoreRecord("ANNE", stored, h);
  std::printf("%d writers for one pupil, 20 bursts of one save each: worst lock wait %.1f ms\n",
              writers, burst.worstWait * 1000);
  std::printf("%d writers for one pupil, %d saves each without pause: %.0f saves/s in all, "
              "worst lock wait %.1f ms\n",
              writers, perWriter, writers * perWriter / sustained.elapsed,
              sustained.worstWait * 1000);
  std::printf("attempts counted: %d of %d%s\n", stored.attempts, expected,
              burst.failed + sustained.failed ? " (some saves failed)" : "");
  if (stored.attempts != expected || burst.failed || sustained.failed) status = 1;

  fs::current_path(back);
  std::error_code ec;
  fs::remove_all(dir, ec);
  return status;
}
