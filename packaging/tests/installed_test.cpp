// The package as installed: run by scripts/check-package.sh on the package unpacked into
// SUITE_PACKAGE_ROOT, each program started as its menu entry starts it, for a pupil with a
// fresh home, then the teacher's tools on what they left. Screenshots go to
// SUITE_CAPTURE_DIR when it is set.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/e2e.h"
#include "toolkit/shell/tests/program_e2e.h"

namespace {

namespace fs = std::filesystem;

fs::path Root() {
  const char* root = std::getenv("SUITE_PACKAGE_ROOT");
  return root ? fs::path(root) : fs::path();
}

// The words of the menu entry's Exec line (no quoting or field codes are used in ours).
std::vector<std::string> ExecLine(const std::string& program) {
  std::ifstream in(Root() / "usr/share/applications" / ("fr.exercices_maths." + program + ".desktop"));
  std::string line;
  while (std::getline(in, line)) {
    if (line.rfind("Exec=", 0) != 0) continue;
    std::istringstream words(line.substr(5));
    std::vector<std::string> out;
    for (std::string w; words >> w;) out.push_back(w);
    return out;
  }
  return {};
}

struct Started {
  e2e::RunResult run;
  e2e::Dump dump;
  bool dumped = false;
};

// Starts the program as the menu does, headless with `script`, in an empty folder standing
// for wherever the desktop starts programs; the script's dump and screenshot paths are
// absolute, as the program changes folder.
class Menu {
 public:
  Menu() {
    fs::create_directories(home());
    fs::create_directories(start());
  }
  fs::path home() const { return dir_.path() / "home"; }
  fs::path start() const { return dir_.path() / "bureau"; }

  Started Run(const std::string& program, const std::string& script) const {
    Started s;
    std::vector<std::string> exec = ExecLine(program);
    EXPECT_FALSE(exec.empty()) << "no Exec line for " << program;
    if (exec.empty()) return s;
    fs::path scriptFile = dir_.path() / "script.txt";
    fs::path dumpFile = dir_.path() / "shown.json";
    fs::remove(dumpFile);
    std::ofstream(scriptFile) << script << "dump " << dumpFile.string() << "\n";
    std::vector<std::string> args(exec.begin() + 1, exec.end());
    args.push_back("--headless");
    args.push_back("--script=" + scriptFile.string());
    args.push_back("--seed=1");
    fs::path bin = Root() / "usr/bin";
    s.run = e2e::Run(bin / exec[0], args, start(),
                     {"HOME=" + home().string(), "EXERCICES_CLASSE=-",
                      "PATH=" + bin.string() + ":/usr/bin:/bin"});
    s.dumped = e2e::ReadDump(dumpFile, s.dump);
    return s;
  }

  // What the program left in the starting folder besides the run's own output files.
  std::vector<std::string> LeftInStart() const {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(start())) {
      std::string n = e.path().filename().string();
      if (n != ".stdout" && n != ".stderr") names.push_back(n);
    }
    return names;
  }

 private:
  e2e::TempDir dir_;
};

std::string Capture(const std::string& program) {
  const char* dir = std::getenv("SUITE_CAPTURE_DIR");
  if (!dir || !*dir) return "";
  fs::create_directories(dir);
  return "screenshot " + (fs::path(dir) / (program + ".png")).string() + "\n";
}

const std::string kRegisterPaul =
    "type paul\nkey Enter\nwait 5\nkey Enter\nwait 5\n"
    "type Martin\nkey Tab\ntype Paul\nkey Tab\ntype CE2\nkey Enter\nwait 5\n";

class InstalledPackage : public testing::Test {
 protected:
  void SetUp() override {
    if (Root().empty()) GTEST_SKIP() << "SUITE_PACKAGE_ROOT names no unpacked package";
  }
};

TEST_F(InstalledPackage, TrialienListsTheInstalledExercisesAndKeepsScoresInTheClassFolder) {
  Menu menu;
  // The list shows 20 lines at a time: it is paged through to the end.
  std::vector<std::string> listed;
  std::string pages;
  for (int page = 0; page < 4; ++page, pages += "key PgDn\nwait 1\n") {
    Started selector = menu.Run("trialien", pages);
    ASSERT_TRUE(selector.dumped) << selector.run.err;
    const e2e::DumpView* list = selector.dump.Find("FileList");
    ASSERT_NE(list, nullptr);
    for (const std::string& line : list->lines) listed.push_back(line.substr(0, line.find(' ')));
  }
  for (const char* name : {"addition.fac", "doubles.fac", "fracdec.fac", "heures.fac",
                           "lettres.fac", "tables.fac"}) {
    EXPECT_NE(std::find(listed.begin(), listed.end(), name), listed.end()) << name;
  }

  // The first exercise (after ".."), then a new pupil: the board of 20 cards, and the score file in
  // ~/Classe, made on this first start.
  Started played = menu.Run("trialien", "key Down\nkey Enter\nwait 5\n" + kRegisterPaul + Capture("trialien"));
  ASSERT_TRUE(played.dumped) << played.run.err;
  EXPECT_EQ(played.dump.views[0].text, "MARTIN PAUL CE2");
  EXPECT_EQ(std::count_if(played.dump.views.begin(), played.dump.views.end(),
                          [](const e2e::DumpView& v) { return v.tag == "TRIALIEN"; }),
            20);
  std::ifstream score(menu.home() / "Classe/PAUL.sco", std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(score)), {});
  EXPECT_EQ(bytes, shell_e2e::PupilFile("Martin", "Paul", "CE2"));
  EXPECT_TRUE(menu.LeftInStart().empty());
  EXPECT_FALSE(fs::exists(Root() / "usr/share/" SUITE_PACKAGE "/PAUL.sco"));
}

