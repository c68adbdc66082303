// The teacher's own exercises, series, help files and pictures in the class folder's
// Exercices/: the programs started with --classe (as the menu starts them) find them
// before the bundled ones; started without it, nothing changes. A series named with a
// folder is read from there, with its pictures and help beside it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <algorithm>
#include <string>
#include <vector>

#include "tests/support/e2e.h"
#include "toolkit/shell/tests/program_e2e.h"
#include "tools/fraction_pictures/fraction_pictures.h"

namespace {

namespace fs = std::filesystem;
using shell_e2e::PupilFile;

constexpr int kPictureX = 20, kPictureY = 30;  // about the picture's place in the exercise window

std::string Crlf(const std::vector<std::string>& lines) {
  std::string text;
  for (const auto& l : lines) text += l + "\r\n";
  return text;
}

// Twelve pairs "n fois trois" = 3n, told apart from every bundled exercise.
std::vector<std::pair<std::string, std::string>> TeacherPairs() {
  std::vector<std::pair<std::string, std::string>> pairs;
  for (int i = 1; i <= 12; ++i) pairs.emplace_back(std::to_string(i) + "foistrois", std::to_string(3 * i));
  return pairs;
}
std::string FacOf(const std::vector<std::pair<std::string, std::string>>& pairs) {
  std::vector<std::string> lines{"{ Les miens }"};
  int n = 0;
  for (const auto& [left, right] : pairs) {
    lines.push_back("{#" + std::to_string(++n));
    lines.push_back(left);
    lines.push_back(right);
  }
  return Crlf(lines);
}

// A class folder (and the directory a run starts from) in a fresh directory.
class TeacherFiles : public ::testing::Test {
 protected:
  TeacherFiles() {
    fs::create_directories(top / "classe/Exercices");
    fs::create_directories(top / "ailleurs");
    top.Write("classe/ANNE.sco", PupilFile("Dupont", "Anne", "CM1"));
    top.Write("ailleurs/ANNE.sco", PupilFile("Dupont", "Anne", "CM1"));
  }

  // The program run headless from "ailleurs/", with or without --classe; the script's
  // dumps and screenshots name files of `top`.
  e2e::RunResult Run(const std::string& program, std::vector<std::string> args,
                     const std::string& script, bool inClass = true) const {
    top.Write("script.txt", script);
    std::vector<std::string> all{"--script=" + (top / "script.txt").string(), "--seed=1"};
    if (inClass) all.push_back("--classe");
    all.insert(all.end(), args.begin(), args.end());
    return e2e::Run(e2e::ProgramPath(program), all, top / "ailleurs",
                    {"EXERCICES_CLASSE=" + (top / "classe").string()});
  }
  e2e::Dump Dumped(const std::string& name) const {
    e2e::Dump d;
    EXPECT_TRUE(e2e::ReadDump(top / name, d)) << name;
    return d;
  }
  std::string Dump(const std::string& name) const { return "dump " + (top / name).string() + "\n"; }

  // The texts of the board's cards.
  std::multiset<std::string> Cards(const e2e::Dump& d) const {
    std::multiset<std::string> cards;
    for (const auto& v : d.views)
      if (v.tag == "TRIALIEN") cards.insert(v.text);
    return cards;
  }

