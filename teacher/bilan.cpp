#include "teacher/bilan.h"

#include <tuple>
#include <utility>

#include "platform/dos/dos.h"
#include "platform/dos/mounts.h"
#include "platform/dos/replace_file.h"
#include "platform/text/cp437.h"
#include "teacher/reports.h"

namespace teacher {
namespace {

constexpr const char* kUsage =
    "Usage : bilan [DOSSIER] [--depuis DATE] [--jusqu-a DATE] [--csv FICHIER] [--html FICHIER]\n"
    "              [--journal FICHIER]\n"
    "Bilan des résultats des élèves d'une classe, lus dans les fichiers score (CODE.sco) et\n"
    "les journaux (CODE.jnl) du DOSSIER (par défaut le dossier courant). Les fichiers ne\n"
    "sont jamais modifiés.\n"
    "\n"
    "  --depuis DATE     seulement les séances de ce jour et des suivants (DATE : 04/01/2027\n"
    "                    ou 2027-01-04) ; les résultats viennent alors des journaux seuls\n"
    "  --jusqu-a DATE    seulement les séances de ce jour et des précédents\n"
    "  --csv FICHIER     écrit aussi le bilan pour un tableur (LibreOffice Calc, Excel) :\n"
    "                    UTF-8, séparateur « ; », une ligne par élève et par exercice\n"
    "  --html FICHIER    écrit aussi une page web du bilan (tableau, graphiques, une partie\n"
    "                    par élève avec ses scores au fil du temps), à ouvrir et imprimer\n"
    "                    avec le navigateur\n"
    "  --journal FICHIER écrit chaque séance des journaux pour un tableur, une ligne chacune\n"
    "  --help            cette aide\n"
    "\n"
    "Un dossier d'école dont chaque sous-dossier est une classe donne le bilan de chaque\n"
    "classe puis le résumé de l'école ; des fichiers score posés à côté des classes sont\n"
    "présentés à part. Avec --csv, --html ou --journal, chaque classe a son fichier,\n"
    "nommé d'après le FICHIER et la classe (bilan.html et CM1 : bilan-CM1.html) ; le\n"
    "FICHIER lui-même reçoit le résumé de l'école (en HTML, avec un lien vers chaque\n"
    "classe) ou, en CSV, les lignes de toutes les classes.\n"
    "\n"
    "Code de sortie : 0 tout va bien, 1 des fichiers ou dossiers abîmés ou illisibles (ils\n"
    "sont signalés, les autres sont comptés), 2 mauvaise utilisation.\n";

// The report's files, put in place together at the end (the disk waited for once).
class Outputs {
 public:
  bool Write(const std::string& fileUtf8, const std::string& bytes, std::string& err) {
    std::string path = cp437::FromUtf8(fileUtf8);
    if (batch_.Add(path, bytes) == dos::ReplaceResult::Ok) {
      names_.emplace_back(std::move(path), fileUtf8);
      return true;
    }
    err += Failure(fileUtf8);
    return false;
  }
  // False when some file could not be put in place (said in `err`).
  bool Finish(std::string& err) {
    std::vector<std::string> failed = batch_.Finish();
    for (const std::string& path : failed)
      for (const auto& [added, shown] : names_)
        if (added == path) {
          err += Failure(shown);
          break;
        }
    return failed.empty();
  }

 private:
  static std::string Failure(const std::string& fileUtf8) {
    return "bilan : impossible d'écrire le fichier « " + fileUtf8 + " ».\n";
  }
  dos::ReplaceBatch batch_;
  std::vector<std::pair<std::string, std::string>> names_;  // as added, as shown
};

}  // namespace

std::string ClassFileName(const std::string& file, const std::string& className) {
  const std::string name = PortableName(className);
  size_t slash = file.rfind('/');
  size_t dot = file.rfind('.');
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash) ||
      dot == (slash == std::string::npos ? 0 : slash + 1))
    return file + "-" + name;
  return file.substr(0, dot) + "-" + name + file.substr(dot);
}

