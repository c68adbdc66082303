// bilan over a school: 40 classes of 25 pupils, 50 results each (49 matching exercises and
// the fractions series), made here in a temporary folder. Times the whole report (reading
// every score file, the table, the CSV files and the HTML pages) on one core.
// Usage: bench_bilan [runs, default 5]
#include <sched.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "teacher/bilan.h"
#include "toolkit/shell/score_file.h"

namespace fs = std::filesystem;

namespace {

// Times teacher::RunBilan from start to finish on generated data. MakeSchool writes 1,000 score
// files under one folder before any clock starts; main then repeats the same report into a sibling
// folder, keeping one duration per run. Sizes, best and median are printed after the loop, and the
// temporary tree is deleted last.
constexpr int kClasses = 40, kPupils = 25, kResults = 50;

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

}  // namespace

int main(int argc, char** argv) {
  const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
  // One core: the one the benchmark was started on (taskset chooses it).
  cpu_set_t one;
  CPU_ZERO(&one);
  CPU_SET(sched_getcpu(), &one);
  sched_setaffinity(0, sizeof one, &one);

  std::string pattern = (fs::temp_directory_path() / "bench_bilan_XXXXXX").string();
  // mkdtemp replaces the six X characters inside pattern itself, so top must be built after this
  // call.
  if (!mkdtemp(pattern.data())) return 1;
  const fs::path top = pattern;
  MakeSchool(top / "ecole");
  fs::create_directories(top / "sorties");

  std::vector<double> ms;
  size_t tableBytes = 0;
  for (int i = 0; i < runs; ++i) {
    // Fresh strings each round, so tableBytes is the size of one report and not a running total.
    std::string out, err;
    auto start = std::chrono::steady_clock::now();
    int status = teacher::RunBilan({(top / "ecole").string(), "--csv",
                                    (top / "sorties/bilan.csv").string(), "--html",
                                    (top / "sorties/bilan.html").string()},
                                   out, err);
    ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                     .count());
    tableBytes = out.size();
    if (status != 0) std::fprintf(stderr, "bilan: %d %s\n", status, err.c_str());
  }
  uintmax_t csv = 0, html = 0;
  for (const auto& e : fs::directory_iterator(top / "sorties"))
    (e.path().extension() == ".csv" ? csv : html) += e.file_size();
  // Sorting puts the best time first and the median at size / 2: with 6 runs that is index 3, the
  // fourth fastest. runs is at least 1, so ms is never empty here.
  std::sort(ms.begin(), ms.end());
  std::printf("bilan: %d classes, %d pupils, %d results each, on one core\n", kClasses,
              kClasses * kPupils, kResults);
  std::printf("table %zu KB, CSV %ju KB, HTML %ju KB (41 files each)\n", tableBytes / 1024,
              csv / 1024, html / 1024);
  std::printf("report (read + table + CSV + HTML): best %.1f ms, median %.1f ms over %d runs "
              "(target < 200 ms)\n",
              ms.front(), ms[ms.size() / 2], runs);
  fs::remove_all(top);
  return 0;
}
