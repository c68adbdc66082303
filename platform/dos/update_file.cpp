#include "platform/dos/update_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <functional>
#include <random>
#include <thread>
#include <utility>

#include "platform/dos/fault.h"
#include "platform/dos/host.h"
#include "platform/dos/paths.h"
#include "platform/text/cp437.h"

namespace dos {
namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

// Every system call of an update goes through here, so that a test can make any of them
// fail (fault.h).
#define SYS(call) (fault::Fails() ? -1 : (call))

constexpr int kFlags = O_CLOEXEC | O_NOCTTY | O_NOFOLLOW;
constexpr int kNoticeMs = 1000;
constexpr int kMaxStaged = 4;     // files replaced in one update
constexpr int kMaxRounds = 4;     // runs of an update whose lock was lost at the commit
constexpr int kFreshReads = 3;    // reads of a file whose size the mount had wrong
constexpr int kTransientTries = 5;  // reads of a file to tell whether a lost rename was done
// A lock folder whose maker has not written its holder's file within this long never will:
// it stopped between the two calls, or the answer to its mkdir was lost (EIO). Breaking it
// is safe: a maker going on after that only finds its mkdir undone.
constexpr int kHolderlessMs = 2000;

struct Bounds {
  int waitMs = 15000, staleMs = 10000;
  double longestWait = 0;
  std::function<void()> notice;
  UpdateReport last;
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

// One update's clock: its deadline and the notice given once after about a second.
class Wait {
 public:
  Wait() : start_(Clock::now()), deadline_(start_ + milliseconds(bounds().waitMs)) {}
  bool Over() const { return Clock::now() >= deadline_; }
  // A short pause in a wait, growing with each one; false once the wait is over.
  bool Pause(int& pauseUs) {
    if (Over()) return false;
    if (!noticed_ && Clock::now() - start_ >= milliseconds(kNoticeMs)) {
      noticed_ = true;
      if (bounds().notice) bounds().notice();
    }
    static std::minstd_rand jitter{unsigned(getpid())};
    std::this_thread::sleep_for(std::chrono::microseconds(pauseUs + int(jitter() % unsigned(pauseUs))));
    if (pauseUs < 8000) pauseUs *= 2;
    return true;
  }
  double Seconds() const { return std::chrono::duration<double>(Clock::now() - start_).count(); }

