#include <algorithm>
#include <map>
#include <set>

#include "teacher/reports.h"

namespace teacher {
namespace {

// The exercise columns that a class table printed upright on A4 holds.
constexpr size_t kPortraitExercises = 10;

// Colours that stay apart on paper printed in grey too.
constexpr const char* kStyle = R"(
body { font-family: "DejaVu Sans", Arial, sans-serif; font-size: 11pt; color: #111;
       margin: 1.5em auto; max-width: 60em; padding: 0 1em; }
h1 { font-size: 1.6em; margin: 0 0 .2em; }
h2 { font-size: 1.25em; border-bottom: 2px solid #444; padding-bottom: .1em; margin-top: 1.6em; }
h3 { font-size: 1.05em; margin: 1em 0 .3em; }
.date { color: #444; margin: 0 0 1em; }
table { border-collapse: collapse; margin: .4em 0; }
th, td { border: 1px solid #999; padding: .15em .4em; text-align: left; vertical-align: top; }
thead th { background: #e8e8e8; }
td.n, th.n { text-align: right; }
td.reussi { background: #e3f1e4; font-weight: bold; }
td.vide { color: #888; text-align: center; }
.essais { display: block; font-size: .8em; font-weight: normal; color: #444; }
.legende { font-size: .9em; color: #333; }
.graphiques { display: flex; flex-wrap: wrap; gap: 1em; }
figure { margin: 0; break-inside: avoid; page-break-inside: avoid; }
figcaption { font-weight: bold; font-size: .95em; }
svg { max-width: 100%; height: auto; }
rect.barre { fill: #ef8f00; }
rect.barre-reussi { fill: #2e7d32; }
article.eleve { break-inside: avoid; page-break-inside: avoid; }
.probleme { color: #b00020; }
.suivi { display: flex; flex-wrap: wrap; gap: .5em 1.5em; align-items: flex-start; }
.courbe text { fill: #333; }
ol.difficiles { margin: .2em 0 .8em; padding-left: 1.6em; }
@page { size: A4; margin: 12mm; }
@page paysage { size: A4 landscape; }
@media print {
  body { margin: 0; max-width: none; padding: 0; font-size: 9.5pt; }
  a { color: inherit; text-decoration: none; }
  h2 { break-after: avoid; page-break-after: avoid; }
  #eleves { break-before: page; page-break-before: always; }
  thead { display: table-header-group; }
  tr { break-inside: avoid; page-break-inside: avoid; }
  table.classe { font-size: 8pt; }
  table.classe th, table.classe td { padding: .1em .25em; }
  .paysage { page: paysage; }
  td.reussi { -webkit-print-color-adjust: exact; print-color-adjust: exact; }
  svg { -webkit-print-color-adjust: exact; print-color-adjust: exact; }
}
)";

// Takes the title unescaped. The page is left inside <body>, so the caller has to write the
// closing tags.
std::string Head(const std::string& title) {
  return "<!DOCTYPE html>\n<html lang=\"fr\">\n<head>\n<meta charset=\"utf-8\">\n"
         "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n<title>" +
         EscapeHtml(title) + "</title>\n<style>" + kStyle + "</style>\n</head>\n<body>\n";
}

// A file name in a link, every byte outside the plain ones percent-encoded.
std::string Href(std::string_view name) {
  // Works byte by byte on UTF-8: "é" is C3 A9 and gives "%C3%A9". A slash is encoded too, so
  // `name` has to be a single file name, not a path.
  static const char kHex[] = "0123456789ABCDEF";
  std::string out;
  // Unsigned, because a negative char would make the shift below index outside the digits.
  for (unsigned char c : name) {
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
        c == '-' || c == '_' || c == '.' || c == '~') {
      out += char(c);
    } else {
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 15];
    }
  }
  return out;
}

// Used for both the id of a pupil's article and the link to it, so the two agree whatever the code
// holds. The encoding leaves no space, quote or markup character, so the result goes into an
// attribute as it is.
std::string Anchor(const std::string& code) { return "eleve-" + Href(code); }

// French plural: 0 takes the singular, as in "0 élève".
std::string Plural(size_t n, const char* one, const char* many) {
  return std::to_string(n) + " " + (n > 1 ? many : one);
}

std::string ExerciseHeading(const Exercise& e, const ClassResults& c) {
  if (e.exercise.empty() && c.Series(e.program)) return EscapeHtml(e.program) + "<br>(avant journal)";
  return EscapeHtml(e.program) + (e.exercise.empty() ? "" : "<br>" + EscapeHtml(e.exercise));
}

void ResultCell(std::string& out, const Result* r, const Pupil& p, const ClassResults& c) {
  if (!r) {
    out += !c.anyJournal || p.hasJournal ? "<td class=\"vide\">–</td>" : "<td class=\"vide\">·</td>";
    return;
  }
  out += r->Succeeded() ? "<td class=\"n reussi\">✓ " : "<td class=\"n\">";
  out += std::to_string(r->best) + " %<span class=\"essais\">" +
         Plural(size_t(r->attempts), "essai", "essais") + "</span></td>";
}

// The pupils' best scores in the exercise, a bar each, with the success line. A chart a
// pupil and exercise adds up over a school: the bars take their colours from the page's
// style sheet, and the labels their placing from their group.
void Chart(std::string& out, const ClassResults& c, size_t e) {
  const Exercise& ex = c.exercises[e];
  struct Bar {
    // Points into the class's pupils, which outlive the chart, so no code is copied.
    const std::string* code;
    int best;
  };
  std::vector<Bar> bars;
  // Pupils without a result get no bar and no gap: the bars are packed in pupil order, and the
  // index used below is that of the bar, not of the pupil.
  for (size_t p = 0; p < c.pupils.size(); ++p)
    if (const Result* r = c.At(p, e)) bars.push_back({&c.pupils[p].code, r->best});
  // The success line's label sits right of the bars, where none can hide it.
  constexpr int kLeft = 34, kTop = 10, kPlot = 150, kSlot = 22, kLabels = 56, kRight = 78;
  // Comes to 116 + 22 per bar. Up to 4 bars the minimum of 220 applies, as 4 would need only 204;
  // 5 bars give 226.
  const int width = std::max(220, kLeft + 4 + int(bars.size()) * kSlot + kRight);
  const int height = kTop + kPlot + kLabels;
  // SVG's y grows downwards, so a higher score gets a smaller y: 0 is at 160, 100 at 10 and 76 at
  // 160 - 114 = 46. The multiplication comes before the division, as score / 100 would be 0 for
  // nearly all scores.
  auto y = [&](int score) { return kTop + kPlot - score * kPlot / 100; };
  auto num = [&out](int n) { out += std::to_string(n); };
  out += "<figure>\n<figcaption>" + EscapeHtml(ex.Label()) + " : moyenne " +
         std::to_string(ex.Average()) + " %, " + std::to_string(ex.tried) + " sur " +
         Plural(c.pupils.size(), "élève", "élèves") + "</figcaption>\n";
  out += "<svg xmlns=\"http://www.w3.org/2000/svg\" role=\"img\" width=\"";
  num(width);
  out += "\" height=\"";
  num(height);
  out += "\" viewBox=\"0 0 ";
  num(width);
  out += " ";
  num(height);
  out += "\" font-family=\"DejaVu Sans, Arial, sans-serif\" font-size=\"10\">\n<title>"
         "Meilleurs scores : " + EscapeHtml(ex.Label()) + "</title>\n<g stroke=\"#ccc\">";
  // Five lines, at 0, 25, 50, 75 and 100. They are written before the bars because SVG paints in
  // document order, and so lie behind them.
  for (int g = 0; g <= 100; g += 25) {
    out += "<line x1=\"";
    num(kLeft);
    out += "\" x2=\"";
    num(width - 4);
    out += "\" y1=\"";
    num(y(g));
    out += "\" y2=\"";
    num(y(g));
    out += "\"/>";
  }
  out += "</g>\n<g text-anchor=\"end\">";
  for (int g = 0; g <= 100; g += 25) {
    out += "<text x=\"";
    num(kLeft - 4);
    out += "\" y=\"";
    // Text is placed by its baseline; 3 units down centres the small digits on their grid line.
    num(y(g) + 3);
    out += "\">";
    num(g);
    out += "</text>";
  }
  out += "</g>\n";
  for (size_t i = 0; i < bars.size(); ++i) {
    // The bar hangs from its top down to the base at 160: a best of 80 gives y 40 and height 120.
    // A score of 0 has height 0, and only the pupil's code shows that there was a try.
    const int top = y(bars[i].best);
    out += bars[i].best >= kSuccessLine ? "<rect class=\"barre-reussi\" x=\"" : "<rect class=\"barre\" x=\"";
    // Bars begin 4 units right of the axis, one slot apart: the third is at 38 + 2 * 22 = 82. They
    // are 6 units narrower than the slot, which makes the gap.
    num(kLeft + 4 + int(i) * kSlot);
    out += "\" y=\"";
    num(top);
    out += "\" width=\"";
    num(kSlot - 6);
    out += "\" height=\"";
    num(kTop + kPlot - top);
    out += "\"/>\n";
  }
  out += "<g text-anchor=\"end\">";
  // A second pass over the bars, so that the labels can share one group and its end anchor.
  for (size_t i = 0; i < bars.size(); ++i) {
    out += "<text transform=\"translate(";
    // The middle of the bar: 46 for the first. Moving comes before turning in the transform, so
    // each label turns about its own point. With the end anchor, the code ends under its bar and
    // slopes down to the left, clear of the plot.
    num(kLeft + 4 + int(i) * kSlot + (kSlot - 6) / 2);
    out += " ";
    num(kTop + kPlot + 10);
    out += ") rotate(-50)\">" + EscapeHtml(*bars[i].code) + "</text>";
  }
  out += "</g>\n";
  // Drawn after the bars to stay visible across them. Its y goes through the same scale, so a bar
  // of exactly 76 just touches the line at 46.
  const int line = y(kSuccessLine);
  out += "<line x1=\"" + std::to_string(kLeft) + "\" x2=\"" + std::to_string(width - 4) +
         "\" y1=\"" + std::to_string(line) + "\" y2=\"" + std::to_string(line) +
         "\" stroke=\"#c62828\" stroke-width=\"2\" stroke-dasharray=\"6 3\"/>" +
         "<text x=\"" + std::to_string(width - 4) + "\" y=\"" + std::to_string(line - 4) +
         "\" text-anchor=\"end\" fill=\"#c62828\">" + std::to_string(kSuccessLine) +
         " % : réussi</text>\n</svg>\n</figure>\n";
}

std::string ShortDay(const tk::JournalEntry& e) {
  std::string day = e.Day();
  return day.substr(8, 2) + "/" + day.substr(5, 2) + "/" + day.substr(0, 4);
}

// The pupil's scores over time: a point an entry of the journal, a line an exercise, the
// success line dashed. Times run left to right from the first entry to the last.
void PupilChart(std::string& out, const ClassResults& c, const Pupil& pupil) {
  static const char* kColours[] = {"#1565c0", "#ef6c00", "#2e7d32", "#6a1b9a", "#00838f", "#ad1457"};
  constexpr int kLeft = 30, kTop = 8, kWidth = 300, kPlot = 90, kBottom = 18;
  const int width = kLeft + kWidth + 10, height = kTop + kPlot + kBottom;
  const int64_t first = pupil.journal.front().seconds, last = pupil.journal.back().seconds;
  auto x = [&](int64_t t) {
    return last == first ? kLeft + kWidth / 2 : kLeft + int((t - first) * kWidth / (last - first));
  };
  auto y = [&](int score) { return kTop + kPlot - score * kPlot / 100; };
  auto colourOf = [&](size_t k) {
    int column = k < pupil.journalColumn.size() ? pupil.journalColumn[k] : -1;
    return kColours[size_t(column < 0 ? 0 : column) % 6];
  };
  out += "<figure class=\"courbe\">\n<svg xmlns=\"http://www.w3.org/2000/svg\" role=\"img\" width=\"" +
         std::to_string(width) + "\" height=\"" + std::to_string(height) + "\" viewBox=\"0 0 " +
         std::to_string(width) + " " + std::to_string(height) +
         "\" font-family=\"DejaVu Sans, Arial, sans-serif\" font-size=\"9\">\n<title>Scores de " +
         EscapeHtml(pupil.Name()) + " au fil du temps</title>\n<g stroke=\"#ddd\">";
  for (int g = 0; g <= 100; g += 50)
    out += "<line x1=\"" + std::to_string(kLeft) + "\" x2=\"" + std::to_string(kLeft + kWidth) +
           "\" y1=\"" + std::to_string(y(g)) + "\" y2=\"" + std::to_string(y(g)) + "\"/>";
  out += "</g>\n<g text-anchor=\"end\">";
  for (int g = 0; g <= 100; g += 50)
    out += "<text x=\"" + std::to_string(kLeft - 4) + "\" y=\"" + std::to_string(y(g) + 3) + "\">" +
           std::to_string(g) + "</text>";
  out += "</g>\n<line x1=\"" + std::to_string(kLeft) + "\" x2=\"" + std::to_string(kLeft + kWidth) +
         "\" y1=\"" + std::to_string(y(kSuccessLine)) + "\" y2=\"" + std::to_string(y(kSuccessLine)) +
         "\" stroke=\"#c62828\" stroke-dasharray=\"4 3\"/>\n";
  // A line through each exercise's entries, in time order.
  std::map<std::string, std::string> lines, dots;
  for (size_t k = 0; k < pupil.journal.size(); ++k) {
    const tk::JournalEntry& e = pupil.journal[k];
    const std::string at = std::to_string(x(e.seconds)) + "," + std::to_string(y(e.score));
    std::string& points = lines[colourOf(k)];
    points += (points.empty() ? "" : " ") + at;
    // A dot a session: a path of zero-length round-capped strokes, far smaller than circles.
    dots[colourOf(k)] += "M" + at + "h0";
  }
  for (const auto& [colour, points] : lines)
    out += "<polyline fill=\"none\" stroke=\"" + colour + "\" stroke-width=\"1.5\" points=\"" + points + "\"/>\n";
  for (const auto& [colour, path] : dots)
    out += "<path stroke=\"" + colour + "\" stroke-width=\"6\" stroke-linecap=\"round\" d=\"" + path + "\"/>\n";
  out += "<text x=\"" + std::to_string(kLeft) + "\" y=\"" + std::to_string(height - 4) + "\">" +
         ShortDay(pupil.journal.front()) + "</text><text x=\"" + std::to_string(kLeft + kWidth) +
         "\" y=\"" + std::to_string(height - 4) + "\" text-anchor=\"end\">" + ShortDay(pupil.journal.back()) +
         "</text>\n</svg>\n<figcaption>Scores au fil du temps : ";
  std::set<int> named;
  for (size_t k = 0; k < pupil.journal.size(); ++k) {
    int column = k < pupil.journalColumn.size() ? pupil.journalColumn[k] : -1;
    if (!named.insert(column).second) continue;
    const std::string label = column < 0 ? pupil.journal[k].program + " " + pupil.journal[k].exercise
                                         : c.exercises[size_t(column)].Label();
    out += std::string(named.size() == 1 ? "" : ", ") + "<span style=\"color:" + colourOf(k) + "\">●</span> " +
           EscapeHtml(label);
  }
  out += "</figcaption>\n</figure>\n";
}

// Writes nothing at all for an empty list, so callers need no test of their own. File and reason
// are escaped here and must come in raw.
void ProblemList(std::string& out, const std::vector<FileProblem>& problems) {
  if (problems.empty()) return;
  out += "<section id=\"problemes\">\n<h2>Fichiers score écartés ou abîmés</h2>\n<ul>\n";
  for (const FileProblem& p : problems)
    out += "<li class=\"probleme\"><code>" + EscapeHtml(p.file) + "</code> : " +
           EscapeHtml(p.reason) + "</li>\n";
  out += "</ul>\n</section>\n";
}

}  // namespace

// Escapes both kinds of quote, so the result fits attribute values as well as text. Going byte by
// byte does not harm UTF-8: the bytes of a longer character are all 0x80 or above and match none
// of the cases. Applying it twice would show "&amp;" to the reader.
std::string EscapeHtml(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      case '\'': out += "&#39;"; break;
      default: out += c;
    }
  }
  return out;
}

std::string HtmlReport(const ClassResults& c, const std::string& date,
                       const std::string& schoolPage) {
  const std::string title = "Bilan de la classe " + c.name;
  std::string out = Head(title);
  out.reserve(4096 + c.pupils.size() * (600 + c.exercises.size() * 400));
  // A table of many exercises is printed across the page, on A4 turned sideways.
  const char* wide = c.exercises.size() > kPortraitExercises ? " class=\"paysage\"" : "";
  out += "<header" + std::string(wide) + ">\n<h1>" + EscapeHtml(title) +
         "</h1>\n<p class=\"date\">Bilan du " + EscapeHtml(date) +
         (c.period.Bounded() ? ", résultats " + EscapeHtml(c.period.Text()) : std::string()) + " : " +
         Plural(c.pupils.size(), "élève", "élèves") + ", " +
         Plural(c.exercises.size(), "exercice", "exercices");
  if (!schoolPage.empty())
    out += " · <a href=\"" + Href(schoolPage) + "\">résumé de l'école</a>";
  out += "</p>\n</header>\n";

  out += "<section id=\"tableau\"" + std::string(wide) + ">\n<h2>Tableau de la classe</h2>\n<p class=\"legende\">Dans "
         "chaque case, le meilleur score et le nombre d'essais ; ✓ et fond vert : réussi (" +
         std::to_string(kSuccessLine) + " % ou plus)" +
         (!c.anyJournal ? std::string(" ; – : aucun résultat enregistré")
                        : std::string(" ; 0 : essayé, 0 point ; – : pas encore essayé ; · : aucun "
                                      "résultat enregistré (pas de journal)")) +
         ".</p>\n";
  const bool dated = c.anyJournal;
  const std::string span = dated ? "5" : "3";
  out += "<table class=\"classe\">\n<thead><tr><th>Code</th><th>Élève</th><th>Classe</th>";
  if (dated) out += "<th>Dernière activité</th><th>Temps</th>";
  for (const Exercise& e : c.exercises) out += "<th>" + ExerciseHeading(e, c) + "</th>";
  out += "</tr></thead>\n<tbody>\n";
  for (size_t p = 0; p < c.pupils.size(); ++p) {
    const Pupil& pupil = c.pupils[p];
    out += "<tr><td><a href=\"#" + Anchor(pupil.code) + "\">" + EscapeHtml(pupil.code) +
           "</a></td><td>" + EscapeHtml(pupil.Name()) + "</td><td>" +
           EscapeHtml(pupil.className) + "</td>";
    if (dated) {
      const tk::JournalEntry* last = pupil.LastActivity();
      out += last ? "<td>" + ShortDay(*last) + "</td><td class=\"n\">" + EscapeHtml(DurationText(pupil.TimeSpent())) + "</td>"
                  : std::string("<td class=\"vide\">–</td><td class=\"vide\">–</td>");
    }
    for (size_t e = 0; e < c.exercises.size(); ++e) ResultCell(out, c.At(p, e), pupil, c);
    out += "</tr>\n";
  }
  out += "</tbody>\n<tfoot>\n<tr><th colspan=\"" + span + "\">Moyenne</th>";
  for (const Exercise& e : c.exercises)
    out += "<td class=\"n\">" + (e.tried ? std::to_string(e.Average()) + " %" : "–") + "</td>";
  out += "</tr>\n<tr><th colspan=\"" + span + "\">Élèves qui ont essayé</th>";
  for (const Exercise& e : c.exercises)
    out += "<td class=\"n\">" + std::to_string(e.tried) + " / " + std::to_string(c.pupils.size()) +
           "</td>";
  out += "</tr>\n<tr><th colspan=\"" + span + "\">Élèves qui ont réussi</th>";
  for (const Exercise& e : c.exercises)
    out += "<td class=\"n\">" + std::to_string(e.succeeded) + " / " +
           std::to_string(c.pupils.size()) + "</td>";
  out += "</tr>\n</tfoot>\n</table>\n</section>\n";

  if (!c.exercises.empty()) {
    out += "<section id=\"graphiques\">\n<h2>Graphiques par exercice</h2>\n<p class=\"legende\">"
           "Une barre par élève qui a essayé : son meilleur score ; la ligne rouge marque " +
           std::to_string(kSuccessLine) + " %.</p>\n<div class=\"graphiques\">\n";
    for (size_t e = 0; e < c.exercises.size(); ++e) Chart(out, c, e);
    out += "</div>\n</section>\n";
  }
  std::string hardest;
  const std::vector<std::vector<HardItem>> hard = HardestItems(c);
  for (size_t k = 0; k < c.exercises.size(); ++k) {
    const Exercise& e = c.exercises[k];
    const std::vector<HardItem>& items = hard[k];
    if (items.empty()) continue;
    const bool series = e.program == "FRACTION";
    hardest += "<h3>" + EscapeHtml(e.Label()) + "</h3>\n<ol class=\"difficiles\">\n";
    for (const HardItem& h : items)
      hardest += "<li>" + EscapeHtml(h.item) + " : " + (series ? "manqué " : "mal reliée ") +
                 std::to_string(h.count) + " fois sur " + std::to_string(h.runs) + "</li>\n";
    hardest += "</ol>\n";
  }
  if (!hardest.empty())
    out += "<section id=\"difficiles\">\n<h2>Ce qui résiste le plus</h2>\n<p class=\"legende\">D'après "
           "les journaux : les exercices d'une série le plus souvent manqués (une réponse fausse au "
           "moins), les paires le plus souvent mal reliées (à une vérification au moins).</p>\n" +
           hardest + "</section>\n";

  out += "<section id=\"eleves\">\n<h2>Les élèves</h2>\n";
  for (const Pupil& pupil : c.pupils) {
    out += "<article class=\"eleve\" id=\"" + Anchor(pupil.code) + "\">\n<h3>" +
           EscapeHtml(pupil.Name()) + " <small>(code " + EscapeHtml(pupil.code) +
           (pupil.className.empty() ? "" : ", classe " + EscapeHtml(pupil.className)) +
           ")</small></h3>\n";
    if (!pupil.journal.empty()) {
      out += "<div class=\"suivi\">\n";
      PupilChart(out, c, pupil);
      out += "<p>Dernière activité le " + ShortDay(*pupil.LastActivity()) + " ; temps passé : " +
             EscapeHtml(DurationText(pupil.TimeSpent())) + " ; " +
             Plural(pupil.journal.size(), "séance", "séances") + ".</p>\n</div>\n";
    }
    if (pupil.results.empty()) {
      out += std::string(!c.anyJournal || pupil.hasJournal ? "<p>Aucun résultat pour l'instant.</p>\n"
                                                           : "<p>Aucun résultat enregistré.</p>\n") +
             "</article>\n";
      continue;
    }
    out += "<table>\n<thead><tr><th>Programme</th><th>Exercice</th><th class=\"n\">Essais</th>"
           "<th class=\"n\">Meilleur score</th><th>Réussi</th></tr></thead>\n<tbody>\n";
    for (const Result& r : pupil.results)
      out += "<tr><td>" + EscapeHtml(r.program) + "</td><td>" + EscapeHtml(r.exercise) +
             "</td><td class=\"n\">" + std::to_string(r.attempts) + "</td><td class=\"n\">" +
             std::to_string(r.best) + " %</td><td>" + (r.Succeeded() ? "✓ oui" : "pas encore") +
             "</td></tr>\n";
    out += "</tbody>\n</table>\n</article>\n";
  }
  out += "</section>\n";
  ProblemList(out, c.problems);
  out += "</body>\n</html>\n";
  return out;
}

std::string HtmlSchoolSummary(const SchoolResults& s, const std::string& date,
                              const std::vector<std::string>& classPages) {
  const std::string title = "Bilan de l'école " + s.name;
  std::string out = Head(title);
  size_t pupils = 0, problems = 0;
  for (const ClassResults& c : s.classes) {
    pupils += c.pupils.size();
    problems += c.DamagedFiles();
  }
  out += "<header>\n<h1>" + EscapeHtml(title) + "</h1>\n<p class=\"date\">Bilan du " +
         EscapeHtml(date) + " : " + Plural(s.classes.size(), "classe", "classes") + ", " +
         Plural(pupils, "élève", "élèves") + "</p>\n</header>\n";
  out += "<section id=\"classes\">\n<h2>Les classes</h2>\n<table>\n<thead><tr><th>Classe</th>"
         "<th class=\"n\">Élèves</th><th class=\"n\">Sans résultat</th>"
         "<th class=\"n\">Résultats réussis</th><th class=\"n\">Fichiers signalés</th></tr>"
         "</thead>\n<tbody>\n";
  for (size_t i = 0; i < s.classes.size(); ++i) {
    const ClassResults& c = s.classes[i];
    size_t none = 0, results = 0, ok = 0;
    for (const Pupil& p : c.pupils) {
      none += p.results.empty();
      results += p.results.size();
      for (const Result& r : p.results) ok += r.Succeeded();
    }
    std::string name = EscapeHtml(c.name);
    if (i < classPages.size()) name = "<a href=\"" + Href(classPages[i]) + "\">" + name + "</a>";
    out += "<tr><td>" + name + "</td><td class=\"n\">" + std::to_string(c.pupils.size()) +
           "</td><td class=\"n\">" + std::to_string(none) + "</td><td class=\"n\">" +
           std::to_string(ok) + " / " + std::to_string(results) + "</td><td class=\"n\">" +
           std::to_string(c.DamagedFiles()) + "</td></tr>\n";
  }
  out += "</tbody>\n</table>\n</section>\n";

  // The school's exercises: a line each, a column a class.
  const auto keys = SchoolExercises(s);
  if (!keys.empty()) {
    out += "<section id=\"exercices\">\n<h2>Moyennes par exercice</h2>\n<p class=\"legende\">"
           "Moyenne des meilleurs scores, et élèves qui ont essayé.</p>\n<table>\n<thead><tr>"
           "<th>Exercice</th>";
    for (const ClassResults& c : s.classes) out += "<th>" + EscapeHtml(c.name) + "</th>";
    out += "</tr></thead>\n<tbody>\n";
    for (const auto& [program, exercise] : keys) {
      out += "<tr><th>" + EscapeHtml(exercise.empty() ? program : program + " " + exercise) + "</th>";
      for (const ClassResults& c : s.classes) {
        const Exercise* e = c.Find(program, exercise);
        if (!e) out += "<td class=\"vide\">–</td>";
        else
          out += "<td class=\"n\">" + std::to_string(e->Average()) + " %<span class=\"essais\">" +
                 std::to_string(e->tried) + " / " + std::to_string(c.pupils.size()) +
                 "</span></td>";
      }
      out += "</tr>\n";
    }
    out += "</tbody>\n</table>\n</section>\n";
  }
  if (problems) {
    std::vector<FileProblem> all;
    for (const ClassResults& c : s.classes)
      for (const FileProblem& p : c.problems) all.push_back({c.name + "/" + p.file, p.reason});
    ProblemList(out, all);
  }
  out += "</body>\n</html>\n";
  return out;
}

}  // namespace teacher
