#include "platform/host/class_folder.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fstream>

namespace platform {

namespace {
constexpr const char* kEnvName = "EXERCICES_CLASSE";

std::string_view Trimmed(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) {
    s.remove_suffix(1);
  }
  return s;
}

// An absolute path, or "~" / "~/..." in the home. Nothing else is expanded: the value is
// a folder's name, never a command or a variable.
bool ExpandFolder(std::string_view value, const std::string& home, std::string& out,
                  std::string& why) {
  if (value.empty()) {
    why = "aucun dossier n'est indiqué";
    return false;
  }
  if (value == "~" || value.substr(0, 2) == "~/") {
    if (home.empty()) {
      why = "le dossier personnel est inconnu (HOME)";
      return false;
    }
    out = home + std::string(value.substr(1));
    return true;
  }
  if (value.front() != '/') {
    why = "le chemin doit commencer par / ou ~/ : " + std::string(value);
    return false;
  }
  out = std::string(value);
  return true;
}

std::string Reason(int error) {
  switch (error) {
    case EACCES:
    case EPERM: return "accès refusé";
    case ENOENT: return "le dossier n'existe pas";
    case ENOTDIR:
    case EEXIST: return "ce n'est pas un dossier";
    case EROFS: return "disque en lecture seule";
    case ENOSPC:
    case EDQUOT: return "disque plein";
    default: return "erreur " + std::to_string(error);
  }
}

std::string Home() {
  const char* home = std::getenv("HOME");
  if (home && *home) return home;
  passwd pw{};
  passwd* found = nullptr;
  char buf[4096];
  if (getpwuid_r(getuid(), &pw, buf, sizeof buf, &found) == 0 && found && found->pw_dir) {
    return found->pw_dir;
  }
  return {};
}
}  // namespace

namespace {
// Every key of the settings file, with what it sets; a value that does not fit makes the
// line ignored like an unknown key.
struct Settings {
  bool named = false;
  std::string folder;
  ClassSettings pupils;
};
bool YesNo(std::string_view value, bool& out) {
  if (value == "oui" || value == "non") {
    out = value == "oui";
    return true;
  }
  return false;
}
struct Key {
  std::string_view name;
  bool (*set)(std::string_view value, Settings& s);
};
constexpr Key kKeys[] = {
    {"dossier", [](std::string_view v, Settings& s) {
       s.folder = std::string(v);  // the last one counts
       s.named = true;
       return true;
     }},
    {"voix", [](std::string_view v, Settings& s) { return YesNo(v, s.pupils.voice); }},
    {"couleurs", [](std::string_view v, Settings& s) {
       if (v != "standard" && v != "contraste" && v != "daltonien") return false;
       s.pupils.colours = std::string(v);
       return true;
     }},
    {"sons", [](std::string_view v, Settings& s) { return YesNo(v, s.pupils.sounds); }},
    {"plein-ecran", [](std::string_view v, Settings& s) { return YesNo(v, s.pupils.fullScreen); }},
    {"accents", [](std::string_view v, Settings& s) { return YesNo(v, s.pupils.accents); }},
};

Settings ReadSettings(const std::string& settingsPath, std::string& warnings) {
  Settings settings;
  std::ifstream in(settingsPath, std::ios::binary);
  std::string line;
  for (int number = 1; in && std::getline(in, line); ++number) {
    std::string_view s = Trimmed(line);
    if (s.empty() || s.front() == '#') continue;
    size_t eq = s.find('=');
    bool taken = false;
    if (eq != std::string_view::npos) {
      std::string_view name = Trimmed(s.substr(0, eq)), value = Trimmed(s.substr(eq + 1));
      for (const Key& key : kKeys)
        if (key.name == name) taken = key.set(value, settings);
    }
    if (!taken) {
      warnings += settingsPath + ", ligne " + std::to_string(number) +
                  " ignorée (réglages reconnus : dossier=CHEMIN, voix=oui, "
                  "couleurs=standard|contraste|daltonien, sons=oui, plein-ecran=oui, "
                  "accents=oui)\n";
    }
  }
  return settings;
}
}  // namespace

ClassSettings ReadClassSettings(const std::string& settingsPath) {
  std::string warnings;
  return ReadSettings(settingsPath, warnings).pupils;
}

void ApplyClassSettings(const ClassSettings& settings, bool coloursGiven, Options& options) {
  options.voice = options.voice || settings.voice;
  options.sounds = options.sounds || settings.sounds;
  options.fullscreen = options.fullscreen || settings.fullScreen;
  options.accents = options.accents || settings.accents;
  if (!coloursGiven && !settings.colours.empty()) options.colours = settings.colours;
}

ClassFolder ChooseClassFolder(const char* env, const std::string& settingsPath,
                              const std::string& home, std::string& warnings) {
  ClassFolder folder;
  if (env && *env) {
    folder.origin = std::string("variable ") + kEnvName;
    if (!ExpandFolder(Trimmed(env), home, folder.path, folder.error)) folder.path.clear();
    return folder;
  }
  Settings settings = ReadSettings(settingsPath, warnings);
  bool named = settings.named;
  std::string chosen = settings.folder;
  if (named) {
    folder.origin = "réglage " + settingsPath;
    if (!ExpandFolder(chosen, home, folder.path, folder.error)) folder.path.clear();
    return folder;
  }
  folder.origin = "dossier par défaut";
  folder.create = true;
  if (!ExpandFolder("~/Classe", home, folder.path, folder.error)) folder.path.clear();
  return folder;
}

bool EnterClassFolder(std::string_view programName, const std::string& settingsPath) {
  std::string warnings;
  ClassFolder folder = ChooseClassFolder(std::getenv(kEnvName), settingsPath, Home(), warnings);
  std::string name(programName);
  for (size_t at = 0, end; (end = warnings.find('\n', at)) != std::string::npos; at = end + 1) {
    std::fprintf(stderr, "%s : %.*s\n", name.c_str(), int(end - at), warnings.data() + at);
  }
  std::string why = folder.error;
  if (why.empty() && folder.create && mkdir(folder.path.c_str(), 0777) != 0 && errno != EEXIST) {
    // Only the folder itself is made, never the home that should hold it.
    why = "impossible de le créer, " + (errno == ENOENT || errno == ENOTDIR
                                            ? std::string("le dossier personnel est introuvable")
                                            : Reason(errno));
  }
  if (why.empty() && chdir(folder.path.c_str()) != 0) why = Reason(errno);
  // Score files that cannot be written would be lost at the end of the first exercise.
  if (why.empty() && access(".", W_OK) != 0) why = "impossible d'y écrire, " + Reason(errno);
  if (why.empty()) return true;
  std::fprintf(stderr, "%s : dossier de la classe %s (%s) : %s\n", name.c_str(),
               folder.path.empty() ? "introuvable" : folder.path.c_str(),
               folder.origin.c_str(), why.c_str());
  return false;
}

}  // namespace platform
