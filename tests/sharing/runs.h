// Real runs of the programs for one pupil, started together: each is started with its
// script on standard input, which it reads whole before it begins, so closing every input
// at the same moment lets them all go at once and finish within milliseconds of each other.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

namespace sharing {

struct HeldRun {
  pid_t pid = -1;
  int input = -1;      // the write end of its standard input, until released
  std::string errFile;  // its standard error
};

// Starts `program` (a program of the suite) in `dir` with its script held back; `env`:
// "NAME=value" settings added to this process's environment.
HeldRun StartHeld(const std::string& program, const std::vector<std::string>& args,
                  const std::string& dir, const std::string& script, const std::string& errFile,
                  const std::vector<std::string>& env = {});

// Waits for the process for at most `seconds`, then kills it; its exit code, or -1 when it
// was killed or ended by a signal (a killed process is not waited for beyond 5 s).
int WaitWithin(pid_t pid, double seconds);

// Lets them all go, waits for them (each ended after `timeoutSeconds`), and answers their
// exit codes (-1: killed); `errors` gets what each wrote on standard error.
std::vector<int> ReleaseAndWait(std::vector<HeldRun>& runs, std::vector<std::string>& errors,
                                int timeoutSeconds = 60);

}  // namespace sharing
