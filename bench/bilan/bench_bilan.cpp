// bilan over a school: 40 classes of 25 pupils, 50 results each (49 matching exercises and
// the fractions series), made here in a temporary folder. Times the whole report (reading
// every score file, the table, the CSV files and the HTML pages) on one core; then the same
// school with a year of journals (200 entries a pupil); then a journal entry appended, as a
// run's end appends it, to a journal of a year.
// Usage: bench_bilan [runs, default 5]
#include <sched.h>
#include <stdlib.h>
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "teacher/bilan.h"
#include "toolkit/shell/journal.h"
#include "toolkit/shell/score_file.h"

namespace fs = std::filesystem;

namespace {

constexpr int kClasses = 40, kPupils = 25, kResults = 50, kEntries = 200;

// A year of one pupil's sessions: matching exercises with their checks, fraction series
// with their answers, from September to June.
std::string YearOfJournal(std::mt19937& random) {
  std::string bytes(tk::kJournalHeader);
  host::WallTime start;
  tk::ParseJournalTime("2026-09-07T09:00:00+02:00", start);
  for (int i = 0; i < kEntries; ++i) {
    tk::JournalEntry e;
    e.seconds = start.seconds + int64_t(i) * 300 * 86400 / kEntries + random() % 3600;
    e.offsetMinutes = 60;
    e.machine = "SALLE-" + std::to_string(1 + random() % 4);
    e.score = int(random() % 101);
    e.saved = e.score ? "oui" : "-";
    e.duration = int(60 + random() % 900);
    if (i % 3) {
      e.program = "TRIALIEN";
      e.exercise = "ex" + std::to_string(1 + random() % 49) + ".fac";
      e.end = e.score >= 76 ? "réussi" : "trop d'essais";
      for (int k = 0; k < 1 + int(random() % 4); ++k)
        e.detail.push_back("isolés 2, oubliés 1, en trop 0 | 3+4 = 7 | sept = 7");
      e.detail.push_back("juste");
    } else {
      e.program = "FRACTION";
      e.exercise = random() % 2 ? "FRACTION.DAT" : "FRACTCM2.DAT";
      e.end = e.score >= 76 ? "réussi" : "échec";
      for (int k = 1; k <= 20; ++k)
        e.detail.push_back(std::to_string(k) + (random() % 4 ? " | juste : 3 / 4 | 5" : " | faux : 2 / 5 | juste : 3 / 4 | 3"));
    }
    bytes += tk::FormatJournalLine(e);
  }
  return bytes;
}

void AddJournals(const fs::path& school) {
  std::mt19937 random(11);
  for (int c = 0; c < kClasses; ++c)
    for (int p = 0; p < kPupils; ++p)
      std::ofstream(school / ("CLASSE" + std::to_string(c + 1)) / ("P" + std::to_string(c * kPupils + p) + ".jnl"),
                    std::ios::binary)
          << YearOfJournal(random);
}

void MakeSchool(const fs::path& school) {
  // The fixed seed gives each invocation the same scores, so timings from different builds compare
  // like with like.
  std::mt19937 random(7);
  for (int c = 0; c < kClasses; ++c) {
    const std::string name = "CLASSE" + std::to_string(c + 1);
    fs::create_directories(school / name);
    for (int p = 0; p < kPupils; ++p) {
      tk::PupilHeader header;
      // Numbers pupils across the whole school: c = 2 and p = 3 give 53, hence ELEVE53 in P53.sco,
      // with no repeats between classes.
      header.surname = "ELEVE" + std::to_string(c * kPupils + p);
      header.firstName = "Prenom";
      header.className = name;
      auto h = header.ToBytes();
      std::string bytes(h.begin(), h.end());
      for (int r = 0; r < kResults; ++r) {
        tk::ScoreRecord record;
        // Record 0 is the fractions series and leaves its exercise unset; records 1 to 49 get ex1
        // to ex49.
        record.program = r == 0 ? "FRACTION" : "TRIALIEN";
        if (r) record.exercise = "ex" + std::to_string(r);
        record.attempts = int16_t(1 + random() % 9);
        record.best = int16_t(random() % 101);
        auto b = record.ToBytes();
        bytes.append(b.begin(), b.end());
      }
      std::ofstream(school / name / ("P" + std::to_string(c * kPupils + p) + ".sco"),
                    std::ios::binary)
          << bytes;
    }
  }
}

struct Timed {
  std::vector<double> ms;   // wall clock
  std::vector<double> cpu;  // user + system time of the process: what the load of a shared
                            // machine does not inflate
  size_t tableBytes = 0;
};

double CpuMs() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return (u.ru_utime.tv_sec + u.ru_stime.tv_sec) * 1e3 + (u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e3;
}

// The report; with `journal`, the journal's CSV of every entry alone.
Timed TimeReport(const fs::path& top, int runs, bool journal) {
  Timed t;
  for (int i = 0; i < runs; ++i) {
    std::string out, err;
    std::vector<std::string> args{(top / "ecole").string(), "--csv", (top / "sorties/bilan.csv").string(),
                                  "--html", (top / "sorties/bilan.html").string()};
    if (journal) args = {(top / "ecole").string(), "--journal", (top / "sorties/seances.csv").string()};
    auto start = std::chrono::steady_clock::now();
    double cpu = CpuMs();
    int status = teacher::RunBilan(args, out, err);
    t.ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    t.cpu.push_back(CpuMs() - cpu);
    t.tableBytes = out.size();
    if (status != 0) std::fprintf(stderr, "bilan: %d %s\n", status, err.c_str());
  }
  std::sort(t.ms.begin(), t.ms.end());
  std::sort(t.cpu.begin(), t.cpu.end());
  return t;
}

// "best 1.0, median 2.0, worst 3.0 ms" of sorted figures.
std::string Spread(const std::vector<double>& sorted) {
  char text[96];
  std::snprintf(text, sizeof text, "best %.1f, median %.1f, worst %.1f ms", sorted.front(),
                sorted[sorted.size() / 2], sorted.back());
  return text;
}

void PrintReport(const Timed& t, int runs, const char* target) {
  std::printf("report (read + table + CSV + HTML) over %d runs, target %s:\n  wall      %s\n"
              "  processor %s\n",
              runs, target, Spread(t.ms).c_str(), Spread(t.cpu).c_str());
}

}  // namespace

