// bilan run as a teacher runs it, on class and school folders of score files written byte by
// byte: the table it prints, the CSV file read back as a spreadsheet reads it, the HTML page,
// the damaged files it lists, and its exit codes.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "teacher/tests/score_fixtures.h"
#include "tests/support/e2e.h"

namespace {

namespace fs = std::filesystem;
using fixtures::HeaderBytes;
using fixtures::RecordBytes;

// The cp437 bytes of "é", "è", "ï".
const std::string e_ = "\x82", eg = "\x8A", ii = "\x8B";

// A class of five pupils who used both programs, with a file of each kind of damage.
void WriteClass(const e2e::TempDir& dir, const std::string& folder) {
  fs::create_directories(dir / folder);
  auto put = [&](const std::string& name, const std::string& bytes) {
    dir.Write(folder + "/" + name, bytes);
  };
  put("ANNE.sco", HeaderBytes("Dupont", "Anne-H" + e_ + "l" + eg + "ne", "CM1") +
                      RecordBytes("tables", "TRIALIEN", 3, 85) +
                      RecordBytes("", "FRACTION", 2, 60) +
                      RecordBytes("addition", "TRIALIEN", 1, 76));
  put("BOB.sco", HeaderBytes("Martin", "Bob", "CM1") + RecordBytes("tables", "TRIALIEN", 1, 40) +
                     RecordBytes("", "FRACTION", 4, 100));
  // Outside input: markup, a formula and the CSV separator and quote in the names.
  put("ZOE.sco", HeaderBytes("<b>Zo" + e_ + "</b>", "=1+1", "CM1;\"A\""));
  put("LEA.sco", HeaderBytes("No" + ii + "l", "L" + e_ + "a", "CM1") +
                     RecordBytes("tables", "TRIALIEN", 2, 70) + "\x05\x06\x07");  // a cut record
  put("MAX.sco", HeaderBytes("Petit", "Max", "CM1") + RecordBytes("tables", "TRIALIEN", 2, 300) +
                     RecordBytes("", "FRACTION", 1, 50));  // a record out of range
  put("VIDE.sco", HeaderBytes("Court", "X", "CM1").substr(0, 20));  // shorter than its header
}

// A small CSV reader as a spreadsheet reads the file: ';' separators, CRLF line ends,
// fields in double quotes with "" for a quote.
std::vector<std::vector<std::string>> ParseCsv(const std::string& text, std::string& fault) {
  std::vector<std::vector<std::string>> rows;
  std::vector<std::string> row;
  std::string field;
  bool quoted = false, wasQuoted = false;
  for (size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (quoted) {
      if (c == '"' && i + 1 < text.size() && text[i + 1] == '"') field += text[++i];
      else if (c == '"') quoted = false;
      else field += c;
    } else if (c == '"' && field.empty() && !wasQuoted) {
      quoted = wasQuoted = true;
    } else if (c == ';') {
      row.push_back(field);
      field.clear();
      wasQuoted = false;
    } else if (c == '\r') {
      if (i + 1 >= text.size() || text[i + 1] != '\n') fault = "CR without LF";
    } else if (c == '\n') {
      if (i == 0 || text[i - 1] != '\r') fault = "LF without CR";
      row.push_back(field);
      rows.push_back(row);
      row.clear();
      field.clear();
      wasQuoted = false;
    } else {
      field += c;
    }
  }
  if (quoted) fault = "unclosed quote";
  if (!row.empty() || !field.empty()) fault = "last line without CRLF";
  return rows;
}

// The rows of the printed table (between its header and its last line), each cut into its
// columns; every column starts where the header's does.
std::vector<std::vector<std::string>> TableRows(const std::string& out) {
  const std::vector<std::string> lines = fixtures::Lines(out);
  std::vector<std::vector<std::string>> rows;
  size_t first = 0;
  while (first < lines.size() && lines[first].rfind("Code", 0) != 0) ++first;
  size_t ruleLine = first + 1;
  while (ruleLine < lines.size() && lines[ruleLine].rfind("--", 0) != 0) ++ruleLine;
  if (ruleLine >= lines.size()) return rows;
  // Column starts, from the rule of dashes under the header.
  const std::string& rule = lines[ruleLine];
  std::vector<size_t> starts;
  for (size_t i = 0; i < rule.size(); ++i)
    if (rule[i] == '-' && (i == 0 || rule[i - 1] == ' ')) starts.push_back(i);
  for (size_t n = first; n < lines.size() && !lines[n].empty(); ++n) {
    if (lines[n].rfind("--", 0) == 0) continue;
    // Columns count characters, not bytes.
    std::u32string wide;
    for (size_t i = 0; i < lines[n].size();) {
      long u = 0;
      unsigned char c = lines[n][i];
      int extra = c < 0x80 ? 0 : c < 0xE0 ? 1 : c < 0xF0 ? 2 : 3;
      u = extra == 0 ? c : c & (0x3F >> extra);
      for (int k = 1; k <= extra; ++k) u = (u << 6) | (lines[n][i + k] & 0x3F);
      wide.push_back(char32_t(u));
      i += extra + 1;
    }
    std::vector<std::string> cells;
    for (size_t k = 0; k < starts.size(); ++k) {
      size_t from = starts[k], to = k + 1 < starts.size() ? starts[k + 1] : wide.size();
      std::u32string cell = from < wide.size() ? wide.substr(from, to - from) : U"";
      while (!cell.empty() && cell.back() == U' ') cell.pop_back();
      std::string utf8;
      for (char32_t u : cell) {
        if (u < 0x80) utf8 += char(u);
        else if (u < 0x800) utf8 += {char(0xC0 | (u >> 6)), char(0x80 | (u & 0x3F))};
        else utf8 += {char(0xE0 | (u >> 12)), char(0x80 | ((u >> 6) & 0x3F)), char(0x80 | (u & 0x3F))};
      }
      cells.push_back(utf8);
    }
    rows.push_back(cells);
  }
  return rows;
}

e2e::RunResult Bilan(const e2e::TempDir& dir, const std::vector<std::string>& args) {
  return e2e::Run(e2e::ProgramPath("bilan"), args, dir.path(), {}, 60);
}

TEST(Bilan, ReportsEveryPupilOfBothProgramsAndListsDamagedFiles) {
  e2e::TempDir dir;
  WriteClass(dir, "CM1");
  e2e::RunResult r = Bilan(dir, {"CM1", "--csv", "cm1.csv", "--html", "cm1.html"});
  EXPECT_EQ(r.exitCode, 1) << "damaged files are problems found";
  const std::string& out = r.out;
  // A line a pupil, names in UTF-8, the surname in capitals; a column an exercise: best
  // (attempts), the mark from 76 on; the class's average and counts per exercise.
  using Cells = std::vector<std::string>;
  const std::vector<Cells> table = {
      {"Code", "Élève", "Classe", "FRACTION", "TRIALIEN", "TRIALIEN"},
      {"", "", "", "", "addition", "tables"},
      {"ANNE", "DUPONT Anne-Hélène", "CM1", "60 (2)", "76 (1) ✓", "85 (3) ✓"},
      {"BOB", "MARTIN Bob", "CM1", "100 (4) ✓", "-", "40 (1)"},
      {"LEA", "NOÏL Léa", "CM1", "-", "-", "70 (2)"},
      {"MAX", "PETIT Max", "CM1", "50 (1)", "-", "-"},
      {"ZOE", "<B>ZOÉ</B> =1+1", "CM1;\"A\"", "-", "-", "-"},
      {"", "Moyenne", "", "70 %", "76 %", "65 %"},
      {"", "Ont essayé", "", "3/5", "1/5", "3/5"},
      {"", "Ont réussi", "", "1/5", "1/5", "1/5"},
  };
  EXPECT_EQ(TableRows(out), table) << out;
  EXPECT_NE(out.find("Sans aucun résultat : ZOE"), std::string::npos) << out;
  // Each damaged file with its reason; what can be read of them still counts.
  for (const char* problem :
       {"VIDE.sco : trop court : 20 octets, il en faut 53 pour le nom de l'élève",
        "LEA.sco : abîmé : 3 octets après le dernier enregistrement complet",
        "MAX.sco : l'enregistrement n° 1 est abîmé (essais 2, meilleur 300) et n'est pas compté"})
    EXPECT_NE(out.find(problem), std::string::npos) << problem << "\n" << out;
  EXPECT_EQ(out.find("VIDE  "), std::string::npos) << "a file without its header is no pupil";

  const std::string csvBytes = dir.Read("cm1.csv");
  ASSERT_EQ(csvBytes.substr(0, 3), "\xEF\xBB\xBF");
  std::string fault;
  auto rows = ParseCsv(csvBytes.substr(3), fault);
  EXPECT_EQ(fault, "");
  using Row = std::vector<std::string>;
  // Whether each best is a success, and the class folder, end each row.
  const std::vector<Row> expected = {
      {"code", "nom", "prénom", "classe", "programme", "exercice", "essais", "meilleur", "réussi", "dossier"},
      {"ANNE", "Dupont", "Anne-Hélène", "CM1", "TRIALIEN", "tables", "3", "85", "oui", "CM1"},
      {"ANNE", "Dupont", "Anne-Hélène", "CM1", "FRACTION", "", "2", "60", "non", "CM1"},
      {"ANNE", "Dupont", "Anne-Hélène", "CM1", "TRIALIEN", "addition", "1", "76", "oui", "CM1"},
      {"BOB", "Martin", "Bob", "CM1", "TRIALIEN", "tables", "1", "40", "non", "CM1"},
      {"BOB", "Martin", "Bob", "CM1", "FRACTION", "", "4", "100", "oui", "CM1"},
      {"LEA", "Noïl", "Léa", "CM1", "TRIALIEN", "tables", "2", "70", "non", "CM1"},
      {"MAX", "Petit", "Max", "CM1", "FRACTION", "", "1", "50", "non", "CM1"},
      // A formula stays a text; the separator and quotes stay inside their field.
      {"ZOE", "<b>Zoé</b>", "'=1+1", "CM1;\"A\"", "", "", "", "", "", "CM1"},
  };
  EXPECT_EQ(rows, expected);

  const std::string html = dir.Read("cm1.html");
  EXPECT_EQ(html.find("<b>Zo"), std::string::npos) << "markup from a name must be escaped";
  EXPECT_NE(html.find("&lt;B&gt;ZOÉ&lt;/B&gt; =1+1"), std::string::npos);
  // Nothing to load: no script, no style sheet or picture from elsewhere, no address but
  // the SVG namespace.
  for (const char* outside : {"<script", "https://", "<link", "@import", "src=", "url("})
    EXPECT_EQ(html.find(outside), std::string::npos) << outside;
  auto count = [&](const std::string& what) {
    size_t n = 0;
    for (size_t at = html.find(what); at != std::string::npos; at = html.find(what, at + 1)) ++n;
    return n;
  };
  EXPECT_EQ(count("http://"), count("xmlns=\"http://www.w3.org/2000/svg\""));
  EXPECT_EQ(count("<svg "), 3u) << "a chart per exercise";
  EXPECT_NE(html.find("@page { size: A4"), std::string::npos);
  EXPECT_NE(html.find("@media print"), std::string::npos);
}

TEST(Bilan, ASchoolGivesAReportPerClassAndASummary) {
  e2e::TempDir dir;
  WriteClass(dir, "ecole/CM1");
  fs::create_directories(dir / "ecole/CE2");
  dir.Write("ecole/CE2/ALI.sco", HeaderBytes("Ben", "Ali", "CE2") +
            RecordBytes("", "FRACTION", 1, 90));
  fs::create_directories(dir / "ecole/vide");  // no score file: not a class
  fs::create_directories(dir / "sorties");
  e2e::RunResult r =
      Bilan(dir, {"ecole", "--csv=sorties/bilan.csv", "--html", "sorties/bilan.html"});
  EXPECT_EQ(r.exitCode, 1) << r.err;
  EXPECT_NE(r.out.find("Bilan de la classe « CE2 »"), std::string::npos);
  EXPECT_NE(r.out.find("Bilan de la classe « CM1 »"), std::string::npos);
  EXPECT_EQ(r.out.find("« vide »"), std::string::npos);
  EXPECT_NE(r.out.find("Résumé de l'école « ecole »"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("90 % (1/1)"), std::string::npos) << r.out;

  std::string fault;
  auto ce2 = ParseCsv(dir.Read("sorties/bilan-CE2.csv").substr(3), fault);
  EXPECT_EQ(ce2.size(), 2u);
  auto cm1 = ParseCsv(dir.Read("sorties/bilan-CM1.csv").substr(3), fault);
  EXPECT_EQ(cm1.size(), 9u);
  auto all = ParseCsv(dir.Read("sorties/bilan.csv").substr(3), fault);
  EXPECT_EQ(all.size(), 1 + 1 + 8u) << "one header, then the rows of every class";
  EXPECT_EQ(fault, "");

  const std::string summary = dir.Read("sorties/bilan.html");
  EXPECT_NE(summary.find("<a href=\"bilan-CE2.html\">CE2</a>"), std::string::npos);
  EXPECT_NE(summary.find("<a href=\"bilan-CM1.html\">CM1</a>"), std::string::npos);
  EXPECT_NE(dir.Read("sorties/bilan-CM1.html").find("href=\"bilan.html\""), std::string::npos);
}

TEST(Bilan, TheTeachersExercisesFolderBesideTheScoreFilesIsNoClass) {
  e2e::TempDir dir;
  fs::create_directories(dir / "CE2/Exercices");
  dir.Write("CE2/ALI.sco", HeaderBytes("Ben", "Ali", "CE2") + RecordBytes("", "FRACTION", 1, 90));
  // Even a score file put there by mistake does not make it a class of a school.
  dir.Write("CE2/Exercices/ALI.sco", HeaderBytes("Ben", "Ali", "CE2") + RecordBytes("", "FRACTION", 1, 90));
  e2e::RunResult r = Bilan(dir, {"CE2"});
  EXPECT_EQ(r.exitCode, 0) << r.out << r.err;
  EXPECT_NE(r.out.find("Bilan de la classe « CE2 »"), std::string::npos) << r.out;
  EXPECT_EQ(r.out.find("Exercices"), std::string::npos) << r.out;
  EXPECT_EQ(r.out.find("Résumé de l'école"), std::string::npos) << r.out;
}

TEST(Bilan, ExitCodesAndMessages) {
  e2e::TempDir dir;
  dir.Write("ALI.sco", HeaderBytes("Ben", "Ali", "CE2") + RecordBytes("", "FRACTION", 1, 90));
  struct Case {
    std::vector<std::string> args;
    int code;
    std::string out, err;
  } cases[] = {
      {{}, 0, "90 (1) ✓", ""},
      {{"--help"}, 0, "Usage : bilan [DOSSIER]", ""},
      // Each option that takes a value says what is missing, also when another option or
      // nothing stands in its place.
      {{"--csv"}, 2, "", "bilan : --csv : il manque le nom du fichier (par exemple --csv bilan.csv).\n"},
      {{"--csv=", "."}, 2, "", "bilan : --csv : il manque le nom du fichier (par exemple --csv bilan.csv).\n"},
      {{"--csv", "--html", "b.html"}, 2, "", "bilan : --csv : il manque le nom du fichier"},
      {{".", "--html"}, 2, "", "bilan : --html : il manque le nom du fichier (par exemple --html bilan.html).\n"},
      {{"--journal"}, 2, "", "bilan : --journal : il manque le nom du fichier (par exemple --journal seances.csv).\n"},
      {{"--depuis"}, 2, "", "bilan : --depuis : il manque la date (--depuis 04/01/2027 ou --depuis 2027-01-04).\n"},
      {{"--jusqu-a="}, 2, "", "bilan : --jusqu-a : il manque la date (--jusqu-a 04/01/2027 ou --jusqu-a 2027-01-04).\n"},
      {{"--pdf", "x"}, 2, "", "paramètre incompris : « --pdf »"},
      {{".", "."}, 2, "", "paramètre incompris : « . »"},
      {{"absent"}, 2, "", "« absent » n'est pas un dossier"},
      {{"ALI.sco"}, 2, "", "« ALI.sco » n'est pas un dossier"},
      {{"vide"}, 1, "", "aucun fichier score (CODE.sco) dans « vide »"},
      {{"--csv", "ALI.sco"}, 2, "", "« ALI.sco » est le nom d'un fichier score"},
      {{"--html=NOUVEAU.SCO"}, 2, "", "« NOUVEAU.SCO » est le nom d'un fichier score"},
      {{".", "--html", "pas/de/dossier.html"}, 1, "",
       "impossible d'écrire le fichier « pas/de/dossier.html »"},
  };
  fs::create_directories(dir / "vide");
  for (const Case& c : cases) {
    std::string shown;
    for (const auto& a : c.args) shown += a + " ";
    SCOPED_TRACE(shown);
    e2e::RunResult r = Bilan(dir, c.args);
    EXPECT_EQ(r.exitCode, c.code) << r.out << r.err;
    EXPECT_NE(r.out.find(c.out), std::string::npos) << r.out;
    EXPECT_NE(r.err.find(c.err), std::string::npos) << r.err;
  }
  EXPECT_EQ(dir.Read("ALI.sco"), HeaderBytes("Ben", "Ali", "CE2") +
            RecordBytes("", "FRACTION", 1, 90))
      << "score files are only read";
}

TEST(Bilan, NoLineOfBlanksUnderHeadingsWithoutExerciseNamesNorCountsWithoutExercises) {
  e2e::TempDir dir;
  fs::create_directories(dir / "fractions");
  fs::create_directories(dir / "inscrits");
  dir.Write("fractions/ALI.sco", HeaderBytes("Ben", "Ali", "CE2") +
            RecordBytes("", "FRACTION", 1, 90));
  dir.Write("fractions/EVA.sco", HeaderBytes("Roux", "Eva", "CE2"));
  dir.Write("inscrits/EVA.sco", HeaderBytes("Roux", "Eva", "CE2"));
  using Cells = std::vector<std::string>;
  e2e::RunResult r = Bilan(dir, {"fractions"});
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(TableRows(r.out), (std::vector<Cells>{{"Code", "Élève", "Classe", "FRACTION"},
                                                  {"ALI", "BEN Ali", "CE2", "90 (1) ✓"},
                                                  {"EVA", "ROUX Eva", "CE2", "-"},
                                                  {"", "Moyenne", "", "90 %"},
                                                  {"", "Ont essayé", "", "1/2"},
                                                  {"", "Ont réussi", "", "1/2"}}))
      << r.out;
  r = Bilan(dir, {"inscrits"});
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(TableRows(r.out), (std::vector<Cells>{{"Code", "Élève", "Classe"},
                                                  {"EVA", "ROUX Eva", "CE2"}}))
      << r.out;
  EXPECT_NE(r.out.find("Sans aucun résultat : EVA"), std::string::npos) << r.out;
}

TEST(Bilan, AScoreFileThatCannotBeOpenedIsListedAndTheOthersReported) {
  e2e::TempDir dir;
  dir.Write("ALI.sco", HeaderBytes("Ben", "Ali", "CE2") + RecordBytes("", "FRACTION", 1, 90));
  // A pipe under a score file's name: even a privileged user cannot read it as a file.
  ASSERT_EQ(mkfifo((dir / "TUBE.sco").c_str(), 0644), 0);
  e2e::RunResult r = Bilan(dir, {});
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_NE(r.out.find("TUBE.sco : illisible : "), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("ALI   BEN Ali"), std::string::npos) << r.out;
}

}  // namespace

namespace {

// bilan as an ordinary user: a folder without rights is then unreadable even when the tests
// run with every right.
e2e::RunResult BilanUnprivileged(const e2e::TempDir& dir, std::vector<std::string> args) {
  if (geteuid() != 0) return Bilan(dir, args);
  fs::permissions(dir.path(), fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                  fs::perms::others_read | fs::perms::others_exec);
  args.insert(args.begin(), {"--reuid=65534", "--regid=65534", "--clear-groups",
                             e2e::ProgramPath("bilan").string()});
  return e2e::Run("/usr/bin/setpriv", args, dir.path(), {}, 60);
}

// A school as schools keep them: a pupil's file left beside the classes, a class folder
// nobody may read, files a file manager copied or named with an accent or too long, a file
// of random bytes. Each is told once, the rest is reported, and the run says it found
// problems.
TEST(Bilan, EveryFaultOfASchoolFolderIsToldAndTheRestReported) {
  e2e::TempDir dir;
  fs::create_directories(dir / "ecole/CE2");
  fs::create_directories(dir / "ecole/CM1");
  fs::create_directories(dir / "ecole/CM2 – Bézier");
  fs::create_directories(dir / "ecole/fermé");
  dir.Write("ecole/LEA.sco", HeaderBytes("Roux", "L" + e_ + "a", "CE2") +
            RecordBytes("tables", "TRIALIEN", 1, 80));
  dir.Write("ecole/CE2/ALI.sco", HeaderBytes("Ben", "Ali", "CE2") +
            RecordBytes("", "FRACTION", 1, 90));
  dir.Write("ecole/CE2/EMMA.sco", HeaderBytes("Blanc", "Emma", "CE2") +
            RecordBytes("tables", "TRIALIEN", 2, 60));
  dir.Write("ecole/CE2/EMMA (copie).sco", HeaderBytes("Blanc", "Emma", "CE2") +
            RecordBytes("tables", "TRIALIEN", 2, 60));
  dir.Write("ecole/CE2/ZOÉ.sco", HeaderBytes("Vert", "Zo" + e_, "CE2"));
  dir.Write("ecole/CE2/MAXIMILIEN.sco", HeaderBytes("Gros", "Maximilien", "CE2") +
            RecordBytes("", "FRACTION", 3, 40));
  std::string noise;
  for (int i = 0; i < 97; ++i) noise += char((i * 73 + 41) % 256);
  noise[0] = 2;  // a length that fits, then bytes that are no name
  dir.Write("ecole/CE2/XK.sco", noise);
  dir.Write("ecole/CM1/PAUL.sco", HeaderBytes("Petit", "Paul", "CM1") +
            RecordBytes("tables", "TRIALIEN", 1, 100) + "\x01");
  dir.Write("ecole/CM1/RIA.sco", HeaderBytes("Ria", "X", "CM1") +
            RecordBytes("a", "TRIALIEN", 0, 50) +
            RecordBytes("b", "TRIALIEN", 1, 500));
  dir.Write("ecole/CM2 – Bézier/ODE.sco", HeaderBytes("Ode", "Y", "CM2"));
  dir.Write("ecole/fermé/NOE.sco", HeaderBytes("Noe", "Z", "CM2"));
  fs::permissions(dir / "ecole/fermé", fs::perms::none);
  fs::create_directories(dir / "sorties");
  fs::permissions(dir / "sorties", fs::perms::all);
  e2e::RunResult r = BilanUnprivileged(dir, {"ecole", "--html", "sorties/bilan.html"});
  fs::permissions(dir / "ecole/fermé", fs::perms::owner_all);
  EXPECT_EQ(r.exitCode, 1) << r.err;
  EXPECT_EQ(r.err, "");
  const std::string today = r.out.substr(r.out.find(" du ") + 4, 10);
  std::string expected =
      "Bilan de la classe « ecole (hors des classes) » du TODAY : 1 élève\n"
      "Dans chaque case : meilleur score en % (nombre d'essais) ; ✓ : réussi (76 % ou plus) ; - : aucun résultat enregistré.\n"
      "\n"
      "Code  Élève       Classe  TRIALIEN\n"
      "                          tables\n"
      "----  ----------  ------  --------\n"
      "LEA   ROUX Léa    CE2     80 (1) ✓\n"
      "----  ----------  ------  --------\n"
      "      Moyenne             80 %\n"
      "      Ont essayé          1/1\n"
      "      Ont réussi          1/1\n"
      "\n"
      "Bilan de la classe « CE2 » du TODAY : 5 élèves\n"
      "Dans chaque case : meilleur score en % (nombre d'essais) ; ✓ : réussi (76 % ou plus) ; - : aucun résultat enregistré.\n"
      "\n"
      "Code          Élève            Classe  FRACTION  TRIALIEN\n"
      "                                                 tables\n"
      "------------  ---------------  ------  --------  --------\n"
      "ALI           BEN Ali          CE2     90 (1) ✓  -\n"
      "EMMA          BLANC Emma       CE2     -         60 (2)\n"
      "EMMA (copie)  BLANC Emma       CE2     -         60 (2)\n"
      "MAXIMILIEN    GROS Maximilien  CE2     40 (3)    -\n"
      "ZOÉ           VERT Zoé         CE2     -         -\n"
      "------------  ---------------  ------  --------  --------\n"
      "              Moyenne                  65 %      60 %\n"
      "              Ont essayé               2/5       2/5\n"
      "              Ont réussi               1/5       0/5\n"
      "\n"
      "Sans aucun résultat : ZOÉ\n"
      "\n"
      "Fichiers écartés ou abîmés :\n"
      "  EMMA (copie).sco : ce nom n'est pas un code d'élève (1 à 8 lettres sans accent, chiffres ou _) : les programmes ne le trouvent pas ; ses résultats sont comptés ici\n"
      "  MAXIMILIEN.sco : ce nom n'est pas un code d'élève (1 à 8 lettres sans accent, chiffres ou _) : les programmes ne le trouvent pas ; ses résultats sont comptés ici\n"
      "  XK.sco : abîmé : le début du fichier n'est pas le nom d'un élève (ce n'est pas un fichier score, ou il est endommagé)\n"
      "  ZOÉ.sco : ce nom n'est pas un code d'élève (1 à 8 lettres sans accent, chiffres ou _) : les programmes ne le trouvent pas ; ses résultats sont comptés ici\n"
      "\n"
      "Bilan de la classe « CM1 » du TODAY : 2 élèves\n"
      "Dans chaque case : meilleur score en % (nombre d'essais) ; ✓ : réussi (76 % ou plus) ; - : aucun résultat enregistré.\n"
      "\n"
      "Code  Élève       Classe  TRIALIEN\n"
      "                          tables\n"
      "----  ----------  ------  ---------\n"
      "PAUL  PETIT Paul  CM1     100 (1) ✓\n"
      "RIA   RIA X       CM1     -\n"
      "----  ----------  ------  ---------\n"
      "      Moyenne             100 %\n"
      "      Ont essayé          1/2\n"
      "      Ont réussi          1/2\n"
      "\n"
      "Sans aucun résultat : RIA\n"
      "\n"
      "Fichiers écartés ou abîmés :\n"
      "  PAUL.sco : abîmé : 1 octet après le dernier enregistrement complet (un enregistrement coupé, non compté)\n"
      "  RIA.sco : l'enregistrement n° 1 est abîmé (essais 0, meilleur 50) et n'est pas compté\n"
      "  RIA.sco : l'enregistrement n° 2 est abîmé (essais 1, meilleur 500) et n'est pas compté\n"
      "\n"
      "Bilan de la classe « CM2 – Bézier » du TODAY : 1 élève\n"
      "Dans chaque case : meilleur score en % (nombre d'essais) ; ✓ : réussi (76 % ou plus) ; - : aucun résultat enregistré.\n"
      "\n"
      "Code  Élève  Classe\n"
      "----  -----  ------\n"
      "ODE   ODE Y  CM2\n"
      "\n"
      "Sans aucun résultat : ODE\n"
      "\n"
      "Bilan de la classe « fermé » du TODAY : 0 élève\n"
      "Le dossier n'a pas pu être lu.\n"
      "\n"
      "Fichiers écartés ou abîmés :\n"
      "  fermé/ : dossier illisible : accès refusé\n"
      "\n"
      "Résumé de l'école « ecole » du TODAY\n"
      "Par exercice : moyenne des meilleurs scores en % (élèves qui ont essayé / élèves).\n"
      "\n"
      "Classe                    Élèves  Fichiers signalés  FRACTION    TRIALIEN\n"
      "                                                                 tables\n"
      "------------------------  ------  -----------------  ----------  -----------\n"
      "ecole (hors des classes)  1       0                  -           80 % (1/1)\n"
      "CE2                       5       4                  65 % (2/5)  60 % (2/5)\n"
      "CM1                       2       2                  -           100 % (1/2)\n"
      "CM2 – Bézier              1       0                  -           -\n"
      "fermé                     0       1                  -           -\n"
      "------------------------  ------  -----------------  ----------  -----------\n"
      "École                     9       7\n";
  for (size_t at = expected.find("TODAY"); at != std::string::npos; at = expected.find("TODAY"))
    expected.replace(at, 5, today);
  EXPECT_EQ(r.out, expected);
  // Output names keep only what every file system takes.
  for (const char* page : {"bilan.html", "bilan-CE2.html", "bilan-CM1.html", "bilan-CM2-Bezier.html",
                           "bilan-ferme.html", "bilan-ecole-hors-des-classes.html"})
    EXPECT_TRUE(fs::exists(dir / "sorties" / page)) << page;
}

TEST(Bilan, OneFileForTwoReportsAndAFolderNobodyMayReadAreRefused) {
  e2e::TempDir dir;
  dir.Write("ALI.sco", HeaderBytes("Ben", "Ali", "CE2") + RecordBytes("", "FRACTION", 1, 90));
  fs::create_directories(dir / "fermé");
  fs::permissions(dir / "fermé", fs::perms::none);
  struct Case {
    std::vector<std::string> args;
    int code;
    std::string err;
  } cases[] = {
      {{"--csv", "b.txt", "--html", "b.txt"}, 2,
       "bilan : --csv et --html nomment le même fichier « b.txt » : donnez un nom à chacun.\n"},
      {{"--journal=./b.csv", "--csv", "b.csv"}, 2,
       "bilan : --csv et --journal nomment le même fichier « ./b.csv » : donnez un nom à chacun.\n"},
      {{"--depuis", "31/02/2027"}, 2,
       "bilan : « 31/02/2027 » n'est pas une date (--depuis 04/01/2027 ou --depuis 2027-01-04).\n"},
      {{"--depuis", "2027-01-10", "--jusqu-a", "09/01/2027"}, 2,
       "bilan : la période du 10/01/2027 au 09/01/2027 est vide : --depuis doit venir avant "
       "--jusqu-a.\n"},
      {{"fermé"}, 1, "bilan : le dossier « fermé » ne peut pas être lu : accès refusé.\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args[0]);
    e2e::RunResult r = BilanUnprivileged(dir, c.args);
    EXPECT_EQ(r.exitCode, c.code) << r.out;
    EXPECT_EQ(r.err, c.err);
    EXPECT_EQ(r.out, "");
  }
  EXPECT_FALSE(fs::exists(dir / "b.txt"));
  fs::permissions(dir / "fermé", fs::perms::owner_all);
}

}  // namespace

namespace {

const std::string kJournalHead = "date;poste;programme;exercice;fin;score;enregistré;durée;détail\n";

// A class whose pupils' journals tell what the score files cannot: series apart, tries
// without a point, dates and time spent. CLEM's results are older than journals.
void WriteJournaledClass(const e2e::TempDir& dir) {
  fs::create_directories(dir / "CM1");
  dir.Write("CM1/ANNE.sco", HeaderBytes("Dupont", "Anne", "CM1") +
            RecordBytes("addition", "TRIALIEN", 2, 95) +
            RecordBytes("", "FRACTION", 2, 100));
  dir.Write("CM1/ANNE.jnl",
            kJournalHead +
                "2027-01-04T09:10:00+01:00;POSTE-1;TRIALIEN;addition.fac;trop d'essais;5;oui;300;"
                "isolés 20, oubliés 0, en trop 0 | 2+3 = 5 | 4+4 = 8\n"
                "2027-01-05T10:00:00+01:00;POSTE-2;TRIALIEN;addition.fac;réussi;95;oui;120;"
                "isolés 0, oubliés 2, en trop 2 | 2+3 = 5 | 1+6 = 7;juste\n"
                "2027-01-06T10:00:00+01:00;POSTE-2;FRACTION;FRACTION.DAT;échec;72;oui;600;"
                "1 | juste : 1 / 2 | 5;2 | faux : 1 / 3 | juste : 1 / 4 | 3\n"
                "n'importe quoi\n"
                "2027-01-08T14:00:00+01:00;POSTE-1;FRACTION;trois.dat;réussi;100;oui;90;"
                "1 | juste : 1 / 2 | 34;2 | juste : 1 / 2 | 34;3 | juste : 1 / 2 | 34\n");
  dir.Write("CM1/BOB.sco", HeaderBytes("Martin", "Bob", "CM1"));
  dir.Write("CM1/BOB.jnl",
            kJournalHead +
                "2027-01-07T11:00:00+01:00;POSTE-1;FRACTION;FRACTION.DAT;quitté;0;-;200;"
                "1 | faux : 2 / 3 | faux : 1 / 3 | 0\n"
                "2027-01-07T11:10:00+01:00;POSTE-1;TRIALIEN;addition.fac;abandon;0;-;30;"
                "isolés 20, oubliés 0, en trop 0 | 2+3 = 5\n");
  dir.Write("CM1/CLEM.sco", HeaderBytes("Petit", "Clem", "CM1") +
            RecordBytes("", "FRACTION", 1, 80));
  dir.Write("CM1/DAN.sco", HeaderBytes("Roux", "Dan", "CM1"));
  dir.Write("CM1/DAN.jnl", kJournalHead);
}

TEST(Bilan, JournalsTellSeriesApartTriesWithoutPointsDatesAndTimeSpent) {
  e2e::TempDir dir;
  WriteJournaledClass(dir);
  e2e::RunResult r = Bilan(dir, {"CM1", "--journal", "seances.csv", "--html", "cm1.html"});
  EXPECT_EQ(r.exitCode, 1) << "a damaged line is a problem found";
  using Cells = std::vector<std::string>;
  EXPECT_EQ(TableRows(r.out),
            (std::vector<Cells>{
                {"Code", "Élève", "Classe", "Dernière activité", "Temps", "FRACTION", "FRACTION", "FRACTION", "TRIALIEN"},
                {"", "", "", "", "", "(avant journal)", "FRACTION.DAT", "trois.dat", "addition"},
                {"ANNE", "DUPONT Anne", "CM1", "08/01/2027", "18 min", "-", "72 (1)", "100 (1) ✓", "95 (2) ✓"},
                {"BOB", "MARTIN Bob", "CM1", "07/01/2027", "3 min", "-", "0 (1)", "-", "0 (1)"},
                {"CLEM", "PETIT Clem", "CM1", "-", "-", "80 (1) ✓", "·", "·", "·"},
                {"DAN", "ROUX Dan", "CM1", "-", "-", "-", "-", "-", "-"},
                {"", "Moyenne", "", "", "", "80 %", "36 %", "100 %", "48 %"},
                {"", "Ont essayé", "", "", "", "1/4", "2/4", "1/4", "2/4"},
                {"", "Ont réussi", "", "", "", "1/4", "0/4", "1/4", "1/4"},
            }))
      << r.out;
  EXPECT_NE(r.out.find("0 (n) : essayé, 0 point ; - : pas encore essayé ; · : aucun résultat "
                       "enregistré (pas de journal)."),
            std::string::npos)
      << r.out;
  EXPECT_NE(r.out.find("  ANNE.jnl : ligne 5 abîmée (il n'y a que 1 champ, il en faut au moins 8), "
                       "non comptée\n"),
            std::string::npos)
      << r.out;

  // Every entry as a row for a spreadsheet, with the class folder and the success.
  std::string fault;
  auto rows = ParseCsv(dir.Read("seances.csv").substr(3), fault);
  EXPECT_EQ(fault, "");
  ASSERT_EQ(rows.size(), 1 + 6u);
  EXPECT_EQ(rows[0], (Cells{"code", "nom", "prénom", "classe", "dossier", "date", "heure", "poste",
                            "programme", "exercice", "fin", "score", "réussi", "enregistré", "durée",
                            "détail"}));
  EXPECT_EQ(rows[3], (Cells{"ANNE", "Dupont", "Anne", "CM1", "CM1", "06/01/2027", "10:00:00", "POSTE-2",
                            "FRACTION", "FRACTION.DAT", "échec", "72", "non", "oui", "600",
                            "1 | juste : 1 / 2 | 5 ; 2 | faux : 1 / 3 | juste : 1 / 4 | 3"}));
  EXPECT_EQ(rows[5], (Cells{"BOB", "Martin", "Bob", "CM1", "CM1", "07/01/2027", "11:00:00", "POSTE-1",
                            "FRACTION", "FRACTION.DAT", "quitté", "0", "non", "", "200",
                            "1 | faux : 2 / 3 | faux : 1 / 3 | 0"}));

  // The page: a chart of scores over time for each pupil with a journal, beside the
  // exercises' charts, and what resists most.
  const std::string html = dir.Read("cm1.html");
  size_t charts = 0;
  for (size_t at = html.find("<svg "); at != std::string::npos; at = html.find("<svg ", at + 1)) ++charts;
  EXPECT_EQ(charts, 4u + 2u);
  EXPECT_NE(html.find("<title>Scores de DUPONT Anne au fil du temps</title>"), std::string::npos);
  for (const char* hard : {"<li>exercice n° 2 : manqué 1 fois sur 1</li>\n<li>exercice n° 1 : manqué 1 fois sur 2</li>",
                           "<li>2+3 = 5 : mal reliée 3 fois sur 3</li>\n<li>1+6 = 7 : mal reliée 1 fois sur 3</li>\n"
                           "<li>4+4 = 8 : mal reliée 1 fois sur 3</li>"})
    EXPECT_NE(html.find(hard), std::string::npos) << hard;
}

// Entries waiting beside a journal (their run found the lock busy) count as the journal's;
// one already put into it (a stop before its file was removed) counts once.
TEST(Bilan, WaitingEntriesCountOnce) {
  e2e::TempDir dir;
  const std::string saved = "2027-01-04T09:10:00+01:00;POSTE-1;TRIALIEN;addition.fac;réussi;95;oui;300;juste\n";
  const std::string merged = "2027-01-05T10:00:00+01:00;POSTE-2;TRIALIEN;addition.fac;échec;40;non;120;juste\n";
  const std::string waiting = "2027-01-06T10:00:00+01:00;POSTE-2;TRIALIEN;addition.fac;réussi;80;non;60;juste\n";
  dir.Write("ANNE.sco", HeaderBytes("Dupont", "Anne", "CM1") + RecordBytes("addition", "TRIALIEN", 1, 95));
  dir.Write("ANNE.jnl", kJournalHead + saved + merged);
  dir.Write("ANNE-attente-00000000000000aa.jnl", kJournalHead + merged);
  dir.Write("ANNE-attente-00000000000000bb.jnl", kJournalHead + waiting);
  e2e::RunResult r = Bilan(dir, {".", "--journal", "seances.csv"});
  EXPECT_EQ(r.exitCode, 0) << r.err;
  using Cells = std::vector<std::string>;
  // The last activity is the waiting entry's; the time, 300 + 120 + 60 s, counts each once.
  EXPECT_EQ(TableRows(r.out)[2], (Cells{"ANNE", "DUPONT Anne", "CM1", "06/01/2027", "8 min", "95 (1) ✓"})) << r.out;
  std::string fault;
  auto rows = ParseCsv(dir.Read("seances.csv").substr(3), fault);
  ASSERT_EQ(rows.size(), 1 + 3u) << dir.Read("seances.csv");
  EXPECT_EQ(rows[2][5], "05/01/2027");
  EXPECT_EQ(rows[3][5], "06/01/2027");
}

TEST(Bilan, APeriodTakesTheJournalsEntriesOfItsDaysOnly) {
  e2e::TempDir dir;
  WriteJournaledClass(dir);
  e2e::RunResult r = Bilan(dir, {"CM1", "--depuis", "05/01/2027", "--jusqu-a=2027-01-07", "--journal",
                                 "seances.csv"});
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_EQ(r.out.substr(0, r.out.find('\n')).substr(r.out.find(", ")),
            ", résultats du 05/01/2027 au 07/01/2027 : 4 élèves");
  using Cells = std::vector<std::string>;
  EXPECT_EQ(TableRows(r.out),
            (std::vector<Cells>{
                {"Code", "Élève", "Classe", "Dernière activité", "Temps", "FRACTION", "TRIALIEN"},
                {"", "", "", "", "", "FRACTION.DAT", "addition"},
                {"ANNE", "DUPONT Anne", "CM1", "06/01/2027", "12 min", "72 (1)", "95 (1) ✓"},
                {"BOB", "MARTIN Bob", "CM1", "07/01/2027", "3 min", "0 (1)", "0 (1)"},
                {"CLEM", "PETIT Clem", "CM1", "-", "-", "·", "·"},
                {"DAN", "ROUX Dan", "CM1", "-", "-", "-", "-"},
                {"", "Moyenne", "", "", "", "36 %", "48 %"},
                {"", "Ont essayé", "", "", "", "2/4", "2/4"},
                {"", "Ont réussi", "", "", "", "0/4", "1/4"},
            }))
      << r.out;
  std::string fault;
  EXPECT_EQ(ParseCsv(dir.Read("seances.csv").substr(3), fault).size(), 1 + 4u);
}

}  // namespace
