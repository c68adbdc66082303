#include <signal.h>
#include <unistd.h>

#include <charconv>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "platform/colours/colour_map.h"
#include "platform/dos/mounts.h"
#include "platform/host/class_folder.h"
#include "platform/host/hosts.h"
#include "platform/speech/voice.h"
#include "platform/platform.h"
#include "platform/text/cp437.h"

namespace platform {
namespace detail {
extern Options options;
}

namespace {
std::unique_ptr<host::Host> installedHost;
std::unique_ptr<host::Speaker> installedSpeaker;

void UninstallHost() {
  host::SetSpeaker(nullptr);
  installedSpeaker.reset();  // before the host: it speaks through the host's sink
  host::Install(nullptr);
  installedHost.reset();
}

// Parses in long long, so that 4294967296 is read whole and then refused by the range, not cut
// down to 32 bits.
bool ParseNumber(std::string_view text, long long min, long long max, long long& out) {
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
  return ec == std::errc() && end == text.data() + text.size() && out >= min && out <= max;
}

void PrintHelp(std::string_view program) {
  std::string name(program);
  std::printf(
      "Usage : %s [options] [paramètres du programme]\n"
      "Options de la plate-forme :\n"
      "  --headless        sans fenêtre\n"
      "  --script=FICHIER  sans fenêtre, entrées lues dans FICHIER (- : entrée standard)\n"
      "  --seed=N          graine N pour le tirage au hasard\n"
      "  --scale=N         fenêtre agrandie N fois\n"
      "  --fullscreen      plein écran\n"
      "  --voix[=N]        lit à voix haute les questions et les messages (N mots par\n"
      "                    minute, 80 à 300) ; F12 lit ce qui est sous la souris\n"
      "  --couleurs=MODE   standard, contraste (textes plus lisibles) ou daltonien\n"
      "  --sons            un son pour une bonne réponse, une erreur, la fin\n"
      "  --accents         les noms en capitales gardent leurs accents (É, Ç)\n"
      "  --audio=FICHIER   sans fenêtre : enregistre ce qui est entendu (WAV)\n"
      "  --parole=FICHIER  écrit ce qui est dit, une ligne par texte\n"
      "  --classe          dans le dossier de la classe (EXERCICES_CLASSE, sinon\n"
      "                    /etc/" SUITE_PACKAGE "/classe.conf, sinon ~/Classe)\n"
      "  --help            cette aide\n"
      "  --version         la version\n",
      name.c_str());
}
}  // namespace

int Init(int argc, char** argv, std::string_view programName) {
  signal(SIGPIPE, SIG_IGN);  // a print command that dies must not end the program
  host::CatchSessionEnd();   // a logout saves the pupil's result first
  Options opt;
  bool inClassFolder = false;
  bool coloursGiven = false;
  colours::Mode mode = colours::Mode::kStandard;
  std::vector<std::string> params;
  params.push_back(argc > 0 ? cp437::FromUtf8(argv[0]) : std::string());
  for (int i = 1; i < argc; ++i) {
    std::string_view a = argv[i];
    if (a.substr(0, 2) != "--") {
      params.push_back(cp437::FromUtf8(a));
      continue;
    }
    long long n = 0;
    if (a == "--headless") {
      opt.headless = true;
    } else if (a.substr(0, 9) == "--script=" && a.size() > 9) {
      opt.headless = true;
      opt.script = std::string(a.substr(9));
    } else if (a.substr(0, 7) == "--seed=" && ParseNumber(a.substr(7), 0, 0xFFFFFFFFll, n)) {
      opt.seed = uint32_t(n);
    } else if (a.substr(0, 8) == "--scale=" && ParseNumber(a.substr(8), 1, 16, n)) {
      opt.scale = int(n);
    } else if (a == "--fullscreen") {
      opt.fullscreen = true;
    } else if (a == "--voix") {
      opt.voice = true;
    } else if (a.substr(0, 7) == "--voix=" && ParseNumber(a.substr(7), 80, 300, n)) {
      opt.voice = true;
      opt.voiceRate = int(n);
    } else if (a.substr(0, 11) == "--couleurs=" && colours::ParseMode(a.substr(11), mode)) {
      opt.colours = std::string(a.substr(11));
      coloursGiven = true;
    } else if (a == "--sons") {
      opt.sounds = true;
    } else if (a == "--accents") {
      opt.accents = true;
    } else if (a.substr(0, 8) == "--audio=" && a.size() > 8) {
      opt.audioFile = std::string(a.substr(8));
    } else if (a.substr(0, 9) == "--parole=" && a.size() > 9) {
      opt.spokenFile = std::string(a.substr(9));
    } else if (a == "--classe") {
      inClassFolder = true;
    } else if (a == "--help") {
      PrintHelp(programName);
      return 0;
    } else if (a == "--version") {
      std::printf("%.*s 1.0\n", int(programName.size()), programName.data());
      return 0;
    } else {
      std::fprintf(stderr, "%.*s : option inconnue ou mal écrite : %s\n",
                   int(programName.size()), programName.data(), argv[i]);
      return 2;
    }
  }
  std::string badSettings;
  if (inClassFolder) {
    // The class's settings for every pupil; the command line only adds to them.
    ApplyClassSettings(ReadClassSettings(kClassSettings, &badSettings), coloursGiven, opt);
  }
  colours::ParseMode(opt.colours, mode);
  colours::SetMode(mode);
  detail::options = opt;
  SetParams(std::move(params));

  if (opt.headless) {
    std::string error;
    installedHost = host::MakeHeadlessHost(opt, error);
    if (!installedHost) {
      std::fprintf(stderr, "%s\n", error.c_str());
      return 2;
    }
  } else {
    installedHost = host::MakeSdlHost(opt);
  }
  host::Install(installedHost.get());
  AddExitHook(UninstallHost);
  host::SetSpeaker(nullptr);
  installedSpeaker.reset();
  if (opt.voice || opt.sounds) {
    installedSpeaker = speech::MakeSpeaker(
        {opt.voice, opt.sounds, opt.voiceRate, opt.spokenFile});
    host::SetSpeaker(installedSpeaker.get());
  }
  // After the host: a script named relative to where the program was started is read.
  if (inClassFolder) {
    std::string said;
    if (!badSettings.empty()) {
      said = "réglage de la classe " + badSettings;
      std::fprintf(stderr, "%.*s : %s\n", int(programName.size()), programName.data(),
                   said.c_str());
    }
    // From the menu nobody sees standard error: the reason is shown on the screen too.
    if (!said.empty() || !EnterClassFolder(programName, kClassSettings, &said)) {
      host::current().ShowStartFailure(said);
      return 1;
    }
    char here[4096];
    if (getcwd(here, sizeof here)) {
      detail::options.classFolder = here;
      if (detail::options.classFolder.back() != '/') detail::options.classFolder += '/';
      // A mount whose cache hides other PCs' writes loses results without a word: said
      // once, and the pupil goes on.
      std::string warning = dos::UnsafeMountWarning("le dossier de la classe", here);
      if (!warning.empty()) {
        std::fprintf(stderr, "%.*s : %s\n", int(programName.size()), programName.data(),
                     warning.c_str());
        host::current().ShowStartWarning(warning);
      }
    }
  }
  return -1;
}

}  // namespace platform
