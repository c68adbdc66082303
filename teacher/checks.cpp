#include "teacher/checks.h"

#include <algorithm>
#include <map>
#include <numeric>

#include "formats/fac/fac_file.h"
#include "formats/help/help_pages.h"
#include "formats/series/series_file.h"
#include "fraction/dialog_layout.h"
#include "platform/dos/dos.h"
#include "platform/dos/text_file.h"
#include "platform/text/cp437.h"
#include "platform/text/encoding.h"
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
int ReadRawLines(const std::string& path, std::vector<RawLine>& lines,
                 cp437::EncodingScan* scan = nullptr) {
  dos::TextReader reader;
  int code = reader.Open(path);
  if (scan) *scan = reader.scan();
  std::string line;
  while (code == dos::kOk && !reader.AtEnd()) {
    code = reader.ReadLine(line);
    if (code == dos::kOk) lines.push_back({line, reader.LostCharacters()});
  }
  return code;
}

std::string InWords(int n) {
  std::string digits = std::to_string(n), out;
  for (size_t i = 0; i < digits.size(); ++i) {
    if (i && (digits.size() - i) % 3 == 0) out += ' ';
    out += digits[i];
  }
  return out;
}

std::string ReadFailure(int code) {
  if (code == dos::kTextTooLarge)
    return "fichier trop grand : plus de 1 Mo (" + InWords(int(dos::kMaxTextFileSize)) +
           " octets), les programmes ne le lisent pas et l'élève ne verra rien de son contenu";
  return "lecture impossible : " + DosReason(code);
}

// What the encoding of a file does to the pupil's screen. True when the programs cannot
// read it at all, so that nothing else is worth saying.
bool CheckEncoding(const cp437::EncodingScan& scan, const std::string& shown,
                   std::vector<Finding>& out) {
  constexpr const char* kFix = "enregistrez le fichier en UTF-8";
  const cp437::Encoding encoding = scan.Result();
  if (encoding != cp437::Encoding::Utf8 && encoding != cp437::Encoding::Utf16Le &&
      encoding != cp437::Encoding::Utf16Be && scan.LooksLikeUtf16()) {
    out.push_back({shown, 1, std::string("fichier en UTF-16 sans marque d'ordre des octets : "
                                         "les programmes ne peuvent pas le lire ; ") + kFix});
    return true;
  }
  switch (encoding) {
    case cp437::Encoding::Utf16Le:
    case cp437::Encoding::Utf16Be:
      out.push_back({shown, 1, std::string("fichier en UTF-16 (« Unicode » du Bloc-notes) : les "
                                           "programmes le lisent, mais ") + kFix});
      return false;
    case cp437::Encoding::Windows1252:
      out.push_back({shown, 1, std::string("fichier en Windows-1252 ou ISO-8859-1 (« ANSI » du "
                                           "Bloc-notes) : les programmes le lisent, mais ") + kFix});
      return false;
    case cp437::Encoding::Cp437:
      if (scan.HasWindowsLetters())
        out.push_back({shown, 1, std::string("fichier en Windows-1252 ou ISO-8859-1 mêlé de lettres "
                                             "de l'ancien codage des PC (page de codes 437) : les "
                                             "programmes le lisent dans l'ancien codage et l'élève "
                                             "verra des signes à la place de certains accents ; ") +
                                     kFix});
      return false;
    case cp437::Encoding::Utf8: break;
  }
  return false;
}

// "ligne 4" or "lignes 4, 9 et 12".
std::string LinesInWords(const std::vector<int>& lines) {
  std::string out = lines.size() > 1 ? "lignes " : "ligne ";
  for (size_t i = 0; i < lines.size(); ++i)
    out += (i == 0 ? "" : i + 1 == lines.size() ? " et " : ", ") + std::to_string(lines[i]);
  return out;
}

