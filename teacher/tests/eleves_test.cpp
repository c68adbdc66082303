// eleves run as a teacher runs it, on a class folder made by real runs of the programs: the
// list, pupils added from a spreadsheet's file and found in "Lister", a name corrected and
// then shown by the programs, a year archived, a pupil retired; nothing ever deleted.
#include <gtest/gtest.h>

#include <algorithm>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "teacher/tests/score_fixtures.h"
#include "tests/support/e2e.h"

namespace {

namespace fs = std::filesystem;
using fixtures::HeaderBytes;

e2e::RunResult Eleves(const fs::path& dir, const std::vector<std::string>& args) {
  return e2e::Run(e2e::ProgramPath("eleves"), args, dir, {}, 60);
}

// A series of one exercise, beside the class (1/2 is right).
struct Series {
  e2e::TempDir files;
  std::string path;
  Series() {
    files.Write("one.dat", "F=f01.pcx\r\nQ=?\r\nN=1\r\nD=2\r\n");
    path = fs::relative(fs::absolute(files / "one.dat"), fs::canonical(SUITE_BIN_DIR)).string();
  }
};

// A pupil registers in the fractions program and answers the series right (the code after
// the series names no file yet: it is asked for).
e2e::RunResult RegisterAndPlay(const fs::path& dir, const Series& series, const std::string& code,
                               const std::string& surname, const std::string& firstName,
                               const std::string& className) {
  std::string script = "type " + code + "\nkey Enter\nkey Enter\ntype " + surname + "\nkey Tab\ntype " +
                       firstName + "\nkey Tab\ntype " + className +
                       "\nkey Enter\nwait 5\ntype 1\nkey Tab\ntype 2\nkey Enter\nwait 5\nkey Enter\n";
  std::ofstream(dir / ".script") << script;
  e2e::RunResult r = e2e::Run(e2e::ProgramPath("fraction"), {"--script=.script", "--seed=1", series.path, code}, dir);
  fs::remove(dir / ".script");
  return r;
}

// What the program shows once the script has run: the dump's views.
e2e::Dump ShownBy(const fs::path& dir, const std::string& script) {
  std::ofstream(dir / ".script") << script << "dump .shown.json\n";
  e2e::RunResult r = e2e::Run(e2e::ProgramPath("fraction"), {"--script=.script", "--seed=1"}, dir);
  e2e::Dump d;
  EXPECT_TRUE(e2e::ReadDump(dir / ".shown.json", d)) << r.err;
  fs::remove(dir / ".script");
  fs::remove(dir / ".shown.json");
  return d;
}

std::vector<std::string> Names(const fs::path& dir) {
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

TEST(Eleves, AClassMadeByRealRunsIsListedCorrectedAndArchived) {
  e2e::TempDir top;
  const fs::path cls = top / "CM1";
  fs::create_directories(cls);
  Series series;
  ASSERT_EQ(RegisterAndPlay(cls, series, "ANNE", "Dupre", "Anne", "ce2").exitCode, 0);
  ASSERT_EQ(RegisterAndPlay(cls, series, "LEO", "Martin", "Leo", "CM1").exitCode, 0);

  e2e::RunResult listed = Eleves(top.path(), {"CM1"});
  EXPECT_EQ(listed.exitCode, 0) << listed.err;
  // The journal's last entry dates each pupil (the programs' headless clock is fixed).
  EXPECT_EQ(listed.out,
            "Classe « CM1 » : 2 élèves\n\n"
            "Code  Nom     Prénom  Classe  Dernière activité\n"
            "----  ------  ------  ------  -----------------\n"
            "ANNE  Dupre   Anne    ce2     04/01/2027\n"
            "LEO   Martin  Leo     CM1     04/01/2027\n");

  // The typo mended: the header only; the record stays byte for byte, and the programs
  // show the new name.
  const std::string before = top.Read("CM1/ANNE.sco");
  e2e::RunResult corrected = Eleves(cls, {"corrige", "anne", "--nom", "Dupré", "--classe", "CE2"});
  EXPECT_EQ(corrected.exitCode, 0) << corrected.err;
  EXPECT_EQ(corrected.out, "ANNE : Dupré Anne, CE2\n");
  const std::string after = top.Read("CM1/ANNE.sco");
  EXPECT_EQ(after.substr(0, 53), HeaderBytes("Dupr\x82", "Anne", "CE2"));
  EXPECT_EQ(after.substr(53), before.substr(53));
  e2e::Dump shown = ShownBy(cls, "type ANNE\nkey Enter\nwait 5\n");
  ASSERT_FALSE(shown.views.empty());
  EXPECT_EQ(shown.views[0].text, "DUPRé ANNE CE2");

  const std::string report = e2e::Run(e2e::ProgramPath("bilan"), {"CM1"}, top.path()).out;
  e2e::RunResult archived = Eleves(cls, {"archive", "2026-2027"});
  EXPECT_EQ(archived.exitCode, 0) << archived.err;
  EXPECT_NE(archived.out.find("ANNE.sco rangé dans Archives/2026-2027\n"), std::string::npos) << archived.out;
  EXPECT_NE(archived.out.find("LEO.jnl rangé dans Archives/2026-2027\n"), std::string::npos) << archived.out;
  // The class starts empty: the programs list no code; the archive reports as the class.
  EXPECT_EQ(Names(cls), std::vector<std::string>{"Archives"});
  EXPECT_EQ(Names(cls / "Archives/2026-2027"),
            (std::vector<std::string>{"ANNE.jnl", "ANNE.sco", "LEO.jnl", "LEO.sco"}));
  EXPECT_EQ(Eleves(cls, {}).out, "Classe « CM1 » : 0 élève\n");
  e2e::Dump empty = ShownBy(cls, "key Alt-L\nwait 5\n");
  ASSERT_NE(empty.Find("InfoBox"), nullptr);
  EXPECT_EQ(empty.Find("InfoBox")->message, "Pas de codes déjà enregistrés.");
  const std::string old = e2e::Run(e2e::ProgramPath("bilan"), {"CM1/Archives/2026-2027"}, top.path()).out;
  EXPECT_EQ(old.substr(old.find('\n')), report.substr(report.find('\n')));
  EXPECT_NE(old.find("Bilan de la classe « 2026-2027 »"), std::string::npos);

  // Archived again under a name already used: nothing there is replaced.
  ASSERT_EQ(RegisterAndPlay(cls, series, "ANNE", "Autre", "Anne", "CE1").exitCode, 0);
  e2e::RunResult again = Eleves(cls, {"archive", "2026-2027"});
  EXPECT_EQ(again.exitCode, 1);
  EXPECT_NE(again.err.find("eleves : ANNE.sco : Archives/2026-2027 a déjà un fichier de ce nom ; laissé en "
                           "place.\n"),
            std::string::npos)
      << again.err;
  EXPECT_EQ(top.Read("CM1/Archives/2026-2027/ANNE.sco").substr(0, 53),
            HeaderBytes("Dupr\x82", "Anne", "CE2"));
  EXPECT_TRUE(fs::exists(cls / "ANNE.sco"));
}

TEST(Eleves, PupilsAddedFromASpreadsheetFindTheirCodeInLister) {
  e2e::TempDir dir;
  dir.Write("MARTIN.sco", HeaderBytes("Martin", "Leo", "CM1"));
  // As Calc saves it: a byte-order mark, CRLF, a field in quotes, the columns' names.
  dir.Write("classe.csv",
            "\xEF\xBB\xBFnom;prénom;classe;code\r\n"
            "Dupont;Jean;CM1;\r\n"
            "Dupont;Julie;CM1\r\n"
            "\"Martin; dit Léo\";Léo;CM1\r\n"
            "Éloïse;Anne-Sophie;CM1;ANSO\r\n"
            "Petit;;CM1\r\n"
            "Roux;Max;CM1;max-1\r\n"
            "Grand;Zoé;CM1;ANSO\r\n");
  e2e::RunResult r = Eleves(dir.path(), {"ajoute", "classe.csv"});
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_EQ(r.out,
            "DUPONT : Dupont Jean, CM1\n"
            "DUPONTJ : Dupont Julie, CM1\n"
            "MARTINDI : Martin; dit Léo Léo, CM1\n"
            "ANSO : Éloïse Anne-Sophie, CM1\n");
  EXPECT_EQ(r.err,
            "eleves : ligne 6 : il faut le nom, le prénom et la classe (nom;prénom;classe[;code]).\n"
            "eleves : ligne 7 : « max-1 » n'est pas un code (1 à 8 lettres sans accent, chiffres ou "
            "_).\n"
            "eleves : ligne 8 : le code ANSO est déjà inscrit ; Grand Zoé n'est pas ajouté.\n");
  EXPECT_EQ(dir.Read("DUPONTJ.sco"), HeaderBytes("Dupont", "Julie", "CM1"));
  EXPECT_EQ(dir.Read("MARTIN.sco"), HeaderBytes("Martin", "Leo", "CM1"))
      << "a pupil already there is kept";
  // In the programs' "Lister", every code, the new ones too.
  std::ofstream(dir / ".script") << "key Alt-L\nwait 5\ndump .shown.json\n";
  e2e::Run(e2e::ProgramPath("fraction"), {"--script=.script", "--seed=1"}, dir.path());
  e2e::Dump shown;
  ASSERT_TRUE(e2e::ReadDump(dir / ".shown.json", shown));
  ASSERT_NE(shown.Find("CodeList"), nullptr);
  EXPECT_EQ(shown.Find("CodeList")->lines,
            (std::vector<std::string>{"ANSO", "DUPONT", "DUPONTJ", "MARTIN", "MARTINDI"}));
}

TEST(Eleves, RetireMovesOnePupilAndMistakesAreTold) {
  e2e::TempDir dir;
  dir.Write("ANNE.sco", HeaderBytes("Dupont", "Anne", "CM1"));
  dir.Write("ANNE.jnl", "date;poste;programme;exercice;fin;score;enregistré;durée;détail\n");
  dir.Write("ANNE-2026-06-30.jnl", "date;poste;programme;exercice;fin;score;enregistré;durée;détail\n");
  dir.Write("ANNE-attente-0123456789abcdef.jnl", "date;poste;programme;exercice;fin;score;enregistré;durée;détail\n");
  dir.Write("ANNETTE.sco", HeaderBytes("Blanc", "Annette", "CM1"));
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  int start = local.tm_mon + 1 >= 8 ? local.tm_year + 1900 : local.tm_year + 1899;
  const std::string year = std::to_string(start) + "-" + std::to_string(start + 1);
  e2e::RunResult r = Eleves(dir.path(), {"retire", "anne"});
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(Names(dir.path()), (std::vector<std::string>{"ANNETTE.sco", "Archives"}));
  EXPECT_EQ(Names(dir / ("Archives/" + year)),
            (std::vector<std::string>{"ANNE-2026-06-30.jnl", "ANNE-attente-0123456789abcdef.jnl", "ANNE.jnl",
                                      "ANNE.sco"}));
  struct Case {
    std::vector<std::string> args;
    int code;
    std::string err;
  } cases[] = {
      {{"retire", "ANNE"}, 1, "eleves : aucun élève de code ANNE dans ce dossier.\n"},
      {{"corrige", "ZOE", "--nom", "X"}, 1, "eleves : aucun élève de code ZOE dans ce dossier.\n"},
      {{"corrige", "ANNETTE"}, 2, "eleves : que corriger ? --nom, --prenom ou --classe.\n"},
      {{"absent"}, 2, "eleves : « absent » n'est pas un dossier.\n"},
      {{"archive", "l'an passé"}, 2,
       "eleves : « l'an passé » : un nom d'archive fait de lettres sans accent, de chiffres, de - et "
       "de _ (par exemple 2026-2027).\n"},
      {{"ajoute", "absent.csv"}, 1, "eleves : « absent.csv » ne peut pas être lu : fichier non trouvé.\n"},
      // What is missing is said, for each option and command that takes a value.
      {{"--dossier"}, 2, "eleves : --dossier : il manque le dossier de la classe.\n"},
      {{"corrige", "ANNETTE", "--nom"}, 2, "eleves : --nom : il manque le nom.\n"},
      {{"corrige", "ANNETTE", "--prenom", "--classe", "CE2"}, 2, "eleves : --prenom : il manque le prénom.\n"},
      {{"corrige", "ANNETTE", "--prénom"}, 2, "eleves : --prénom : il manque le prénom.\n"},
      {{"corrige", "ANNETTE", "--classe"}, 2, "eleves : --classe : il manque la classe (par exemple --classe CE2).\n"},
      {{"corrige", "ANNETTE", "--nom", "A", "--nom", "B"}, 2, "eleves : --nom est donné deux fois.\n"},
      {{"ajoute"}, 2, "eleves : ajoute : il manque le fichier des élèves (par exemple eleves ajoute classe.csv).\n"},
      {{"corrige", "--nom", "X"}, 2, "eleves : corrige : il manque le code de l'élève.\n"},
      {{"retire"}, 2, "eleves : retire : il manque le code de l'élève.\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args[0] + " " + c.args.back());
    e2e::RunResult got = Eleves(dir.path(), c.args);
    EXPECT_EQ(got.exitCode, c.code) << got.out;
    EXPECT_EQ(got.err, c.err);
  }
  e2e::RunResult help = Eleves(dir.path(), {"--help"});
  EXPECT_EQ(help.exitCode, 0);
  EXPECT_EQ(help.out.rfind("Usage : eleves [DOSSIER]\n", 0), 0u);
  EXPECT_EQ(Eleves(dir.path(), {"--pdf"}).exitCode, 2);
}

}  // namespace