 private:
  Clock::time_point start_, deadline_;
  bool noticed_ = false;
};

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
bool IsToken(std::string_view t) {
  if (t.size() != 16) return false;
  for (char c : t)
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
  return true;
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
const std::string& ThisHost() {
  static const std::string host = HostName();
  return host;
}

bool Unsyncable(int err) { return err == EINVAL || err == ENOTSUP || err == ENOSYS; }
// What an SMB server answers while another client holds the file open.
bool HeldOpen(int err) { return err == EBUSY || err == ETXTBSY; }

void CloseQuietly(int fd) { SYS(close(fd)); }

// A FUSE client (smbnetfs, sshfs) answers EIO for what a server refused for a moment under
// contention; on a local disk EIO is the disk failing, and is not tried again.
bool FuseFolder(const std::string& dir) {
  struct statfs fs;
  return statfs(dir.c_str(), &fs) == 0 && static_cast<unsigned long>(fs.f_type) == 0x65735546UL;
}

// Tries `call` (0 or an errno) again while the file is held open elsewhere, within the wait.
// `also`: another errno that means so for this call; `fuse`: the folder is a FUSE mount,
// whose EIO is what a server's refusal for a moment, or the client reconnecting (smbnetfs
// does under load, for seconds), gives.
int Retrying(Wait& wait, const std::function<int()>& call, int also = 0, bool fuse = false) {
  int pauseUs = 1000;
  for (;;) {
    int err = call();
    bool again = HeldOpen(err) || (also && err == also) || (fuse && err == EIO);
    if (!again || !wait.Pause(pauseUs)) return err;
  }
}
int Unlink(const std::string& path) { return SYS(unlink(path.c_str())) == 0 ? 0 : errno; }
int Rename(const std::string& from, const std::string& to) {
  return SYS(rename(from.c_str(), to.c_str())) == 0 ? 0 : errno;
}

// A network file system may keep pages of a file that another PC has since replaced under
// the same name (FUSE does): they are dropped before reading. A file system only this PC
// writes (a local disk, tmpfs) never holds stale pages: dropping them there would send every
// read of a class's files to the disk.
bool LocalFileSystem(int fd) {
  struct statfs fs;
  if (fstatfs(fd, &fs) != 0) return false;
  switch (static_cast<unsigned long>(fs.f_type)) {
    case 0xEF53UL:      // ext2, ext3, ext4
    case 0x01021994UL:  // tmpfs
    case 0x9123683EUL:  // btrfs
    case 0x58465342UL:  // xfs
    case 0x794C7630UL:  // overlayfs
    case 0xF2F52010UL:  // f2fs
    case 0x2FC12FC1UL:  // zfs
      return true;
    default:
      return false;
  }
}
void DropCachedPages(int fd) {
  if (!LocalFileSystem(fd)) posix_fadvise(fd, 0, 0, POSIX_FADV_DONTNEED);
}

// Reads what `fd` holds, at most `maxBytes`; 0, EFBIG above the bound, or the errno. A
// FUSE mount gives reads only up to the size it has cached, but a read that reaches that
// end makes it ask the server again: each read is checked against the size asked afresh
// after it, and read again (pages dropped) when they differ.
int ReadOpen(int fd, size_t maxBytes, std::string& out) {
  alignas(4096) static char buf[65536];
  for (int round = 0; round < kFreshReads; ++round) {
    out.clear();
    DropCachedPages(fd);
    if (round > 0 && lseek(fd, 0, SEEK_SET) != 0) return errno;
    for (;;) {
      ssize_t n = SYS(read(fd, buf, sizeof buf));
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) return errno ? errno : EIO;
      if (n == 0) break;
      if (out.size() + size_t(n) > maxBytes) return EFBIG;
      out.append(buf, size_t(n));
    }
    struct stat st;
    if (SYS(fstat(fd, &st)) != 0) return errno;
    if (st.st_size >= 0 && size_t(st.st_size) > maxBytes) return EFBIG;
    if (size_t(st.st_size) == out.size()) return 0;
  }
  return EIO;  // the size keeps changing under the read: nothing sound to build on
}

// A lock is a folder holding its holder's file; an older program's lock is a file.
constexpr char kHolder[] = "holder";

// The whole content of a small file, or of the holder's file of a lock's folder (empty
// while its maker has not written it yet), without following a link; false when it cannot
// be read (`err` then tells why).
// `guarded`: through the fault seam (a clean-up's read is not).
bool ReadSmall(const std::string& path, std::string& out, int& err, bool guarded = true) {
  out.clear();
  // The holder's file by its path: opening the folder itself makes smbnetfs hang now and
  // then when another client moves it meanwhile. Read only: a link there is harmless.
  int fd = open((path + "/" + kHolder).c_str(), O_RDONLY | O_NONBLOCK | kFlags);
  if (fd < 0) {
    struct stat st;
    if (errno == ENOENT && lstat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) return true;
    fd = guarded ? SYS(open(path.c_str(), O_RDONLY | O_NONBLOCK | kFlags))
                 : open(path.c_str(), O_RDONLY | O_NONBLOCK | kFlags);
  }
  if (fd < 0) {
    err = errno;
    return false;
  }
  DropCachedPages(fd);
  char buf[512];
  ssize_t n = guarded ? SYS(read(fd, buf, sizeof buf)) : read(fd, buf, sizeof buf);
  err = n < 0 ? errno : 0;
  // A FUSE mount may give the lock of an earlier holder cut at the size it has cached
  // (another PC made a new one under that name): read again while the size asked after
  // the read differs.
  struct stat st;
  for (int round = 0; n >= 0 && round < kFreshReads && fstat(fd, &st) == 0 &&
                      st.st_size != off_t(n) && st.st_size < off_t(sizeof buf);
       ++round) {
    DropCachedPages(fd);
    n = pread(fd, buf, sizeof buf, 0);
    err = n < 0 ? errno : 0;
  }
  if (n > 0) out.assign(buf, size_t(n));
  if (guarded) CloseQuietly(fd);
  else close(fd);
  return n >= 0;
}

bool WriteAll(int fd, std::string_view bytes, const std::function<void()>& between = nullptr) {
  size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = SYS(write(fd, bytes.data() + done, std::min<size_t>(bytes.size() - done, 65536)));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += size_t(n);
    if (between) between();
  }
  return true;
}

std::string DirOf(const std::string& hostPath) {
  size_t slash = hostPath.rfind('/');
  return slash == 0 ? "/" : hostPath.substr(0, slash);
}
std::string NameOf(const std::string& hostPath) { return hostPath.substr(hostPath.rfind('/') + 1); }

// The rights a new content gets: those of the file it replaces (its group where this user
// may give it), or, for a new file in a set-gid folder, the folder's group, with group
// write when the folder has it.
void KeepRights(int fd, const std::string& dir, bool replacing, unsigned mode, unsigned gid) {
  if (replacing) {
    fchmod(fd, mode_t(mode & 07777));
    struct stat now;
    if (fstat(fd, &now) == 0 && now.st_gid != gid_t(gid)) {
      if (fchown(fd, uid_t(-1), gid_t(gid)) != 0) {}
      fchmod(fd, mode_t(mode & 07777));  // a change of group may drop set-id bits
    }
    return;
  }
  struct stat folder, now;
  if (stat(dir.c_str(), &folder) != 0 || !(folder.st_mode & S_ISGID) || fstat(fd, &now) != 0)
    return;
  if (now.st_gid != folder.st_gid && fchown(fd, uid_t(-1), folder.st_gid) != 0) {}
  if (folder.st_mode & S_IWGRP) fchmod(fd, (now.st_mode & 07777) | S_IRGRP | S_IWGRP);
}

// Leftovers removed by a save without a lock: temporary files of a crashed save, older or
// newer than the stale bound by the folder's own clock (the time stamp of the file just made
// there), so that a file dated in the future by a PC with a wrong clock goes too. A link is
// removed, never followed.
bool IsTempOf(std::string_view entry, std::string_view name) {
  constexpr std::string_view kEnd = ".tmp";
  return entry.size() == 1 + name.size() + 1 + 16 + kEnd.size() && entry[0] == '.' &&
         entry.substr(1, name.size()) == name && entry[1 + name.size()] == '.' &&
         IsToken(entry.substr(2 + name.size(), 16)) &&
         entry.substr(entry.size() - kEnd.size()) == kEnd;
}
// A holder's temporary files: ".NAME.TOKEN.tmp", ".NAME.TOKEN.K.tmp" (K from 1).
bool IsHolderTemp(std::string_view entry, std::string_view name) {
  if (IsTempOf(entry, name)) return true;
  size_t head = name.size() + 2;
  return entry.size() == head + 16 + 6 && entry.substr(0, head - 1) == "." + std::string(name) &&
         entry[head - 1] == '.' && IsToken(entry.substr(head, 16)) && entry[head + 16] == '.' &&
         entry[head + 17] >= '1' && entry[head + 17] <= '9' && entry.substr(head + 18) == ".tmp";
}
void RemoveStaleTemps(const std::string& dir, const std::string& name, time_t now) {
  DIR* d = opendir(dir.c_str());
  if (!d) return;
  time_t bound = bounds().staleMs / 1000;
  while (dirent* e = readdir(d)) {
    if (!IsTempOf(e->d_name, name)) continue;
    std::string path = dir + "/" + e->d_name;
    struct stat st;
    if (lstat(path.c_str(), &st) == 0 && (st.st_mtime < now - bound || st.st_mtime > now + bound))
      unlink(path.c_str());
  }
  closedir(d);
}

// The fields of a lock's content: "host pid time token serial".
std::string Field(const std::string& content, int index) {
  size_t at = 0;
  for (int i = 0; i < index; ++i) {
    at = content.find(' ', at);
    if (at == std::string::npos) return "";
    ++at;
  }
  size_t end = content.find_first_of(" \n", at);
  return content.substr(at, end == std::string::npos ? std::string::npos : end - at);
}

// Folders this process found without hard links: their locks are folders from the start.
std::vector<std::string>& FoldersWithoutLinks() {
  static std::vector<std::string> folders;
  return folders;
}

}  // namespace

