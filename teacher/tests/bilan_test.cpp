// bilan run as a teacher runs it, on class and school folders of score files written byte by
// byte: the table it prints, the CSV file read back as a spreadsheet reads it, the HTML page,
// the damaged files it lists, and its exit codes.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "teacher/tests/score_fixtures.h"
#include "tests/support/e2e.h"

namespace {

namespace fs = std::filesystem;
using fixtures::Header;
using fixtures::Record;

// The cp437 bytes of "é", "è", "ï".
const std::string e_ = "\x82", eg = "\x8A", ii = "\x8B";

// A class of five pupils who used both programs, with a file of each kind of damage.
void WriteClass(const e2e::TempDir& dir, const std::string& folder) {
  fs::create_directories(dir / folder);
  auto put = [&](const std::string& name, const std::string& bytes) {
    dir.Write(folder + "/" + name, bytes);
  };
  put("ANNE.sco", Header("Dupont", "Anne-H" + e_ + "l" + eg + "ne", "CM1") +
                      Record("tables", "TRIALIEN", 3, 85) + Record("", "FRACTION", 2, 60) +
                      Record("addition", "TRIALIEN", 1, 76));
  put("BOB.sco", Header("Martin", "Bob", "CM1") + Record("tables", "TRIALIEN", 1, 40) +
                     Record("", "FRACTION", 4, 100));
  // Outside input: markup, a formula and the CSV separator and quote in the names.
  put("ZOE.sco", Header("<b>Zo" + e_ + "</b>", "=1+1", "CM1;\"A\""));
  put("LEA.sco", Header("No" + ii + "l", "L" + e_ + "a", "CM1") +
                     Record("tables", "TRIALIEN", 2, 70) + "\x05\x06\x07");  // a cut record
  put("MAX.sco", Header("Petit", "Max", "CM1") + Record("tables", "TRIALIEN", 2, 300) +
                     Record("", "FRACTION", 1, 50));  // a record out of range
  put("VIDE.sco", Header("Court", "X", "CM1").substr(0, 20));  // shorter than its header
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
  const std::vector<Row> expected = {
      {"code", "nom", "prénom", "classe", "programme", "exercice", "essais", "meilleur"},
      {"ANNE", "Dupont", "Anne-Hélène", "CM1", "TRIALIEN", "tables", "3", "85"},
      {"ANNE", "Dupont", "Anne-Hélène", "CM1", "FRACTION", "", "2", "60"},
      {"ANNE", "Dupont", "Anne-Hélène", "CM1", "TRIALIEN", "addition", "1", "76"},
      {"BOB", "Martin", "Bob", "CM1", "TRIALIEN", "tables", "1", "40"},
      {"BOB", "Martin", "Bob", "CM1", "FRACTION", "", "4", "100"},
      {"LEA", "Noïl", "Léa", "CM1", "TRIALIEN", "tables", "2", "70"},
      {"MAX", "Petit", "Max", "CM1", "FRACTION", "", "1", "50"},
      // A formula stays a text; the separator and quotes stay inside their field.
      {"ZOE", "<b>Zoé</b>", "'=1+1", "CM1;\"A\"", "", "", "", ""},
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
  dir.Write("ecole/CE2/ALI.sco", Header("Ben", "Ali", "CE2") + Record("", "FRACTION", 1, 90));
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

TEST(Bilan, ExitCodesAndMessages) {
  e2e::TempDir dir;
  dir.Write("ALI.sco", Header("Ben", "Ali", "CE2") + Record("", "FRACTION", 1, 90));
  struct Case {
    std::vector<std::string> args;
    int code;
    std::string out, err;
  } cases[] = {
      {{}, 0, "90 (1) ✓", ""},
      {{"--help"}, 0, "Usage : bilan [DOSSIER]", ""},
      {{"--csv"}, 2, "", "paramètre incompris : « --csv »"},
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
  EXPECT_EQ(dir.Read("ALI.sco"), Header("Ben", "Ali", "CE2") + Record("", "FRACTION", 1, 90))
      << "score files are only read";
}

TEST(Bilan, NoLineOfBlanksUnderHeadingsWithoutExerciseNamesNorCountsWithoutExercises) {
  e2e::TempDir dir;
  fs::create_directories(dir / "fractions");
  fs::create_directories(dir / "inscrits");
  dir.Write("fractions/ALI.sco", Header("Ben", "Ali", "CE2") + Record("", "FRACTION", 1, 90));
  dir.Write("fractions/EVA.sco", Header("Roux", "Eva", "CE2"));
  dir.Write("inscrits/EVA.sco", Header("Roux", "Eva", "CE2"));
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
  dir.Write("ALI.sco", Header("Ben", "Ali", "CE2") + Record("", "FRACTION", 1, 90));
  // A pipe under a score file's name: even a privileged user cannot read it as a file.
  ASSERT_EQ(mkfifo((dir / "TUBE.sco").c_str(), 0644), 0);
  e2e::RunResult r = Bilan(dir, {});
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_NE(r.out.find("TUBE.sco : illisible : "), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("ALI   BEN Ali"), std::string::npos) << r.out;
}

}  // namespace
