// Start-up of the platform: the options that belong to it, the program's own parameters,
// and the end of the program.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/host/host.h"

namespace platform {

struct Options {
  bool headless = false;
  std::string script;              // empty: none; "-": standard input
  std::optional<uint32_t> seed;    // --seed=N
  int scale = 0;                   // 0: the largest 4:3 window within 90 % of the desktop
  bool fullscreen = false;
  // For every pupil, beyond the PC: each off unless the command line or the class setting
  // asks for it, and nothing of it starts when off.
  bool voice = false;              // --voix[=N]: read aloud in French, N words a minute
  int voiceRate = 0;               // 0: the children's rate
  std::string colours = "standard";  // --couleurs=standard|contraste|daltonien
  bool sounds = false;             // --sons: a sound for right, wrong, the end
  bool accents = false;            // --accents: names in capitals keep their accents
  std::string audioFile;           // --audio=FILE.wav (headless): what is heard
  std::string spokenFile;          // --parole=FILE: what is said, one a line
  // --classe: the class folder entered (UTF-8, full, ending with '/'), where the teacher's
  // own files are looked for first; empty otherwise.
  std::string classFolder;
};

// Takes the options that begin with "--" out of the command line, keeps the rest as the
// program's own parameters, and installs the host they ask for. Returns an exit code when
// the program must end at once (--help, --version: 0; a bad option or script: 2), else -1.
int Init(int argc, char** argv, std::string_view programName);

const Options& options();

// The program's own parameters: 0 is the program's path as started, 1.. the others.
int ParamCount();                  // number of parameters after the path
std::string ParamStr(int index);   // code page 437; empty beyond the count
// Replaces the parameters, for tests.
void SetParams(std::vector<std::string> params);

// Full path of the running executable (UTF-8, as the system gives it).
std::string ExecutablePath();

// Local time of day in milliseconds since midnight (a leap second stays in the day).
uint32_t LocalMsSinceMidnight();
// Hundredths of a second since midnight, local time (seed of the random generator).
inline uint32_t TimeOfDayHundredths() { return LocalMsSinceMidnight() / 10; }

// The calendar clock with the time zone, and the PC's name, as the host gives them (fixed
// in headless runs).
host::WallTime Now();
std::string MachineName();

// Functions run at any end of the program, last registered first (closing the window,
// restoring the terminal). Exit runs them and ends the process with the code.
void AddExitHook(void (*hook)());
void RemoveExitHook(void (*hook)());
[[noreturn]] void Exit(int code);

}  // namespace platform
