// Which class folder a program started from the menu goes to, and what happens when it
// cannot.
#include "platform/host/class_folder.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/temp_dir.h"

namespace platform {
namespace {

using test_support::InDirectory;
using test_support::TempDir;

TEST(ClassFolderTest, VariableThenSettingThenHome) {
  TempDir tmp;
  const std::string home = "/home/anne";
  struct Case {
    const char* env;
    std::string settings;  // "" : no settings file
    std::string path;      // "" : an error
    bool create;
    bool badSetting;  // the setting cannot be used: no folder at all, not the default one
  } cases[] = {
      {nullptr, "", "/home/anne/Classe", true, false},
      {"", "", "/home/anne/Classe", true, false},  // set but empty counts as unset
      {"/srv/cm1", "dossier=/srv/autre\n", "/srv/cm1", false, false},
      {"~", "", "/home/anne", false, false},
      {" ~/cm1 ", "", "/home/anne/cm1", false, false},
      {"cm1", "", "", false, false},          // relative: from where the menu starts is unknown
      {"~anne/cm1", "", "", false, false},    // no other user's home
      {"$HOME/cm1", "", "", false, false},    // no variables
      {nullptr, "dossier=/srv/école CM1\n", "/srv/école CM1", false, false},
      {nullptr, "# partagé\n\n  dossier = ~/Réseau/cm1\r\n", "/home/anne/Réseau/cm1", false, false},
      {nullptr, "dossier=/srv/a\ndossier=/srv/b\n", "/srv/b", false, false},
      {nullptr, "dosier=/srv/a\n", "", false, true},  // a typo stops, never ~/Classe
      {nullptr, "dossier=/srv/a\nclasse=CM1\n", "", false, true},
      {nullptr, "dossier=\n", "", false, false},
      {nullptr, "dossier=srv/a\n", "", false, false},
  };
  for (const auto& c : cases) {
    std::string settings = tmp / "classe.conf";
    std::filesystem::remove(settings);
    if (!c.settings.empty()) tmp.Write("classe.conf", c.settings);
    ClassFolder folder = ChooseClassFolder(c.env, settings, home);
    SCOPED_TRACE(std::string(c.env ? c.env : "(unset)") + " / " + c.settings);
    EXPECT_EQ(folder.path, c.path);
    EXPECT_EQ(folder.error.empty() && folder.settingsError.empty(), !c.path.empty())
        << folder.error;
    EXPECT_EQ(folder.create, c.create);
    EXPECT_EQ(!folder.settingsError.empty(), c.badSetting) << folder.settingsError;
  }
  EXPECT_FALSE(ChooseClassFolder(nullptr, tmp / "none", "").error.empty());
  // The setting the package installs only explains itself.
  ClassFolder shipped = ChooseClassFolder(nullptr, SUITE_SOURCE_DIR "/packaging/classe.conf", home);
  EXPECT_EQ(shipped.path, "/home/anne/Classe");
  EXPECT_TRUE(shipped.create);
  EXPECT_EQ(shipped.settingsError, "");
}

// The process's own environment and folder, put back at the end.
class Environment {
 public:
  Environment() : cwd_(std::filesystem::current_path()) {
    for (const char* name : {"HOME", "EXERCICES_CLASSE"}) {
      const char* v = std::getenv(name);
      saved_.push_back({name, v ? std::optional<std::string>(v) : std::nullopt});
    }
  }
  ~Environment() {
    for (const auto& [name, value] : saved_) {
      if (value) setenv(name.c_str(), value->c_str(), 1);
      else unsetenv(name.c_str());
    }
    std::filesystem::current_path(cwd_);
  }
  void Set(const char* name, const std::string& value) {
    if (value.empty()) unsetenv(name);
    else setenv(name, value.c_str(), 1);
  }

