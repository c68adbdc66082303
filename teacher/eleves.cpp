#include "teacher/eleves.h"

#include <algorithm>
#include <optional>

#include "platform/dos/dos.h"
#include "platform/dos/mounts.h"
#include "platform/text/cp437.h"
#include "teacher/class_list.h"
#include "teacher/paths.h"
#include "teacher/reports.h"

namespace teacher {
namespace {

constexpr const char* kUsage =
    "Usage : eleves [DOSSIER]\n"
    "        eleves ajoute FICHIER.csv [--dossier DOSSIER]\n"
    "        eleves corrige CODE [--nom NOM] [--prenom PRÉNOM] [--classe CLASSE] [--dossier DOSSIER]\n"
    "        eleves archive [NOM] [--dossier DOSSIER]\n"
    "        eleves retire CODE [NOM] [--dossier DOSSIER]\n"
    "La liste des élèves d'une classe, tenue par l'enseignant, dans le dossier de la classe\n"
    "(DOSSIER, par défaut le dossier courant). Rien n'est jamais effacé, et les résultats\n"
    "des élèves ne sont jamais modifiés.\n"
    "\n"
    "  (sans commande)  la liste : code, nom, prénom, classe et dernière activité\n"
    "  ajoute           inscrit les élèves d'un fichier de tableur (colonnes\n"
    "                   nom;prénom;classe[;code], une ligne par élève) : chacun trouve\n"
    "                   ensuite son code dans « Lister » ; sans code, il est fait d'après\n"
    "                   le nom (8 lettres au plus, sans accent), différent de tous les autres\n"
    "  corrige          corrige le nom, le prénom ou la classe d'un élève\n"
    "  archive          range les fichiers de tous les élèves (scores et journaux) dans\n"
    "                   Archives/NOM (par défaut l'année scolaire, par exemple 2026-2027) :\n"
    "                   la classe repart vide\n"
    "  retire           range les fichiers d'un seul élève dans Archives/NOM\n"
    "  --help           cette aide\n"
    "\n"
    "Code de sortie : 0 tout est fait, 1 quelque chose n'a pas pu être fait (c'est dit),\n"
    "2 mauvaise utilisation.\n";

std::string Padded(const std::string& text, size_t width) {
  size_t n = Columns(text);
  return n >= width ? text : text + std::string(width - n, ' ');
}

std::string Listing(const ClassListing& list) {
  std::string out = "Classe « " + list.name + " » : " + std::to_string(list.pupils.size()) +
                    (list.pupils.size() > 1 ? " élèves" : " élève") + "\n";
  if (list.pupils.empty()) return out;
  std::vector<std::vector<std::string>> rows{{"Code", "Nom", "Prénom", "Classe", "Dernière activité"}};
  for (const ClassMember& m : list.pupils)
    rows.push_back({m.code, m.surname, m.firstName, m.className, m.lastActivity.empty() ? "-" : m.lastActivity});
  std::vector<size_t> widths(5, 0);
  for (const auto& row : rows)
    for (size_t i = 0; i < row.size(); ++i) widths[i] = std::max(widths[i], Columns(row[i]));
  auto line = [&](const std::vector<std::string>& row) {
    std::string text;
    for (size_t i = 0; i < row.size(); ++i) text += i + 1 < row.size() ? Padded(row[i], widths[i] + 2) : row[i];
    return text + "\n";
  };
  out += "\n" + line(rows[0]);
  std::vector<std::string> rule;
  for (size_t w : widths) rule.push_back(std::string(w, '-'));
  out += line(rule);
  for (size_t i = 1; i < rows.size(); ++i) out += line(rows[i]);
  return out;
}

int Report(const ClassChange& change, std::string& out, std::string& err) {
  for (const std::string& d : change.done) out += d + "\n";
  for (const std::string& p : change.problems) err += "eleves : " + p + ".\n";
  return change.Ok() ? 0 : 1;
}

bool IsDir(const std::string& path) {
  uint8_t attr = 0;
  return dos::GetAttributes(path, attr) == dos::kOk && (attr & dos::kDirectory);
}

}  // namespace

int RunEleves(const std::vector<std::string>& args, std::string& out, std::string& err) {
  std::vector<std::string> words;
  std::optional<std::string> folder, surname, firstName, className;
  auto bad = [&](const std::string& a) {
    err += "eleves : paramètre incompris : « " + a + " ».\n" + kUsage;
    return 2;
  };
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (a == "--help" || a == "-h") {
      out += kUsage;
      return 0;
    }
    // Each option with its value, and what is missing when it has none.
    struct Option {
      std::optional<std::string>* into;
      const char* missing;
    };
    const Option option =
        a == "--dossier" ? Option{&folder, "il manque le dossier de la classe"}
        : a == "--nom" ? Option{&surname, "il manque le nom"}
        : a == "--prenom" || a == "--prénom" ? Option{&firstName, "il manque le prénom"}
        : a == "--classe" ? Option{&className, "il manque la classe (par exemple --classe CE2)"}
                          : Option{nullptr, nullptr};
    if (option.into) {
      // Another option in the place of the value is no value.
      if (i + 1 >= args.size() || args[i + 1].rfind("--", 0) == 0) {
        err += "eleves : " + a + " : " + option.missing + ".\n";
        return 2;
      }
      if (option.into->has_value()) {
        err += "eleves : " + a + " est donné deux fois.\n";
        return 2;
      }
      *option.into = args[++i];
      continue;
    }
    if (a.size() > 1 && a[0] == '-') return bad(a);
    words.push_back(a);
  }
  const std::string command = words.empty() ? "" : words[0];
  const bool known = command == "ajoute" || command == "corrige" || command == "archive" || command == "retire";
  // The list alone takes its folder as a word.
  if (!known) {
    if (words.size() > 1 || folder || surname || firstName || className) return bad(words.size() > 1 ? words[1] : args[0]);
    if (!words.empty()) folder = words[0];
  }
  const std::string shownFolder = folder.value_or(".");
  const std::string dir = cp437::FromUtf8(shownFolder);
  if (!IsDir(dir)) {
    err += "eleves : « " + shownFolder + " » n'est pas un dossier.\n";
    return 2;
  }
  if (std::string unsafe = dos::UnsafeMountWarning("le dossier", shownFolder); !unsafe.empty())
    err += "eleves : " + unsafe + "\n";
  if ((command != "corrige") && (surname || firstName || className)) return bad(surname ? "--nom" : firstName ? "--prenom" : "--classe");
  if (!known) {
    ClassListing list = ListPupils(dir);
    if (list.unreadable) {
      err += "eleves : le dossier « " + shownFolder + " » ne peut pas être lu.\n";
      return 1;
    }
    out += Listing(list);
    for (const FileProblem& p : list.problems) err += "eleves : " + p.file + " : " + p.reason + ".\n";
    return list.problems.empty() ? 0 : 1;
  }
  // A command without the word it works on.
  auto missing = [&](const char* what) {
    err += "eleves : " + command + " : " + what + ".\n";
    return 2;
  };
  if (words.size() < 2 && (command == "ajoute" || command == "corrige" || command == "retire"))
    return missing(command == "ajoute" ? "il manque le fichier des élèves (par exemple eleves ajoute "
                                         "classe.csv)"
                                       : "il manque le code de l'élève");
  if (command == "ajoute") {
    if (words.size() != 2) return bad(words[2]);
    std::string bytes;
    dos::Handle h;
    int rc = dos::Open(cp437::FromUtf8(words[1]), dos::Access::Read, h);
    if (rc != dos::kOk) {
      err += "eleves : « " + words[1] + " » ne peut pas être lu : " + DosReasonInline(rc) + ".\n";
      return 1;
    }
    int32_t size = 0;
    dos::FileSize(h, size);
    if (size > (1 << 20)) size = 0;
    bytes.resize(size_t(size > 0 ? size : 0));
    uint32_t done = 0;
    dos::Read(h, bytes.data(), uint32_t(bytes.size()), done);
    dos::Close(h);
    bytes.resize(done);
    std::vector<std::string> problems;
    std::vector<NewPupil> pupils = ParsePupilCsv(bytes, problems);
    ClassChange change = AddPupils(dir, pupils);
    change.problems.insert(change.problems.begin(), problems.begin(), problems.end());
    if (pupils.empty() && problems.empty()) change.problems.push_back("aucun élève dans « " + words[1] + " »");
    return Report(change, out, err);
  }
  if (command == "corrige") {
    if (words.size() != 2) return bad(words[2]);
    if (!surname && !firstName && !className) {
      err += "eleves : que corriger ? --nom, --prenom ou --classe.\n";
      return 2;
    }
    return Report(CorrectPupil(dir, words[1], surname ? &*surname : nullptr,
                               firstName ? &*firstName : nullptr, className ? &*className : nullptr),
                  out, err);
  }
  if (command == "archive") {
    if (words.size() > 2) return bad(words[2]);
    std::string name = words.size() == 2 ? words[1] : "";
    if (!name.empty() && PortableName(name) != name) {
      err += "eleves : « " + name + " » : un nom d'archive fait de lettres sans accent, de chiffres, "
             "de - et de _ (par exemple 2026-2027).\n";
      return 2;
    }
    return Report(ArchiveClass(dir, name), out, err);
  }
  if (words.size() > 3) return bad(words[3]);
  std::string name = words.size() == 3 ? words[2] : "";
  if (!name.empty() && PortableName(name) != name) {
    err += "eleves : « " + name + " » : un nom d'archive fait de lettres sans accent, de chiffres, "
           "de - et de _ (par exemple 2026-2027).\n";
    return 2;
  }
  return Report(RetirePupil(dir, words[1], name), out, err);
}

}  // namespace teacher
