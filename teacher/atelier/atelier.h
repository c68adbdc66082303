// The workshop's command: its options and its run, for the executable and the tests.
#pragma once

#include <string>
#include <vector>

namespace atelier {

struct Options {
  std::string classDir;  // UTF-8; empty: as the programs choose it when started from the menu;
                         // a .fac or .DAT file: that class folder, and the file opened
  int port = 0;          // 0: a free one
  bool openBrowser = true;
  int idleSeconds = 15 * 60;
};

// Reads the command line (without the program's name). Returns an exit code when the
// command must end at once (--help: 0; a bad option: 2, with the message in `err`), else -1.
int ParseOptions(const std::vector<std::string>& args, Options& options, std::string& out,
                 std::string& err);

struct Workshop;
// The file `path` (code page 437, full) as the first draft of the workshop: the page the
// first address leads to. A file of the teacher's folder is opened as it is; any other is
// read now, into `ws.opened`, and saved only into the teacher's folder.
std::string OpenFile(Workshop& ws, const std::string& path);

// Serves until the page closes the workshop, a signal, or the idle bound. `programs` is
// the folder of trialien and fraction. The exit code: 0, or 1 when it cannot start.
int Run(const Options& options, const std::string& programs);

}  // namespace atelier