int main(int argc, char** argv) {
  const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
  // One core: the one the benchmark was started on (taskset chooses it).
  cpu_set_t one;
  CPU_ZERO(&one);
  CPU_SET(sched_getcpu(), &one);
  sched_setaffinity(0, sizeof one, &one);

  std::string pattern = (fs::temp_directory_path() / "bench_bilan_XXXXXX").string();
  if (!mkdtemp(pattern.data())) return 1;
  const fs::path top = pattern;
  MakeSchool(top / "ecole");
  fs::create_directories(top / "sorties");

  Timed plain = TimeReport(top, runs, false);
  uintmax_t csv = 0, html = 0;
  for (const auto& e : fs::directory_iterator(top / "sorties"))
    (e.path().extension() == ".csv" ? csv : html) += e.file_size();
  std::printf("bilan: %d classes, %d pupils, %d results each, on one core\n", kClasses,
              kClasses * kPupils, kResults);
  std::printf("without journals: table %zu KB, CSV %ju KB, HTML %ju KB (41 files each)\n",
              plain.tableBytes / 1024, csv / 1024, html / 1024);
  PrintReport(plain, runs, "< 200 ms");

  AddJournals(top / "ecole");
  fs::remove_all(top / "sorties");
  fs::create_directories(top / "sorties");
  Timed dated = TimeReport(top, runs, false);
  uintmax_t journals = 0, pages = 0, sheets = 0;
  for (const auto& e : fs::recursive_directory_iterator(top / "ecole"))
    if (e.path().extension() == ".jnl") journals += e.file_size();
  for (const auto& e : fs::directory_iterator(top / "sorties"))
    (e.path().extension() == ".csv" ? sheets : pages) += e.file_size();
  std::printf("with a year of journals (%d entries a pupil, %ju MB in all): table %zu KB, CSV %ju "
              "KB, HTML %ju KB\n",
              kEntries, journals >> 20, dated.tableBytes / 1024, sheets / 1024, pages / 1024);
  PrintReport(dated, runs, "< 500 ms");
  Timed entries = TimeReport(top, runs, true);
  std::printf("every entry as CSV (--journal, %ju MB): wall %s\n",
              uintmax_t(fs::file_size(top / "sorties/seances.csv")) >> 20, Spread(entries.ms).c_str());

  // An end of a run: one entry appended to a year's journal, under the score file's lock.
  const fs::path cls = top / "ecole/CLASSE1";
  std::vector<double> append;
  std::mt19937 random(3);
  tk::JournalEntry e;
  std::string why;
  const std::string year = YearOfJournal(random);
  const size_t first = tk::kJournalHeader.size();
  tk::ParseJournalLine(std::string_view(year).substr(first, year.find('\n', first) - first), e, why);
  for (int i = 0; i < 50; ++i) {
    std::string code = "P" + std::to_string(i % kPupils);
    auto start = std::chrono::steady_clock::now();
    tk::ScoreFileResult r = tk::AppendJournal(cls.string(), code, e);
    append.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    if (r != tk::ScoreFileResult::Ok) std::fprintf(stderr, "append failed\n");
  }
  std::sort(append.begin(), append.end());
  std::printf("journal append (a year's journal, %ju KB): median %.2f ms, worst %.2f ms over %zu "
              "appends (target < 5 ms)\n",
              uintmax_t(fs::file_size(cls / "P0.jnl")) / 1024, append[append.size() / 2], append.back(),
              append.size());
  fs::remove_all(top);
  return 0;
}
