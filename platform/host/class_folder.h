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

// The pupils' settings of the file; its ignored lines are said by EnterClassFolder.
ClassSettings ReadClassSettings(const std::string& settingsPath = kClassSettings);

// The class's settings switch on what they ask for; the command line only adds to them,
// and colours named on it (`coloursGiven`) win.
void ApplyClassSettings(const ClassSettings& settings, bool coloursGiven, Options& options);

// The folder named by `env` (the value of EXERCICES_CLASSE, nullptr or empty when unset),
// else by the settings file, else ~/Classe. Warnings about ignored lines of the settings
// go to `warnings`, one a line.
ClassFolder ChooseClassFolder(const char* env, const std::string& settingsPath,
                              const std::string& home, std::string& warnings);

// Chooses the folder, makes ~/Classe when it is the one and is missing, and changes into
// it. On failure prints one French line naming the folder and the reason on standard
// error and returns false.
bool EnterClassFolder(std::string_view programName,
                      const std::string& settingsPath = kClassSettings);

}  // namespace platform