// The lock of one file: ".NAME.lck" beside it, and the names that go with it.
class Lock {
 public:
  // `dir` holds the file `name` (as the file system names them).
  Lock(const std::string& dir, const std::string& name)
      : dir_(dir), name_(name), path_(dir + "/." + name + ".lck"), fuse_(FuseFolder(dir)) {
    const auto& without = FoldersWithoutLinks();
    linkable_ = std::find(without.begin(), without.end(), dir_) == without.end();
  }
  ~Lock() { Release(); }

  UpdateResult Acquire(Wait& wait);
  void Release();
  // The lock in place is ours: not broken meanwhile by a waiter that took it as stale.
  bool Ours() const;
  // Rewrites the lease when due, so that a holder that works long is not taken as stale.
  void RenewIfDue();
  // The k-th temporary file of this holder.
  std::string TempName(int k) const { return TempOf(token_, k); }
  Wait& wait() { return *wait_; }

 private:
  std::string TempOf(const std::string& token, int k) const {
    return dir_ + "/." + name_ + "." + token + (k ? "." + std::to_string(k) : "") + ".tmp";
  }
  std::string Content() const;
  int TryCreate();
  int TakenOr(int err) const;
  bool HolderIsDead(const std::string& content) const;
  // A lock folder without its holder's file (`content` as read: empty).
  bool HolderlessFolder(const std::string& content) const;
  bool Break(const std::string& seen);
  bool Revoke(const std::string& content);
  void PutBack(const std::string& moved, const std::string& content);
  void RemoveMoved(const std::string& moved);
  // An SMB server refuses to move a folder while a client has a file in it open (the
  // holder's file, read by a waiter): EACCES, then.
  int FolderHeld() const { return linkable_ ? 0 : EACCES; }
  void Sweep();

  std::string dir_, name_, path_, token_;
  Wait* wait_ = nullptr;
  int serial_ = 0;
  long since_ = 0;
  Clock::time_point renewed_;
  bool held_ = false;
  bool fuse_ = false;
  bool linkable_ = true;  // the folder has hard links: the lock is a file, else a folder
};

std::string Lock::Content() const {
  char serial[16];
  std::snprintf(serial, sizeof serial, "%06d", serial_ % 1000000);
  return ThisHost() + " " + std::to_string(getpid()) + " " + std::to_string(since_) + " " +
         token_ + " " + serial + "\n";
}

// EEXIST when the lock's name is taken, else `err`: over SFTP a create or a link onto an
// existing name fails with a general failure (EPERM), not with EEXIST.
int Lock::TakenOr(int err) const {
  struct stat st;
  return err == EEXIST || lstat(path_.c_str(), &st) == 0 ? EEXIST : err;
}

