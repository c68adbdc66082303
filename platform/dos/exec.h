// Running another program and waiting for its end (DOS function 4Bh, with what a program
// here needs around it: a working directory, its output kept in a file, a time limit).
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace dos {

struct ExecResult {
  int error = 0;      // 0, or the DOS error that kept the program from starting
  int exitCode = -1;  // the program's exit code; -1 when it did not end by itself
  bool timedOut = false;
};

// Starts `program` (a path of ours) with `args` (code page 437, passed in UTF-8) in the
// directory `dir`, its standard input empty and its standard output and error written to
// the file `output` (nothing kept when empty). A program still running after
// `timeoutSeconds` is ended.
ExecResult Exec(std::string_view program, const std::vector<std::string>& args,
                std::string_view dir, std::string_view output, int timeoutSeconds);

// Runs the program at the host path `program` in place of this one, under the name `name`
// and with this program's arguments (`argv`, as main had them). Returns only when it could
// not start, with the system's reason.
std::string ExecInPlace(const std::string& program, const char* name, char** argv);

}  // namespace dos
