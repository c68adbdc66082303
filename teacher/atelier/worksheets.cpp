#include "teacher/atelier/worksheets.h"

#include <algorithm>
#include <numeric>

#include "teacher/reports.h"
#include "tools/pictures/indexed_image.h"

namespace atelier {
namespace {

// The class report's look, for paper: A4 upright, nothing that needs colour to be read.
constexpr const char* kStyle = R"(
body { font-family: "DejaVu Sans", Arial, sans-serif; font-size: 12pt; color: #111;
       margin: 1.5em auto; max-width: 48em; padding: 0 1em; }
h1 { font-size: 1.5em; margin: 0 0 .3em; }
h2 { font-size: 1.15em; border-bottom: 2px solid #444; padding-bottom: .1em; margin: 1em 0 .4em; }
table { border-collapse: collapse; }
th, td { border: 1px solid #999; padding: .2em .5em; text-align: left; vertical-align: middle; }
thead th { background: #e8e8e8; }
.ecran { background: #fff8e1; border: 1px solid #e0c060; padding: .4em .8em; font-size: .95em; }
.eleve { display: flex; gap: 1.5em; margin: .6em 0 1em; }
.eleve span { flex: 1; border-bottom: 1px solid #444; min-width: 6em; }
.consigne { font-style: italic; margin: .4em 0 1em; }
.pied { font-size: .85em; color: #444; margin-top: 1.2em; }
table.relier { width: 100%; border: none; }
table.relier td { border: none; padding: .55em 0; font-size: 1.15em; }
table.relier td.gauche { text-align: right; width: 38%; }
table.relier td.espace { width: 24%; }
table.relier td.droite { text-align: left; width: 38%; }
.point { display: inline-block; width: .7em; height: .7em; border-radius: 50%; background: #111;
         vertical-align: middle; margin: 0 .5em; -webkit-print-color-adjust: exact; print-color-adjust: exact; }
.repere { font-size: .75em; color: #555; }
.exercices { display: grid; grid-template-columns: 1fr 1fr; gap: 1em 2em; }
article.exercice { break-inside: avoid; page-break-inside: avoid; border: 1px solid #999; padding: .4em .6em; }
article.exercice h3 { font-size: 1em; margin: 0 0 .3em; }
article.exercice img { display: block; width: 176px; height: 169px; image-rendering: pixelated;
                       border: 1px solid #444; -webkit-print-color-adjust: exact; print-color-adjust: exact; }
.manque { width: 176px; height: 169px; border: 1px dashed #999; display: flex; align-items: center;
          justify-content: center; text-align: center; font-size: .85em; color: #555; }
.question { margin: .4em 0; }
.question p { margin: 0; }
.fraction { display: inline-flex; flex-direction: column; align-items: center; margin: .3em 0 0 1em; }
.fraction .case { display: block; width: 3.2em; height: 2.2em; border: 1.5px solid #111; }
.fraction .barre { display: block; width: 4.2em; border-top: 2.5px solid #111; margin: .25em 0; }
section.corrige { break-before: page; page-break-before: always; }
section.corrige td.reponse { font-weight: bold; }
@page { size: A4; margin: 14mm; }
@media print {
  body { margin: 0; max-width: none; padding: 0; }
  .ecran { display: none; }
  tr { break-inside: avoid; page-break-inside: avoid; }
  article.exercice img { width: 5cm; height: auto; }
  .manque { width: 5cm; height: 4.8cm; }
}
)";

std::string Head(const std::string& title) {
  return "<!DOCTYPE html>\n<html lang=\"fr\">\n<head>\n<meta charset=\"utf-8\">\n"
         "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n<title>" +
         teacher::EscapeHtml(title) + "</title>\n<style>" + kStyle + "</style>\n</head>\n<body>\n" +
         "<p class=\"ecran\">Pour imprimer : menu du navigateur, Imprimer (Ctrl+P). La fiche tient "
         "sur des pages A4 ; le corrigé est sur une page à part.</p>\n";
}

std::string Pupil() {
  return "<p class=\"eleve\">Nom : <span></span> Prénom : <span></span> Date : <span></span></p>\n";
}

// A small generator of its own, so that a seed gives the same sheet everywhere.
struct Draw {
  uint32_t state;
  uint32_t Next(uint32_t below) {
    state = state * 1664525u + 1013904223u;
    return below ? (state >> 8) % below : 0;
  }
  void Shuffle(std::vector<size_t>& v) {
    for (size_t i = v.size(); i > 1; --i) std::swap(v[i - 1], v[Next(uint32_t(i))]);
  }
};

std::string Letter(size_t i) {
  std::string s;
  for (size_t n = i + 1; n > 0; n = (n - 1) / 26) s.insert(s.begin(), char('A' + (n - 1) % 26));
  return s;
}

}  // namespace

std::string MatchingSheet(const MatchingDraft& draft, uint32_t seed) {
  using teacher::EscapeHtml;
  Draw draw{seed ? seed : 1};
  // The pairs of the sheet: all of them, or as many as a page holds, drawn.
  std::vector<size_t> chosen(draft.pairs.size());
  std::iota(chosen.begin(), chosen.end(), 0);
  if (chosen.size() > kSheetPairs) {
    draw.Shuffle(chosen);
    chosen.resize(kSheetPairs);
    std::sort(chosen.begin(), chosen.end());
  }
  std::vector<size_t> left = chosen, right = chosen;
  draw.Shuffle(left);
  draw.Shuffle(right);
  const std::string name = EscapeHtml(draft.name);
  std::string out = Head("Fiche – " + draft.name);
  out += "<section class=\"fiche\">\n<h1>Relie ce qui va ensemble</h1>\n" + Pupil() +
         "<p class=\"consigne\">Trace un trait d'un point à l'autre pour relier chaque étiquette de "
         "gauche à celle de droite qui va avec.</p>\n<table class=\"relier\">\n<tbody>\n";
  for (size_t row = 0; row < left.size(); ++row) {
    out += "<tr><td class=\"gauche\"><span class=\"repere\">" + std::to_string(row + 1) + "</span> " +
           EscapeHtml(draft.pairs[left[row]].first) + "<span class=\"point\"></span></td><td class=\"espace\"></td>"
           "<td class=\"droite\"><span class=\"point\"></span>" + EscapeHtml(draft.pairs[right[row]].second) +
           " <span class=\"repere\">" + Letter(row) + "</span></td></tr>\n";
  }
  out += "</tbody>\n</table>\n<p class=\"pied\">Exercice « " + name + " » (trialien), " +
         std::to_string(left.size()) + " paires" +
         (chosen.size() < draft.pairs.size() ? " tirées parmi " + std::to_string(draft.pairs.size()) : "") +
         ".</p>\n</section>\n";
  out += "<section class=\"corrige\">\n<h2>Corrigé – « " + name + " »</h2>\n<table>\n<thead><tr><th>Gauche</th>"
         "<th>va avec</th></tr></thead>\n<tbody>\n";
  for (size_t row = 0; row < left.size(); ++row) {
    const size_t at = size_t(std::find(right.begin(), right.end(), left[row]) - right.begin());
    out += "<tr><td>" + std::to_string(row + 1) + " " + EscapeHtml(draft.pairs[left[row]].first) +
           "</td><td class=\"reponse\">" + Letter(at) + " " + EscapeHtml(draft.pairs[left[row]].second) + "</td></tr>\n";
  }
  out += "</tbody>\n</table>\n</section>\n</body>\n</html>\n";
  return out;
}

std::string SeriesSheet(const SeriesDraft& draft, const std::vector<std::vector<uint8_t>>& pictures) {
  using teacher::EscapeHtml;
  const std::string name = EscapeHtml(draft.name);
  std::string out = Head("Fiche – " + draft.name);
  out += "<section class=\"fiche\">\n<h1>Les fractions</h1>\n" + Pupil() +
         "<p class=\"consigne\">Regarde l'image, lis la question et écris la fraction : le numérateur "
         "dans la case du haut, le dénominateur dans celle du bas.</p>\n<div class=\"exercices\">\n";
  for (size_t i = 0; i < draft.exercises.size(); ++i) {
    const SeriesItem& e = draft.exercises[i];
    const std::string n = std::to_string(i + 1);
    out += "<article class=\"exercice\">\n<h3>Exercice n° " + n + "</h3>\n";
    if (i < pictures.size() && !pictures[i].empty())
      out += "<img src=\"data:image/png;base64," + Base64(pictures[i]) + "\" width=\"176\" height=\"169\" alt=\"Image de "
             "l'exercice n° " + n + "\">\n";
    else
      out += "<div class=\"manque\">image introuvable : " + EscapeHtml(e.picture) + "</div>\n";
    out += "<div class=\"question\">";
    for (const std::string& q : e.questions)
      if (!q.empty()) out += "<p>" + EscapeHtml(q) + "</p>";
    out += "</div>\n<div class=\"fraction\" aria-label=\"Fraction à écrire\"><span class=\"case\"></span>"
           "<span class=\"barre\"></span><span class=\"case\"></span></div>\n</article>\n";
  }
  out += "</div>\n<p class=\"pied\">Série « " + name + " » (fraction), " + std::to_string(draft.exercises.size()) +
         " exercices.</p>\n</section>\n";
  out += "<section class=\"corrige\">\n<h2>Corrigé – « " + name + " »</h2>\n<table>\n<thead><tr><th>Exercice</th>"
         "<th>Fraction attendue</th></tr></thead>\n<tbody>\n";
  for (size_t i = 0; i < draft.exercises.size(); ++i) {
    const SeriesItem& e = draft.exercises[i];
    out += "<tr><td>n° " + std::to_string(i + 1) + "</td><td class=\"reponse\">" + EscapeHtml(e.numerator) + "/" +
           EscapeHtml(e.denominator) + "</td></tr>\n";
  }
  out += "</tbody>\n</table>\n</section>\n</body>\n</html>\n";
  return out;
}

std::string Base64(const std::vector<uint8_t>& bytes) {
  static constexpr char kDigits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  for (size_t i = 0; i < bytes.size(); i += 3) {
    const uint32_t n = uint32_t(bytes[i]) << 16 | (i + 1 < bytes.size() ? uint32_t(bytes[i + 1]) << 8 : 0) |
                       (i + 2 < bytes.size() ? bytes[i + 2] : 0);
    out += kDigits[n >> 18 & 63];
    out += kDigits[n >> 12 & 63];
    out += i + 1 < bytes.size() ? kDigits[n >> 6 & 63] : '=';
    out += i + 2 < bytes.size() ? kDigits[n & 63] : '=';
  }
  return out;
}

std::optional<images::RgbImage> ReadPcx16(std::span<const uint8_t> b) {
  if (b.size() < 128 || b[0] != 10 || b[2] != 1 || b[3] != 1 || b[65] != 4) return std::nullopt;
  auto word = [&](size_t at) { return int(b[at] | b[at + 1] << 8); };
  const int width = word(8) - word(4) + 1, height = word(10) - word(6) + 1, perPlane = word(66);
  if (width < 1 || height < 1 || width > 4000 || height > 4000 || perPlane < (width + 7) / 8 || perPlane > 4000)
    return std::nullopt;
  const size_t line = size_t(perPlane) * 4;
  std::vector<uint8_t> planes(line * size_t(height), 0);
  size_t at = 128, out = 0;
  while (out < planes.size() && at < b.size()) {
    uint8_t c = b[at++];
    size_t count = 1;
    if ((c & 0xC0) == 0xC0) {
      count = c & 0x3F;
      if (at >= b.size()) break;
      c = b[at++];
    }
    for (; count > 0 && out < planes.size(); --count) planes[out++] = c;
  }
  std::array<pictures::Rgb, 16> colours = pictures::StandardColours();
  if (b[1] == 5)
    for (size_t i = 0; i < 16; ++i) colours[i] = {b[16 + 3 * i], b[17 + 3 * i], b[18 + 3 * i]};
  images::RgbImage image{width, height, std::vector<uint8_t>(size_t(width) * size_t(height) * 3)};
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      int index = 0;
      for (int p = 0; p < 4; ++p)
        index |= ((planes[size_t(y) * line + size_t(p) * size_t(perPlane) + size_t(x / 8)] >> (7 - x % 8)) & 1) << p;
      uint8_t* px = image.rgb.data() + (size_t(y) * size_t(width) + size_t(x)) * 3;
      px[0] = colours[size_t(index)].r, px[1] = colours[size_t(index)].g, px[2] = colours[size_t(index)].b;
    }
  return image;
}

}  // namespace atelier
