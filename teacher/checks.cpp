#include "teacher/checks.h"

#include <algorithm>
#include <map>

#include "formats/fac/fac_file.h"
#include "formats/help/help_pages.h"
#include "formats/series/series_file.h"
#include "fraction/dialog_layout.h"
#include "platform/dos/dos.h"
#include "platform/text/cp437.h"
#include "platform/video/adapter.h"
#include "teacher/paths.h"
#include "toolkit/help/help_window.h"
#include "toolkit/images/pcx_picture.h"
#include "toolkit/storage/buf_stream.h"
#include "toolkit/storage/dos_stream.h"
#include "trialien/board_layout.h"

namespace teacher {
namespace {

constexpr int kScreenWidth = 640;

std::string Utf8(std::string_view cp) { return cp437::ToUtf8(cp); }
std::string Quoted(std::string_view cp) { return "« " + Utf8(cp) + " »"; }

// The lines as the programs' text reader gives them, with the characters it had to
// replace, numbered from 1.
struct RawLine {
  std::string text;  // code page 437
  std::u32string lost;
};
int ReadRawLines(const std::string& path, std::vector<RawLine>& lines) {
  dos::TextReader reader;
  int code = reader.Open(path);
  std::string line;
  while (code == dos::kOk && !reader.AtEnd()) {
    code = reader.ReadLine(line);
    if (code == dos::kOk) lines.push_back({line, reader.LostCharacters()});
  }
  return code;
}

std::string Characters(const std::u32string& lost) {
  std::string out;
  for (size_t i = 0; i < lost.size(); ++i) {
    if (i) out += ", ";
    out += "« ";
    cp437::AppendUtf8(out, lost[i]);
    out += " »";
  }
  return out;
}

// A line as the teacher wrote it (UTF-8): the reader's "?" back to the characters it lost,
// when every "?" of the line is one of them.
std::string AsWritten(std::string_view cp, const std::u32string& lost) {
  if (lost.empty() || size_t(std::count(cp.begin(), cp.end(), '?')) != lost.size()) return Utf8(cp);
  std::string out;
  size_t next = 0, from = 0;
  for (size_t at = cp.find('?'); at != std::string_view::npos; at = cp.find('?', from)) {
    out += Utf8(cp.substr(from, at - from));
    cp437::AppendUtf8(out, lost[next++]);
    from = at + 1;
  }
  return out + Utf8(cp.substr(from));
}

// What the screen cannot show as it was written: characters that code page 437 lacks,
// and control characters, which the font draws as little pictures.
void CheckCharacters(const RawLine& raw, const std::string& shown, int line,
                     std::vector<Finding>& out) {
  if (!raw.lost.empty())
    out.push_back({shown, line,
                   (raw.lost.size() > 1 ? "caractères " : "caractère ") + Characters(raw.lost) +
                       " absent" + (raw.lost.size() > 1 ? "s" : "") +
                       " de l'écran (page de codes 437) : l'élève verra « ? »"});
  for (unsigned char c : raw.text)
    if (c < 32 || c == 127) {
      std::string glyph;
      cp437::AppendUtf8(glyph, cp437::GlyphUnicode(c));
      out.push_back({shown, line,
                     std::string(c == '\t' ? "tabulation" : "caractère de contrôle") +
                         " dans le texte : l'écran montrera « " + glyph + " »"});
      break;
    }
}

// Blanks, a sign, then decimal digits and nothing else: a whole number, if not for its size.
bool OnlyDigits(std::string_view value) {
  size_t i = value.find_first_not_of(' ');
  if (i != std::string_view::npos && (value[i] == '+' || value[i] == '-')) ++i;
  if (i == std::string_view::npos || i >= value.size()) return false;
  return value.find_first_not_of("0123456789", i) == std::string_view::npos;
}

void CheckHelp(const std::string& helpPath, const std::string& helpShown, std::vector<Finding>& out) {
  tk::HelpPages::Lines where;
  tk::HelpPages pages(helpPath, &where);
  if (!pages.Ok()) {
    out.push_back({helpShown, 1, "lecture impossible : " + Utf8(pages.ErrorText().view())});
    return;
  }
  std::vector<RawLine> raw;
  ReadRawLines(helpPath, raw);
  if (pages.Count() == 0)
    out.push_back({helpShown, 1,
                   "aucune page : une page se termine par une ligne qui commence par « # »"});
  for (int p = 1; p <= pages.Count(); ++p) {
    const tk::StringList* page = pages.Page(p);
    const int first = where.firstLine[size_t(p - 1)];
    if (page->Count() > tk::HelpWindow::kPageRows)
      out.push_back({helpShown, first,
                     "page " + std::to_string(p) + " de " + std::to_string(page->Count()) +
                         " lignes : la fenêtre d'aide en montre " +
                         std::to_string(tk::HelpWindow::kPageRows) +
                         ", l'élève devra faire défiler avec les flèches"});
    for (int k = 1; k <= page->Count(); ++k) {
      const int line = first + k - 1;
      size_t n = page->GetText(k).size();
      if (n > size_t(tk::HelpWindow::kPageColumns))
        out.push_back({helpShown, line,
                       "ligne de " + std::to_string(n) + " caractères : la fenêtre d'aide en montre " +
                           std::to_string(tk::HelpWindow::kPageColumns) +
                           ", la fin ne se voit qu'en faisant défiler"});
      if (size_t(line) <= raw.size()) CheckCharacters(raw[size_t(line - 1)], helpShown, line, out);
    }
  }
  if (where.unclosed)
    out.push_back({helpShown, where.unclosed,
                   "texte après la dernière ligne « # » : il ne sera jamais montré (terminez la "
                   "page par une ligne « # »)"});
}

}  // namespace

FileKind KindOf(const std::string& path) {
  const std::string ext = dos::SplitPath(path).ext;
  if (dos::SameName(ext, ".fac")) return FileKind::Matching;
  if (dos::SameName(ext, ".dat")) return FileKind::Series;
  std::vector<int> lines;
  if (fac::Pool pool = fac::ReadPool(path, &lines)) {
    bool marker = false;
    for (int i = 1; i <= pool->Count() && !marker; ++i) marker = fac::IsMarker(pool->GetText(i));
    if (marker) return FileKind::Matching;
  }
  series::ExerciseTable table;
  series::LoadResult loaded = series::LoadExercises(path, table);
  return loaded.count > 0 ? FileKind::Series : FileKind::Unknown;
}

std::vector<Finding> CheckMatching(const std::string& path, const std::string& shown) {
  std::vector<Finding> out;
  std::vector<RawLine> raw;
  if (int code = ReadRawLines(path, raw); code != dos::kOk) {
    out.push_back({shown, 1, "lecture impossible : " + DosReason(code)});
    return out;
  }
  std::vector<int> lineOf;
  fac::Pool pool = fac::ReadPool(path, &lineOf);
  if (!pool) {
    out.push_back({shown, 1, "mémoire insuffisante pour lire le fichier"});
    return out;
  }
  int records = 0;
  // The first line of each text, by side.
  std::map<std::string, int> seen[2];
  for (int k = 1; k <= pool->Count();) {
    const int markerLine = lineOf[size_t(k - 1)];
    if (!fac::IsMarker(pool->GetText(k))) {
      out.push_back({shown, markerLine,
                     "ligne hors de tout enregistrement : elle ne sera jamais montrée (un "
                     "enregistrement est une ligne « {# » suivie de ses deux textes)"});
      ++k;
      continue;
    }
    ++records;
    const int last = fac::RecordEnd(*pool, k);
    if (last - k < 2)
      out.push_back({shown, markerLine,
                     std::string("marqueur sans ses deux lignes : ") +
                         (last == k ? "les deux cartes" : "la carte jaune") + " de la paire " +
                         (last == k ? "seront vides" : "sera vide")});
    for (int i = k + 1; i <= last; ++i) {
      const int line = lineOf[size_t(i - 1)];
      const tk::Str text = pool->GetText(i);
      const RawLine r = size_t(line) <= raw.size() ? raw[size_t(line - 1)] : RawLine{text.str(), {}};
      // Blanks around the text change nothing; blanks inside it are lost.
      std::string inner = r.text;
      inner.erase(0, inner.find_first_not_of(' '));
      inner.erase(inner.find_last_not_of(' ') + 1);
      if (inner.find(' ') != std::string::npos)
        out.push_back({shown, line,
                       "les blancs sont enlevés des textes : « " + AsWritten(inner, r.lost) +
                           " » s'affichera " + Quoted(text.view())});
      CheckCharacters(r, shown, line, out);
      if (trialien::TextCardWidth(text.view()) > trialien::WidestCard(kScreenWidth))
        out.push_back({shown, line,
                       "texte trop long pour une carte : " + std::to_string(text.size()) +
                           " caractères, le plateau en prend " +
                           std::to_string(trialien::WidestCard(kScreenWidth) / 8 - 2) + " au plus"});
      const int side = i - k - 1;
      auto [at, fresh] = seen[side].emplace(text.str(), line);
      if (!fresh)
        out.push_back({shown, line,
                       "même texte " + std::string(side == 0 ? "(carte blanche)" : "(carte jaune)") +
                           " qu'à la ligne " + std::to_string(at->second) + " : " +
                           Quoted(text.view()) + " ; l'élève ne saura pas laquelle lier"});
    }
    k = last + 1;
  }
  if (records < trialien::kPairCount)
    out.push_back({shown, 1,
                   "seulement " + std::to_string(records) +
                       (records > 1 ? " paires" : " paire") + " : le plateau a toujours " +
                       std::to_string(2 * trialien::kPairCount) + " cartes, " +
                       std::to_string(2 * (trialien::kPairCount - records)) +
                       " seront vides (il faut au moins " + std::to_string(trialien::kPairCount) +
                       " paires)"});

  // The help file the program opens on F1: the exercise's name, cut to 8, beside it.
  dos::PathParts parts = dos::SplitPath(path);
  const std::string name = parts.name.substr(0, 8);
  if (parts.name.size() > 8)
    out.push_back({shown, 1,
                   "nom de plus de 8 caractères : les scores et l'aide prennent le nom " +
                       Quoted(name) + ", comme tout autre exercice qui commence ainsi"});
  const std::string help = parts.dir + name + ".hlp";
  const std::string shownDir = shown.substr(0, shown.rfind('/') + 1);
  const std::string helpShown = (shown.find('/') == std::string::npos ? "" : shownDir) + Utf8(name) + ".hlp";
  if (!IsFile(help))
    out.push_back({shown, 1,
                   "pas de fichier d'aide " + Quoted(name + ".hlp") +
                       " à côté : la touche F1 affichera « Ouverture du fichier impossible. »"});
  else
    CheckHelp(help, helpShown, out);
  return out;
}

std::string FindPicture(const std::string& seriesPath, const std::string& picture,
                        const std::string& programDir, const std::string& teacherDir) {
  for (const std::string& dir : {dos::SplitPath(dos::FullPath(seriesPath)).dir, teacherDir, programDir})
    if (!dir.empty() && IsFile(dir + picture)) return dir + picture;
  return {};
}

std::vector<Finding> CheckSeries(const std::string& path, const std::string& shown,
                                 const std::string& programDir, const std::string& teacherDir) {
  std::vector<Finding> out;
  std::vector<RawLine> raw;
  if (int code = ReadRawLines(path, raw); code != dos::kOk) {
    out.push_back({shown, 1, "lecture impossible : " + DosReason(code)});
    return out;
  }
  struct Seen {
    int fLine = 0, nLine = 0, dLine = 0, questions = 0;
    std::string picture;
    int16_t denominator = 0;
  };
  std::vector<Seen> exercises;
  series::ExerciseTable table;
  series::LoadResult loaded = series::LoadExercises(path, table, [&](const series::SeriesLine& l) {
    const bool known = l.kind == 'F' || l.kind == 'Q' || l.kind == 'N' || l.kind == 'D';
    if (!known) return;
    if (l.kind == 'F') {
      if (l.exercise < 0) {
        out.push_back({shown, l.number,
                       "plus de " + std::to_string(series::kMaxExercises) +
                           " exercices : celui-ci et les suivants ne seront jamais montrés"});
        return;
      }
      exercises.push_back({l.number, 0, 0, 0, std::string(l.value), 0});
      if (l.value.empty()) out.push_back({shown, l.number, "ligne F sans nom d'image"});
      return;
    }
    if (l.exercise < 0) {
      if (exercises.empty())
        out.push_back({shown, l.number,
                       "ligne " + std::string(1, l.kind) +
                           " avant la première ligne F : elle n'appartient à aucun exercice"});
      return;
    }
    Seen& e = exercises[size_t(l.exercise)];
    const RawLine r = size_t(l.number) <= raw.size() ? raw[size_t(l.number - 1)]
                                                     : RawLine{std::string(l.value), {}};
    if (l.kind == 'Q') {
      ++e.questions;
      if (l.value.size() > size_t(fraction::layout::kQuestionColumns))
        out.push_back({shown, l.number,
                       "question de " + std::to_string(l.value.size()) +
                           " caractères : la fenêtre en montre " +
                           std::to_string(fraction::layout::kQuestionColumns) + " par ligne"});
      if (e.questions == fraction::layout::kQuestionRows + 1)
        out.push_back({shown, l.number,
                       "plus de " + std::to_string(fraction::layout::kQuestionRows) +
                           " lignes de question : celle-ci et les suivantes passent sous les "
                           "cases de réponse"});
      CheckCharacters(r, shown, l.number, out);
      return;
    }
    int& seenLine = l.kind == 'N' ? e.nLine : e.dLine;
    if (seenLine)
      out.push_back({shown, l.number,
                     "deuxième ligne " + std::string(1, l.kind) + " pour cet exercice (ligne " +
                         std::to_string(seenLine) + ") : seule la dernière compte"});
    seenLine = l.number;
    int16_t number = 0;
    if (!series::ReadWhole(l.value, number))
      out.push_back({shown, l.number,
                     Quoted(l.value) +
                         (OnlyDigits(l.value)
                              ? " est trop grand pour le programme, qui lira 0 (de -32768 à 32767)"
                              : " n'est pas un nombre entier pour le programme, qui lira 0"
                                " (des chiffres seulement, sans blanc à la fin)")});
    if (l.kind == 'D') e.denominator = number;
  });
  if (loaded.failure == series::LoadResult::CannotOpen ||
      loaded.failure == series::LoadResult::CannotRead) {
    out.push_back({shown, 1, "lecture impossible : " + DosReason(loaded.dosError)});
    return out;
  }
  if (exercises.empty())
    out.push_back({shown, 1, "aucune ligne F : la série n'a aucun exercice et le programme "
                             "ne peut pas commencer"});
  for (size_t i = 0; i < exercises.size(); ++i) {
    const Seen& e = exercises[i];
    const std::string which = "exercice n° " + std::to_string(i + 1) + " : ";
    if (!e.nLine) out.push_back({shown, e.fLine, which + "pas de ligne N, le numérateur attendu sera 0"});
    if (!e.dLine) out.push_back({shown, e.fLine, which + "pas de ligne D, le dénominateur attendu sera 0"});
    if (e.dLine && e.denominator == 0)
      out.push_back({shown, e.dLine, which + "dénominateur 0 : ce n'est pas une fraction"});
    if (e.picture.empty()) continue;
    const std::string found = FindPicture(path, e.picture, programDir, teacherDir);
    if (found.empty()) {
      out.push_back({shown, e.fLine,
                     "image " + Quoted(e.picture) +
                         (teacherDir.empty()
                              ? " introuvable (ni à côté de la série, ni à côté des programmes)"
                              : " introuvable (ni à côté de la série, ni dans le dossier Exercices "
                                "de la classe, ni à côté des programmes)")});
      continue;
    }
    tk::Owned<tk::Stream> source = tk::MakeOwned<tk::DosStream>(found, tk::DosStream::kOpenRead);
    // The stream goes with `source` when there is no room for the buffer.
    tk::PcxPicture picture(source ? tk::MakeOwned<tk::BufStream>(std::move(source), 4096) : nullptr);
    if (!picture.Ok()) {
      out.push_back({shown, e.fLine,
                     "image " + Quoted(e.picture) +
                         (picture.status == tk::PcxPicture::kInvalid
                              ? std::string(" : ce n'est pas une image PCX")
                              : " illisible : " + Utf8(picture.ErrorText().view()))});
      continue;
    }
    // The exercise window draws the picture in the screen's own mode, 16 colours.
    picture.mode = video::kVga;
    if (!picture.FitsMode()) {
      out.push_back({shown, e.fLine,
                     "image " + Quoted(e.picture) + " de " + std::to_string(picture.Planes()) +
                         " plan(s) de " + std::to_string(picture.BitsPerPixel()) +
                         " bit(s) par point : l'écran ne peut pas la montrer, il faut une image "
                         "PCX en 16 couleurs (4 plans de 1 bit, mode 640 x 480)"});
      continue;
    }
    // A picture of version 5 installs its 16 colours for the whole screen.
    if (picture.Version() == 5)
      for (int i = 0; i < 16; ++i) {
        const uint8_t* rgb = picture.header + 16 + 3 * i;
        video::Rgb6 own{uint8_t(rgb[0] >> 2), uint8_t(rgb[1] >> 2), uint8_t(rgb[2] >> 2)};
        if (own == video::DefaultDac(video::DefaultPaletteRegister(i))) continue;
        out.push_back({shown, e.fLine,
                       "image " + Quoted(e.picture) + " : sa couleur n° " + std::to_string(i) +
                           " n'est pas celle de l'écran, les couleurs de tout l'écran changeront "
                           "pendant l'exercice (gardez les 16 couleurs habituelles)"});
        break;
      }
    const int w = fraction::layout::kPictureWidth, h = fraction::layout::kPictureHeight;
    if (picture.width != w || picture.height != h)
      out.push_back({shown, e.fLine,
                     "image " + Quoted(e.picture) + " de " + std::to_string(picture.width) + " x " +
                         std::to_string(picture.height) + " points : sa place dans la fenêtre est de " +
                         std::to_string(w) + " x " + std::to_string(h) +
                         (picture.width >= w && picture.height >= h
                              ? ", elle sera coupée"
                              : ", elle sera mal dessinée (il faut au moins cette taille)")});
  }
  return out;
}

}  // namespace teacher
