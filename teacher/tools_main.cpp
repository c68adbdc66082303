// The teacher's four tools in one program file, each started by its own name (links to
// it beside it): they share most of their code, and one copy keeps the package small.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "platform/host/class_folder.h"
#include "platform/platform.h"
#include "teacher/atelier/atelier.h"
#include "teacher/atelier/image_command.h"
#include "teacher/bilan.h"
#include "teacher/eleves.h"
#include "teacher/verifie.h"

namespace {

// The folder this file is in: the programs, their data and the other tools are there.
std::string OwnFolder() {
  std::string self = platform::ExecutablePath();
  return self.substr(0, self.rfind('/') + 1);
}

int Bilan(const std::vector<std::string>& args, std::string& out, std::string& err) {
  return teacher::RunBilan(args, out, err);
}

int Eleves(const std::vector<std::string>& args, std::string& out, std::string& err) {
  return teacher::RunEleves(args, out, err);
}

int Verifie(const std::vector<std::string>& args, std::string& out, std::string& err) {
  // The folder the programs take with --classe; a setting they refuse is theirs to tell.
  const char* home = std::getenv("HOME");
  platform::ClassFolder classFolder = platform::ChooseClassFolder(
      std::getenv("EXERCICES_CLASSE"), platform::kClassSettings, home ? home : "");
  return teacher::RunVerifie(args, OwnFolder(), out, err, classFolder);
}

// The workshop's server writes as it goes: its options are answered here, the rest by Run.
int Atelier(const std::vector<std::string>& args, std::string& out, std::string& err) {
  atelier::Options options;
  // The Pictures page's conversion, for scripts: no server.
  const bool image = !args.empty() && args[0] == "--image";
  int code = image ? atelier::RunImageCommand(args, out, err)
                   : atelier::ParseOptions(args, options, out, err);
  if (code >= 0) return code;
  std::fwrite(out.data(), 1, out.size(), stdout);
  std::fwrite(err.data(), 1, err.size(), stderr);
  out.clear(), err.clear();
  return atelier::Run(options, OwnFolder());
}

struct Tool {
  std::string_view name;
  int (*run)(const std::vector<std::string>&, std::string&, std::string&);
};
constexpr Tool kTools[] = {
    {"atelier", Atelier}, {"bilan", Bilan}, {"eleves", Eleves}, {"verifie", Verifie}};

}  // namespace

int main(int argc, char** argv) {
  std::string_view name = argc > 0 ? argv[0] : "";
  name = name.substr(name.rfind('/') + 1);
  std::vector<std::string> args(argv + 1, argv + argc);
  for (const Tool& tool : kTools) {
    if (name != tool.name) continue;
    std::string out, err;
    int status = tool.run(args, out, err);
    std::fwrite(out.data(), 1, out.size(), stdout);
    std::fwrite(err.data(), 1, err.size(), stderr);
    return status;
  }
  std::fprintf(stderr,
               "%.*s : ce programme se lance sous l'un de ses noms : atelier, bilan, eleves "
               "ou verifie.\n",
               int(name.size()), name.data());
  return 2;
}
