// atelier: the teacher's workshop, a local web application.
#include <cstdio>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "teacher/atelier/atelier.h"
#include "teacher/atelier/image_command.h"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  atelier::Options options;
  std::string out, err;
  // The Pictures page's conversion, for scripts: no server.
  const bool image = !args.empty() && args[0] == "--image";
  int code = image ? atelier::RunImageCommand(args, out, err) : atelier::ParseOptions(args, options, out, err);
  std::fwrite(out.data(), 1, out.size(), stdout);
  std::fwrite(err.data(), 1, err.size(), stderr);
  if (code >= 0) return code;
  // The programs are beside the workshop.
  std::string self = platform::ExecutablePath();
  return atelier::Run(options, self.substr(0, self.rfind('/') + 1));
}
