#include "teacher/class_list.h"

#include <algorithm>
#include <cstdio>

#include "platform/dos/dos.h"
#include "platform/dos/update_file.h"
#include "platform/text/cp437.h"
#include "teacher/paths.h"
#include "toolkit/shell/journal.h"
#include "toolkit/shell/score_file.h"

namespace teacher {
namespace {

std::string Upper(std::string_view ascii) {
  std::string out(ascii);
  for (char& c : out)
    if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
  return out;
}

// Windows-1252 to UTF-8 (what a spreadsheet saves as "Western Europe").
std::string FromWindows1252(std::string_view bytes) {
  static const char32_t k80[32] = {U'€', 0, U'‚', U'ƒ', U'„', U'…', U'†', U'‡', U'ˆ', U'‰', U'Š',
                                   U'‹', U'Œ', 0, U'Ž', 0, 0, U'‘', U'’', U'“', U'”', U'•',
                                   U'–', U'—', U'˜', U'™', U'š', U'›', U'œ', 0, U'ž', U'Ÿ'};
  std::string out;
  for (unsigned char c : bytes) {
    char32_t u = c < 0x80 ? c : c < 0xA0 ? k80[c - 0x80] : c;
    cp437::AppendUtf8(out, u ? u : U'?');
  }
  return out;
}

bool ValidUtf8(std::string_view text) {
  for (size_t i = 0; i < text.size();)
    if (cp437::DecodeUtf8(text.data(), text.size(), i) < 0) return false;
  return true;
}

std::vector<std::string> SplitRow(std::string_view line, char sep) {
  std::vector<std::string> fields(1);
  bool quoted = false;
  for (size_t i = 0; i < line.size(); ++i) {
    char c = line[i];
    if (quoted) {
      if (c == '"' && i + 1 < line.size() && line[i + 1] == '"') fields.back() += line[++i];
      else if (c == '"') quoted = false;
      else fields.back() += c;
    } else if (c == '"' && fields.back().empty()) {
      quoted = true;
    } else if (c == sep) {
      fields.emplace_back();
    } else {
      fields.back() += c;
    }
  }
  for (std::string& f : fields) {
    while (!f.empty() && (f.back() == ' ' || f.back() == '\t')) f.pop_back();
    size_t start = f.find_first_not_of(" \t");
    f = start == std::string::npos ? std::string() : f.substr(start);
  }
  return fields;
}

// A text of the pupil's header: code page 437, cut to the field; what was lost is told.
template <uint8_t N>
tk::Text<N> HeaderText(const std::string& utf8, const char* field, std::vector<std::string>& notes) {
  std::u32string lost;
  std::string text = cp437::FromUtf8(utf8, &lost);
  if (!lost.empty()) notes.push_back(std::string(field) + " : des caractères inconnus des programmes sont devenus « ? »");
  if (text.size() > N) notes.push_back(std::string(field) + " coupé à " + std::to_string(N) + " caractères");
  return tk::Text<N>(std::string_view(text));
}

std::string Joined(std::string_view dir, std::string_view name) {
  return WithSlash(dir) + std::string(name);
}

// Moves the files of one pupil (`code`, as the folder names its score file or journal)
// into `to`, under the score file's lock.
void MoveFiles(std::string_view dir, const std::string& code, const std::vector<std::string>& names,
               const std::string& to, const std::string& shownTo, ClassChange& change) {
  dos::UpdateResult locked = dos::WithLockOf(Joined(dir, tk::ScoreFileName(code)), [&](const dos::LockedFiles&) {
    for (const std::string& name : names) {
      const std::string shown = cp437::ToUtf8(name);
      int rc = dos::Rename(Joined(dir, name), Joined(to, name));
      if (rc == dos::kOk) change.done.push_back(shown + " rangé dans " + shownTo);
      else if (rc == dos::kAccessDenied && IsFile(Joined(to, name)))
        change.problems.push_back(shown + " : " + shownTo + " a déjà un fichier de ce nom ; laissé en place");
      else
        change.problems.push_back(shown + " : non déplacé (" + DosReasonInline(rc) + ")");
    }
    return dos::UpdateResult::Ok;
  });
  if (locked != dos::UpdateResult::Ok)
    change.problems.push_back(cp437::ToUtf8(code) + " : fichiers occupés par un poste, non déplacés ; "
                                                  "réessayez quand les élèves ont fini");
}

// The score files and journals of the folder, by the code they belong to (as named).
std::vector<std::pair<std::string, std::vector<std::string>>> PupilFiles(std::string_view dir, int& err) {
  std::vector<std::pair<std::string, std::vector<std::string>>> byCode;
  auto add = [&](const std::string& code, const std::string& name) {
    for (auto& [c, names] : byCode)
      if (dos::SameName(c, code)) {
        names.push_back(name);
        return;
      }
    byCode.push_back({code, {name}});
  };
  for (const char* pattern : {"*.SCO", "*.JNL"}) {
    dos::SearchRec rec;
    int found = dos::FindFirst(Joined(dir, pattern), 0, rec);
    if (found != dos::kOk && found != 18) {
      err = found;
      return {};
    }
    for (; found == dos::kOk; found = dos::FindNext(rec)) {
      std::string stem = rec.name.substr(0, rec.name.rfind('.'));
      // An archive of a journal, CODE-AAAA-MM-JJ.jnl, and a waiting entry's file,
      // CODE-attente-TOKEN.jnl, belong to CODE.
      std::string code, day;
      bool waiting = false;
      size_t n = stem.size();
      if (pattern[2] == 'J' && tk::JournalFileOf(rec.name, code, day, &waiting))
        stem = stem.substr(0, code.size());
      else if (pattern[2] == 'J' && n > 11 && stem[n - 11] == '-' && stem[n - 6] == '-' && stem[n - 3] == '-')
        stem = stem.substr(0, n - 11);
      add(stem, rec.name);
    }
  }
  return byCode;
}

bool MakeArchiveDir(std::string_view dir, const std::string& name, std::string& path, ClassChange& change) {
  path = Joined(dir, "Archives");
  dos::MakeDir(path);
  path = Joined(path, cp437::FromUtf8(name));
  dos::MakeDir(path);
  uint8_t attr = 0;
  if (dos::GetAttributes(path, attr) == dos::kOk && (attr & dos::kDirectory)) return true;
  change.problems.push_back("le dossier Archives/" + name + " ne peut pas être créé");
  return false;
}

}  // namespace

ClassListing ListPupils(std::string_view dir) {
  ClassListing out;
  ClassResults c = ReadClass(dir, {}, false);
  out.name = c.name;
  out.unreadable = c.unreadable;
  out.problems = c.problems;
  for (const Pupil& p : c.pupils) {
    ClassMember m{p.code, p.surname, p.firstName, p.className, ""};
    if (const tk::JournalEntry* last = p.LastActivity()) {
      std::string day = last->Day();
      m.lastActivity = day.substr(8, 2) + "/" + day.substr(5, 2) + "/" + day.substr(0, 4);
    } else if (uint32_t packed = 0; dos::GetFileTime(Joined(dir, cp437::FromUtf8(p.file)), packed) == dos::kOk) {
      dos::DateTime t = dos::UnpackTime(packed);
      char text[40];
      std::snprintf(text, sizeof text, "%02u/%02u/%04u", unsigned(t.day), unsigned(t.month), unsigned(t.year));
      m.lastActivity = text;
    }
    out.pupils.push_back(std::move(m));
  }
  return out;
}

std::vector<NewPupil> ParsePupilCsv(std::string_view bytes, std::vector<std::string>& problems) {
  if (bytes.substr(0, 3) == "\xEF\xBB\xBF") bytes.remove_prefix(3);
  std::string text = ValidUtf8(bytes) ? std::string(bytes) : FromWindows1252(bytes);
  // The separator Calc was asked for: whichever of ';' and ',' the first row holds.
  std::string_view first = std::string_view(text).substr(0, text.find('\n'));
  char sep = first.find(';') == std::string_view::npos && first.find(',') != std::string_view::npos ? ',' : ';';
  std::vector<NewPupil> pupils;
  size_t number = 0;
  for (size_t at = 0; at < text.size();) {
    size_t end = text.find('\n', at);
    std::string line = text.substr(at, end == std::string::npos ? std::string::npos : end - at);
    at = end == std::string::npos ? text.size() : end + 1;
    ++number;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    std::vector<std::string> f = SplitRow(line, sep);
    bool blank = std::all_of(f.begin(), f.end(), [](const std::string& s) { return s.empty(); });
    if (blank) continue;
    if (number == 1 && Upper(f[0]) == "NOM") continue;  // the columns' names
    const std::string where = "ligne " + std::to_string(number);
    if (f.size() < 3 || f[0].empty() || f[1].empty() || f[2].empty()) {
      problems.push_back(where + " : il faut le nom, le prénom et la classe (nom;prénom;classe[;code])");
      continue;
    }
    if (f.size() > 4 && !std::all_of(f.begin() + 4, f.end(), [](const std::string& s) { return s.empty(); })) {
      problems.push_back(where + " : plus de 4 colonnes (nom;prénom;classe[;code])");
      continue;
    }
    NewPupil p{f[0], f[1], f[2], f.size() > 3 ? Upper(f[3]) : "", number};
    if (!p.code.empty() && !tk::IsPupilCode(p.code)) {
      problems.push_back(where + " : « " + f[3] + " » n'est pas un code (1 à 8 lettres sans accent, "
                                              "chiffres ou _)");
      continue;
    }
    pupils.push_back(std::move(p));
  }
  return pupils;
}

std::string MakeCode(const NewPupil& pupil, const std::vector<std::string>& taken) {
  auto letters = [](const std::string& name) {
    std::string out;
    for (char c : Upper(PortableName(name)))
      if ((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) out += c;
    return out;
  };
  auto free = [&](const std::string& code) {
    return std::none_of(taken.begin(), taken.end(), [&](const std::string& t) { return t == code; });
  };
  std::string surname = letters(pupil.surname), first = letters(pupil.firstName);
  if (surname.empty()) surname = first.empty() ? "ELEVE" : first;
  std::string code = surname.substr(0, 8);
  if (free(code)) return code;
  // The first name's letters after the surname's, then numbers.
  for (size_t k = 1; k <= first.size() && k < 8; ++k) {
    std::string tried = surname.substr(0, std::min(surname.size(), 8 - k)) + first.substr(0, k);
    if (free(tried)) return tried;
  }
  for (int n = 2;; ++n) {
    std::string digits = std::to_string(n);
    std::string tried = surname.substr(0, std::min(surname.size(), 8 - digits.size())) + digits;
    if (free(tried)) return tried;
  }
}

ClassChange AddPupils(std::string_view dir, const std::vector<NewPupil>& pupils) {
  ClassChange change;
  std::vector<std::string> taken;
  tk::ScoreCodeList codes(WithSlash(dir));
  for (int i = 1; i <= codes.Count(); ++i) taken.push_back(codes.GetText(i).str());
  for (const NewPupil& p : pupils) {
    const std::string where = p.line ? "ligne " + std::to_string(p.line) + " : " : std::string();
    std::string code = p.code.empty() ? MakeCode(p, taken) : p.code;
    if (std::find(taken.begin(), taken.end(), code) != taken.end()) {
      change.problems.push_back(where + "le code " + code + " est déjà inscrit ; " + p.surname + " " +
                                p.firstName + " n'est pas ajouté");
      continue;
    }
    std::vector<std::string> notes;
    tk::PupilHeader header;
    header.surname = HeaderText<20>(p.surname, "nom", notes);
    header.firstName = HeaderText<20>(p.firstName, "prénom", notes);
    header.className = HeaderText<10>(p.className, "classe", notes);
    tk::ScoreFileResult made = tk::CreatePupilFile(dir, code, header);
    if (made != tk::ScoreFileResult::Ok) {
      change.problems.push_back(where + code + ".sco ne peut pas être créé" +
                                (made == tk::ScoreFileResult::Busy ? " (occupé par un poste)" : ""));
      continue;
    }
    taken.push_back(code);
    std::string line = code + " : " + cp437::GlyphsToUtf8(header.surname.view()) + " " +
                       cp437::GlyphsToUtf8(header.firstName.view()) + ", " +
                       cp437::GlyphsToUtf8(header.className.view());
    for (const std::string& n : notes) line += " (" + n + ")";
    change.done.push_back(line);
  }
  return change;
}

ClassChange CorrectPupil(std::string_view dir, std::string_view code, const std::string* surname,
                         const std::string* firstName, const std::string* className) {
  ClassChange change;
  const std::string upper = Upper(code);
  tk::PupilHeader header;
  tk::ScoreFileResult read = tk::ReadScoreFile(Joined(dir, tk::ScoreFileName(upper)), header,
                                               [](const tk::ScoreRecord&) {});
  if (read != tk::ScoreFileResult::Ok) {
    change.problems.push_back(read == tk::ScoreFileResult::Unavailable
                                  ? "aucun élève de code " + upper + " dans ce dossier"
                                  : upper + ".sco est abîmé : il n'est pas modifié");
    return change;
  }
  std::vector<std::string> notes;
  if (surname) header.surname = HeaderText<20>(*surname, "nom", notes);
  if (firstName) header.firstName = HeaderText<20>(*firstName, "prénom", notes);
  if (className) header.className = HeaderText<10>(*className, "classe", notes);
  tk::ScoreFileResult written = tk::ReplacePupilHeader(dir, upper, header);
  if (written != tk::ScoreFileResult::Ok) {
    change.problems.push_back(upper + ".sco n'a pas pu être modifié" +
                              (written == tk::ScoreFileResult::Busy ? " (occupé par un poste)" : ""));
    return change;
  }
  std::string line = upper + " : " + cp437::GlyphsToUtf8(header.surname.view()) + " " +
                     cp437::GlyphsToUtf8(header.firstName.view()) + ", " +
                     cp437::GlyphsToUtf8(header.className.view());
  for (const std::string& n : notes) line += " (" + n + ")";
  change.done.push_back(line);
  return change;
}

std::string SchoolYear() {
  dos::DateTime t = dos::UnpackTime(dos::PackedNow());
  int start = t.month >= 8 ? int(t.year) : int(t.year) - 1;
  return std::to_string(start) + "-" + std::to_string(start + 1);
}

ClassChange ArchiveClass(std::string_view dir, std::string name) {
  ClassChange change;
  if (name.empty()) name = SchoolYear();
  int err = 0;
  auto files = PupilFiles(dir, err);
  if (err) {
    change.problems.push_back("le dossier ne peut pas être lu : " + DosReasonInline(err));
    return change;
  }
  if (files.empty()) {
    change.problems.push_back("aucun fichier score ni journal dans ce dossier : rien à archiver");
    return change;
  }
  std::string to;
  if (!MakeArchiveDir(dir, name, to, change)) return change;
  for (const auto& [code, names] : files) MoveFiles(dir, code, names, to, "Archives/" + name, change);
  return change;
}

ClassChange RetirePupil(std::string_view dir, std::string_view code, std::string name) {
  ClassChange change;
  if (name.empty()) name = SchoolYear();
  int err = 0;
  auto files = PupilFiles(dir, err);
  const std::string upper = Upper(code);
  auto mine = std::find_if(files.begin(), files.end(), [&](const auto& f) { return dos::SameName(f.first, upper); });
  if (err || mine == files.end() || !tk::IsPupilCode(upper)) {
    change.problems.push_back("aucun élève de code " + upper + " dans ce dossier");
    return change;
  }
  std::string to;
  if (!MakeArchiveDir(dir, name, to, change)) return change;
  MoveFiles(dir, mine->first, mine->second, to, "Archives/" + name, change);
  return change;
}

}  // namespace teacher
