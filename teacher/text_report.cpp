#include <algorithm>

#include "teacher/reports.h"

namespace teacher {
namespace {

// Rows of cells; every column as wide as its widest cell, two blanks between columns.
class Table {
 public:
  void Row(std::vector<std::string> cells) { rows_.push_back(std::move(cells)); }
  // A row without cells stands for the rule, so an ordinary row must have at least one cell.
  void Rule() { rows_.push_back({}); }  // a line of dashes under each column

  // Two passes: the first finds the widest cell of each column, the second writes the lines.
  std::string Render() const {
    std::vector<size_t> widths;
    for (const auto& row : rows_)
      for (size_t i = 0; i < row.size(); ++i) {
        // Rows may differ in length; the longest one sets the number of columns.
        if (widths.size() <= i) widths.push_back(0);
        widths[i] = std::max(widths[i], Columns(row[i]));
      }
    std::string out;
    for (const auto& row : rows_) {
      std::string line;
      for (size_t i = 0; i < widths.size(); ++i) {
        // A rule fills the column with dashes, and a row shorter than the table gets blank cells,
        // as the school's total row does.
        std::string cell = row.empty() ? std::string(widths[i], '-') : i < row.size() ? row[i] : "";
        line += cell;
        // Pads by characters: "Élève" is 7 bytes but 5 columns, so in a column 8 wide it is
        // followed by 8 - 5 + 2 = 5 blanks. The width is the column's maximum, so the subtraction
        // cannot go below zero.
        if (i + 1 < widths.size()) line += std::string(widths[i] - Columns(cell) + 2, ' ');
      }
      while (!line.empty() && line.back() == ' ') line.pop_back();
      out += line + "\n";
    }
    return out;
  }