int RunBilan(const std::vector<std::string>& args, std::string& out, std::string& err) {
  std::string folder, csv, html, journal, since, until;
  bool folderGiven = false;
  // What each option's value is, as the message for a missing one says it.
  struct Option {
    const char* name;
    std::string* into;
    const char* missing;
  } options[] = {
      {"--csv", &csv, "il manque le nom du fichier (par exemple --csv bilan.csv)"},
      {"--html", &html, "il manque le nom du fichier (par exemple --html bilan.html)"},
      {"--journal", &journal, "il manque le nom du fichier (par exemple --journal seances.csv)"},
      {"--depuis", &since, "il manque la date (--depuis 04/01/2027 ou --depuis 2027-01-04)"},
      {"--jusqu-a", &until, "il manque la date (--jusqu-a 04/01/2027 ou --jusqu-a 2027-01-04)"},
  };
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (a == "--help" || a == "-h") {
      out += kUsage;
      return 0;
    }
    const Option* option = nullptr;
    for (const Option& o : options)
      if (a == o.name || a.rfind(std::string(o.name) + "=", 0) == 0) option = &o;
    if (option) {
      // The value follows, or comes after "="; another option in its place is no value.
      std::string value = a == option->name ? (i + 1 < args.size() ? args[i + 1] : "")
                                            : a.substr(std::string(option->name).size() + 1);
      if (value.empty() || value.rfind("--", 0) == 0) {
        err += std::string("bilan : ") + option->name + " : " + option->missing + ".\n";
        return 2;
      }
      if (a == option->name) ++i;
      *option->into = value;
      continue;
    }
    if ((a.size() > 1 && a[0] == '-') || folderGiven) {
      err += "bilan : paramètre incompris : « " + a + " ».\n" + kUsage;
      return 2;
    }
    folder = a;
    folderGiven = true;
  }
  Period period;
  for (auto [text, day, option] : {std::tuple{&since, &period.from, "--depuis"},
                                   std::tuple{&until, &period.to, "--jusqu-a"}})
    if (!text->empty() && !ParseDay(*text, *day)) {
      err += "bilan : « " + *text + " » n'est pas une date (" + option +
             " 04/01/2027 ou " + option + " 2027-01-04).\n";
      return 2;
    }
  if (period.from > period.to) {
    err += "bilan : la période du " + DayText(period.from) + " au " + DayText(period.to) +
           " est vide : --depuis doit venir avant --jusqu-a.\n";
    return 2;
  }
  // Two reports never go to one file, one over the other.
  const std::pair<const std::string*, const char*> outputs[] = {
      {&csv, "--csv"}, {&html, "--html"}, {&journal, "--journal"}};
  for (size_t i = 0; i < 3; ++i)
    for (size_t j = i + 1; j < 3; ++j)
      if (!outputs[i].first->empty() && !outputs[j].first->empty() &&
          dos::FullPath(cp437::FromUtf8(*outputs[i].first)) ==
              dos::FullPath(cp437::FromUtf8(*outputs[j].first))) {
        err += std::string("bilan : ") + outputs[i].second + " et " + outputs[j].second +
               " nomment le même fichier « " + *outputs[j].first +
               " » : donnez un nom à chacun.\n";
        return 2;
      }
  // The report never takes the place of a pupil's results.
  for (const std::string* file : {&csv, &html, &journal})
    if (!file->empty() && dos::SameName(dos::SplitPath(cp437::FromUtf8(*file)).ext, ".sco")) {
      err += "bilan : « " + *file + " » est le nom d'un fichier score : choisissez un autre nom "
             "pour le bilan.\n";
      return 2;
    }
  std::string dir = folderGiven ? cp437::FromUtf8(folder) : std::string(".");
  uint8_t attr = 0;
  if (dos::GetAttributes(dir, attr) != dos::kOk || !(attr & dos::kDirectory)) {
    err += "bilan : « " + (folderGiven ? folder : std::string(".")) +
           " » n'est pas un dossier.\n";
    return 2;
  }

  const std::string date = Today();
  const std::string shownFolder = folderGiven ? folder : std::string(".");
  // A mount that hides other PCs' writes leaves their latest results out of the report.
  if (std::string unsafe = dos::UnsafeMountWarning("le dossier", shownFolder); !unsafe.empty())
    err += "bilan : " + unsafe + "\n";
  // The entries' details are only written out by --journal; the rest counts them as read.
  SchoolResults school = ReadFolder(dir, period, !journal.empty());
  if (!school.IsSchool() && school.classes[0].unreadable) {
    err += "bilan : le dossier « " + shownFolder + " » ne peut pas être lu : " +
           school.classes[0].problems[0].reason.substr(school.classes[0].problems[0].reason.find(": ") + 2) +
           ".\n";
    return 1;
  }
  int status = 0;
  size_t pupils = 0;
  for (const ClassResults& c : school.classes) {
    out += TextReport(c, date) + "\n";
    pupils += c.pupils.size();
    if (!c.problems.empty()) status = 1;
  }
  if (school.IsSchool()) out += TextSchoolSummary(school, date);
  if (pupils == 0 && school.classes.size() == 1 && school.classes[0].problems.empty()) {
    err += "bilan : aucun fichier score (CODE.sco) dans « " + (folderGiven ? folder : std::string(".")) +
           " » ni dans ses sous-dossiers.\n";
    status = 1;
  }

  Outputs files;
  std::vector<const ClassResults*> all;
  for (const ClassResults& c : school.classes) all.push_back(&c);
  if (!csv.empty()) {
    if (school.IsSchool())
      for (const ClassResults& c : school.classes)
        if (!files.Write(ClassFileName(csv, c.name), CsvReport({&c}), err)) status = 1;
    if (!files.Write(csv, CsvReport(all), err)) status = 1;
  }
  if (!journal.empty()) {
    if (school.IsSchool())
      for (const ClassResults& c : school.classes)
        if (!files.Write(ClassFileName(journal, c.name), JournalCsv({&c}), err)) status = 1;
    if (!files.Write(journal, JournalCsv(all), err)) status = 1;
  }
  if (!html.empty()) {
    if (school.IsSchool()) {
      std::string summaryName = html.substr(html.rfind('/') + 1);
      std::vector<std::string> pages;
      for (const ClassResults& c : school.classes) {
        std::string file = ClassFileName(html, c.name);
        pages.push_back(file.substr(file.rfind('/') + 1));
        if (!files.Write(file, HtmlReport(c, date, summaryName), err)) status = 1;
      }
      if (!files.Write(html, HtmlSchoolSummary(school, date, pages), err)) status = 1;
    } else if (!files.Write(html, HtmlReport(school.classes[0], date), err)) {
      status = 1;
    }
  }
  if (!files.Finish(err)) status = 1;
  return status;
}

}  // namespace teacher
