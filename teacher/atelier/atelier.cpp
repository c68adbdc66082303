#include "teacher/atelier/atelier.h"

#include <cstdio>

#include "platform/dos/dos.h"
#include "platform/dos/replace_file.h"
#include "platform/host/class_folder.h"
#include "platform/text/cp437.h"
#include "platform/web/browser.h"
#include "platform/web/http_server.h"
#include "platform/web/secret.h"
#include "teacher/atelier/drafts.h"
#include "teacher/atelier/workshop.h"
#include "teacher/paths.h"
#include "toolkit/system/files.h"

namespace atelier {
namespace {

constexpr const char* kUsage =
    "Usage : atelier [DOSSIER_CLASSE | FICHIER] [--port N] [--sans-navigateur] [--inactivite SECONDES]\n"
    "        atelier --image ENTREE SORTIE.pcx [options]   (voir atelier --image --help)\n"
    "L'atelier de l'enseignant : écrire des exercices d'association (trialien) et des séries\n"
    "de fractions (fraction) dans le navigateur, avec les vérifications de verifie et l'écran\n"
    "de l'élève en aperçu. Les fichiers sont enregistrés dans le dossier « Exercices » du\n"
    "dossier de la classe ; les exercices fournis avec les programmes ne sont jamais modifiés.\n"
    "\n"
    "  DOSSIER_CLASSE       le dossier de la classe ; sans lui, celui que les programmes\n"
    "                       prennent quand le menu les lance (EXERCICES_CLASSE, sinon le\n"
    "                       réglage /etc/" SUITE_PACKAGE "/classe.conf, sinon ~/Classe)\n"
    "  FICHIER              un exercice (.fac) ou une série (.DAT) à ouvrir : il est montré\n"
    "                       dans l'éditeur et enregistré, si vous le voulez, dans vos\n"
    "                       exercices (jamais à sa place d'origine)\n"
    "  --port N             le port de 127.0.0.1 où l'atelier répond (un port libre sinon)\n"
    "  --sans-navigateur    écrit seulement l'adresse, sans ouvrir le navigateur\n"
    "  --inactivite N       se ferme après N secondes sans page ouverte (900 sinon)\n"
    "  --help               cette aide\n"
    "\n"
    "L'atelier se ferme par le bouton « Fermer l'atelier » de la page, par Ctrl-C, ou seul\n"
    "quand aucune page ne l'a utilisé depuis longtemps. Il ne répond qu'à cet ordinateur\n"
    "(127.0.0.1), et seulement à l'adresse secrète qu'il écrit au démarrage.\n";

bool Number(const std::string& text, int low, int high, int& out) {
  if (text.empty() || text.size() > 9 || text.find_first_not_of("0123456789") != std::string::npos)
    return false;
  out = std::stoi(text);
  return out >= low && out <= high;
}

void Say(const std::string& line) {
  std::fwrite(line.data(), 1, line.size(), stdout);
  std::fflush(stdout);
}

// A page in a folder of this account only (0700), that sends the browser to the address;
// removed at the end.
struct Opener {
  explicit Opener(const std::string& address) : dir(dos::MakePrivateTempDir("atelier-ouvrir")) {
    if (dir.empty()) return;
    const std::string page =
        "<!DOCTYPE html>\n<html lang=\"fr\"><head><meta charset=\"utf-8\">"
        "<meta http-equiv=\"refresh\" content=\"0;url=" + address + "\">"
        "<title>Atelier de l'enseignant</title></head><body><p><a href=\"" + address +
        "\">Ouvrir l'atelier de l'enseignant</a></p></body></html>\n";
    if (dos::ReplaceFile(dir + "ouvrir.html", page) != dos::ReplaceResult::Ok) return;
    url = "file://";
    for (unsigned char c : cp437::ToUtf8(dir + "ouvrir.html")) {
      static const char kHex[] = "0123456789ABCDEF";
      const bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                         c == '/' || c == '-' || c == '_' || c == '.' || c == '~';
      if (plain) url += char(c);
      else url += std::string("%") + kHex[c >> 4] + kHex[c & 15];
    }
  }
  ~Opener() {
    if (dir.empty()) return;
    dos::DeleteFile(dir + "ouvrir.html");
    dos::RemoveDir(dir);
  }
  Opener(const Opener&) = delete;
  Opener& operator=(const Opener&) = delete;
  std::string dir, url;
};

}  // namespace

std::string OpenFile(Workshop& ws, const std::string& path) {
  const dos::PathParts parts = dos::SplitPath(path);
  const bool series = dos::SameName(parts.ext, ".dat");
  const std::string page = series ? "/serie.html" : "/exercice.html";
  const std::string help = parts.dir + parts.name.substr(0, 8) + ".hlp";
  const std::string name = cp437::ToUtf8(parts.name);
  // One of the teacher's own files: opened as such.
  if (!ExerciseStore::NameProblem(parts.name) && dos::SameName(parts.dir, ws.store.teacherDir()))
    return page + "?nom=" + name + "&source=classe";
  nlohmann::json draft = series ? ToJson(ReadSeries(path, help, name)) : ToJson(ReadMatching(path, help, name));
  draft["type"] = series ? "serie" : "exercice";
  draft["fichier"] = cp437::ToUtf8(path);
  ws.opened = draft;
  return page + "?ouvert=1";
}

int ParseOptions(const std::vector<std::string>& args, Options& options, std::string& out,
                 std::string& err) {
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    auto value = [&](const char* option, std::string& v) {
      const std::string with = std::string(option) + "=";
      if (a == option && i + 1 < args.size()) {
        v = args[++i];
        return true;
      }
      if (a.rfind(with, 0) == 0) {
        v = a.substr(with.size());
        return true;
      }
      return false;
    };
    std::string v;
    if (a == "--help" || a == "-h") {
      out += kUsage;
      return 0;
    }
    if (a == "--sans-navigateur") {
      options.openBrowser = false;
    } else if (value("--port", v)) {
      if (!Number(v, 1, 65535, options.port)) {
        err += "atelier : port incompris : « " + v + " » (de 1 à 65535).\n";
        return 2;
      }
    } else if (value("--inactivite", v)) {
      if (!Number(v, 1, 7 * 24 * 3600, options.idleSeconds)) {
        err += "atelier : durée incomprise : « " + v + " » (un nombre de secondes).\n";
        return 2;
      }
    } else if (a.size() > 1 && a[0] == '-') {
      err += "atelier : paramètre incompris : « " + a + " ».\n" + kUsage;
      return 2;
    } else if (options.classDir.empty()) {
      options.classDir = a;
    } else {
      err += "atelier : un seul dossier de classe, pas « " + a + " ».\n";
      return 2;
    }
  }
  return -1;
}

