/*
 * Runs programs under a private X server and reads back what their windows show. Xvfb launches the
 * server through Process and keeps the display name it reports; Xdo and CaptureWindow then run
 * xdotool and xwd through RunTool, which wraps a Process with a time limit. ParseXwd turns a
 * capture into a Picture, and Differences holds that against an expected image. The server must
 * have started before its display is of use to the tools. The functions at the end read a
 * process's memory, processor time and sleeps from /proc.
 */
#include "platform/host/sdl/tests/x_session.h"

#include "platform/host/sdl/scaler.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

// POSIX leaves this declaration to the program; Environment() copies the inherited variables from
// it.
extern char** environ;

namespace xsession {

// A file that cannot be opened gives an empty string, just as an empty file does.
std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

void WriteFile(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

namespace {

// The inherited environment with changes: "NAME=value" replaces or adds a variable, "NAME=-"
// removes it. So "DISPLAY=-" drops the inherited DISPLAY and adds nothing in its place.
std::vector<std::string> Environment(const std::vector<std::string>& changes) {
  auto name = [](const std::string& s) { return s.substr(0, s.find('=')); };
  std::vector<std::string> out;
  for (char** e = environ; *e; ++e) {
    std::string s = *e;
    bool changed = false;
    for (const auto& c : changes) changed |= name(c) == name(s);
    if (!changed) out.push_back(s);
  }
  for (const auto& c : changes)
    if (c.substr(c.find('=') + 1) != "-") out.push_back(c);
  return out;
}

// The null-terminated array execve expects. It points into the strings, which must outlive it and
// stay unchanged.
std::vector<char*> Pointers(std::vector<std::string>& strings) {
  std::vector<char*> p;
  for (auto& s : strings) p.push_back(s.data());
  p.push_back(nullptr);
  return p;
}

// In the child, between fork and exec: only async-signal-safe calls.
[[noreturn]] void ExecChild(const char* program, char** argv, char** envp, int out, int err,
                            const char* dir, int keepFd, pid_t parent) {
  // The kernel kills the child when its parent ends, so a crashed test leaves no server running.
  prctl(PR_SET_PDEATHSIG, SIGKILL);
  // If the parent died before the prctl call, that signal would never come; a changed parent id
  // reveals it.
  if (getppid() != parent) _exit(127);
  int devNull = open("/dev/null", O_RDWR);
  dup2(devNull, 0);
  // Copies made by dup2 survive exec, while the originals opened with O_CLOEXEC close.
  dup2(out >= 0 ? out : devNull, 1);
  dup2(err >= 0 ? err : devNull, 2);
  // dup2 of 3 onto itself would change nothing and leave close-on-exec set, so here the flag is
  // cleared instead. This comes after the output copies because out or err may itself have been
  // number 3.
  if (keepFd == 3)
    fcntl(3, F_SETFD, 0);
  else if (keepFd >= 0)
    dup2(keepFd, 3);  // the copy stays open across exec
  if (dir[0] && chdir(dir) != 0) _exit(127);
  // execve returns only on failure. _exit then leaves without running the parent's exit handlers
  // or flushing its copied buffers, and the failure shows up as exit code 127.
  execve(program, argv, envp);
  _exit(127);
}

}  // namespace

std::string FindOnPath(const std::string& name) {
  const char* path = std::getenv("PATH");
  std::stringstream dirs(path ? path : "/usr/bin:/bin");
  std::string dir;
  while (std::getline(dirs, dir, ':')) {
    if (dir.empty()) continue;
    std::string full = dir + "/" + name;
    if (access(full.c_str(), X_OK) == 0) return full;
  }
  return {};
}

std::vector<std::string> MissingPackages(bool pictures) {
  std::vector<std::string> missing;
  if (FindOnPath("Xvfb").empty()) missing.push_back("xvfb");
  if (FindOnPath("xdotool").empty()) missing.push_back("xdotool");
  if (pictures && FindOnPath("xwd").empty()) missing.push_back("x11-apps");
  return missing;
}

std::string WhyNoSession(bool pictures) {
  std::string why;
  // The first missing package brings the sentence with it, later ones just a blank: "... packages:
  // xvfb x11-apps". An empty result means nothing is missing.
  for (const auto& p : MissingPackages(pictures))
    why += (why.empty() ? "no Xvfb session here; install the Debian packages: " : " ") + p;
  return why;
}

Process::~Process() { Kill(); }

// True means the fork worked; a program that cannot be executed appears later as exit code 127.
// Strings and pointer arrays are built before the fork because the child must not allocate memory.
// A new Start overwrites pid_, so an earlier child must have ended first.
bool Process::Start(const std::string& program, const std::vector<std::string>& args,
                    const std::vector<std::string>& env, const std::string& outFile,
                    const std::string& errFile, const std::string& dir, int keepFd) {
  std::vector<std::string> argStrings{program};
  argStrings.insert(argStrings.end(), args.begin(), args.end());
  std::vector<std::string> envStrings = Environment(env);
  std::vector<char*> argv = Pointers(argStrings), envp = Pointers(envStrings);
  // -1, for an empty name or a failed open, makes ExecChild send that stream to /dev/null.
  auto openOut = [](const std::string& f) {
    return f.empty() ? -1 : open(f.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  };
  int out = openOut(outFile), err = openOut(errFile);
  pid_t parent = getpid();
  pid_t pid = fork();
  if (pid == 0)
    ExecChild(program.c_str(), argv.data(), envp.data(), out, err, dir.c_str(), keepFd, parent);
  if (out >= 0) close(out);
  if (err >= 0) close(err);
  if (pid < 0) return false;
  pid_ = pid;
  reaped_ = false;
  return true;
}

bool Process::Running() {
  // Once reaped, the process id may be given to another process, so it is not asked about again;
  // status_ keeps the result for WaitExit.
  if (pid_ <= 0 || reaped_) return false;
  if (waitpid(pid_, &status_, WNOHANG) == pid_) reaped_ = true;
  return !reaped_;
}

// False means the time ran out, with the child left running, or that nothing was started. A
// timeout of zero still checks the child once.
bool Process::WaitExit(Ms timeout, int& code) {
  auto deadline = Clock::now() + timeout;
  while (Running()) {
    if (Clock::now() > deadline) return false;
    std::this_thread::sleep_for(Ms(2));
  }
  if (pid_ <= 0) return false;
  // Death by a signal becomes 128 plus its number, as in a shell: SIGKILL (9) gives 137.
  code = WIFEXITED(status_) ? WEXITSTATUS(status_) : 128 + WTERMSIG(status_);
  return true;
}

// Running() reaps a child that has already ended, so the signal cannot reach a stranger with a
// reused id. SIGKILL cannot be ignored, hence the wait without a time limit.
void Process::Kill() {
  if (!Running()) return;
  kill(pid_, SIGKILL);
  if (waitpid(pid_, &status_, 0) == pid_) reaped_ = true;
}

void Process::Stop(Ms grace) {
  if (!Running()) return;
  kill(pid_, SIGTERM);
  int code;
  if (!WaitExit(grace, code)) Kill();
}

// The output goes to a file, not a pipe: a full pipe would block the tool, as nobody reads while
// it runs. Its error output is discarded.
ToolResult RunTool(const std::string& program, const std::vector<std::string>& args,
                   const std::vector<std::string>& env, Ms timeout) {
  ToolResult r;
  char name[] = "/tmp/x-session-out-XXXXXX";
  int fd = mkstemp(name);
  if (fd < 0) return r;
  close(fd);
  {
    // The inner block ends before the file is read, so the destructor has by then killed a tool
    // that ran out of time; such a run reports -1.
    Process p;
    if (p.Start(program, args, env, name) && !p.WaitExit(timeout, r.code)) r.code = -1;
  }
  r.out = ReadFile(name);
  unlink(name);
  return r;
}

bool Xvfb::Start(int width, int height, std::string& error) {
  std::string program = FindOnPath("Xvfb");
  if (program.empty()) {
    error = "Xvfb is not installed";
    return false;
  }
  int fds[2];
  if (pipe2(fds, O_CLOEXEC) != 0) {
    error = "pipe: " + std::string(std::strerror(errno));
    return false;
  }
  // -displayfd: the server takes the first free display and writes its number when it
  // accepts connections, so there is neither a race for the number nor a guessed delay.
  std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
  // The pipe's write end becomes descriptor 3 in the child, the number given to -displayfd. With
  // -noreset the server does not reset when its last client leaves, as happens between short tool
  // runs.
  bool started = server_.Start(program,
                               {"-displayfd", "3", "-screen", "0", screen, "-nolisten", "tcp",
                                "-noreset"},
                               {}, {}, {}, {}, fds[1]);
  // With the parent's write end closed, read() returns 0 as soon as the server dies, instead of
  // the loop waiting out the 15 seconds.
  close(fds[1]);
  std::string number;
  if (started) {
    auto deadline = Clock::now() + Ms(15000);
    // The number may arrive in pieces, and only the newline proves it whole: "1" could be the
    // start of "12". Each poll waits only for what is left of the deadline.
    while (number.empty() || number.back() != '\n') {
      auto left = std::chrono::duration_cast<Ms>(deadline - Clock::now()).count();
      pollfd p{fds[0], POLLIN, 0};
      if (left <= 0 || poll(&p, 1, int(left)) <= 0) break;
      char buf[32];
      ssize_t n = read(fds[0], buf, sizeof buf);
      if (n <= 0) break;
      number.append(buf, size_t(n));
    }
  }
  close(fds[0]);
  if (number.empty() || number.back() != '\n') {
    server_.Stop(Ms(2000));
    error = started ? "Xvfb did not report a display" : "cannot start Xvfb";
    return false;
  }
  number.pop_back();
  display_ = ":" + number;
  return true;
}

// Searches at least once, whatever the timeout. If several windows match, strtoul takes the first
// one listed; 0 means none was found.
unsigned long Xdo::WaitWindow(pid_t pid, Ms timeout, Ms poll) const {
  auto deadline = Clock::now() + timeout;
  do {
    ToolResult r = RunTool(program_, {"search", "--onlyvisible", "--pid", std::to_string(pid)},
                           env_, Ms(5000));
    if (r.code == 0) {
      unsigned long id = std::strtoul(r.out.c_str(), nullptr, 10);
      if (id) return id;
    }
    std::this_thread::sleep_for(poll);
  } while (Clock::now() < deadline);
  return 0;
}

bool Xdo::Do(const std::vector<std::string>& args) const {
  return RunTool(program_, args, env_).code == 0;
}

// This also moves the pointer to the window's top left corner, so a test that wants it elsewhere
// must move it after focusing.
bool Xdo::Focus(unsigned long window) const {
  std::string id = std::to_string(window);
  return Do({"windowfocus", "--sync", id}) && Do({"mousemove", "--window", id, "0", "0"});
}

Xdo::Geometry Xdo::GetGeometry(unsigned long window) const {
  Geometry g;
  ToolResult r = RunTool(program_, {"getwindowgeometry", "--shell", std::to_string(window)}, env_);
  std::istringstream in(r.out);
  for (std::string line; std::getline(in, line);) {
    size_t eq = line.find('=');
    if (eq == std::string::npos) continue;
    std::string name = line.substr(0, eq);
    int value = std::atoi(line.c_str() + eq + 1);
    if (name == "X") g.x = value;
    if (name == "Y") g.y = value;
    if (name == "WIDTH") g.w = value;
    if (name == "HEIGHT") g.h = value;
  }
  return g;
}

// The last geometry is returned even after a timeout, so the caller has to compare the size.
Xdo::Geometry Xdo::WaitSize(unsigned long window, int w, int h, Ms timeout) const {
  auto deadline = Clock::now() + timeout;
  for (;;) {
    Geometry g = GetGeometry(window);
    if ((g.w == w && g.h == h) || Clock::now() > deadline) return g;
    std::this_thread::sleep_for(Ms(20));
  }
}

// An empty result means a match. `expected` has the size of the scaled picture, not of the frame,
// while `skip` is in frame pixels with x1 and y1 excluded. Window pixels outside the picture area
// must be black.
std::string Differences(const Picture& shot, int frameW, int frameH,
                        const std::vector<uint32_t>& expected, FrameBox skip) {
  const host::sdl::Area a = host::sdl::PictureArea(shot.width, shot.height);
  if (expected.size() != size_t(a.w) * size_t(a.h))
    return "the picture is " + std::to_string(a.w) + "x" + std::to_string(a.h) +
           ", not the size expected";
  long differ = 0;
  std::string first;
  for (int y = 0; y < shot.height; ++y)
    for (int x = 0; x < shot.width; ++x) {
      const bool inside = x >= a.x && x < a.x + a.w && y >= a.y && y < a.y + a.h;
      uint32_t want = 0;
      if (inside) {
        const int fx = host::sdl::PictureToFrame(x - a.x, a.w, frameW);
        const int fy = host::sdl::PictureToFrame(y - a.y, a.h, frameH);
        if (fx >= skip.x0 && fx < skip.x1 && fy >= skip.y0 && fy < skip.y1) continue;
        want = expected[size_t(y - a.y) * size_t(a.w) + size_t(x - a.x)];
      }
      if (shot.At(x, y) == want) continue;
      if (differ++ == 0) {
        char s[96];
        std::snprintf(s, sizeof s, "window pixel %d,%d is %06X, not %06X%s", x, y, shot.At(x, y),
                      want, inside ? "" : " (a bar)");
        first = s;
      }
    }
  return differ ? std::to_string(differ) + " pixels differ; " + first : std::string();
}

// Captures at least once; `last` keeps the latest capture that could be read, also when the wait
// fails.
std::string WaitForPicture(const Xvfb& x, unsigned long window, int frameW, int frameH,
                           const std::vector<uint32_t>& expected, FrameBox skip, Ms timeout,
                           Picture& last) {
  auto deadline = Clock::now() + timeout;
  std::string why;
  do {
    std::string error;
    why = CaptureWindow(x, window, last, error) ? Differences(last, frameW, frameH, expected, skip)
                                                : error;
    if (why.empty()) break;
    std::this_thread::sleep_for(Ms(20));
  } while (Clock::now() < deadline);
  return why;
}

bool ParseXwd(const std::string& bytes, Picture& out, std::string& error) {
  auto word = [&](size_t i) {  // the header is written most significant byte first
    const auto* b = reinterpret_cast<const unsigned char*>(bytes.data()) + i * 4;
    return uint32_t(b[0]) << 24 | uint32_t(b[1]) << 16 | uint32_t(b[2]) << 8 | b[3];
  };
  // The last header word used is 19, which ends at byte 80, so this check covers every word() call
  // below.
  if (bytes.size() < 100) {
    error = "xwd: file too short";
    return false;
  }
  const uint32_t headerSize = word(0), version = word(1), format = word(2), w = word(4),
                 h = word(5), byteOrder = word(7), bpp = word(11), stride = word(12),
                 masks[3] = {word(14), word(15), word(16)}, colours = word(19);
  if (version != 7 || format != 2 || (bpp != 24 && bpp != 32)) {
    error = "xwd: not a true-colour picture (bits per pixel " + std::to_string(bpp) + ")";
    return false;
  }
  // Pixels follow the header and a colour table of 12 bytes an entry: a 110-byte header with 256
  // colours puts them at 110 + 3072 = 3182.
  const size_t data = size_t(headerSize) + size_t(colours) * 12;
  if (bytes.size() < data + size_t(stride) * h) {
    error = "xwd: pixel data cut short";
    return false;
  }
  out.width = int(w), out.height = int(h);
  out.rgb.assign(size_t(w) * h, 0);
  const size_t pixelBytes = bpp / 8;
  for (uint32_t y = 0; y < h; ++y) {
    for (uint32_t x = 0; x < w; ++x) {
      const auto* p =
          reinterpret_cast<const unsigned char*>(bytes.data()) + data + y * stride + x * pixelBytes;
      // Byte order 0 puts the least significant byte first: AA 00 00 00 gives 0x0000AA. Otherwise
      // the first byte is the highest.
      uint32_t v = 0;
      for (size_t k = 0; k < pixelBytes; ++k)
        v |= uint32_t(p[k]) << (8 * (byteOrder == 0 ? k : pixelBytes - 1 - k));
      uint32_t rgb = 0;
      // Each channel is shifted down and scaled to 0..255, red first, giving 0xRRGGBB. With mask
      // 0xF800, level 16 of 31 becomes 16 * 255 / 31 = 131. An empty mask gives 0; its top of 1
      // avoids dividing by zero.
      for (uint32_t mask : masks) {
        int shift = mask ? __builtin_ctz(mask) : 0;
        uint32_t level = mask ? (v & mask) >> shift : 0, top = mask ? mask >> shift : 1;
        rgb = rgb << 8 | (level * 255 / top);
      }
      out.rgb[size_t(y) * w + x] = rgb;
    }
  }
  return true;
}

bool CaptureWindow(const Xvfb& x, unsigned long window, Picture& out, std::string& error) {
  char name[] = "/tmp/x-session-xwd-XXXXXX";
  int fd = mkstemp(name);
  if (fd < 0) {
    error = "cannot make a temporary file";
    return false;
  }
  close(fd);
  ToolResult r = RunTool(FindOnPath("xwd"),
                         {"-silent", "-id", std::to_string(window), "-out", name}, x.Env());
  // ParseXwd runs only if xwd succeeded, so after a failed run `out` is untouched.
  bool ok = r.code == 0 && ParseXwd(ReadFile(name), out, error);
  if (r.code != 0) error = "xwd failed (" + std::to_string(r.code) + ")";
  unlink(name);
  return ok;
}

// The kernel's peak resident size in kB, or -1 if the process is gone.
long PeakResidentKb(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  while (std::getline(in, line))
    if (line.rfind("VmHWM:", 0) == 0) return std::strtol(line.c_str() + 6, nullptr, 10);
  return -1;
}

double CpuSeconds(pid_t pid) {
  std::string stat = ReadFile("/proc/" + std::to_string(pid) + "/stat");
  // The program name in parentheses may itself hold blanks or parentheses, so fields are counted
  // from after the last one.
  size_t close = stat.rfind(')');
  if (close == std::string::npos) return -1;
  std::stringstream fields(stat.substr(close + 2));  // from field 3, the state
  std::string f;
  double ticks = 0;
  for (int i = 3; i <= 15 && fields >> f; ++i)
    if (i == 14 || i == 15) ticks += std::strtod(f.c_str(), nullptr);  // utime, stime
  // Clock ticks to seconds: 250 ticks at 100 a second are 2.5.
  return ticks / double(sysconf(_SC_CLK_TCK));
}

// Adds up the voluntary context switches of the threads alive now. A thread that ends takes its
// count with it, so the total can fall between two calls.
long Sleeps(pid_t pid) {
  std::error_code ec;
  long total = 0;
  bool any = false;
  for (const auto& task :
       std::filesystem::directory_iterator("/proc/" + std::to_string(pid) + "/task", ec)) {
    std::ifstream in(task.path() / "status");
    // Matching at the line's start keeps out "nonvoluntary_ctxt_switches:".
    for (std::string line; std::getline(in, line);)
      if (line.rfind("voluntary_ctxt_switches:", 0) == 0) {
        total += std::strtol(line.c_str() + 24, nullptr, 10);
        any = true;
      }
  }
  return any ? total : -1;
}

}  // namespace xsession
