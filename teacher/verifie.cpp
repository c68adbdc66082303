#include "teacher/verifie.h"

#include <algorithm>

#include "platform/dos/dos.h"
#include "platform/dos/mounts.h"
#include "platform/text/cp437.h"
#include "teacher/checks.h"
#include "teacher/paths.h"
#include "teacher/preview.h"
#include "toolkit/system/files.h"

namespace teacher {
namespace {

constexpr const char* kUsage =
    "Usage : verifie [--apercu DOSSIER] FICHIER...\n"
    "        verifie --classe [--apercu DOSSIER] FICHIER...\n"
    "        verifie [--classe] --apercu DOSSIER --tirages N FICHIER...\n"
    "Vérifie des fichiers d'exercices de trialien (.fac, avec leur aide .hlp) et des séries\n"
    "de fraction (.DAT), reconnus à leur extension ou à leur contenu. Chaque problème est\n"
    "une ligne « FICHIER:LIGNE: message ». Les fichiers ne sont jamais modifiés.\n"
    "\n"
    "  --classe          comme les programmes lancés depuis le menu : un nom sans dossier\n"
    "                    est cherché d'abord dans le dossier Exercices de la classe\n"
    "                    (EXERCICES_CLASSE, sinon /etc/" SUITE_PACKAGE "/classe.conf, sinon\n"
    "                    ~/Classe), puis parmi les fichiers livrés ; les images d'une série\n"
    "                    aussi\n"
    "  --apercu DOSSIER  écrit aussi dans DOSSIER l'image (PNG) du plateau de chaque\n"
    "                    fichier d'exercices (NOM.png) et de chaque page de son aide\n"
    "                    (NOM-aide-1.png, ...), et de chaque écran d'une série avec la\n"
    "                    réponse attendue dans ses cases (NOM-01.png, ...), dessinées\n"
    "                    par les programmes eux-mêmes\n"
    "  --tirages N       avec --apercu : N plateaux tirés au hasard de chaque fichier\n"
    "                    d'exercices (NOM.png, NOM-tirage-2.png, ...), de 1 à 20\n"
    "  --help            cette aide\n"
    "\n"
    "Code de sortie : 0 aucun problème, 1 des problèmes trouvés, 2 mauvaise utilisation.\n";

}  // namespace

int RunVerifie(const std::vector<std::string>& args, const std::string& programs,
               std::string& out, std::string& err, const platform::ClassFolder& classFolder) {
  std::vector<std::string> files;
  std::string preview;
  bool inClass = false;
  int draws = 0;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (a == "--help" || a == "-h") {
      out += kUsage;
      return 0;
    }
    // An option's value follows it, or comes after "="; another option in its place is none.
    auto valueOf = [&](const std::string& name, std::string& into) {
      into = a == name ? (i + 1 < args.size() ? args[i + 1] : "") : a.substr(name.size() + 1);
      if (into.empty() || into.rfind("--", 0) == 0) return false;
      if (a == name) ++i;
      return true;
    };
    if (a == "--classe") {
      inClass = true;
    } else if (a == "--apercu" || a.rfind("--apercu=", 0) == 0) {
      if (!valueOf("--apercu", preview)) {
        err += "verifie : --apercu : il manque le nom du dossier où écrire les aperçus (par "
               "exemple --apercu apercus).\n";
        return 2;
      }
    } else if (a == "--tirages" || a.rfind("--tirages=", 0) == 0) {
      std::string value;
      if (!valueOf("--tirages", value)) {
        err += "verifie : --tirages : il manque le nombre de plateaux, de 1 à 20 (par exemple "
               "--tirages 5).\n";
        return 2;
      }
      draws = value.size() >= 1 && value.size() <= 2 &&
                      value.find_first_not_of("0123456789") == std::string::npos
                  ? std::stoi(value)
                  : 0;
      if (draws < 1 || draws > 20) {
        err += "verifie : --tirages demande un nombre de plateaux de 1 à 20 (« " + value + " »).\n";
        return 2;
      }
    } else if (a.size() > 1 && a[0] == '-') {
      err += "verifie : paramètre incompris : « " + a + " ».\n" + kUsage;
      return 2;
    } else {
      files.push_back(a);
    }
  }
  if (files.empty()) {
    err += std::string("verifie : aucun fichier à vérifier.\n") + kUsage;
    return 2;
  }
  if (draws > 0 && preview.empty()) {
    err += "verifie : --tirages va avec --apercu DOSSIER, où les plateaux sont écrits.\n";
    return 2;
  }
  PreviewPlace place;
  place.withAnswers = place.withHelp = true;
  place.draws = std::max(draws, 1);
  if (!preview.empty()) {
    place.outDir = cp437::FromUtf8(preview);
    uint8_t attr = 0;
    int made = dos::kOk;
    if (dos::GetAttributes(place.outDir, attr) != dos::kOk) made = dos::MakeDir(place.outDir);
    if (dos::GetAttributes(place.outDir, attr) != dos::kOk) {
      err += "verifie : le dossier des aperçus « " + preview + " » ne peut pas être créé : " +
             DosReasonInline(made) + ".\n";
      return 2;
    }
    if (!(attr & dos::kDirectory)) {
      err += "verifie : « " + preview + " » est un fichier, pas un dossier : donnez à --apercu "
             "le nom d'un dossier.\n";
      return 2;
    }
    place.programs = cp437::FromUtf8(programs);
  }
  tk::LocateProgram();
  place.programDir = tk::ProgramDir.str();
  tk::TeacherDir.clear();
  if (inClass) {
    if (classFolder.path.empty() || !classFolder.error.empty()) {
      err += "verifie : dossier de la classe " +
             (classFolder.path.empty() ? std::string("introuvable") : classFolder.path) + " (" +
             classFolder.origin + ") : " + classFolder.error + "\n";
      return 2;
    }
    tk::TeacherDir = cp437::FromUtf8(WithSlash(classFolder.path)) + std::string(tk::kTeacherFolder) + "/";
    std::string unsafe = dos::UnsafeMountWarning("le dossier de la classe", classFolder.path);
    if (!unsafe.empty()) err += "verifie : " + unsafe + "\n";
  }

