#include "platform/host/class_folder.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>

namespace platform {

namespace {
constexpr const char* kEnvName = "EXERCICES_CLASSE";

// Returns a view into the argument, whose text must outlive it. Dropping a final '\r' lets
// settings files with Windows line ends work.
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
    // Only the "~" is dropped: with the home /home/a, "~/Classe" becomes /home/a/Classe. A form
    // such as "~b/x" does not get here and is refused below for lack of a leading slash.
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
  // A missing entry also returns 0, but with found left null. The folder's name lies in buf, so it
  // is copied into the returned string before buf goes away.
  if (getpwuid_r(getuid(), &pw, buf, sizeof buf, &found) == 0 && found && found->pw_dir) {
    return found->pw_dir;
  }
  return {};
}
}  // namespace

namespace {
// Every key of the settings file, with the values it takes and what it sets. A line that
// is not one of them stops the program: a setting skipped in silence would send the
// scores to each PC's own disk, and nobody reads a warning from the menu.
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
  std::string_view values;  // for the message
  bool (*set)(std::string_view value, Settings& s);
};
constexpr Key kKeys[] = {
    {"dossier", "CHEMIN", [](std::string_view v, Settings& s) {
       s.folder = std::string(v);  // the last one counts
       s.named = true;
       return true;
     }},
    {"voix", "oui|non", [](std::string_view v, Settings& s) { return YesNo(v, s.pupils.voice); }},
    {"couleurs", "standard|contraste|daltonien", [](std::string_view v, Settings& s) {
       if (v != "standard" && v != "contraste" && v != "daltonien") return false;
       s.pupils.colours = std::string(v);
       return true;
     }},
    {"sons", "oui|non", [](std::string_view v, Settings& s) { return YesNo(v, s.pupils.sounds); }},
    {"plein-ecran", "oui|non",
     [](std::string_view v, Settings& s) { return YesNo(v, s.pupils.fullScreen); }},
    {"accents", "oui|non",
     [](std::string_view v, Settings& s) { return YesNo(v, s.pupils.accents); }},
};

std::string KnownKeys() {
  std::string text;
  for (const Key& key : kKeys) {
    if (!text.empty()) text += ", ";
    text += std::string(key.name) + "=" + std::string(key.values);
  }
  return text;
}

// Far more than any setting needs; a larger file is not one.
constexpr size_t kMaxSettingsSize = 64 * 1024;

// The whole file; false with the reason when it exists and cannot be used. An absent file
// is an empty setting.
bool ReadWhole(const std::string& path, std::string& text, std::string& why) {
  struct stat st {};
  if (stat(path.c_str(), &st) != 0) {
    if (errno == ENOENT) return true;
    why = "illisible, " + Reason(errno);
    return false;
  }
  if (!S_ISREG(st.st_mode)) {
    why = "ce n'est pas un fichier";
    return false;
  }
  int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    why = "illisible, " + Reason(errno);
    return false;
  }
  char buf[4096];
  for (;;) {
    ssize_t n = read(fd, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      why = "illisible, " + Reason(errno);
      break;
    }
    if (n == 0) break;
    if (text.size() + size_t(n) > kMaxSettingsSize) {
      why = "trop long pour un réglage (plus de 64 Ko)";
      break;
    }
    text.append(buf, size_t(n));
  }
  close(fd);
  return why.empty();
}

// The settings, or an empty `error` unless the file cannot be used as a whole.
Settings ReadSettings(const std::string& settingsPath, std::string& error) {
  Settings settings;
  std::string text, why;
  if (!ReadWhole(settingsPath, text, why)) {
    error = settingsPath + " : " + why;
    return {};
  }
  size_t at = 0;
  for (int number = 1; at < text.size(); ++number) {
    size_t end = text.find('\n', at);
    if (end == std::string::npos) end = text.size();
    std::string_view s = Trimmed(std::string_view(text).substr(at, end - at));
    at = end + 1;
    if (s.empty() || s.front() == '#') continue;
    std::string where = settingsPath + ", ligne " + std::to_string(number) + " : ";
    size_t eq = s.find('=');
    if (eq == std::string_view::npos) {
      error = where + "« " + std::string(s) + " » n'est pas un réglage NOM=VALEUR (réglages "
              "reconnus : " + KnownKeys() + ")";
      return {};
    }
    std::string_view name = Trimmed(s.substr(0, eq)), value = Trimmed(s.substr(eq + 1));
    const Key* key = nullptr;
    for (const Key& k : kKeys)
      if (k.name == name) key = &k;
    if (!key) {
      error = where + "réglage inconnu « " + std::string(name) + " » (réglages reconnus : " +
              KnownKeys() + ")";
      return {};
    }
    if (!key->set(value, settings)) {
      error = where + "valeur « " + std::string(value) + " » refusée (" + std::string(key->name) +
              "=" + std::string(key->values) + ")";
      return {};
    }
  }
  return settings;
}
}  // namespace

ClassSettings ReadClassSettings(const std::string& settingsPath, std::string* error) {
  std::string why;
  ClassSettings pupils = ReadSettings(settingsPath, why).pupils;
  if (error) *error = why;
  return pupils;
}

void ApplyClassSettings(const ClassSettings& settings, bool coloursGiven, Options& options) {
  options.voice = options.voice || settings.voice;
  options.sounds = options.sounds || settings.sounds;
  options.fullscreen = options.fullscreen || settings.fullScreen;
  options.accents = options.accents || settings.accents;
  if (!coloursGiven && !settings.colours.empty()) options.colours = settings.colours;
}

ClassFolder ChooseClassFolder(const char* env, const std::string& settingsPath,
                              const std::string& home) {
  ClassFolder folder;
  if (env && *env) {
    folder.origin = std::string("variable ") + kEnvName;
    if (!ExpandFolder(Trimmed(env), home, folder.path, folder.error)) folder.path.clear();
    return folder;
  }
  std::string bad;
  Settings settings = ReadSettings(settingsPath, bad);
  if (!bad.empty()) {
    folder.origin = "réglage " + settingsPath;
    folder.settingsError = bad;
    return folder;
  }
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

bool EnterClassFolder(std::string_view programName, const std::string& settingsPath,
                      std::string* said) {
  ClassFolder folder = ChooseClassFolder(std::getenv(kEnvName), settingsPath, Home());
  std::string name(programName);
  if (!folder.settingsError.empty()) {
    std::string text = "réglage de la classe " + folder.settingsError;
    std::fprintf(stderr, "%s : %s\n", name.c_str(), text.c_str());
    if (said) *said = text;
    return false;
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
  std::string text = "dossier de la classe " +
                     (folder.path.empty() ? std::string("introuvable") : folder.path) + " (" +
                     folder.origin + ") : " + why;
  std::fprintf(stderr, "%s : %s\n", name.c_str(), text.c_str());
  if (said) *said = text;
  return false;
}

}  // namespace platform