  e2e::TempDir top;
};

bool AllFromPairs(const std::multiset<std::string>& cards,
                  const std::vector<std::pair<std::string, std::string>>& pairs) {
  for (const std::string& c : cards) {
    bool found = false;
    for (const auto& [l, r] : pairs) found = found || c == l || c == r;
    if (!found) return false;
  }
  return !cards.empty();
}

TEST_F(TeacherFiles, TheSelectorListsTheTeachersExerciseAndItsBoardShowsItsPairs) {
  top.Write("classe/Exercices/mesfois.fac", FacOf(TeacherPairs()));
  // A teacher's file of a bundled name hides the bundled one in the list.
  top.Write("classe/Exercices/tables.fac", FacOf(TeacherPairs()));
  std::string script;
  for (int page = 0; page < 4; ++page) script += Dump("page" + std::to_string(page) + ".json") + "key PgDn\nwait 1\n";
  e2e::RunResult r = Run("trialien", {"ANNE"}, script);
  EXPECT_EQ(r.exitCode, 3) << r.err;
  std::vector<std::string> lines;
  for (int page = 0; page < 4; ++page) {
    const e2e::Dump d = Dumped("page" + std::to_string(page) + ".json");
    const e2e::DumpView* list = d.Find("FileList");
    ASSERT_NE(list, nullptr);
    for (const std::string& line : list->lines)
      if (std::find(lines.begin(), lines.end(), line) == lines.end()) lines.push_back(line);
  }
  const std::string size = std::to_string(FacOf(TeacherPairs()).size());
  int mine = -1, tables = 0, addition = 0;
  for (size_t i = 0; i < lines.size(); ++i) {
    if (lines[i].rfind("mesfois.fac", 0) == 0) mine = int(i);
    if (lines[i].rfind("tables.fac", 0) == 0) {
      ++tables;
      EXPECT_EQ(lines[i].substr(lines[i].size() - size.size()), size) << "the teacher's";
    }
    if (lines[i].rfind("addition.fac", 0) == 0) ++addition;
  }
  ASSERT_GE(mine, 0) << "the teacher's exercise is listed";
  EXPECT_EQ(tables, 1);
  EXPECT_EQ(addition, 1) << "the bundled ones are listed too";

  // Chosen, it gives its own pairs; the score record is keyed by its name.
  script.clear();
  for (int i = 0; i < mine; ++i) script += "key Down\n";
  script += "key Enter\nwait 5\n" + Dump("board.json");
  r = Run("trialien", {"ANNE"}, script);
  EXPECT_EQ(r.exitCode, 3) << r.err;
  std::multiset<std::string> cards = Cards(Dumped("board.json"));
  EXPECT_EQ(cards.size(), 20u);
  EXPECT_TRUE(AllFromPairs(cards, TeacherPairs()));
}

TEST_F(TeacherFiles, ANamedExerciseAndItsHelpAreTheTeachersOnlyWithTheClassOption) {
  top.Write("classe/Exercices/tables.fac", FacOf(TeacherPairs()));
  top.Write("classe/Exercices/tables.hlp", Crlf({"L'aide de la maîtresse.", "#"}));
  // A folder Exercices/ where a terminal starts the program is nobody's.
  fs::create_directories(top / "ailleurs/Exercices");
  top.Write("ailleurs/Exercices/tables.fac", FacOf(TeacherPairs()));
  const std::string script = "wait 5\n" + Dump("board.json") + "key F1\nwait 5\n" + Dump("help.json");
  for (bool inClass : {true, false}) {
    SCOPED_TRACE(inClass ? "--classe" : "from a terminal");
    e2e::RunResult r = Run("trialien", {"tables", "ANNE"}, script, inClass);
    EXPECT_EQ(r.exitCode, 3) << r.err;
    std::multiset<std::string> cards = Cards(Dumped("board.json"));
    EXPECT_EQ(cards.size(), 20u);
    EXPECT_EQ(AllFromPairs(cards, TeacherPairs()), inClass);
    const e2e::Dump helpDump = Dumped("help.json");
    const e2e::DumpView* help = helpDump.Find("HelpViewer");
    ASSERT_NE(help, nullptr);
    ASSERT_FALSE(help->lines.empty());
    EXPECT_EQ(help->lines[0].rfind("L'aide de la maîtresse.", 0) == 0, inClass) << help->lines[0];
  }
}

// A three-exercise series with a made-to-order picture beside it, played right to the end.
class TeacherSeries : public TeacherFiles {
 protected:
  void PutSeries(const std::string& folder, const std::string& name) {
    fs::create_directories(top / folder);
    fraction_pictures::Figure quarters{fraction_pictures::Shape::kDisc, 4, 3};
    const std::vector<uint8_t> pcx = fraction_pictures::EncodePcx(quarters);
    picture = fraction_pictures::Draw(quarters).pixels();
    top.Write(folder + "/MADISQUE.pcx", std::string(pcx.begin(), pcx.end()));
    top.Write(folder + "/" + name,
              Crlf({"F=MADISQUE.pcx", "Q=Quelle part du disque", "Q=est coloriée ?", "N=3", "D=4",
                    "F=MADISQUE.pcx", "Q=Et la part blanche ?", "N=1", "D=4",
                    "F=f01.pcx", "Q=Et ici ?", "N=1", "D=2"}));
    top.Write(folder + "/" + name.substr(0, name.find('.')) + ".hlp", Crlf({"Aide de ma série.", "#"}));
  }
  // The script answering the three exercises right, with a screenshot of the first.
  std::string PlayedRight(const e2e::Dump& first) const {
    std::vector<const e2e::DumpView*> fields = first.All("EditLine");
    EXPECT_EQ(fields.size(), 2u);
    if (fields.size() != 2) return "";
    // A click into the field, whatever it held erased.
    auto click = [](const e2e::DumpView* v) {
      return "wait 5\nclick " + std::to_string(v->x + v->w / 2) + " " + std::to_string(v->y + v->h / 2) +
             "\nkey End\nkey Backspace\nkey Backspace\nkey Backspace\n";
    };
    std::string script = "screenshot " + (top / "first.png").string() + "\nkey F1\nwait 5\n" +
                         Dump("help.json") + "key Esc\nwait 5\n";
    for (auto [n, d] : {std::pair{"3", "4"}, {"1", "4"}, {"1", "2"}})
      script += click(fields[0]) + "type " + std::string(n) + "\n" + click(fields[1]) + "type " +
                std::string(d) + "\nkey Enter\nwait 5\n";
    return script + Dump("end.json") + "key Enter\n";
  }
  void ExpectPlayedRight(const e2e::RunResult& r, const std::string& folder) {
    EXPECT_EQ(r.exitCode, 0) << r.out << r.err;
    const e2e::Dump helpDump = Dumped("help.json"), endDump = Dumped("end.json");
    const e2e::DumpView* help = helpDump.Find("HelpViewer");
    ASSERT_NE(help, nullptr);
    EXPECT_EQ(help->lines.at(0).rfind("Aide de ma série.", 0), 0u) << "the series' own help";
    const e2e::DumpView* end = endDump.Find("InfoBox");
    ASSERT_NE(end, nullptr);
    EXPECT_EQ(end->message, "Exercice réussi à 100 %");
    // The picture beside the series is the one shown, whole, in the window's picture box.
    e2e::Image shot;
    ASSERT_TRUE(e2e::ReadPng(top / "first.png", shot));
    auto shownAt = [&](int left, int top) {
      for (int y = 0; y < fraction_pictures::kHeight; ++y)
        for (int x = 0; x < fraction_pictures::kWidth; ++x)
          if (shot.At(left + x, top + y) != picture[size_t(y) * fraction_pictures::kWidth + x]) return false;
      return true;
    };
    bool shown = false;
    for (int dy = 0; dy < kPictureY * 2 && !shown; ++dy)
      for (int dx = 0; dx < kPictureX * 2 && !shown; ++dx) shown = shownAt(dialogX + dx, dialogY + dy);
    EXPECT_TRUE(shown);
    EXPECT_NE(top.Read(folder + "/ANNE.sco").find("FRACTION"), std::string::npos);
  }
  // Where the exercise window is, from a first run.
  e2e::Dump First(std::vector<std::string> args, bool inClass) {
    Run("fraction", args, "wait 5\n" + Dump("first.json"), inClass);
    e2e::Dump d = Dumped("first.json");
    const e2e::DumpView* window = d.Find("ExerciseDialog");
    EXPECT_NE(window, nullptr);
    if (window) {
      dialogX = window->x, dialogY = window->y;
      EXPECT_EQ(window->title, "Exercice n° 1/ 3");
    }
    return d;
  }