 private:
  std::filesystem::path cwd_;
  std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

TEST(ClassFolderTest, EntersTheFolderAndMakesTheDefaultOneOnFirstUse) {
  TempDir tmp;
  Environment env;
  env.Set("HOME", tmp.path());
  env.Set("EXERCICES_CLASSE", "");
  ASSERT_TRUE(EnterClassFolder("trialien", tmp / "none.conf"));
  EXPECT_EQ(std::filesystem::current_path(), tmp / "Classe");
  ASSERT_TRUE(EnterClassFolder("trialien", tmp / "none.conf"));  // made once, then reused
  EXPECT_EQ(std::filesystem::current_path(), tmp / "Classe");

  // A line the program does not know stops it where it is, naming the file and the line;
  // once mended, the folder it names is entered.
  tmp.MakeDir("partage/cm1");
  tmp.Write("classe.conf", "classe=CM1\ndossier=~/partage/cm1\n");
  testing::internal::CaptureStderr();
  std::string said;
  EXPECT_FALSE(EnterClassFolder("trialien", tmp / "classe.conf", &said));
  const std::string expected =
      "réglage de la classe " + (tmp / "classe.conf") +
      ", ligne 1 : réglage inconnu « classe » (réglages reconnus : dossier=CHEMIN, "
      "voix=oui|non, couleurs=standard|contraste|daltonien, sons=oui|non, "
      "plein-ecran=oui|non, accents=oui|non)";
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "trialien : " + expected + "\n");
  EXPECT_EQ(said, expected);
  EXPECT_EQ(std::filesystem::current_path(), tmp / "Classe");
  tmp.Write("classe.conf", "# la salle 2\ndossier=~/partage/cm1\n");
  ASSERT_TRUE(EnterClassFolder("trialien", tmp / "classe.conf"));
  EXPECT_EQ(std::filesystem::current_path(), tmp / "partage/cm1");
}

// Whatever is wrong with the setting, the program stops with the file and the line, and
// goes into no folder: a share that is not used would leave the scores on this PC alone.
TEST(ClassFolderTest, ASettingThatCannotBeUsedStopsWithTheFileAndTheLine) {
  TempDir tmp;
  Environment env;
  env.Set("HOME", tmp.path());
  env.Set("EXERCICES_CLASSE", "");
  tmp.MakeDir("srv");
  const std::string file = tmp / "classe.conf";
  struct Case {
    std::string text;  // "<dir>": the setting is a folder
    std::string said;  // after the file's name
  } cases[] = {
      {"<dir>", " : ce n'est pas un fichier"},
      {"dossier " + (tmp / "srv") + "\n",
       ", ligne 1 : « dossier " + (tmp / "srv") + " » n'est pas un réglage NOM=VALEUR"},
      {"# salle 2\n\ndosier=" + (tmp / "srv") + "\n", ", ligne 3 : réglage inconnu « dosier »"},
      {"dossier=" + (tmp / "srv") + "\nsons=OUI\n",
       ", ligne 2 : valeur « OUI » refusée (sons=oui|non)"},
      {"couleurs=rose\n", ", ligne 1 : valeur « rose » refusée (couleurs=standard|contraste|daltonien)"},
      {std::string(70000, '#'), " : trop long pour un réglage (plus de 64 Ko)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text.substr(0, 60));
    std::filesystem::remove_all(file);
    if (c.text == "<dir>") tmp.MakeDir("classe.conf");
    else tmp.Write("classe.conf", c.text);
    InDirectory here(tmp.path());
    testing::internal::CaptureStderr();
    std::string said;
    EXPECT_FALSE(EnterClassFolder("fraction", file, &said));
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(err.rfind("fraction : réglage de la classe " + file + c.said, 0), 0u) << err;
    EXPECT_EQ("fraction : " + said + "\n", err);
    EXPECT_EQ(std::filesystem::current_path(), tmp.path());
    EXPECT_FALSE(std::filesystem::exists(tmp / "Classe"));  // not the default folder either
    std::string error;
    ReadClassSettings(file, &error);
    EXPECT_EQ(error.rfind(file + c.said, 0), 0u) << error;
  }
  if (geteuid() != 0) {  // the super-user reads anything
    tmp.Write("classe.conf", "dossier=" + (tmp / "srv") + "\n");
    chmod(file.c_str(), 0);
    std::string error;
    ReadClassSettings(file, &error);
    EXPECT_EQ(error, file + " : illisible, accès refusé");
  }
}

TEST(ClassFolderTest, AFolderThatCannotBeUsedIsSaidAndNothingIsMade) {
  TempDir tmp;
  Environment env;
  tmp.Write("fichier", "");
  tmp.Write("relatif.conf", "dossier=Classe\n");
  struct Case {
    std::string home, variable, settings, said;
  } cases[] = {
      // The default folder cannot be made: HOME is a file, or is missing.
      {tmp / "fichier", "", "none.conf", "créer, le dossier personnel est introuvable"},
      {tmp / "sans-maison", "", "none.conf", "créer, le dossier personnel est introuvable"},
      // A named folder is never made: an unmounted share must not be replaced by a local one.
      {tmp.path(), tmp / "absent", "none.conf", "le dossier n'existe pas"},
      {tmp.path(), tmp / "fichier", "none.conf", "ce n'est pas un dossier"},
      {tmp.path(), "", "relatif.conf", "doit commencer par / ou ~/"},
  };
  for (const auto& c : cases) {
    InDirectory here(tmp.path());
    env.Set("HOME", c.home);
    env.Set("EXERCICES_CLASSE", c.variable);
    testing::internal::CaptureStderr();
    EXPECT_FALSE(EnterClassFolder("fraction", tmp / c.settings)) << c.said;
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(err.rfind("fraction : dossier de la classe ", 0), 0u) << err;
    EXPECT_NE(err.find(c.said), std::string::npos) << err;
    EXPECT_EQ(std::filesystem::current_path(), tmp.path());
  }
  EXPECT_FALSE(std::filesystem::exists(tmp / "absent"));
  EXPECT_FALSE(std::filesystem::exists(tmp / "sans-maison"));
  if (geteuid() != 0) {  // the super-user writes anywhere
    tmp.MakeDir("lecture");
    chmod((tmp / "lecture").c_str(), 0555);
    env.Set("EXERCICES_CLASSE", tmp / "lecture");
    testing::internal::CaptureStderr();
    EXPECT_FALSE(EnterClassFolder("fraction", tmp / "none.conf"));
    EXPECT_NE(testing::internal::GetCapturedStderr().find("impossible d'y écrire"),
              std::string::npos);
  }
}

TEST(ClassFolderTest, TheClassSwitchesOnWhatItAsksAndTheCommandLineOnlyAdds) {
  ClassSettings all{true, "daltonien", true, true, true};
  Options started;
  ApplyClassSettings(all, false, started);
  EXPECT_TRUE(started.voice && started.sounds && started.fullscreen && started.accents);
  EXPECT_EQ(started.colours, "daltonien");

  Options given;
  given.voice = true;
  given.colours = "contraste";
  ApplyClassSettings(ClassSettings{}, true, given);  // nothing asked: the command line stays
  EXPECT_TRUE(given.voice);
  EXPECT_FALSE(given.sounds || given.fullscreen || given.accents);
  EXPECT_EQ(given.colours, "contraste");
  ApplyClassSettings(all, true, given);  // colours named on the command line win
  EXPECT_EQ(given.colours, "contraste");
  given.colours = "standard";
  ApplyClassSettings(ClassSettings{false, "contraste", false, false, false}, false, given);
  EXPECT_EQ(given.colours, "contraste");
}

TEST(ClassFolderTest, PupilSettingsComeFromTheSameFileAndABadValueIsRefused) {
  TempDir tmp;
  struct Case {
    std::string text;
    bool voice, sounds, fullScreen, accents;
    std::string colours;
    bool refused;
  } cases[] = {
      {"", false, false, false, false, "", false},
      {"voix=oui\nsons=oui\nplein-ecran=oui\naccents=oui\ncouleurs=daltonien\n", true, true,
       true, true, "daltonien", false},
      {"dossier=/srv/classe\n  voix = oui \ncouleurs=contraste\n", true, false, false, false,
       "contraste", false},
      {"voix=oui\nvoix=non\n", false, false, false, false, "", false},  // the last one counts
      {"voix=peut-etre\ncouleurs=rose\nsons=OUI\n", false, false, false, false, "", true},
  };
  for (const auto& c : cases) {
    tmp.Write("classe.conf", c.text);
    std::string error;
    ClassSettings s = ReadClassSettings(tmp / "classe.conf", &error);
    EXPECT_EQ(!error.empty(), c.refused) << c.text << error;
    EXPECT_EQ(s.voice, c.voice) << c.text;
    EXPECT_EQ(s.sounds, c.sounds) << c.text;
    EXPECT_EQ(s.fullScreen, c.fullScreen) << c.text;
    EXPECT_EQ(s.accents, c.accents) << c.text;
    EXPECT_EQ(s.colours, c.colours) << c.text;
    ClassFolder folder = ChooseClassFolder(nullptr, tmp / "classe.conf", tmp.path());
    EXPECT_EQ(!folder.settingsError.empty(), c.refused) << c.text << folder.settingsError;
  }
}

}  // namespace
}  // namespace platform