// Puts our lock in place: 0, EEXIST while another one is there, or the error. The lock is
// written whole under a name of its own and then linked to the lock's name, so that no
// crash leaves a lock without its holder's name. Where the folder has no hard links (SMB)
// the lock is a folder made by mkdir, the one creation such a share makes exclusive on its
// server (two PCs' exclusive creates of one file through an SMB client over FUSE may both
// succeed), with the holder's name written in it right after; a lock folder found without
// it is judged by its age.
int Lock::TryCreate() {
  const std::string mine = Content();
  if (linkable_) {
    std::string temp = path_ + "." + token_ + ".tmp";
    int fd = SYS(open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | kFlags, 0644));
    if (fd < 0) return errno;
    bool ok = WriteAll(fd, mine);
    ok = SYS(close(fd)) == 0 && ok;
    int err = ok ? 0 : errno ? errno : EIO;
    // Our name removed by a holder's clean-up before the link: simply tried again.
    if (ok && SYS(link(temp.c_str(), path_.c_str())) != 0) err = errno == ENOENT ? EEXIST : TakenOr(errno);
    bool noLinks = err == EPERM || err == ENOSYS || err == EOPNOTSUPP || err == EMLINK;
    if (noLinks) {
      // Over SFTP a link onto a name that was there a moment ago fails the same way: the
      // folder is taken as one without links only when a link to a free name of our own
      // fails too.
      std::string probe = path_ + "." + token_ + ".broken";
      if (link(temp.c_str(), probe.c_str()) == 0) {
        unlink(probe.c_str());
        noLinks = false;
        err = EEXIST;
      }
    }
    // Left behind, it would stay until the next holder's sweep.
    Retrying(*wait_, [&] { return unlink(temp.c_str()) == 0 ? 0 : errno; }, 0, fuse_);
    if (err == EEXIST) {
      // Linked all the same, when the answer of a network file system was lost.
      std::string content;
      int readErr = 0;
      if (ReadSmall(path_, content, readErr) && content == mine) return 0;
    }
    if (!noLinks) return err;
    linkable_ = false;
    FoldersWithoutLinks().push_back(dir_);
  }
  // Over SFTP a general failure (EPERM) is what an existing name gives, also when the
  // holder has removed its lock by the time we look: tried again, within the wait.
  if (SYS(mkdir(path_.c_str(), 0777)) != 0) return errno == EPERM ? EEXIST : TakenOr(errno);
  // Whoever may write in the class folder may break the lock, and so empty it.
  struct stat folder, lock;
  if (stat(dir_.c_str(), &folder) == 0 && lstat(path_.c_str(), &lock) == 0 &&
      S_ISDIR(lock.st_mode) && (folder.st_mode & ~lock.st_mode & (S_IWGRP | S_IWOTH)))
    chmod(path_.c_str(), (lock.st_mode | (folder.st_mode & (S_IWGRP | S_IWOTH))) & 07777);
  const std::string holder = path_ + "/" + kHolder;
  int fd = SYS(open(holder.c_str(), O_WRONLY | O_CREAT | O_EXCL | kFlags, 0644));
  if (fd < 0) {
    int err = errno;
    // Not ours any more when another run's holder's file is there (we were so slow that
    // our folder was broken and made again); an empty folder of ours is removed.
    if (err != EEXIST) rmdir(path_.c_str());
    return err;
  }
  bool ok = WriteAll(fd, mine);
  ok = SYS(close(fd)) == 0 && ok;
  if (ok) return 0;
  int err = errno ? errno : EIO;
  unlink(holder.c_str());
  rmdir(path_.c_str());
  return err;
}

UpdateResult Lock::Acquire(Wait& wait) {
  wait_ = &wait;
  token_ = Token();
  serial_ = 0;
  since_ = long(time(nullptr));
  std::string seen;
  auto seenSince = Clock::now();
  bool seenOnce = false;
  bool lockMet = false;  // another's lock was in the way at least once
  int pauseUs = 500;
  bounds().last.holderHere = false;
  for (;;) {
    int made = TryCreate();
    if (made == 0) {
      held_ = true;
      renewed_ = Clock::now();
      Sweep();
      return UpdateResult::Ok;
    }
    if (made == EACCES || made == EPERM || made == EROFS) return UpdateResult::Refused;
    // Over SMB an exclusive create meeting a lock that another client removed while a
    // third still has it open fails with ENOENT, or EIO from the FUSE client, as long as it
    // stays open: tried again within the wait, while the folder is there.
    struct stat folder;
    if ((made == ENOENT || (made == EIO && FuseFolder(dir_))) &&
        stat(dir_.c_str(), &folder) == 0 && S_ISDIR(folder.st_mode)) {
      // A client that gave nothing but EIO for the whole wait is failing, not kept out by
      // another holder: the pupil is told the file could not be written.
      if (!wait.Pause(pauseUs))
        return made == EIO && !lockMet ? UpdateResult::WriteFailed : UpdateResult::Busy;
      continue;
    }
    if (made != EEXIST) return UpdateResult::WriteFailed;
    lockMet = true;
    std::string content;
    int err = 0;
    if (!ReadSmall(path_, content, err)) {
      // Released meanwhile; within the wait, since over SFTP a create refused for any
      // reason looks like a lock in the way.
      if (err == ENOENT) {
        if (wait.Over()) return UpdateResult::Busy;
        continue;
      }
      content = "?";  // a link or something unreadable: judged by its age only
    }
    bounds().last.holderHere = content.compare(0, ThisHost().size() + 1, ThisHost() + " ") == 0;
    auto now = Clock::now();
    bool broken = false;
    if (HolderIsDead(content)) {
      broken = Break(content);
    } else if (!seenOnce || content != seen) {
      seen = content;
      seenSince = now;
      seenOnce = true;
    } else if (int bound = HolderlessFolder(content) ? std::min(bounds().staleMs, kHolderlessMs)
                                                      : bounds().staleMs;
               now - seenSince >= milliseconds(bound)) {
      broken = Break(content);
      seenOnce = false;
    }
    if (wait.Over()) return UpdateResult::Busy;
    if (broken) continue;
    wait.Pause(pauseUs);
  }
}