// Two lost characters come out as "« œ », « € »", in the order of the line.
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
  // A "?" typed by the teacher makes the counts differ, and then nothing tells which is which.
  // "c?ur" with œ lost becomes "cœur", but "c?ur ?" has two marks for one lost character and is
  // left as read.
  if (lost.empty() || size_t(std::count(cp.begin(), cp.end(), '?')) != lost.size()) return Utf8(cp);
  std::string out;
  size_t next = 0, from = 0;
  // from is the first byte not yet copied. The equal counts checked above keep next inside lost.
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
  // The unsigned type matters: with a signed char the accented letters, above 127, would be
  // negative and pass for control characters. One finding per line is enough, hence the break.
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
  // A sign alone ends here, as do an empty value and one made of blanks. "-99999" goes on and is
  // accepted; "12 " goes on and is refused for its last blank.
  if (i == std::string_view::npos || i >= value.size()) return false;
  return value.find_first_not_of("0123456789", i) == std::string_view::npos;
}

void CheckHelp(const std::string& helpPath, const std::string& helpShown, std::vector<Finding>& out) {
  std::vector<RawLine> raw;
  cp437::EncodingScan scan;
  if (int code = ReadRawLines(helpPath, raw, &scan); code != dos::kOk) {
    out.push_back({helpShown, 1, ReadFailure(code)});
    return;
  }
  if (CheckEncoding(scan, helpShown, out)) return;
  tk::HelpPages::Lines where;
  tk::HelpPages pages(helpPath, &where);
  if (!pages.Ok()) {
    out.push_back({helpShown, 1, "lecture impossible : " + Utf8(pages.ErrorText().view())});
    return;
  }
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

std::vector<Finding> CheckText(const std::string& path, const std::string& shown) {
  std::vector<Finding> out;
  std::vector<RawLine> raw;
  cp437::EncodingScan scan;
  if (int code = ReadRawLines(path, raw, &scan); code != dos::kOk)
    out.push_back({shown, 1, ReadFailure(code)});
  else
    CheckEncoding(scan, shown, out);
  return out;
}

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
  cp437::EncodingScan scan;
  if (int code = ReadRawLines(path, raw, &scan); code != dos::kOk) {
    out.push_back({shown, 1, ReadFailure(code)});
    return out;
  }
  if (CheckEncoding(scan, shown, out)) return out;
  std::vector<int> lineOf;
  fac::Pool pool = fac::ReadPool(path, &lineOf);
  if (!pool) {
    out.push_back({shown, 1, "mémoire insuffisante pour lire le fichier"});
    return out;
  }
  // The programs' list of lines is full there: the rest of the file is never read.
  // (a list read from a file starts with 100 places and grows by 100, 4 bytes a place)
  const int most = int(tk::Collection::kMaxArrayBytes / 4), readable = most - (most - 100) % 100;
  const bool cut = pool->status == tk::Collection::kTooManyItems && int(raw.size()) > readable;
  if (cut)
    out.push_back({shown, readable + 1,
                   "fichier de " + InWords(int(raw.size())) + " lignes : les programmes n'en lisent que " +
                       InWords(readable) + " (lignes vides et commentaires compris), celle-ci et "
                       "les suivantes ne seront jamais lues"});
  int records = 0;
  // The first line of each text, by side.
  std::map<std::string, int> seen[2];
  // Faults met on many lines are told once, with their lines.
  std::vector<int> oneText, noText, blankLines;
  std::vector<std::string> blankExamples;
  std::string oneTextExample;
  for (int k = 1; k <= pool->Count();) {
    const int markerLine = lineOf[size_t(k - 1)];
    if (!fac::IsMarker(pool->GetText(k))) {
      out.push_back({shown, markerLine,
                     "ligne hors de toute paire : elle ne sera jamais montrée (une paire est une "
                     "ligne « {# » suivie des textes de ses deux étiquettes)"});
      ++k;
      continue;
    }
    ++records;
    const int last = fac::RecordEnd(*pool, k);
    // A text written after the marker is lost with its blanks: the marker takes the line.
    std::string afterMarker;
    if (size_t(markerLine) <= raw.size()) {
      const std::string& m = raw[size_t(markerLine - 1)].text;
      size_t at = m.find("{#");
      if (at != std::string::npos) {
        at = m.find_first_not_of(' ', at + 2);
        if (at != std::string::npos) at = m.find_first_not_of("0123456789", at);
        if (at != std::string::npos) at = m.find_first_not_of(' ', at);
        if (at != std::string::npos) afterMarker = m.substr(at);
        while (!afterMarker.empty() && afterMarker.back() == ' ') afterMarker.pop_back();
      }
    }
    if (!afterMarker.empty())
      out.push_back({shown, markerLine,
                     "texte " + AsWritten(afterMarker, raw[size_t(markerLine - 1)].lost) +
                         " sur la ligne « {# » : le programme ne le lit pas ; écrivez chaque texte "
                         "sur sa propre ligne après celle de « {# »"});
    else if (last - k == 1) {
      oneText.push_back(markerLine);
      if (oneTextExample.empty()) oneTextExample = pool->GetText(k + 1).str();
    } else if (last == k) {
      noText.push_back(markerLine);
    }
    for (int i = k + 1; i <= last; ++i) {
      const int line = lineOf[size_t(i - 1)];
      const tk::Str text = pool->GetText(i);
      const RawLine r = size_t(line) <= raw.size() ? raw[size_t(line - 1)] : RawLine{text.str(), {}};
      // Blanks around the text change nothing; blanks inside it are lost.
      std::string inner = r.text;
      inner.erase(0, inner.find_first_not_of(' '));
      inner.erase(inner.find_last_not_of(' ') + 1);
      if (inner.find(' ') != std::string::npos) {
        blankLines.push_back(line);
        if (blankExamples.size() < 3)
          blankExamples.push_back("« " + AsWritten(inner, r.lost) + " » s'affichera " + Quoted(text.view()));
      }
      CheckCharacters(r, shown, line, out);
      if (trialien::TextCardWidth(text.view()) > trialien::WidestCard(kScreenWidth))
        out.push_back({shown, line,
                       "texte trop long pour une étiquette : " + std::to_string(text.size()) +
                           " caractères, le plateau en prend " +
                           std::to_string(trialien::WidestCard(kScreenWidth) / 8 - 2) + " au plus"});
      const int side = i - k - 1;
      auto [at, fresh] = seen[side].emplace(text.str(), line);
      if (!fresh)
        out.push_back({shown, line,
                       "même texte " + std::string(side == 0 ? "(étiquette blanche)" : "(étiquette jaune)") +
                           " qu'à la ligne " + std::to_string(at->second) + " : " +
                           Quoted(text.view()) + " ; l'élève ne saura pas laquelle lier"});
    }
    k = last + 1;
  }
  if (!blankLines.empty()) {
    std::string examples;
    for (size_t i = 0; i < blankExamples.size(); ++i) examples += (i ? ", " : "") + blankExamples[i];
    if (blankLines.size() > blankExamples.size()) examples += "...";
    out.push_back({shown, blankLines.front(),
                   "les blancs sont enlevés des textes" +
                       (blankLines.size() > 1 ? " (" + LinesInWords(blankLines) + ")" : std::string()) +
                       " : " + examples});
  }
  if (!oneText.empty()) {
    const bool many = oneText.size() > 1;
    std::string message = many ? std::to_string(oneText.size()) + " paires n'ont qu'un texte (" +
                                     LinesInWords(oneText) + ") : leurs étiquettes jaunes seront vides"
                               : std::string("paire sans son deuxième texte : l'étiquette jaune sera vide");
    // Both texts on one line make one text.
    if (oneTextExample.find_first_of(";=\t") != std::string::npos)
      message += " ; " + Quoted(oneTextExample) + " est un seul texte : écrivez le texte de "
                 "l'étiquette blanche et celui de la jaune chacun sur sa ligne";
    out.push_back({shown, oneText.front(), message});
  }
  if (!noText.empty())
    out.push_back({shown, noText.front(),
                   noText.size() > 1 ? std::to_string(noText.size()) + " paires sans texte (" +
                                           LinesInWords(noText) + ") : leurs deux étiquettes seront vides"
                                     : std::string("paire sans texte : ses deux étiquettes seront vides")});
  if (records < trialien::kPairCount)
    out.push_back({shown, 1,
                   "seulement " + std::to_string(records) +
                       (records > 1 ? " paires" : " paire") +
                       (cut ? " dans les lignes lues" : "") + " : le plateau a toujours " +
                       std::to_string(2 * trialien::kPairCount) + " étiquettes, " +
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
  cp437::EncodingScan scan;
  if (int code = ReadRawLines(path, raw, &scan); code != dos::kOk) {
    out.push_back({shown, 1, ReadFailure(code)});
    return out;
  }
  if (CheckEncoding(scan, shown, out)) return out;
  struct Seen {
    int fLine = 0, nLine = 0, dLine = 0, questions = 0;
    std::string picture;
    int16_t numerator = 0, denominator = 0;
    bool pictureTold = false;
  };
  std::vector<Seen> exercises;
  series::ExerciseTable table;
  series::LoadResult loaded = series::LoadExercises(path, table, [&](const series::SeriesLine& l) {
    const bool known = l.kind == 'F' || l.kind == 'Q' || l.kind == 'N' || l.kind == 'D';
    if (!known) return;
    // The value starts right after the letter and one character, whatever it is: a blank
    // around "=" ends up in the value.
    const bool blankAround = l.kind != 'Q' && !l.value.empty() && (l.value[0] == '=' || l.value[0] == ' ');
    if (blankAround && l.exercise >= 0) {
      std::string value(l.value);
      value.erase(0, value.find_first_not_of("= "));
      out.push_back({shown, l.number,
                     "blanc autour de « = » : le programme lit " + Quoted(l.value) +
                         (l.kind == 'F' ? " comme nom d'image" : " comme nombre") + " ; écrivez « " +
                         std::string(1, l.kind) + "=" + Utf8(value) + " », sans blanc"});
    }
    if (l.kind == 'F') {
      if (l.exercise < 0) {
        out.push_back({shown, l.number,
                       "plus de " + std::to_string(series::kMaxExercises) +
                           " exercices : celui-ci et les suivants ne seront jamais montrés"});
        return;
      }
      exercises.push_back({l.number, 0, 0, 0, std::string(l.value), 0, 0, blankAround});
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
    if (!series::ReadWhole(l.value, number) && !blankAround)
      out.push_back({shown, l.number,
                     Quoted(l.value) +
                         (OnlyDigits(l.value)
                              ? " est trop grand pour le programme, qui lira 0 (de -32768 à 32767)"
                              : " n'est pas un nombre entier pour le programme, qui lira 0"
                                " (des chiffres seulement, sans blanc à la fin)")});
    (l.kind == 'D' ? e.denominator : e.numerator) = number;
  });
  if (loaded.failure == series::LoadResult::CannotOpen ||
      loaded.failure == series::LoadResult::CannotRead) {
    out.push_back({shown, 1, ReadFailure(loaded.dosError)});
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
    // Fraction takes an equal fraction in other terms at the cost of a point.
    if (e.nLine && e.dLine && e.numerator != 0 && e.denominator != 0) {
      const int n = e.numerator, d = e.denominator, g = std::gcd(n, d);
      if (g > 1)
        out.push_back({shown, e.dLine,
                       which + "attention, " + std::to_string(n) + "/" + std::to_string(d) +
                           " n'est pas simplifiée : un élève qui répond " + std::to_string(n / g) +
                           "/" + std::to_string(d / g) + " perdra un point"});
    }
    if (e.picture.empty() || e.pictureTold) continue;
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
