#include "platform/dos/update_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <functional>
#include <random>
#include <thread>

#include "platform/dos/fault.h"
#include "platform/dos/host.h"
#include "platform/dos/paths.h"
#include "platform/text/cp437.h"

namespace dos {
namespace {

using Clock = std::chrono::steady_clock;

// Every system call of an update goes through here, so that a test can make any of them
// fail (fault.h).
#define SYS(call) (fault::Fails() ? -1 : (call))

constexpr int kFlags = O_CLOEXEC | O_NOCTTY | O_NOFOLLOW;

struct Bounds {
  int waitMs = 15000, staleMs = 10000;
  double longestWait = 0;
  Bounds() {
    if (const char* env = std::getenv("SUITE_LOCK_WAIT")) {
      long ms = std::strtol(env, nullptr, 10);
      if (ms >= 0 && ms <= 600000) waitMs = int(ms);
    }
  }
};
Bounds& bounds() {
  static Bounds b;
  return b;
}

// A token no other writer has: names and lock contents are told apart by it.
std::string Token() {
  static std::mt19937_64 gen;
  static pid_t seededFor = 0;
  if (seededFor != getpid()) {  // a forked child must not repeat its parent's tokens
    seededFor = getpid();
    gen.seed(std::random_device{}() ^ uint64_t(seededFor) << 32 ^
             uint64_t(Clock::now().time_since_epoch().count()));
  }
  char text[17];
  std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(gen()));
  return text;
}

// Who holds a lock: the host name and, where the kernel tells it, the id of its boot. PCs
// installed from one image often share a name; only a lock of this very boot may be judged
// by its pid.
std::string HostName() {
  char name[256] = {};
  if (gethostname(name, sizeof name - 1) != 0 || !name[0]) std::snprintf(name, sizeof name, "?");
  for (char* p = name; *p; ++p)
    if (*p == ' ' || *p == '\n' || *p == '/') *p = '_';
  std::string id;
  if (std::FILE* f = std::fopen("/proc/sys/kernel/random/boot_id", "re")) {
    char boot[64] = {};
    if (std::fgets(boot, sizeof boot, f))
      for (char* p = boot; *p && *p != '\n'; ++p)
        if (*p != ' ') id += *p;
    std::fclose(f);
  }
  return id.empty() ? name : std::string(name) + "/" + id;
}

bool Unsyncable(int err) { return err == EINVAL || err == ENOTSUP || err == ENOSYS; }

void CloseQuietly(int fd) { SYS(close(fd)); }

// A network file system may keep pages of a file that another PC has since replaced under
// the same name (FUSE does): they are dropped before reading, so that what is read is what
// the server holds now.
void DropCachedPages(int fd) { posix_fadvise(fd, 0, 0, POSIX_FADV_DONTNEED); }

// The whole content of a small file, without following a link; false when it cannot be
// read (`err` then tells why).
bool ReadSmall(const std::string& path, std::string& out, int& err) {
  out.clear();
  int fd = SYS(open(path.c_str(), O_RDONLY | O_NONBLOCK | kFlags));
  if (fd < 0) {
    err = errno;
    return false;
  }
  DropCachedPages(fd);
  char buf[512];
  ssize_t n = SYS(read(fd, buf, sizeof buf));
  err = n < 0 ? errno : 0;
  if (n > 0) out.assign(buf, size_t(n));
  CloseQuietly(fd);
  return n >= 0;
}

bool WriteAll(int fd, std::string_view bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = SYS(write(fd, bytes.data() + done, bytes.size() - done));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += size_t(n);
  }
  return true;
}

std::string DirOf(const std::string& hostPath) {
  size_t slash = hostPath.rfind('/');
  return slash == 0 ? "/" : hostPath.substr(0, slash);
}
std::string NameOf(const std::string& hostPath) { return hostPath.substr(hostPath.rfind('/') + 1); }

// Temporary files of a file NAME are ".NAME.TOKEN.tmp" beside it.
bool IsTempOf(std::string_view entry, std::string_view name) {
  constexpr std::string_view kEnd = ".tmp";
  return entry.size() == 1 + name.size() + 1 + 16 + kEnd.size() && entry[0] == '.' &&
         entry.substr(1, name.size()) == name && entry[1 + name.size()] == '.' &&
         entry.substr(entry.size() - kEnd.size()) == kEnd;
}