bool Lock::HolderlessFolder(const std::string& content) const {
  struct stat st;
  return content.empty() && lstat(path_.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool Lock::HolderIsDead(const std::string& content) const {
  const std::string& host = ThisHost();
  if (host.find('/') == std::string::npos) return false;  // no boot id: judged by age alone
  if (content.compare(0, host.size() + 1, host + " ") != 0) return false;
  long pid = std::strtol(content.c_str() + host.size() + 1, nullptr, 10);
  // Our own pid: updates of a process follow one another, so it is one whose release failed.
  return pid > 0 && (pid == getpid() || (kill(pid_t(pid), 0) != 0 && errno == ESRCH));
}

// Deletes the temporary files of the holder of a lock, so that its rename, if it is frozen
// before it, fails instead of replacing a save made after it. False when one of them could
// not be deleted (held open elsewhere to the end of the wait, no right): the lock may then
// not be taken from it.
bool Lock::Revoke(const std::string& content) {
  std::string token = Field(content, 3);
  if (!IsToken(token)) return true;  // no holder's name: it has no temporary file of ours
  for (int k = 0; k < kMaxStaged; ++k) {
    int err = Retrying(*wait_, [&] { return Unlink(TempOf(token, k)); }, 0, fuse_);
    if (err != 0 && err != ENOENT) return false;
  }
  return true;
}

// Puts back a lock moved away by mistake, unless another one has taken its place. One whose
// content could not be read ("?") is moved back where no link can put it back.
void Lock::PutBack(const std::string& moved, const std::string& content) {
  struct stat st;
  bool folder = lstat(moved.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
  if (!folder && linkable_ && SYS(link(moved.c_str(), path_.c_str())) == 0) return;
  if (content == "?") {
    // Where the file system can, without replacing a lock made meanwhile.
    if (SYS(renameat2(AT_FDCWD, moved.c_str(), AT_FDCWD, path_.c_str(), RENAME_NOREPLACE)) == 0 ||
        errno == EEXIST || errno == ENOTEMPTY)
      return;
    if (lstat(path_.c_str(), &st) != 0 && errno == ENOENT) SYS(rename(moved.c_str(), path_.c_str()));
    return;
  }
  // Made again with its content, exclusively, in the form this folder's locks take.
  std::string file = path_;
  if (!linkable_) {
    if (SYS(mkdir(path_.c_str(), 0777)) != 0) return;
    file = path_ + "/" + kHolder;
  }
  int fd = SYS(open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | kFlags, 0644));
  if (fd >= 0) {
    bool ok = WriteAll(fd, content);
    if (SYS(close(fd)) == 0 && ok) return;
    unlink(file.c_str());
  }
  if (!linkable_) rmdir(path_.c_str());
}

// Removes a lock moved out of the way under a name of its own: a folder and its holder's
// file, or an older program's file or a link (never followed).
void Lock::RemoveMoved(const std::string& moved) {
  int err = Retrying(*wait_, [&] { return unlink(moved.c_str()) == 0 ? 0 : errno; }, 0, fuse_);
  struct stat st;
  if ((err != EISDIR && err != EPERM) || lstat(moved.c_str(), &st) != 0 || !S_ISDIR(st.st_mode))
    return;
  const std::string holder = moved + "/" + kHolder;
  Retrying(*wait_, [&] { return unlink(holder.c_str()) == 0 ? 0 : errno; }, 0, fuse_);
  // A FUSE mount keeps a removed file that one of its clients still reads, hidden in the
  // folder, until that client closes it: a moment.
  for (int tries = 0; tries < 40; ++tries) {
    if (rmdir(moved.c_str()) == 0 || (errno != ENOTEMPTY && errno != EEXIST && errno != EBUSY)) return;
    std::this_thread::sleep_for(milliseconds(5));
  }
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
  if (!Revoke(seen)) return false;
  std::string moved = path_ + "." + Token() + ".broken";
  int err = Retrying(*wait_, [&] { return Rename(path_, moved); }, FolderHeld(), fuse_);
  if (err != 0) return err == ENOENT;
  std::string content;
  if (!ReadSmall(moved, content, readErr)) {
    if (readErr == ENOENT) return true;  // cleaned away meanwhile
    content = "?";                       // not shown to be the stale one: it goes back
  }
  if (content != seen) {
    Revoke(content);
    PutBack(moved, content);
  }
  RemoveMoved(moved);
  return true;
}

// What earlier holders left, of any date: their temporary files (revoked: a holder whose
// lock we now hold may not commit), moved locks and lock names of their own.
void Lock::Sweep() {
  DIR* d = opendir(dir_.c_str());
  if (!d) return;
  const std::string lck = "." + name_ + ".lck.";
  std::vector<std::string> leftovers;
  while (dirent* e = readdir(d)) {
    std::string_view entry = e->d_name;
    bool ofLock = entry.size() > lck.size() + 16 && entry.substr(0, lck.size()) == lck &&
                  IsToken(entry.substr(lck.size(), 16)) &&
                  (entry.substr(lck.size() + 16) == ".broken" || entry.substr(lck.size() + 16) == ".tmp");
    if ((IsHolderTemp(entry, name_) || ofLock) && entry.find(token_) == std::string_view::npos)
      leftovers.push_back(dir_ + "/" + e->d_name);
  }
  closedir(d);
  for (const std::string& path : leftovers) RemoveMoved(path);
}

bool Lock::Ours() const {
  if (!held_) return false;
  // A read refused for a moment (EIO of a reconnecting FUSE client) tells nothing: taken as
  // lost between two renames of one update, it would make that update put its first file
  // in place twice (a journal line written twice).
  std::string content;
  Retrying(*wait_, [&] {
    int err = 0;
    return ReadSmall(path_, content, err) ? 0 : err;
  }, 0, fuse_);
  return Field(content, 3) == token_;
}

void Lock::RenewIfDue() {
  if (!held_ || Clock::now() - renewed_ < milliseconds(bounds().staleMs / 4)) return;
  renewed_ = Clock::now();
  // Through a descriptor of the lock we read as ours: if it is moved away meanwhile, the
  // new serial goes with it, never into another holder's lock.
  int fd = -1;
  if (linkable_) {
    fd = SYS(open(path_.c_str(), O_RDWR | O_NONBLOCK | kFlags));
  } else {
    fd = SYS(open((path_ + "/" + kHolder).c_str(), O_RDWR | O_NONBLOCK | kFlags));
  }
  if (fd < 0) return;
  DropCachedPages(fd);
  char buf[512];
  ssize_t n = SYS(read(fd, buf, sizeof buf));
  if (n > 0 && Field(std::string(buf, size_t(n)), 3) == token_) {
    ++serial_;
    std::string mine = Content();
    if (SYS(pwrite(fd, mine.data(), mine.size(), 0)) != ssize_t(mine.size())) --serial_;
  }
  CloseQuietly(fd);
}

void Lock::Release() {
  if (!held_) return;
  held_ = false;
  fault::PauseAt(fault::Point::Release);
  // Moved to a name of our own first: only what is ours is deleted. A frozen holder whose
  // lock was broken may find another one's lock there.
  std::string moved = path_ + "." + token_ + ".broken";
  int calls = 0;
  int err = Retrying(*wait_, [&] { return ++calls, Rename(path_, moved); }, FolderHeld(), fuse_);
  // A try whose answer was lost (EIO) may have moved it all the same.
  struct stat st;
  if (err != 0 && !(err == ENOENT && calls > 1 && lstat(moved.c_str(), &st) == 0)) return;
  // Read back and removed without the fault seam: a clean-up, with nothing left to lose.
  std::string content;
  if (ReadSmall(moved, content, err, false) && Field(content, 3) != token_) {
    Revoke(content);
    PutBack(moved, content);
  }
  RemoveMoved(moved);
}

LockedFiles::~LockedFiles() {
  for (const Staged& s : staged_)
    if (!s.temp.empty()) unlink(s.temp.c_str());
}

UpdateResult LockedFiles::Read(std::string_view path, size_t maxBytes, std::string& bytes,
                               bool& exists) const {
  bytes.clear();
  std::string hostPath = HostPath(path);
  if (DirOf(hostPath) != dir_) return UpdateResult::Refused;
  Seen seen{hostPath};
  exists = true;
  // Over SMB, opening a file another client is replacing may fail for a moment.
  int fd = -1;
  const int openErr = Retrying(lock_.wait(), [&] {
    fd = SYS(open(hostPath.c_str(), O_RDWR | O_NONBLOCK | kFlags));
    return fd >= 0 ? 0 : errno;
  }, 0, FuseFolder(dir_));
  if (fd < 0) {
    if (openErr != ENOENT) {
      return openErr == EIO || openErr == ENOMEM || openErr == EMFILE || openErr == ENFILE
                 ? UpdateResult::ReadFailed
                 : UpdateResult::Refused;  // a link, a directory, no right to write
    }
    exists = false;
    seen_.push_back(seen);
    return UpdateResult::Ok;
  }
  struct stat st;
  UpdateResult result = UpdateResult::Ok;
  if (SYS(fstat(fd, &st)) != 0) result = UpdateResult::ReadFailed;
  else if (!S_ISREG(st.st_mode) || host::ReadOnlyFile(st)) result = UpdateResult::Refused;
  else if (ReadOpen(fd, maxBytes, bytes) != 0) result = UpdateResult::ReadFailed;
  CloseQuietly(fd);
  if (result != UpdateResult::Ok) {
    bytes.clear();
    return result;
  }
  seen.exists = true;
  seen.mode = unsigned(st.st_mode);
  seen.gid = unsigned(st.st_gid);
  seen_.push_back(seen);
  lock_.RenewIfDue();
  return UpdateResult::Ok;
}

UpdateResult LockedFiles::Replace(std::string_view path, std::string_view bytes) const {
  std::string target = HostPath(path);
  if (DirOf(target) != dir_ || staged_.size() >= size_t(kMaxStaged)) return UpdateResult::Refused;
  std::string temp = lock_.TempName(int(staged_.size()));
  // The mode comes from the umask, as for any new file, unless it replaces one.
  int fd = SYS(open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | kFlags, 0666));
  if (fd < 0)
    return errno == EACCES || errno == EPERM || errno == EROFS ? UpdateResult::Refused
                                                               : UpdateResult::WriteFailed;
  staged_.push_back({temp, target, std::string(bytes)});
  const Seen* seen = nullptr;
  for (const Seen& s : seen_)
    if (s.hostPath == target) seen = &s;
  KeepRights(fd, dir_, seen && seen->exists, seen ? seen->mode : 0, seen ? seen->gid : 0);
  bool ok = WriteAll(fd, bytes, [&] { lock_.RenewIfDue(); });
  ok = ok && (SYS(fsync(fd)) == 0 || Unsyncable(errno));
  ok = SYS(close(fd)) == 0 && ok;
  lock_.RenewIfDue();
  return ok ? UpdateResult::Ok : UpdateResult::WriteFailed;
}

// Puts the staged files in place. Busy: the lock was found lost, nothing put in place.
UpdateResult LockedFiles::Update(std::string_view path, size_t maxBytes,
                                 const std::function<bool(std::string&, bool)>& change) const {
  if (lost_) return UpdateResult::Busy;
  std::string bytes;
  bool exists = false;
  if (UpdateResult r = Read(path, maxBytes, bytes, exists); r != UpdateResult::Ok) return r;
  if (!change(bytes, exists)) return exists ? UpdateResult::Ok : UpdateResult::Missing;
  if (UpdateResult r = Replace(path, bytes); r != UpdateResult::Ok) return r;
  return Commit();
}

UpdateResult LockedFiles::Commit() const {
  if (lost_) return UpdateResult::Busy;
  if (staged_.empty()) return UpdateResult::Ok;
  Wait& wait = lock_.wait();
  for (size_t i = 0; i < staged_.size(); ++i) {
    lock_.RenewIfDue();
    if (!lock_.Ours()) return lost_ = true, UpdateResult::Busy;  // the caller merges again
    fault::PauseAt(fault::Point::Commit);
    // Over SMB a reader holding the file open makes the rename fail for a moment, and the
    // FUSE client may answer EIO (its reply lost: the rename may have been done).
    int calls = 0;
    int err = Retrying(wait, [&] { return ++calls, Rename(staged_[i].temp, staged_[i].target); },
                       EEXIST, FuseFolder(dir_));
    // A try that failed (EBUSY, EEXIST, EIO) may have been done all the same.
    if (err == ENOENT && calls > 1) {
      // Done by the try whose answer was lost, unless the file holds something else: a run
      // that took the lock revoked it. A file that cannot be read to tell is taken as done
      // (a revocation needs a holder frozen past the stale bound; saving twice is worse).
      std::string now;
      int readErr = EIO, pauseUs = 2000;
      for (int tries = 0; tries < kTransientTries && readErr != 0; ++tries) {
        readErr = ReadWholeFile(staged_[i].target, staged_[i].bytes.size(), now);
        if (readErr != 0 && !wait.Pause(pauseUs)) break;
      }
      if (readErr != 0 || now == staged_[i].bytes) err = 0;
    }
    if (err == ENOENT) return lost_ = true, UpdateResult::Busy;  // revoked by a run that took the lock
    if (err != 0) return UpdateResult::WriteFailed;
    staged_[i].temp.clear();
  }
  staged_.clear();
  // The rename itself must reach the disk before the result counts as saved; a failure
  // is tried again before it is told as a doubt.
  for (int tries = 0;; ++tries) {
    int dfd = SYS(open(dir_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    bool ok = dfd >= 0 && (SYS(fsync(dfd)) == 0 || Unsyncable(errno));
    if (dfd >= 0) CloseQuietly(dfd);
    if (ok) return UpdateResult::Ok;
    if (tries == 2) return UpdateResult::Unsure;
    std::this_thread::sleep_for(milliseconds(20));
  }
}

UpdateResult UnderLock(std::string_view lockedPath,
                       const std::function<UpdateResult(LockedFiles&)>& work) {
  std::string hostTarget = HostPath(lockedPath);
  std::string dir = DirOf(hostTarget);
  // Named as given, not as found on disk, so that every writer takes the same lock.
  PathParts parts = SplitPath(lockedPath);
  std::string name = cp437::ToUtf8(parts.name + parts.ext);
  Wait wait;
  UpdateResult result = UpdateResult::Busy;
  for (int round = 0; round < kMaxRounds; ++round) {
    Lock lock(dir, name);
    result = lock.Acquire(wait);
    if (result != UpdateResult::Ok) break;
    fault::PauseAt(fault::Point::Locked);
    LockedFiles files(lock, dir);
    result = work(files);
    if (result == UpdateResult::Ok) result = files.Commit();
    // The lock was found lost before the last file was put in place: again, afresh.
    if (!files.lost_ || wait.Over()) break;
  }
  bounds().last.waited = wait.Seconds();
  if (bounds().last.waited > bounds().longestWait) bounds().longestWait = bounds().last.waited;
  return result;
}

UpdateResult UpdateFile(std::string_view path, size_t maxBytes,
                        const std::function<bool(std::string& bytes, bool exists)>& change) {
  return UnderLock(path, [&](LockedFiles& files) {
    std::string bytes;
    bool exists = false;
    if (UpdateResult r = files.Read(path, maxBytes, bytes, exists); r != UpdateResult::Ok) return r;
    if (!change(bytes, exists)) return exists ? UpdateResult::Ok : UpdateResult::Missing;
    return files.Replace(path, bytes);
  });
}

UpdateResult WithLockOf(std::string_view path,
                        const std::function<UpdateResult(const LockedFiles&)>& work) {
  return UnderLock(path, [&](LockedFiles& files) { return work(files); });
}

int ReadWholeFile(const std::string& hostPath, size_t maxBytes, std::string& bytes) {
  bytes.clear();
  int fd = open(hostPath.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) return errno;
  struct stat st;
  int err = 0;
  if (fstat(fd, &st) != 0) err = errno;
  else if (S_ISDIR(st.st_mode)) err = EISDIR;
  else if (st.st_size >= 0 && size_t(st.st_size) > maxBytes) err = EFBIG;
  else err = ReadOpen(fd, maxBytes, bytes);
  close(fd);
  if (err) bytes.clear();
  return err;
}

namespace detail {

UpdateResult StartReplacing(const std::string& hostTarget, std::string_view bytes, PendingReplace& p) {
  std::string dir = DirOf(hostTarget), name = NameOf(hostTarget);
  std::string temp;
  int fd = -1;
  for (int attempt = 0; attempt < 4 && fd < 0; ++attempt) {
    temp = dir + "/." + name + "." + Token() + ".tmp";
    fd = SYS(open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | kFlags, 0666));
    if (fd < 0 && errno != EEXIST)
      return errno == EACCES || errno == EPERM || errno == EROFS ? UpdateResult::Refused
                                                                 : UpdateResult::WriteFailed;
  }
  if (fd < 0) return UpdateResult::WriteFailed;
  struct stat old;
  bool replacing = lstat(hostTarget.c_str(), &old) == 0 && S_ISREG(old.st_mode);
  KeepRights(fd, dir, replacing, replacing ? unsigned(old.st_mode) : 0,
             replacing ? unsigned(old.st_gid) : 0);
  if (!WriteAll(fd, bytes)) {
    SYS(close(fd));
    unlink(temp.c_str());
    return UpdateResult::WriteFailed;
  }
  // The disk starts on it while the caller makes the next file.
  sync_file_range(fd, 0, 0, SYNC_FILE_RANGE_WRITE);
  p = {std::move(temp), hostTarget, fd};
  return UpdateResult::Ok;
}

UpdateResult FinishReplacing(PendingReplace& p) {
  struct stat st {};
  bool ok = SYS(fsync(p.fd)) == 0 || Unsyncable(errno);
  ok = ok && SYS(fstat(p.fd, &st)) == 0;
  ok = SYS(close(p.fd)) == 0 && ok;
  p.fd = -1;
  if (ok) RemoveStaleTemps(DirOf(p.target), NameOf(p.target), st.st_mtime);
  if (!ok || SYS(rename(p.temp.c_str(), p.target.c_str())) != 0) {
    unlink(p.temp.c_str());
    return UpdateResult::WriteFailed;
  }
  return UpdateResult::Ok;
}

UpdateResult SyncFolder(const std::string& dir) {
  int dfd = SYS(open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (dfd < 0) return UpdateResult::Unsure;
  bool ok = SYS(fsync(dfd)) == 0 || Unsyncable(errno);
  CloseQuietly(dfd);
  return ok ? UpdateResult::Ok : UpdateResult::Unsure;
}

UpdateResult WriteReplacing(const std::string& hostTarget, std::string_view bytes) {
  PendingReplace pending;
  if (UpdateResult r = StartReplacing(hostTarget, bytes, pending); r != UpdateResult::Ok) return r;
  if (UpdateResult r = FinishReplacing(pending); r != UpdateResult::Ok) return r;
  return SyncFolder(DirOf(hostTarget));
}

}  // namespace detail

void SetLockBounds(int waitMs, int staleMs) {
  bounds().waitMs = waitMs;
  bounds().staleMs = staleMs;
}

void SetWaitNotice(std::function<void()> notice) { bounds().notice = std::move(notice); }

const UpdateReport& LastUpdate() { return bounds().last; }

double LongestLockWait() { return bounds().longestWait; }

}  // namespace dos
