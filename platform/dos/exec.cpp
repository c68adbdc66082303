#include "platform/dos/exec.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <time.h>

#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/dos/errors.h"
#include "platform/dos/paths.h"
#include "platform/text/cp437.h"

extern char** environ;

namespace dos {

ExecResult Exec(std::string_view program, const std::vector<std::string>& args,
                std::string_view dir, std::string_view output, int timeoutSeconds) {
  ExecResult result;
  std::vector<std::string> words{HostPath(program)};
  for (const std::string& a : args) words.push_back(cp437::ToUtf8(a));
  std::vector<char*> argv;
  for (std::string& w : words) argv.push_back(w.data());
  argv.push_back(nullptr);
  std::string hostDir = HostPath(dir);
  std::string hostOut = output.empty() ? std::string("/dev/null") : HostPath(output);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addchdir_np(&actions, hostDir.c_str());
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, hostOut.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                   0644);
  posix_spawn_file_actions_adddup2(&actions, 1, 2);
  // The program starts with no signal blocked, whatever the caller blocks for itself (a
  // server that waits for Ctrl-C on a thread of its own blocks it everywhere else).
  posix_spawnattr_t attr;
  posix_spawnattr_init(&attr);
  sigset_t none;
  sigemptyset(&none);
  posix_spawnattr_setsigmask(&attr, &none);
  posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGMASK);
  pid_t pid;
  int rc = posix_spawn(&pid, argv[0], &actions, &attr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attr);
  if (rc != 0) {
    result.error = FromErrno(rc);
    return result;
  }
  // Polled rather than waited on with a signal, so that no handler of the caller's is
  // disturbed; a program of the suite started this way ends in well under a second, often
  // in a few milliseconds (a preview): the first looks come every millisecond.
  long waitedMs = 0;
  int status = 0;
  for (;;) {
    pid_t w = waitpid(pid, &status, WNOHANG);
    if (w == pid) break;
    if (w < 0) {
      result.error = FromErrno(errno);
      return result;
    }
    if (waitedMs >= long(timeoutSeconds) * 1000) {
      kill(pid, SIGKILL);
      waitpid(pid, &status, 0);
      result.timedOut = true;
      return result;
    }
    const long stepMs = waitedMs < 50 ? 1 : 10;
    const timespec step{0, stepMs * 1'000'000};
    nanosleep(&step, nullptr);
    waitedMs += stepMs;
  }
  if (WIFEXITED(status)) result.exitCode = WEXITSTATUS(status);
  return result;
}

std::string ExecInPlace(const std::string& program, const char* name, char** argv) {
  argv[0] = const_cast<char*>(name);
  execv(program.c_str(), argv);
  return std::strerror(errno);
}

}  // namespace dos