// Temporary files left by a crash: older than the stale bound by the folder's own clock
// (the time stamp of the file just made there). A link is removed, never followed.
void RemoveStaleTemps(const std::string& dir, const std::string& name, time_t now) {
  DIR* d = opendir(dir.c_str());
  if (!d) return;
  time_t limit = now - bounds().staleMs / 1000;
  while (dirent* e = readdir(d)) {
    if (!IsTempOf(e->d_name, name)) continue;
    std::string path = dir + "/" + e->d_name;
    struct stat st;
    if (lstat(path.c_str(), &st) == 0 && st.st_mtime < limit) unlink(path.c_str());
  }
  closedir(d);
}

// The lock of one file: ".NAME.lck" beside it.
class Lock {
 public:
  // `dir` holds the file `name` (as the file system names them).
  Lock(const std::string& dir, const std::string& name)
      : dir_(dir), name_(name), path_(dir + "/." + name + ".lck") {}
  ~Lock() { Release(); }

  UpdateResult Acquire();
  void Release();
  // Still in place as we made it: not broken meanwhile by a waiter that took it as stale.
  bool StillOurs() const;

 private:
  int TryCreate();
  int TakenOr(int err) const;
  bool HolderIsDead(const std::string& content) const;
  bool Break(const std::string& seen);

  std::string dir_, name_, path_, mine_;
  bool held_ = false;
  bool linkable_ = true;  // the folder has hard links
};

// EEXIST when the lock's name is taken, else `err`: over SFTP a create or a link onto an
// existing name fails with a general failure (EPERM), not with EEXIST.
int Lock::TakenOr(int err) const {
  struct stat st;
  return err == EEXIST || lstat(path_.c_str(), &st) == 0 ? EEXIST : err;
}

// Puts our lock in place: 0, EEXIST while another one is there, or the error. The lock is
// written whole under a name of its own and then linked to the lock's name, so that no
// crash leaves a lock without its holder's name; an exclusive create where the folder has
// no hard links.
int Lock::TryCreate() {
  if (linkable_) {
    std::string temp = dir_ + "/." + name_ + "." + Token() + ".tmp";
    int fd = SYS(open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | kFlags, 0644));
    if (fd < 0) return errno;
    bool ok = WriteAll(fd, mine_);
    ok = SYS(close(fd)) == 0 && ok;
    int err = ok ? 0 : errno ? errno : EIO;
    if (ok && SYS(link(temp.c_str(), path_.c_str())) != 0) err = TakenOr(errno);
    unlink(temp.c_str());
    if (err == EEXIST) {
      // Linked all the same, when the answer of a network file system was lost.
      std::string content;
      int readErr = 0;
      if (ReadSmall(path_, content, readErr) && content == mine_) return 0;
    }
    if (err != EPERM && err != ENOSYS && err != EOPNOTSUPP && err != EMLINK) return err;
    linkable_ = false;
  }
  int fd = SYS(open(path_.c_str(), O_WRONLY | O_CREAT | O_EXCL | kFlags, 0644));
  // Over SFTP a general failure is what an existing name gives, also when the holder has
  // removed its lock by the time we look: tried again, within the wait.
  if (fd < 0) return errno == EPERM ? EEXIST : TakenOr(errno);
  bool ok = WriteAll(fd, mine_);
  ok = SYS(close(fd)) == 0 && ok;
  if (ok) return 0;
  int err = errno ? errno : EIO;
  unlink(path_.c_str());
  return err;
}

