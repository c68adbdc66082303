#include "platform/dos/handles.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <climits>
#include <string>
#include <thread>
#include <vector>

#include "platform/dos/errors.h"
#include "platform/dos/file_time.h"
#include "platform/dos/host.h"
#include "platform/dos/paths.h"

namespace dos {
namespace {

constexpr int kFirstHandle = 5;  // 0-4 are DOS's standard devices
// O_NONBLOCK matters only while opening; Adopt clears it again. O_CLOEXEC keeps the descriptor out
// of programs we start, and O_NOCTTY keeps a terminal from becoming our controlling one.
constexpr int kOpenFlags = O_CLOEXEC | O_NOCTTY | O_NONBLOCK;  // a FIFO must not block us

// Indexed by handle and grown only by Adopt, so it may be shorter than a handle that a caller
// passes.
std::vector<bool>& OpenHandles() {
  static std::vector<bool> open;
  return open;
}

bool Known(Handle handle) {
  auto& open = OpenHandles();
  // The length is tested first: indexing past the end of the vector would be undefined.
  return handle < open.size() && open[handle];
}

// A handle of ours that the system calls bad was opened for the other direction: DOS
// refuses that access.
int TransferError(int err) { return err == EBADF ? kAccessDenied : FromErrno(err); }

// Takes a freshly opened descriptor over as a handle, or closes it.
int Adopt(int fd, bool writing, Handle& handle) {
  // Asks about the descriptor, not the path, so the answer concerns the very file that was opened.
  struct stat st;
  int code = kOk;
  if (fstat(fd, &st) != 0) code = FromErrno(errno);
  else if (S_ISDIR(st.st_mode) || S_ISFIFO(st.st_mode) || S_ISSOCK(st.st_mode))
    code = kAccessDenied;
  else if (writing && host::ReadOnlyFile(st))
    code = kAccessDenied;
  // With standard input closed, for example, open may return 0. The duplicate gets the lowest free
  // number from 5 up and stays close-on-exec. If that fails, fd becomes -1 and the cleanup below
  // has nothing left to close.
  if (code == kOk && fd < kFirstHandle) {
    int moved = fcntl(fd, F_DUPFD_CLOEXEC, kFirstHandle);
    if (moved < 0) code = FromErrno(errno);
    close(fd);
    fd = moved;
  }
  // A Handle has 16 bits: descriptor 65536 would turn into handle 0.
  if (code == kOk && fd > 0xFFFF) code = kTooManyOpenFiles;
  if (code != kOk) {
    if (fd >= 0) close(fd);
    return code;
  }
  // Later reads and writes must wait for their data instead of failing with EAGAIN.
  fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  auto& open = OpenHandles();
  // Descriptor 7 needs 8 entries; the ones added in between start as false, that is, not ours.
  if (size_t(fd) >= open.size()) open.resize(size_t(fd) + 1);
  open[size_t(fd)] = true;
  handle = Handle(fd);
  return kOk;
}

}  // namespace

int Open(std::string_view path, Access access, Handle& handle) {
  // A failed call leaves 0, which Known refuses because Adopt marks nothing below 5.
  handle = 0;
  int mode;
  switch (access) {
    case Access::Read: mode = O_RDONLY; break;
    case Access::Write: mode = O_WRONLY; break;
    case Access::ReadWrite: mode = O_RDWR; break;
    default: return kInvalidAccessCode;
  }
  std::string hostPath = HostPath(path);
  int fd = open(hostPath.c_str(), mode | kOpenFlags);
  if (fd < 0) return host::ErrorFor(errno, hostPath);
  return Adopt(fd, access != Access::Read, handle);
}

int OpenShared(std::string_view path, Access access, Handle& handle) {
  // Through a FUSE client (smbnetfs) the refusal lasts as long as another client reads the
  // file, or this one reconnects to the server: up to seconds under load.
  struct statfs fs;
  std::string dir = HostPath(path);
  dir.resize(dir.rfind('/') + 1);
  const bool fuse = statfs(dir.c_str(), &fs) == 0 && static_cast<unsigned long>(fs.f_type) == 0x65735546UL;
  const auto start = std::chrono::steady_clock::now();
  for (;;) {
    int got = Open(path, access, handle);
    bool passing = got == kFileNotFound || got == kAccessDenied || got == kGeneralFailure;
    // A missing file (a new pupil) is not waited for long.
    auto bound = std::chrono::milliseconds(fuse && got != kFileNotFound ? 3000 : 90);
    if (!passing || std::chrono::steady_clock::now() - start >= bound) return got;
    std::this_thread::sleep_for(std::chrono::milliseconds(fuse ? 10 : 30));
  }
}

int Create(std::string_view path, Handle& handle) {
  handle = 0;
  std::string hostPath = HostPath(path);
  // A failing stat is no error here: the file may just not exist yet, and open below reports real
  // trouble.
  struct stat st;
  // Checked before opening: O_TRUNC would empty a read-only file for a privileged user.
  if (stat(hostPath.c_str(), &st) == 0 && (S_ISDIR(st.st_mode) || host::ReadOnlyFile(st)))
    return kAccessDenied;
  // The process's umask still takes permissions away from 0666.
  int fd = open(hostPath.c_str(), O_RDWR | O_CREAT | O_TRUNC | kOpenFlags, 0666);
  if (fd < 0) return host::ErrorFor(errno, hostPath);
  return Adopt(fd, true, handle);
}

int Close(Handle handle) {
  if (!Known(handle)) return kInvalidHandle;
  // The mark goes before the close, so the handle is refused afterwards even if close reports an
  // error. On Linux the descriptor is released even on EINTR; a second close could hit a file
  // opened meanwhile.
  OpenHandles()[handle] = false;
  return close(handle) == 0 || errno == EINTR ? kOk : FromErrno(errno);
}

int Read(Handle handle, void* buffer, uint32_t count, uint32_t& done) {
  done = 0;
  if (!Known(handle)) return kInvalidHandle;
  auto* p = static_cast<char*>(buffer);
  // One read may deliver less than asked. Asking 10 bytes of a 3-byte file gives 3, then 0 for the
  // end: done is 3 and the result kOk.
  while (done < count) {
    ssize_t n = read(handle, p + done, count - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return TransferError(errno);
    if (n == 0) break;
    done += uint32_t(n);
  }
  return kOk;
}

int Write(Handle handle, const void* buffer, uint32_t count, uint32_t& done) {
  done = 0;
  if (!Known(handle)) return kInvalidHandle;
  auto* p = static_cast<const char*>(buffer);
  // A count of 0 never reaches the system, so it leaves the file's length alone; Truncate is the
  // call that cuts.
  while (done < count) {
    ssize_t n = write(handle, p + done, count - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return TransferError(errno);
    // No progress without an error would otherwise repeat this loop forever.
    if (n == 0) return kWriteFault;
    done += uint32_t(n);
  }
  return kOk;
}

int Seek(Handle handle, int32_t offset, Origin origin, int32_t& position) {
  if (!Known(handle)) return kInvalidHandle;
  int whence = origin == Origin::Start ? SEEK_SET : origin == Origin::Current ? SEEK_CUR : SEEK_END;
  off_t at = lseek(handle, off_t(offset), whence);
  // lseek answers EINVAL when the resulting position would be negative.
  if (at < 0) return errno == EINVAL ? kSeekError : FromErrno(errno);
  if (at > INT32_MAX) return kSeekError;
  position = int32_t(at);
  return kOk;
}

int Truncate(Handle handle) {
  if (!Known(handle)) return kInvalidHandle;
  // Moving by 0 from the current position only asks where it is. At position 5 of a 10-byte file,
  // the first 5 bytes remain.
  off_t at = lseek(handle, 0, SEEK_CUR);
  if (at < 0) return FromErrno(errno);
  return ftruncate(handle, at) == 0 ? kOk : FromErrno(errno);
}

int FileSize(Handle handle, int32_t& size) {
  if (!Known(handle)) return kInvalidHandle;
  struct stat st;
  if (fstat(handle, &st) != 0) return FromErrno(errno);
  size = host::SizeOf(st);
  return kOk;
}

int GetFileTime(Handle handle, uint32_t& packed) {
  if (!Known(handle)) return kInvalidHandle;
  struct stat st;
  if (fstat(handle, &st) != 0) return FromErrno(errno);
  packed = PackSystemTime(st.st_mtime);
  return kOk;
}

int SetFileTime(Handle handle, uint32_t packed) {
  if (!Known(handle)) return kInvalidHandle;
  // Entry 0 is the access time and entry 1 the modification time; both get the same whole second.
  timespec times[2];
  times[0].tv_sec = times[1].tv_sec = SystemTimeOf(packed);
  times[0].tv_nsec = times[1].tv_nsec = 0;
  return futimens(handle, times) == 0 ? kOk : FromErrno(errno);
}

}  // namespace dos
