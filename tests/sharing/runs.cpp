#include "tests/sharing/runs.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <iterator>
#include <thread>

#include "tests/support/e2e.h"

extern char** environ;

namespace sharing {

HeldRun StartHeld(const std::string& program, const std::vector<std::string>& args,
                  const std::string& dir, const std::string& script, const std::string& errFile,
                  const std::vector<std::string>& env) {
  HeldRun run;
  run.errFile = errFile;
  int fds[2];
  if (pipe2(fds, O_CLOEXEC) != 0) return run;
  std::vector<std::string> all{e2e::ProgramPath(program).string(), "--script=-"};
  all.insert(all.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (auto& a : all) argv.push_back(a.data());
  argv.push_back(nullptr);
  std::vector<std::string> settings = env;
  std::vector<char*> envp;
  for (auto& e : settings) envp.push_back(e.data());
  for (char** e = environ; *e; ++e) envp.push_back(*e);
  envp.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addchdir_np(&actions, dir.c_str());
  posix_spawn_file_actions_adddup2(&actions, fds[0], 0);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  pid_t pid = -1;
  int rc = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  close(fds[0]);
  if (rc != 0) {
    close(fds[1]);
    return run;
  }
  // Scripts are far smaller than a pipe's buffer: the write never waits for the reader.
  size_t done = 0;
  while (done < script.size()) {
    ssize_t n = write(fds[1], script.data() + done, script.size() - done);
    if (n <= 0) break;
    done += size_t(n);
  }
  run.pid = pid;
  run.input = fds[1];
  return run;
}

int WaitWithin(pid_t pid, double seconds) {
  if (pid <= 0) return -1;
  auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  int status = 0;
  while (waitpid(pid, &status, WNOHANG) != pid) {
    if (std::chrono::steady_clock::now() > deadline) {
      kill(pid, SIGKILL);
      // A process stuck in a FUSE call of a mount whose client hangs ends only when that
      // client does: it is not waited for beyond a moment.
      for (int i = 0; i < 500 && waitpid(pid, &status, WNOHANG) != pid; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
      return -1;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::vector<int> ReleaseAndWait(std::vector<HeldRun>& runs, std::vector<std::string>& errors,
                                int timeoutSeconds) {
  for (HeldRun& r : runs)
    if (r.input >= 0) close(r.input), r.input = -1;
  std::vector<int> codes;
  // One deadline serves all the runs: with 60 seconds, if the first takes 50, the second has 10
  // left. At 0 WaitWithin still looks once before it kills, so a run that has already finished
  // keeps its code.
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(timeoutSeconds);
  for (const HeldRun& r : runs) {
    std::chrono::duration<double> left = deadline - std::chrono::steady_clock::now();
    codes.push_back(WaitWithin(r.pid, std::max(left.count(), 0.0)));
  }
  errors.clear();
  for (const HeldRun& r : runs) {
    std::ifstream in(r.errFile, std::ios::binary);
    errors.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  return codes;
}

}  // namespace sharing
