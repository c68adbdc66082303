/*
 * Runs a program to its end and reports how it ended. The words and redirections are prepared
 * first, then posix_spawn starts the child, and a polling loop collects it or kills it at the time
 * limit.
 */
#include "platform/dos/exec.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <time.h>

#include <cerrno>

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
  // argv points into the strings of words, so words must be complete before this loop and stay
  // untouched until the spawn.
  for (std::string& w : words) argv.push_back(w.data());
  argv.push_back(nullptr);
  std::string hostDir = HostPath(dir);
  std::string hostOut = output.empty() ? std::string("/dev/null") : HostPath(output);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // The child carries out these actions in the order added, so a relative output path is opened
  // from hostDir.
  posix_spawn_file_actions_addchdir_np(&actions, hostDir.c_str());
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, hostOut.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                   0644);
  // Errors share the descriptor of the output, and so its file position: neither overwrites the
  // other.
  posix_spawn_file_actions_adddup2(&actions, 1, 2);
  pid_t pid;
  int rc = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  // posix_spawn returns the error number itself; errno is not used here.
  if (rc != 0) {
    result.error = FromErrno(rc);
    return result;
  }
  // Polled rather than waited on with a signal, so that no handler of the caller's is
  // disturbed; a program of the suite started this way ends in well under a second.
  const timespec step{0, 10'000'000};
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
      // This blocking wait collects the killed child, so no zombie is left.
      waitpid(pid, &status, 0);
      result.timedOut = true;
      return result;
    }
    nanosleep(&step, nullptr);
    waitedMs += 10;
  }
  // A child ended by a signal keeps exitCode at -1.
  if (WIFEXITED(status)) result.exitCode = WEXITSTATUS(status);
  return result;
}

}  // namespace dos