UpdateResult Lock::Acquire() {
  static const std::string host = HostName();
  mine_ = host + " " + std::to_string(getpid()) + " " + std::to_string(time(nullptr)) + " " +
          Token() + "\n";
  auto start = Clock::now();
  auto deadline = start + std::chrono::milliseconds(bounds().waitMs);
  const auto stale = std::chrono::milliseconds(bounds().staleMs);
  std::string seen;
  auto seenSince = start;
  bool seenOnce = false;
  std::minstd_rand jitter{unsigned(getpid())};
  int pauseUs = 500;
  for (;;) {
    int made = TryCreate();
    if (made == 0) {
      held_ = true;
      double waited = std::chrono::duration<double>(Clock::now() - start).count();
      if (waited > bounds().longestWait) bounds().longestWait = waited;
      return UpdateResult::Ok;
    }
    if (made == EACCES || made == EPERM || made == EROFS) return UpdateResult::Refused;
    if (made != EEXIST) return UpdateResult::WriteFailed;
    std::string content;
    int err = 0;
    if (!ReadSmall(path_, content, err)) {
      // Released meanwhile; within the wait, since over SFTP a create refused for any
      // reason looks like a lock in the way.
      if (err == ENOENT) {
        if (Clock::now() >= deadline) return UpdateResult::Busy;
        continue;
      }
      content = "?";                // a link or something unreadable: judged by its age only
    }
    auto now = Clock::now();
    bool broken = false;
    if (HolderIsDead(content)) {
      broken = Break(content);
    } else if (!seenOnce || content != seen) {
      seen = content;
      seenSince = now;
      seenOnce = true;
    } else if (now - seenSince >= stale) {
      broken = Break(content);
      seenOnce = false;
    }
    if (now >= deadline) return UpdateResult::Busy;
    if (broken) continue;
    std::this_thread::sleep_for(std::chrono::microseconds(pauseUs + int(jitter() % unsigned(pauseUs))));
    if (pauseUs < 8000) pauseUs *= 2;
  }
}

bool Lock::HolderIsDead(const std::string& content) const {
  static const std::string host = HostName();
  if (host.find('/') == std::string::npos) return false;  // no boot id: judged by age alone
  if (content.compare(0, host.size() + 1, host + " ") != 0) return false;
  long pid = std::strtol(content.c_str() + host.size() + 1, nullptr, 10);
  // Our own pid: updates of a process follow one another, so it is one whose release failed.
  return pid > 0 && (pid == getpid() || (kill(pid_t(pid), 0) != 0 && errno == ESRCH));
}

// Moves the stale lock out of the way under a name of our own, so that two waiters that
// both judged it stale cannot remove a fresh lock: what was moved is checked, and a lock
// that is not the stale one is put back. True when the lock may be tried again at once.
bool Lock::Break(const std::string& seen) {
  // Read again first: a holder judged dead may only have released its lock and ended since
  // it was read, and the lock now there is a live one.
  std::string now;
  int readErr = 0;
  if (!ReadSmall(path_, now, readErr)) now = readErr == ENOENT ? std::string() : "?";
  if (now != seen) return true;
  std::string moved = path_ + "." + Token() + ".broken";
  if (SYS(rename(path_.c_str(), moved.c_str())) != 0) return errno == ENOENT;
  std::string content;
  int err = 0;
  if (!ReadSmall(moved, content, err)) content = "?";
  // Not shown to be the stale lock: it goes back. Where no link can put it back (a folder
  // without hard links, a failing link) it is moved back, unless a newer lock stands there.
  if (content != seen && SYS(link(moved.c_str(), path_.c_str())) != 0 &&
      TakenOr(errno) != EEXIST && SYS(rename(moved.c_str(), path_.c_str())) == 0)
    return true;
  unlink(moved.c_str());
  return true;
}

bool Lock::StillOurs() const {
  std::string content;
  int err = 0;
  return ReadSmall(path_, content, err) && content == mine_;
}

void Lock::Release() {
  if (!held_) return;
  held_ = false;
  // Only our own: a lock broken as stale may since be another writer's.
  if (StillOurs()) SYS(unlink(path_.c_str()));
}

}  // namespace

