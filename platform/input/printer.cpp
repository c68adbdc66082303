/*
 * Collects lines as UTF-8 text and pipes them to an external print command. The command is read
 * from the environment anew for each status query and each job, so both act on its current value.
 * Status only looks for the program, while Finish starts it, feeds it and waits for its exit code.
 */
#include "platform/input/printer.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <sstream>
#include <vector>

#include "platform/text/cp437.h"

extern char** environ;

namespace printer {
namespace {

std::vector<std::string> Command() {
  const char* env = std::getenv("SUITE_PRINT_COMMAND");
  // Unset or empty gives "lp"; blanks alone give no words, which Status answers with 30h and
  // Finish with false.
  std::istringstream words(env && *env ? env : "lp");
  std::vector<std::string> argv;
  for (std::string w; words >> w;) argv.push_back(w);
  return argv;
}

// A directory is "executable" to access() too: only a program file can print.
bool IsProgram(const std::string& file) {
  struct stat st{};
  return stat(file.c_str(), &st) == 0 && S_ISREG(st.st_mode) && access(file.c_str(), X_OK) == 0;
}

bool Runnable(const std::string& program) {
  if (program.find('/') != std::string::npos) return IsProgram(program);
  const char* path = std::getenv("PATH");
  std::istringstream dirs(path ? path : "/usr/bin:/bin");
  // An empty entry of PATH means the current directory: "/bin::/usr/bin" tries "./lp" second.
  for (std::string d; std::getline(dirs, d, ':');)
    if (IsProgram((d.empty() ? "." : d) + "/" + program)) return true;
  return false;
}

}  // namespace

uint8_t Status() {
  auto argv = Command();
  return !argv.empty() && Runnable(argv[0]) ? 0x90 : 0x30;
}

void Job::WriteLine(std::string_view text) {
  text_ += cp437::ToUtf8(text);
  text_ += '\n';
}

bool Job::Finish() {
  auto words = Command();
  if (words.empty()) return false;
  std::vector<char*> argv;
  // The pointers lead into the strings of words, which must stay unchanged until the spawn.
  for (auto& w : words) argv.push_back(w.data());
  argv.push_back(nullptr);
  int fds[2];
  if (pipe(fds) != 0) return false;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, fds[0], 0);
  // A write end left open in the child would keep its standard input from ever ending.
  posix_spawn_file_actions_addclose(&actions, fds[1]);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  pid_t pid;
  int rc = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  close(fds[0]);
  if (rc != 0) {
    close(fds[1]);
    return false;
  }
  const char* p = text_.data();
  size_t left = text_.size();
  // One write may take only part of the text.
  while (left > 0) {
    ssize_t n = write(fds[1], p, left);
    if (n <= 0) break;
    p += n, left -= size_t(n);
  }
  // This ends the command's input, so it must come before the wait: a command that reads to the
  // end would not exit otherwise.
  close(fds[1]);
  int status = 0;
  waitpid(pid, &status, 0);
  text_.clear();
  return left == 0 && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace printer