TEST_F(InstalledPackage, FractionFindsItsSeriesAndKeepsScoresInTheClassFolder) {
  Menu menu;
  Started s = menu.Run("fraction", kRegisterPaul + Capture("fraction"));
  ASSERT_TRUE(s.dumped) << s.run.err;
  const e2e::DumpView* exercise = s.dump.Find("ExerciseDialog");
  ASSERT_NE(exercise, nullptr) << s.run.err;
  EXPECT_EQ(exercise->title, "Exercice n° 1/20");
  EXPECT_EQ(exercise->lines, (std::vector<std::string>{"Quelle fraction du disque", "est coloriée ?"}));
  std::ifstream score(menu.home() / "Classe/PAUL.sco", std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(score)), {});
  EXPECT_EQ(bytes, shell_e2e::PupilFile("Martin", "Paul", "CE2"));
  EXPECT_TRUE(menu.LeftInStart().empty());

  // The teacher's tools from the same package: the report of that class folder, the
  // installed files checked clean, and a preview drawn by the trialien installed beside them.
  fs::path bin = Root() / "usr/bin", data = Root() / "usr/share/" SUITE_PACKAGE;
  e2e::RunResult report = e2e::Run(bin / "bilan", {(menu.home() / "Classe").string()},
                                   menu.start(), {"HOME=" + menu.home().string()});
  EXPECT_EQ(report.exitCode, 0) << report.err;
  EXPECT_NE(report.out.find("PAUL  MARTIN Paul  CE2"), std::string::npos) << report.out;
  e2e::RunResult listed = e2e::Run(bin / "eleves", {(menu.home() / "Classe").string()},
                                   menu.start(), {"HOME=" + menu.home().string()});
  EXPECT_EQ(listed.exitCode, 0) << listed.err;
  EXPECT_NE(listed.out.find("PAUL  Martin  Paul    CE2"), std::string::npos) << listed.out;
  std::vector<std::string> files{"--apercu", (menu.home() / "apercu").string()};
  for (const auto& e : fs::directory_iterator(data)) {
    std::string ext = e.path().extension().string();
    if (ext == ".fac" || ext == ".DAT") files.push_back(e.path().string());
  }
  e2e::RunResult checked = e2e::Run(bin / "verifie", files, menu.start(),
                                    {"HOME=" + menu.home().string()});
  EXPECT_EQ(checked.exitCode, 0) << checked.out << checked.err;
  EXPECT_EQ(checked.out, "");
  EXPECT_TRUE(fs::exists(menu.home() / "apercu/tables.png"));
  EXPECT_TRUE(fs::exists(menu.home() / "apercu/FRACTION-01.png"));
}

TEST_F(InstalledPackage, TheWorkshopStartsFromTheMenuOnTheClassFolderAndEndsWhenLeftAlone) {
  Menu menu;
  std::vector<std::string> exec = ExecLine("atelier");
  ASSERT_EQ(exec, (std::vector<std::string>{"atelier", "%f"}));
  fs::path bin = Root() / "usr/bin";
  // No browser on the test machine: the address alone, and an end after a second unused.
  e2e::RunResult r = e2e::Run(bin / "atelier", {"--sans-navigateur", "--inactivite", "1"}, menu.start(),
                              {"HOME=" + menu.home().string(), "EXERCICES_CLASSE=-",
                               "PATH=" + bin.string() + ":/usr/bin:/bin"}, 30);
  EXPECT_EQ(r.exitCode, 0) << r.out << r.err;
  EXPECT_NE(r.out.find("Atelier de l'enseignant : http://127.0.0.1:"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("/?cle="), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("Exercices de la classe : " + (menu.home() / "Classe/Exercices/").string()),
            std::string::npos) << r.out;
  EXPECT_NE(r.out.find("aucune page ouverte depuis longtemps"), std::string::npos) << r.out;
  EXPECT_TRUE(fs::is_directory(menu.home() / "Classe"));
  EXPECT_TRUE(menu.LeftInStart().empty());
  e2e::RunResult help = e2e::Run(bin / "atelier", {"--help"}, menu.start(), {});
  EXPECT_EQ(help.exitCode, 0);
  EXPECT_EQ(help.out.rfind("Usage : atelier", 0), 0u) << help.out;
}

}  // namespace