  std::vector<Finding> findings;
  int status = 0;
  for (const std::string& file : files) {
    std::string path = cp437::FromUtf8(file);
    // In the class, a name alone is a file of the programs' data, the teacher's first.
    if (inClass && path.find('/') == std::string::npos) path = tk::FindDataFile(path);
    std::vector<Finding> found;
    const bool exists = IsFile(path);
    FileKind kind = exists ? KindOf(path) : FileKind::Unknown;
    uint8_t attr = 0;
    const std::string dir = dos::SplitPath(path).dir;
    if (!exists && dos::GetAttributes(path, attr) == dos::kOk) {
      found.push_back({file, 1, "c'est un dossier : donnez un fichier d'exercices (.fac) ou une "
                                "série (.DAT)"});
    } else if (!exists && !dir.empty() && dos::GetAttributes(dir, attr) != dos::kOk) {
      found.push_back({file, 1, "dossier « " + cp437::ToUtf8(dir) + " » introuvable"});
    } else if (!exists) {
      found.push_back({file, 1, "fichier introuvable"});
    } else if (kind == FileKind::Unknown && !(found = CheckText(path, file)).empty()) {
      // Unreadable or in an encoding the programs cannot read: that is the whole story.
    } else if (kind == FileKind::Matching) {
      found = CheckMatching(path, file);
    } else if (kind == FileKind::Series) {
      found = CheckSeries(path, file, place.programDir);
    } else {
      found.push_back({file, 1, "ni un fichier d'exercices (aucune ligne « {# ») ni une série "
                                "(aucune ligne « F= ») : rien à vérifier"});
    }
    std::stable_sort(found.begin(), found.end(),
                     [](const Finding& a, const Finding& b) { return a.line < b.line; });
    // Problems of the help file follow those of the exercise file.
    std::stable_partition(found.begin(), found.end(),
                          [&](const Finding& f) { return f.file == file; });
    for (const Finding& f : found)
      out += f.file + ":" + std::to_string(f.line) + ": " + f.message + "\n";
    if (!found.empty()) status = 1;
    if (preview.empty() || kind == FileKind::Unknown) continue;
    std::vector<std::string> written;
    std::string why;
    bool ok = kind == FileKind::Matching ? PreviewMatching(path, place, written, why)
                                         : PreviewSeries(path, place, written, why);
    if (!ok) {
      err += "verifie : pas d'aperçu de « " + file + " » : " + why + "\n";
      status = 1;
    }
  }
  return status;
}

}  // namespace teacher