namespace detail {

UpdateResult WriteReplacing(const std::string& hostTarget, std::string_view bytes,
                            const std::function<bool()>& mayReplace) {
  std::string dir = DirOf(hostTarget), name = NameOf(hostTarget);
  std::string temp;
  int fd = -1;
  for (int attempt = 0; attempt < 4 && fd < 0; ++attempt) {
    temp = dir + "/." + name + "." + Token() + ".tmp";
    // The mode comes from the umask, as for any new file.
    fd = SYS(open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | kFlags, 0666));
    if (fd < 0 && errno != EEXIST)
      return errno == EACCES || errno == EPERM || errno == EROFS ? UpdateResult::Refused
                                                                 : UpdateResult::WriteFailed;
  }
  if (fd < 0) return UpdateResult::WriteFailed;
  struct stat st {};
  bool ok = WriteAll(fd, bytes);
  ok = ok && (SYS(fsync(fd)) == 0 || Unsyncable(errno));
  ok = ok && SYS(fstat(fd, &st)) == 0;
  ok = SYS(close(fd)) == 0 && ok;
  if (ok) RemoveStaleTemps(dir, name, st.st_mtime);
  ok = ok && (!mayReplace || mayReplace());
  if (!ok || SYS(rename(temp.c_str(), hostTarget.c_str())) != 0) {
    unlink(temp.c_str());
    return UpdateResult::WriteFailed;
  }
  // The rename itself must reach the disk before the result counts as saved.
  int dfd = SYS(open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (dfd < 0) return UpdateResult::WriteFailed;
  ok = SYS(fsync(dfd)) == 0 || Unsyncable(errno);
  CloseQuietly(dfd);
  return ok ? UpdateResult::Ok : UpdateResult::WriteFailed;
}

}  // namespace detail

void SetLockBounds(int waitMs, int staleMs) {
  bounds().waitMs = waitMs;
  bounds().staleMs = staleMs;
}

double LongestLockWait() { return bounds().longestWait; }

UpdateResult UpdateFile(std::string_view path, size_t maxBytes,
                        const std::function<bool(std::string& bytes, bool exists)>& change) {
  return WithLockOf(path, [&](const LockedFiles& files) { return files.Update(path, maxBytes, change); });
}

UpdateResult WithLockOf(std::string_view path, const std::function<UpdateResult(const LockedFiles&)>& work) {
  std::string hostTarget = HostPath(path);
  // Named as given, not as found on disk, so that every writer takes the same lock.
  PathParts parts = SplitPath(path);
  Lock lock(DirOf(hostTarget), cp437::ToUtf8(parts.name + parts.ext));
  if (UpdateResult got = lock.Acquire(); got != UpdateResult::Ok) return got;
  LockedFiles files([&] { return lock.StillOurs(); });
  return work(files);
}

UpdateResult LockedFiles::Update(std::string_view path, size_t maxBytes,
                                 const std::function<bool(std::string& bytes, bool exists)>& change) const {
  std::string hostTarget = HostPath(path);

  std::string bytes;
  bool exists = true;
  int fd = SYS(open(hostTarget.c_str(), O_RDWR | O_NONBLOCK | kFlags));
  if (fd < 0) {
    if (errno != ENOENT) {
      return errno == EIO || errno == ENOMEM || errno == EMFILE || errno == ENFILE
                 ? UpdateResult::ReadFailed
                 : UpdateResult::Refused;  // a link, a directory, no right to write
    }
    exists = false;
  } else {
    struct stat st;
    UpdateResult read = UpdateResult::Ok;
    if (SYS(fstat(fd, &st)) != 0) read = UpdateResult::ReadFailed;
    else if (!S_ISREG(st.st_mode) || host::ReadOnlyFile(st)) read = UpdateResult::Refused;
    // Read to the end, whatever size was announced: a file system that caches sizes must
    // not make us miss the last record.
    DropCachedPages(fd);
    char buf[16384];
    while (read == UpdateResult::Ok) {
      ssize_t n = SYS(::read(fd, buf, sizeof buf));
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) read = UpdateResult::ReadFailed;
      else if (n == 0) break;
      else if (bytes.size() + size_t(n) > maxBytes) read = UpdateResult::ReadFailed;
      else bytes.append(buf, size_t(n));
    }
    if (read == UpdateResult::Ok && bytes.size() < size_t(st.st_size)) read = UpdateResult::ReadFailed;
    CloseQuietly(fd);
    if (read != UpdateResult::Ok) return read;
  }
  if (!change(bytes, exists)) return exists ? UpdateResult::Ok : UpdateResult::Missing;
  // A lock lost meanwhile ends in a failure the caller reports, never in a second writer.
  return detail::WriteReplacing(hostTarget, bytes, stillOurs_);
}

}  // namespace dos
