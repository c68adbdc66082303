#include "tests/sharing/network_share.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <pwd.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>
#include <vector>

#include "tests/sharing/runs.h"

extern char** environ;

namespace sharing {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// Both mounts go through FUSE, which a container may not give.
bool FuseOpens() {
  int fuse = open("/dev/fuse", O_RDWR | O_CLOEXEC);
  if (fuse < 0) return false;
  close(fuse);
  return true;
}

// The first of these that exists, or "".
std::string Find(std::initializer_list<const char*> paths) {
  for (const char* p : paths)
    if (access(p, X_OK) == 0) return p;
  return "";
}

// Started so that it ends with the test's process even when that one is killed (a test
// timeout): no sshd or mount is left behind.
pid_t Spawn(const std::vector<std::string>& args, const std::string& log) {
  // The argument array is built before the fork, so the child makes only system calls until execve
  // and needs no lock that another thread may have held.
  std::vector<std::string> copy = args;
  std::vector<char*> argv;
  for (auto& a : copy) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t parent = getpid();
  pid_t pid = fork();
  if (pid != 0) return pid;
  // The parent may end between fork and prctl, and then no signal would ever come; a changed
  // parent id shows that case. Linux ties the signal to the thread that forked, so that thread
  // must live as long as the children are needed.
  prctl(PR_SET_PDEATHSIG, SIGTERM);
  if (getppid() != parent) _exit(127);
  // O_APPEND lets several processes share the log without overwriting each other's lines.
  int in = open("/dev/null", O_RDONLY), out = open(log.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
  dup2(in, 0);
  dup2(out, 1);
  dup2(out, 2);
  execve(argv[0], argv.data(), environ);
  // Reached only when execve fails. _exit skips the exit handlers and stdio buffers copied from
  // the test's process, and the caller sees 127 as the exit code.
  _exit(127);
}

// A failed fork gives pid -1, which WaitWithin answers with -1, so a comparison with 0 covers
// failures to start, timeouts and signals alike.
int RunToEnd(const std::vector<std::string>& args, const std::string& log, double seconds = 20) {
  return WaitWithin(Spawn(args, log), seconds);
}

std::string ReadAll(const std::string& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// A port of 127.0.0.1 that nothing listens on now.
int FreePort() {
  int s = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // The port in the zeroed address is 0, which asks the kernel to pick a free one; getsockname
  // then tells which. The answer is 0 if either call fails.
  socklen_t len = sizeof a;
  int port = 0;
  if (bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 &&
      getsockname(s, reinterpret_cast<sockaddr*>(&a), &len) == 0)
    port = ntohs(a.sin_port);
  close(s);
  return port;
}

// Only makes the TCP connection and drops it: true means that something listens, without any
// login.
bool Accepts(int port) {
  int s = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  a.sin_port = htons(uint16_t(port));
  bool ok = connect(s, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
  close(s);
  return ok;
}

bool MountedAt(const std::string& dir) {
  // The root of a mount has another device number than the folder it lies in. `dir` must not end
  // with '/': the parent_path() of "x/pc-a/" is "x/pc-a" itself, and the two numbers would be
  // equal.
  struct stat inside, parent;
  return stat(dir.c_str(), &inside) == 0 &&
         stat((fs::path(dir).parent_path()).c_str(), &parent) == 0 && inside.st_dev != parent.st_dev;
}

}  // namespace

NetworkShare::NetworkShare(const std::string& folder, const std::string& work, bool guideOptions)
    : folder_(folder), work_(work), mountA_(work + "/pc-a"), mountB_(work + "/pc-b"),
      guideOptions_(guideOptions) {
  Start();
}

void NetworkShare::Start() {
  std::string sshd = Find({"/usr/sbin/sshd", "/usr/bin/sshd"});
  std::string keygen = Find({"/usr/bin/ssh-keygen"});
  std::string sshfs = Find({"/usr/bin/sshfs"});
  std::string fusermount = Find({"/usr/bin/fusermount3", "/bin/fusermount3", "/usr/bin/fusermount"});
  missing_ = true;
  if (sshd.empty() || keygen.empty()) {
    problem_ = "no sshd or ssh-keygen: Debian's openssh-server is not installed";
    return;
  }
  if (sshfs.empty() || fusermount.empty()) {
    problem_ = "no sshfs or fusermount3: Debian's sshfs (and fuse3) is not installed";
    return;
  }
  if (!FuseOpens()) {
    problem_ = "FUSE is not available here (/dev/fuse cannot be opened)";
    return;
  }
  missing_ = false;

  std::string log = work_ + "/log";
  for (const char* key : {"host_key", "user_key"})
    if (RunToEnd({keygen, "-q", "-t", "ed25519", "-N", "", "-f", work_ + "/" + key}, log) != 0) {
      problem_ = "ssh-keygen failed: " + ReadAll(log);
      return;
    }
  fs::copy_file(work_ + "/user_key.pub", work_ + "/authorized_keys");
  const passwd* me = getpwuid(getuid());
  std::string user = me ? me->pw_name : "root";
  // The privilege-separation folder sshd wants when started by root.
  if (getuid() == 0) mkdir("/run/sshd", 0755);
  port_ = FreePort();
  {
    std::ofstream config(work_ + "/sshd_config");
    config << "Port " << port_ << "\nListenAddress 127.0.0.1\nHostKey " << work_
           << "/host_key\nAuthorizedKeysFile " << work_ << "/authorized_keys\nAllowUsers "
           << user << "\nPermitRootLogin prohibit-password\nPasswordAuthentication no\n"
           << "KbdInteractiveAuthentication no\nUsePAM no\nStrictModes no\nPidFile none\n"
           << "LogLevel ERROR\nSubsystem sftp internal-sftp\n";
  }
  sshd_ = Spawn({sshd, "-D", "-e", "-f", work_ + "/sshd_config"}, log);
  auto deadline = Clock::now() + std::chrono::seconds(10);
  while (!Accepts(port_) && Clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  if (!Accepts(port_)) {
    problem_ = "sshd did not start: " + ReadAll(log);
    return;
  }
  fs::create_directories(mountA_);
  fs::create_directories(mountB_);
  if (!Mount(mountA_, sshfsA_) || !Mount(mountB_, sshfsB_)) problem_ = "sshfs failed: " + ReadAll(log);
}

bool NetworkShare::Mount(const std::string& at, pid_t& pid) {
  const passwd* me = getpwuid(getuid());
  std::string user = me ? me->pw_name : "root";
  // No cache of names or attributes: what one PC renames into place, the other sees at
  // its next opening, as a network file system with close-to-open consistency gives.
  std::string options = "port=" + std::to_string(port_) + ",IdentityFile=" + work_ +
                        "/user_key,StrictHostKeyChecking=no,UserKnownHostsFile=/dev/null,"
                        "BatchMode=yes,LogLevel=ERROR";
  if (guideOptions_) options += ",entry_timeout=0,attr_timeout=0,negative_timeout=0,dir_cache=no";
  pid = Spawn({"/usr/bin/sshfs", "-f", "-o", options, user + "@127.0.0.1:" + folder_, at},
              work_ + "/log");
  auto deadline = Clock::now() + std::chrono::seconds(15);
  while (Clock::now() < deadline) {
    if (MountedAt(at)) return true;
    int status = 0;
    if (waitpid(pid, &status, WNOHANG) == pid) {
      pid = -1;
      return false;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return false;
}

void NetworkShare::Unmount(const std::string& at, pid_t& pid) {
  if (pid <= 0) return;
  std::string fusermount = Find({"/usr/bin/fusermount3", "/bin/fusermount3", "/usr/bin/fusermount"});
  // -z detaches the mount even while something still has a file open in it.
  if (MountedAt(at)) RunToEnd({fusermount, "-u", "-z", at}, work_ + "/log", 10);
  // The unmount ends sshfs; if it did not, it is ended here.
  WaitWithin(pid, 5);
  pid = -1;
}

// The mounts go first, while the server they talk to still answers. sshd gets five seconds after
// SIGTERM before WaitWithin kills it.
NetworkShare::~NetworkShare() {
  Unmount(mountA_, sshfsA_);
  Unmount(mountB_, sshfsB_);
  if (sshd_ > 0) {
    kill(sshd_, SIGTERM);
    WaitWithin(sshd_, 5);
  }
}

SmbShare::SmbShare(const std::string& folder, const std::string& work)
    : folder_(folder), work_(work + "/smb") {
  Start();
}

void SmbShare::Start() {
  std::string smbd = Find({"/usr/sbin/smbd"});
  std::string smbpasswd = Find({"/usr/bin/smbpasswd"});
  std::string smbnetfs = Find({"/usr/bin/smbnetfs"});
  missing_ = true;
  if (smbd.empty() || smbpasswd.empty()) {
    problem_ = "no smbd or smbpasswd: Debian's samba is not installed";
    return;
  }
  if (smbnetfs.empty()) {
    problem_ = "no smbnetfs: Debian's smbnetfs is not installed";
    return;
  }
  if (getuid() != 0) {
    problem_ = "smbd serves a share only when started by root";
    return;
  }
  if (!FuseOpens()) {
    problem_ = "FUSE is not available here (/dev/fuse cannot be opened)";
    return;
  }
  missing_ = false;
  for (const char* d : {"run", "lock", "state", "cache", "private"})
    fs::create_directories(work_ + "/" + d);
  port_ = FreePort();
  const std::string conf = work_ + "/smb.conf", log = work_ + "/log";
  {
    std::ofstream c(conf);
    c << "[global]\n  server role = standalone server\n  smb ports = " << port_
      << "\n  interfaces = 127.0.0.1\n  bind interfaces only = yes\n  disable netbios = yes\n"
      << "  pid directory = " << work_ << "/run\n  lock directory = " << work_ << "/lock\n"
      << "  state directory = " << work_ << "/state\n  cache directory = " << work_ << "/cache\n"
      << "  private dir = " << work_ << "/private\n  ncalrpc dir = " << work_ << "/run/ncalrpc\n"
      << "  passdb backend = tdbsam:" << work_ << "/private/passdb.tdb\n"
      << "  log file = " << work_ << "/log.smbd\n  load printers = no\n  printing = bsd\n"
      << "  printcap name = /dev/null\n  disable spoolss = yes\n  server min protocol = SMB2\n"
      << "[classe]\n  path = " << folder_ << "\n  read only = no\n  force user = root\n";
  }
  // The password goes in on standard input.
  {
    std::ofstream(work_ + "/password") << "classe22\nclasse22\n";
    pid_t pid = fork();
    if (pid == 0) {
      int in = open((work_ + "/password").c_str(), O_RDONLY);
      int out = open(log.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
      dup2(in, 0), dup2(out, 1), dup2(out, 2);
      execl(smbpasswd.c_str(), smbpasswd.c_str(), "-c", conf.c_str(), "-a", "-s", "root",
            static_cast<char*>(nullptr));
      _exit(127);
    }
    if (WaitWithin(pid, 20) != 0) {
      problem_ = "smbpasswd failed: " + ReadAll(log);
      return;
    }
  }
  // Not "--no-process-group": smbd then makes a session of its own, since it signals its
  // whole process group (else the test and the programs it runs) when it ends.
  smbd_ = Spawn({smbd, "-F", "--debug-stdout", "-s", conf}, log);
  auto deadline = Clock::now() + std::chrono::seconds(15);
  while (!Accepts(port_) && Clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  if (!Accepts(port_)) {
    problem_ = "smbd did not start: " + ReadAll(log);
    return;
  }
  if (!Mount("pc-a", folderA_, clientA_) || !Mount("pc-b", folderB_, clientB_))
    problem_ = "smbnetfs failed: " + ReadAll(log);
}

// smbnetfs shows the server as a folder "HOST:PORT" of its mount, the share inside it.
bool SmbShare::Mount(const std::string& name, std::string& folder, pid_t& pid) {
  std::string home = work_ + "/" + name + "-home", at = work_ + "/" + name;
  fs::create_directories(home + "/.smb");
  fs::create_directories(at);
  {
    std::ofstream c(home + "/.smb/smbnetfs.conf");
    c << "smb_query_browsers \"false\"\nuse_libsecret \"false\"\nauth \"127.0.0.1\" \"root\" "
         "\"classe22\"\n";
  }
  chmod((home + "/.smb/smbnetfs.conf").c_str(), 0600);  // refused otherwise
  std::vector<std::string> args{"/usr/bin/env", "HOME=" + home, Find({"/usr/bin/smbnetfs"}), "-f", at};
  pid = Spawn(args, work_ + "/log");
  folder = at + "/127.0.0.1:" + std::to_string(port_) + "/classe";
  auto deadline = Clock::now() + std::chrono::seconds(15);
  while (Clock::now() < deadline) {
    struct stat st;
    if (MountedAt(at) && stat(folder.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) return true;
    int status = 0;
    if (waitpid(pid, &status, WNOHANG) == pid) {
      pid = -1;
      return false;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return false;
}

std::string SmbShare::Hung() const {
  std::string hung;
  for (const std::string* folder : {&folderA_, &folderB_}) {
    pid_t child = fork();
    if (child == 0) {
      struct stat st;
      _exit(stat(folder->c_str(), &st) == 0 ? 0 : 1);
    }
    if (WaitWithin(child, 5) == -1)
      hung += (hung.empty() ? "" : ", ") + std::string(folder == &folderA_ ? "pc-a" : "pc-b");
  }
  return hung.empty() ? "" : "the smbnetfs client of " + hung + " no longer answers";
}

SmbShare::~SmbShare() {
  std::string fusermount = Find({"/usr/bin/fusermount3", "/bin/fusermount3", "/usr/bin/fusermount"});
  for (auto [name, pid] : {std::pair{std::string("pc-a"), &clientA_}, std::pair{std::string("pc-b"), &clientB_}}) {
    if (*pid <= 0) continue;
    std::string at = work_ + "/" + name;
    if (MountedAt(at)) RunToEnd({fusermount, "-u", "-z", at}, work_ + "/log", 10);
    WaitWithin(*pid, 5);
    *pid = -1;
  }
  if (smbd_ > 0) {
    kill(smbd_, SIGTERM);
    WaitWithin(smbd_, 5);
  }
}

}  // namespace sharing