  std::vector<uint8_t> picture;
  int dialogX = 0, dialogY = 0;
};

TEST_F(TeacherSeries, ASeriesOfTheTeachersFolderIsPlayedByNameWithItsPicturesAndHelp) {
  PutSeries("classe/Exercices", "MASERIE.DAT");
  e2e::Dump first = First({"MASERIE.DAT", "ANNE"}, true);
  ExpectPlayedRight(Run("fraction", {"MASERIE.DAT", "ANNE"}, PlayedRight(first)), "classe");
  // From a terminal, the name is not found beside the program.
  e2e::RunResult r = Run("fraction", {"MASERIE.DAT", "ANNE"}, "wait 5\n", false);
  EXPECT_EQ(r.exitCode, 2) << r.out;
  EXPECT_NE(r.out.find("MASERIE.DAT : "), std::string::npos) << r.out;
}

TEST_F(TeacherSeries, ASeriesNamedWithAFolderIsReadFromThereWithItsPicturesAndHelp) {
  PutSeries("ailleurs/series", "MASERIE.DAT");
  for (const std::string& path : {(top / "ailleurs/series/MASERIE.DAT").string(), std::string("series/MASERIE.DAT")}) {
    SCOPED_TRACE(path);
    e2e::Dump first = First({path, "ANNE"}, false);
    ExpectPlayedRight(Run("fraction", {path, "ANNE"}, PlayedRight(first), false), "ailleurs");
  }
  // A folder that does not exist is told with the path as it was given.
  e2e::RunResult r = Run("fraction", {"/nulle/part/MASERIE.DAT", "ANNE"}, "wait 5\n", false);
  EXPECT_EQ(r.exitCode, 3) << r.out;
  EXPECT_EQ(r.out.rfind("Impossible d'ouvrir le fichier d'exercices /nulle/part/MASERIE.DAT : ", 0), 0u)
      << r.out;
}

}  // namespace
