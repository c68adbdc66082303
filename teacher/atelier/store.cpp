#include "teacher/atelier/store.h"

#include <algorithm>

#include "platform/dos/dos.h"
#include "platform/dos/replace_file.h"
#include "platform/text/cp437.h"
#include "teacher/paths.h"

namespace atelier {
namespace {

constexpr size_t kMaxName = 8;

bool NameCharacter(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' ||
         c == '-';
}

std::string Lower(std::string s) {
  for (char& c : s)
    if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
  return s;
}

}  // namespace

std::string_view Extension(Kind kind) {
  switch (kind) {
    case Kind::kExercise: return ".fac";
    case Kind::kHelp: return ".hlp";
    case Kind::kSeries: return ".DAT";
    case Kind::kPicture: return ".pcx";
  }
  return "";
}

ExerciseStore::ExerciseStore(std::string teacherDir, std::string bundledDir)
    : teacherDir_(teacher::WithSlash(teacherDir)), bundledDir_(teacher::WithSlash(bundledDir)) {}

std::optional<std::string> ExerciseStore::NameProblem(std::string_view name) {
  if (name.empty()) return "donnez un nom (1 à 8 lettres ou chiffres)";
  if (name.size() > kMaxName)
    return "nom de plus de 8 caractères : les programmes n'en gardent que 8 (scores, aide)";
  for (char c : name)
    if (!NameCharacter(c))
      return "le nom ne peut avoir que des lettres sans accent, des chiffres, « _ » et « - »";
  return std::nullopt;
}

std::string ExerciseStore::PathOf(Kind kind, Source source, std::string_view name) const {
  if (NameProblem(name)) return {};
  return (source == Source::kClass ? teacherDir_ : bundledDir_) + std::string(name) +
         std::string(Extension(kind));
}

bool ExerciseStore::Exists(Kind kind, Source source, std::string_view name) const {
  const std::string path = PathOf(kind, source, name);
  return !path.empty() && teacher::IsFile(path);
}

std::vector<Entry> ExerciseStore::List(Kind kind) const {
  std::vector<Entry> out;
  std::vector<std::string> own;
  for (Source source : {Source::kClass, Source::kBundled}) {
    const std::string& dir = source == Source::kClass ? teacherDir_ : bundledDir_;
    std::vector<std::string> names;
    dos::SearchRec rec;
    for (int found = dos::FindFirst(dir + "*" + std::string(Extension(kind)), 0, rec);
         found == dos::kOk; found = dos::FindNext(rec)) {
      std::string name = dos::SplitPath(rec.name).name;
      // A file the programs would not name the same way is left out.
      if (!NameProblem(name)) names.push_back(name);
    }
    std::sort(names.begin(), names.end(),
              [](const std::string& a, const std::string& b) { return Lower(a) < Lower(b); });
    for (const std::string& name : names) {
      Entry e{name, source, false};
      if (source == Source::kClass) own.push_back(Lower(name));
      else e.hidden = std::find(own.begin(), own.end(), Lower(name)) != own.end();
      out.push_back(e);
    }
  }
  return out;
}

bool ExerciseStore::Read(Kind kind, Source source, std::string_view name, std::string& bytes,
                         std::string& why) const {
  if (auto problem = NameProblem(name)) {
    why = *problem;
    return false;
  }
  const std::string path = PathOf(kind, source, name);
  dos::Handle h = 0;
  if (int code = dos::Open(path, dos::Access::Read, h); code != dos::kOk) {
    why = "« " + cp437::ToUtf8(name) + std::string(Extension(kind)) + " » : " +
          teacher::DosReason(code);
    return false;
  }
  int32_t size = 0;
  int code = dos::FileSize(h, size);
  if (code == dos::kOk && (size < 0 || size_t(size) > kMaxFileBytes)) {
    dos::Close(h);
    why = "fichier trop grand pour l'atelier";
    return false;
  }
  bytes.assign(size_t(size), '\0');
  uint32_t done = 0;
  if (code == dos::kOk) code = dos::Read(h, bytes.data(), uint32_t(size), done);
  dos::Close(h);
  if (code != dos::kOk) {
    why = "lecture impossible : " + teacher::DosReason(code);
    return false;
  }
  bytes.resize(done);
  return true;
}

bool ExerciseStore::Write(Kind kind, std::string_view name, std::string_view bytes, std::string& why) {
  if (auto problem = NameProblem(name)) {
    why = *problem;
    return false;
  }
  uint8_t attr = 0;
  if (dos::GetAttributes(teacherDir_, attr) != dos::kOk) dos::MakeDir(teacherDir_);
  if (dos::GetAttributes(teacherDir_, attr) != dos::kOk || !(attr & dos::kDirectory)) {
    why = "impossible d'écrire dans " + cp437::ToUtf8(teacherDir_) +
          " : ce dossier n'existe pas et ne peut pas être créé";
    return false;
  }
  const std::string path = PathOf(kind, Source::kClass, name);
  switch (dos::ReplaceFile(path, bytes)) {
    case dos::ReplaceResult::Ok: return true;
    case dos::ReplaceResult::CannotCreate:
      why = "impossible d'écrire dans " + cp437::ToUtf8(teacherDir_) +
            " (dossier absent, protégé ou fichier en lecture seule)";
      return false;
    case dos::ReplaceResult::WriteFailed:
    case dos::ReplaceResult::CloseFailed:
      why = "l'écriture a échoué (disque plein ?) : l'ancien fichier est gardé tel quel";
      return false;
  }
  return false;
}

}  // namespace atelier