int Run(const Options& options, const std::string& programs) {
  std::string classDir, openedFile;
  uint8_t attr = 0;
  const std::string given = cp437::FromUtf8(options.classDir);
  // A file given (the file manager opens .fac files and series with the workshop): the
  // class folder is the menu's, and the file becomes the first draft.
  if (!given.empty() && dos::GetAttributes(given, attr) == dos::kOk && !(attr & dos::kDirectory)) {
    const std::string ext = dos::SplitPath(given).ext;
    if (!dos::SameName(ext, ".fac") && !dos::SameName(ext, ".dat")) {
      std::fprintf(stderr, "atelier : %s n'est ni un exercice (.fac) ni une série (.DAT)\n",
                   options.classDir.c_str());
      return 1;
    }
    openedFile = dos::FullPath(given);
  }
  if (!options.classDir.empty() && openedFile.empty()) {
    classDir = given;
    if (dos::GetAttributes(classDir, attr) != dos::kOk || !(attr & dos::kDirectory)) {
      std::fprintf(stderr, "atelier : dossier de la classe introuvable : %s\n", options.classDir.c_str());
      return 1;
    }
    classDir = dos::FullPath(classDir);
  } else {
    if (!platform::EnterClassFolder("atelier")) return 1;
    classDir = dos::GetCurrentDir();
  }
  Workshop ws(classDir, tk::DataDir(programs), programs);
  std::string landing = "/";
  if (!openedFile.empty()) landing = OpenFile(ws, openedFile);
  // The checks find a series' pictures where fraction started in the class finds them.
  tk::TeacherDir = ws.store.teacherDir();
  if (!ws.scratch.Ok()) {
    std::fprintf(stderr, "atelier : impossible de créer un dossier de travail temporaire\n");
    return 1;
  }
  const std::string secret = web::NewSecret();
  if (secret.empty()) {
    std::fprintf(stderr, "atelier : pas de source de hasard pour l'adresse secrète\n");
    return 1;
  }
  web::Server server(BuildRoutes(ws), secret);
  std::string why;
  if (!server.Bind(options.port, why)) {
    std::fprintf(stderr, "atelier : %s\n", why.c_str());
    return 1;
  }
  ws.close = [&server] { server.RequestEnd(web::Server::End::kClosed); };
  server.SetLandingTarget(landing);
  web::Server::EndOnSignals(server);
  server.Start();
  const std::string address = server.FirstAddress();
  Say("Atelier de l'enseignant : " + address + "\n");
  Say("Exercices de la classe : " + cp437::ToUtf8(ws.store.teacherDir()) + "\n");
  // The browser is given a page of a private folder that leads to the address, so that
  // the secret shows on no command line, which any account of the PC can read.
  Opener opener(address);
  if (options.openBrowser && !web::OpenBrowser(opener.url.empty() ? address : opener.url))
    Say("Navigateur introuvable : ouvrez l'adresse ci-dessus dans un navigateur.\n");
  Say("Pour fermer : le bouton « Fermer l'atelier » de la page, ou Ctrl-C.\n");
  switch (server.Wait(std::chrono::seconds(options.idleSeconds))) {
    case web::Server::End::kIdle: Say("Atelier fermé : aucune page ouverte depuis longtemps.\n"); break;
    case web::Server::End::kSignal: Say("\nAtelier fermé.\n"); break;
    default: Say("Atelier fermé.\n"); break;
  }
  return 0;
}

}  // namespace atelier