 private:
  std::vector<std::vector<std::string>> rows_;
};

// What a cell shows: best (attempts) and the mark; for no result, "-" when the pupil's
// journal says the exercise was never tried, "·" when there is no journal to say it.
std::string Cell(const Result* r, const Pupil& p, const ClassResults& c) {
  if (!r) return !c.anyJournal || p.hasJournal ? "-" : "·";
  return std::to_string(r->best) + " (" + std::to_string(r->attempts) + ")" +
         (r->Succeeded() ? " ✓" : "");
}

std::string Legend(const ClassResults& c) {
  std::string out = "Dans chaque case : meilleur score en % (nombre d'essais) ; ✓ : réussi (" +
                    std::to_string(kSuccessLine) + " % ou plus)";
  if (!c.anyJournal) return out + " ; - : aucun résultat enregistré.\n";
  bool noJournal = std::any_of(c.pupils.begin(), c.pupils.end(), [](const Pupil& p) { return !p.hasJournal; });
  return out + " ; 0 (n) : essayé, 0 point ; - : pas encore essayé" +
         (noJournal ? " ; · : aucun résultat enregistré (pas de journal)" : "") + ".\n";
}

std::string Problems(const ClassResults& c) {
  if (c.problems.empty()) return "";
  std::string out = "\nFichiers écartés ou abîmés :\n";
  for (const FileProblem& p : c.problems) out += "  " + p.file + " : " + p.reason + "\n";
  return out;
}

std::string NoResults(const ClassResults& c) {
  std::string out;
  for (const Pupil& p : c.pupils)
    if (p.results.empty()) out += " " + p.code;
  return out.empty() ? out : "\nSans aucun résultat :" + out + "\n";
}

// The blank cells over the pupil columns do not count as names.
bool NamesAnyExercise(const std::vector<std::string>& names) {
  return std::any_of(names.begin(), names.end(), [](const std::string& n) { return !n.empty(); });
}

}  // namespace

// Counts the bytes that do not continue a UTF-8 character, those not of the form 10xxxxxx: "é" is
// C3 A9 and counts once, "✓" has three bytes and counts once.
size_t Columns(std::string_view utf8) {
  size_t n = 0;
  for (unsigned char c : utf8) n += (c & 0xC0) != 0x80;
  return n;
}

std::string TextReport(const ClassResults& c, const std::string& date) {
  std::string out = "Bilan de la classe « " + c.name + " » du " + date +
                    (c.period.Bounded() ? ", résultats " + c.period.Text() : std::string()) + " : " +
                    std::to_string(c.pupils.size()) +
                    (c.pupils.size() > 1 ? " élèves" : " élève") + "\n";
  if (c.unreadable) return out + "Le dossier n'a pas pu être lu.\n" + Problems(c);
  if (c.pupils.empty()) return out + "Aucun fichier score d'élève lisible dans ce dossier.\n" + Problems(c);
  if (c.period.Bounded())
    out += "Seuls les journaux des élèves sont datés : les résultats de la période en viennent.\n";
  out += Legend(c) + "\n";
  Table t;
  const bool dated = c.anyJournal;
  std::vector<std::string> programs{"Code", "Élève", "Classe"}, names{"", "", ""};
  if (dated) {
    programs.insert(programs.end(), {"Dernière activité", "Temps"});
    names.insert(names.end(), {"", ""});
  }
  for (const Exercise& e : c.exercises) {
    programs.push_back(e.program);
    names.push_back(e.exercise.empty() && c.Series(e.program) ? "(avant journal)" : e.exercise);
  }
  t.Row(programs);
  // The fractions program has no exercise names: no line of blanks under its heading.
  if (NamesAnyExercise(names)) t.Row(names);
  t.Rule();
  for (size_t p = 0; p < c.pupils.size(); ++p) {
    const Pupil& pupil = c.pupils[p];
    std::vector<std::string> row{pupil.code, pupil.Name(), pupil.className};
    if (dated) {
      const tk::JournalEntry* last = pupil.LastActivity();
      row.push_back(last ? last->Day().substr(8, 2) + "/" + last->Day().substr(5, 2) + "/" +
                               last->Day().substr(0, 4)
                         : "-");
      row.push_back(last ? DurationText(pupil.TimeSpent()) : "-");
    }
    for (size_t e = 0; e < c.exercises.size(); ++e) row.push_back(Cell(c.At(p, e), pupil, c));
    t.Row(std::move(row));
  }
  if (c.exercises.empty()) return out + t.Render() + NoResults(c) + Problems(c);
  t.Rule();
  std::vector<std::string> average{"", "Moyenne", ""}, tried{"", "Ont essayé", ""},
      succeeded{"", "Ont réussi", ""};
  if (dated)
    for (auto* row : {&average, &tried, &succeeded}) row->insert(row->end(), {"", ""});
  for (const Exercise& e : c.exercises) {
    average.push_back(e.tried ? std::to_string(e.Average()) + " %" : "-");
    tried.push_back(std::to_string(e.tried) + "/" + std::to_string(c.pupils.size()));
    succeeded.push_back(std::to_string(e.succeeded) + "/" + std::to_string(c.pupils.size()));
  }
  t.Row(average);
  t.Row(tried);
  t.Row(succeeded);
  return out + t.Render() + NoResults(c) + Problems(c);
}

std::string TextSchoolSummary(const SchoolResults& s, const std::string& date) {
  std::string out = "Résumé de l'école « " + s.name + " » du " + date + "\n";
  out += "Par exercice : moyenne des meilleurs scores en % (élèves qui ont essayé / élèves).\n\n";
  const auto keys = SchoolExercises(s);
  Table t;
  std::vector<std::string> programs{"Classe", "Élèves", "Fichiers signalés"},
      names{"", "", ""};
  for (const auto& [program, exercise] : keys) {
    programs.push_back(program);
    names.push_back(exercise);
  }
  t.Row(programs);
  if (NamesAnyExercise(names)) t.Row(names);
  t.Rule();
  size_t pupils = 0, problems = 0;
  for (const ClassResults& c : s.classes) {
    pupils += c.pupils.size();
    problems += c.DamagedFiles();
    std::vector<std::string> row{c.name, std::to_string(c.pupils.size()),
                                 std::to_string(c.DamagedFiles())};
    for (const auto& key : keys) {
      const Exercise* e = c.Find(key.first, key.second);
      row.push_back(!e
                        ? "-"
                        : std::to_string(e->Average()) + " % (" + std::to_string(e->tried) + "/" +
                              std::to_string(c.pupils.size()) + ")");
    }
    t.Row(std::move(row));
  }
  t.Rule();
  t.Row({"École", std::to_string(pupils), std::to_string(problems)});
  return out + t.Render();
}

}  // namespace teacher
