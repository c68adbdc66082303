// Real windows under a virtual X server, for the window tests and the start-up benchmarks:
// start Xvfb, run programs on it, type and click with xdotool, read windows back with xwd,
// read a process's figures from /proc. Every process started here is ended by its pid.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include "tests/support/temp_dir.h"

namespace xsession {

using Clock = std::chrono::steady_clock;
using Ms = std::chrono::milliseconds;

// Full path of a program found on PATH; empty when there is none.
std::string FindOnPath(const std::string& name);

// The Debian packages missing for Xvfb sessions ("xvfb", "xdotool", and "x11-apps" for xwd
// when pictures are needed); empty when all are there.
std::vector<std::string> MissingPackages(bool pictures);
// Why there can be no session here, naming the packages to install; empty when there can.
std::string WhyNoSession(bool pictures);

using TempDir = test_support::TempDir;
std::string ReadFile(const std::string& path);
void WriteFile(const std::string& path, const std::string& bytes);

// A child process. It dies with the process that started it; the destructor kills it
// (SIGKILL) if it still runs and reaps it.
class Process {
 public:
  Process() = default;
  ~Process();
  Process(const Process&) = delete;
  Process& operator=(const Process&) = delete;

  // `env` entries NAME=value replace the variable, NAME=- removes it. Standard output and
  // error go to the files named (empty: /dev/null); `dir` is the working directory (empty:
  // this one). `keepFd` stays open in the child as descriptor 3 (-1: none).
  bool Start(const std::string& program, const std::vector<std::string>& args,
             const std::vector<std::string>& env = {}, const std::string& outFile = {},
             const std::string& errFile = {}, const std::string& dir = {}, int keepFd = -1);
  pid_t pid() const { return pid_; }
  bool Running();
  // Waits for the end; true with the exit code (128 + signal when killed by one).
  bool WaitExit(Ms timeout, int& code);
  void Kill();               // SIGKILL, reaped
  void Stop(Ms grace);       // SIGTERM, then SIGKILL after the grace period

 private:
  pid_t pid_ = -1;
  bool reaped_ = false;
  int status_ = 0;
};

// Runs a program to its end (killed after the timeout); its standard output is returned.
struct ToolResult {
  int code = -1;
  std::string out;
};
ToolResult RunTool(const std::string& program, const std::vector<std::string>& args,
                   const std::vector<std::string>& env = {}, Ms timeout = Ms(10000));

// A virtual X server on a free display that it picks itself; stopped by the destructor.
class Xvfb {
 public:
  ~Xvfb() { server_.Stop(Ms(2000)); }
  bool Start(int width, int height, std::string& error);
  const std::string& display() const { return display_; }
  // The environment of a program that must use this server and nothing else.
  std::vector<std::string> Env() const {
    return {"DISPLAY=" + display_, "WAYLAND_DISPLAY=-", "SDL_VIDEODRIVER=-"};
  }
  pid_t pid() const { return server_.pid(); }

 private:
  Process server_;
  std::string display_;
};

// xdotool on a server.
class Xdo {
 public:
  explicit Xdo(const Xvfb& x) : env_(x.Env()), program_(FindOnPath("xdotool")) {}
  // The first visible window of the process, once it exists; 0 after the timeout.
  unsigned long WaitWindow(pid_t pid, Ms timeout, Ms poll = Ms(2)) const;
  // Runs xdotool with these arguments; true when it succeeded.
  bool Do(const std::vector<std::string>& args) const;
  // Gives the window the keyboard (there is no window manager) and puts the pointer on it.
  bool Focus(unsigned long window) const;
  // Where the window is on the screen and its size.
  struct Geometry {
    int x = -1, y = -1, w = 0, h = 0;
    friend bool operator==(const Geometry&, const Geometry&) = default;
  };
  Geometry GetGeometry(unsigned long window) const;
  // Waits until the window has this size (the X server resizes asynchronously); its last
  // geometry either way.
  Geometry WaitSize(unsigned long window, int w, int h, Ms timeout) const;

 private:
  std::vector<std::string> env_;
  std::string program_;
};

// A window's picture as 0xRRGGBB.
struct Picture {
  int width = 0, height = 0;
  std::vector<uint32_t> rgb;
  uint32_t At(int x, int y) const { return rgb[size_t(y) * size_t(width) + size_t(x)]; }
};
// What a window shows against what it should: the picture area (the largest 4:3 one,
// centred) pixel by pixel against `expected` (its size), the bars around it black. Window
// pixels showing the frame box [skipX0, skipX1) x [skipY0, skipY1) (the pointer) are left
// out. Empty when they agree, else how many differ and where the first is.
struct FrameBox {
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
};
std::string Differences(const Picture& shot, int frameW, int frameH,
                        const std::vector<uint32_t>& expected, FrameBox skip = {});

// Captures the window until it shows what Differences wants; the last Differences (empty on
// success) and, in `last`, the last capture.
std::string WaitForPicture(const Xvfb& x, unsigned long window, int frameW, int frameH,
                           const std::vector<uint32_t>& expected, FrameBox skip, Ms timeout,
                           Picture& last);

// Reads an XWD file's bytes (24- or 32-bit true-colour pixels).
bool ParseXwd(const std::string& bytes, Picture& out, std::string& error);
// The window's content through xwd.
bool CaptureWindow(const Xvfb& x, unsigned long window, Picture& out, std::string& error);

// What /proc tells about a running process: peak resident memory (VmHWM) in kB, processor
// time used (user + system) in seconds; -1 when unreadable.
long PeakResidentKb(pid_t pid);
double CpuSeconds(pid_t pid);
// Times the process's threads went to sleep of their own accord (voluntary context
// switches, summed): each is a wake-up that ended; -1 when unreadable.
long Sleeps(pid_t pid);

}  // namespace xsession
