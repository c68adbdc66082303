// The class folder: where the pupils' score files go when a program is started from the
// desktop's menu (--classe), so that they land neither in the program's folder nor in a
// system one.
#pragma once

#include <string>
#include <string_view>

#include "platform/platform.h"

namespace platform {

// The setting shared by every account of the PC. Lines "dossier=PATH" (an absolute path,
// or one starting with "~/" for each pupil's home), the pupils' settings below, blank lines
// and "#" comments.
inline const std::string kClassSettings = "/etc/" SUITE_PACKAGE "/classe.conf";

struct ClassFolder {
  std::string path;    // UTF-8, as the system names it
  std::string origin;  // where the choice came from, for messages
  bool create = false; // the default folder is made on first use; a named one must exist
  std::string error;   // French, when no folder can be chosen
  std::string settingsError;  // French, naming the file and the line: the setting is unusable
};

// What a class may ask for every pupil: "voix=oui", "couleurs=standard|contraste|daltonien",
// "sons=oui", "plein-ecran=oui", "accents=oui" ("non" is the default of each).
struct ClassSettings {
  bool voice = false;
  std::string colours;  // empty: not set
  bool sounds = false;
  bool fullScreen = false;
  bool accents = false;
};

// The pupils' settings of the file. An absent file sets nothing. A file that cannot be
// read (or is no file), a line that is not "key=value", an unknown key or a value the key
// does not take sets nothing either, and `error` (when given) names the file, the line and
// the fault in French; else it is made empty.
ClassSettings ReadClassSettings(const std::string& settingsPath = kClassSettings,
                                std::string* error = nullptr);

// The class's settings switch on what they ask for; the command line only adds to them,
// and colours named on it (`coloursGiven`) win.
void ApplyClassSettings(const ClassSettings& settings, bool coloursGiven, Options& options);

// The folder named by `env` (the value of EXERCICES_CLASSE, nullptr or empty when unset),
// else by the settings file, else ~/Classe. A settings file that cannot be used gives no
// folder and its `settingsError`, never the default folder.
ClassFolder ChooseClassFolder(const char* env, const std::string& settingsPath,
                              const std::string& home);

// Chooses the folder, makes ~/Classe when it is the one and is missing, and changes into
// it. On failure prints one French line naming the folder (or the setting's file and line)
// and the reason on standard error, puts it in `said` (without the program's name) when
// given, and returns false.
bool EnterClassFolder(std::string_view programName,
                      const std::string& settingsPath = kClassSettings,
                      std::string* said = nullptr);

}  // namespace platform
