#include "teacher/reports.h"

#include "platform/text/csv.h"

namespace teacher {

std::string CsvField(std::string_view text) { return csv::Field(text); }

std::string CsvReport(const std::vector<const ClassResults*>& classes) {
  std::string out = "\xEF\xBB\xBF";
  out += "code;nom;prénom;classe;programme;exercice;essais;meilleur;réussi;dossier\r\n";
  for (const ClassResults* c : classes)
    for (const Pupil& p : c->pupils) {
      std::string who = CsvField(p.code) + ";" + CsvField(p.surname) + ";" + CsvField(p.firstName) +
                        ";" + CsvField(p.className) + ";";
      const std::string folder = ";" + CsvField(c->name) + "\r\n";
      if (p.results.empty()) out += who + ";;;;" + folder;
      // Numbers as bare digits: a French-locale spreadsheet reads them as numbers.
      for (const Result& r : p.results)
        out += who + CsvField(r.program) + ";" + CsvField(r.exercise) + ";" +
               std::to_string(r.attempts) + ";" + std::to_string(r.best) + ";" +
               (r.Succeeded() ? "oui" : "non") + folder;
    }
  return out;
}

std::string JournalCsv(const std::vector<const ClassResults*>& classes) {
  std::string out = "\xEF\xBB\xBF";
  out += "code;nom;prénom;classe;dossier;date;heure;poste;programme;exercice;fin;score;réussi;"
         "enregistré;durée;détail\r\n";
  for (const ClassResults* c : classes)
    for (const Pupil& p : c->pupils)
      for (const tk::JournalEntry& e : p.journal) {
        const std::string when = e.When();
        std::string detail;
        for (const std::string& item : e.detail) detail += (detail.empty() ? "" : " ; ") + item;
        // The date and the time of day as a French spreadsheet reads them.
        out += CsvField(p.code) + ";" + CsvField(p.surname) + ";" + CsvField(p.firstName) + ";" +
               CsvField(p.className) + ";" + CsvField(c->name) + ";" + when.substr(8, 2) + "/" +
               when.substr(5, 2) + "/" + when.substr(0, 4) + ";" + when.substr(11, 8) + ";" +
               CsvField(e.machine) + ";" + CsvField(e.program) + ";" + CsvField(e.exercise) + ";" +
               CsvField(e.end) + ";" + std::to_string(e.score) + ";" +
               (e.score >= kSuccessLine ? "oui" : "non") + ";" + (e.saved == "-" ? "" : e.saved) + ";" +
               std::to_string(e.duration) + ";" + CsvField(detail) + "\r\n";
      }
  return out;
}

}  // namespace teacher
