// Read-modify-write of small files that several programs share, on this PC and on other
// PCs using the same folder over a network file system (a class's score files and their
// journals), on file systems with or without hard links and atomic exchange (a local disk,
// sshfs, SMB through a FUSE client).
//
// Lock. An update runs under a lock beside the file (".NAME.lck"), put in place by a call
// that fails when the name is taken, on the server itself: a link of a file written whole
// where the folder has hard links, else a mkdir (then the holder's file goes in it). An
// exclusive create is not enough: through an SMB client over FUSE two PCs' exclusive
// creates of one file may both succeed. It holds "host/boot pid time token serial": the
// holder rewrites the serial while it works (a lease), and a waiter breaks a lock only
// once it has not changed for the stale bound (a lock folder still without its holder's
// file too), measured on the waiter's own clock (so clocks of other PCs never matter), or
// at once when its holder is known dead (this very boot of this PC, no such process).
//
// Fenced commit. The new content goes to a temporary file named after the holder's token
// (".NAME.TOKEN.tmp", created exclusively without following links, synced), then renamed
// over the file; the folder is synced. A rename and an unlink of one name are each atomic
// on the server, so the temporary file is the fence: whoever breaks a lock first deletes
// that holder's temporary files by name, and a new holder deletes every temporary file of
// the name. A holder frozen anywhere (a laptop closed, a stalled PC) either renamed before
// the breaker looked (the breaker then reads that save and builds on it) or finds its
// temporary file gone: its rename fails, it learns that it lost the lock, and it reads and
// merges again under a fresh lock (the caller's change is run again), or, past the wait,
// the caller is told. Nothing needs a hard link, an exchange or a clock shared by PCs.
//
// Release. The holder moves the lock to a name of its own and deletes it only when what it
// moved is its own; a lock moved by mistake (its own was broken while it was frozen, and
// another run took the lock) has its holder's temporary files revoked and is put back, so
// that holder merges again instead of saving beside a third run.
//
// Reads. A network mount may cache a file's size and pages after another PC replaced it:
// cached pages are dropped, and a read whose end does not match the size the file system
// gives afterwards (a read reaching a stale cached end makes FUSE ask the server) is read
// again, then refused.
// Nothing above the caller's bound is ever held in memory.
//
// Over SMB a client holding a file open makes a rename over it or its removal fail (EBUSY,
// EEXIST), or the move of a lock folder with a file open in it (EACCES): those are tried
// again within the wait. A file that is itself a link is not
// written (Refused). A replaced file keeps its mode and, where the saver may, its group; a
// new file in a set-gid folder gets the folder's group, and group write when the folder
// has it.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace dos {

enum class UpdateResult {
  Ok,           // the new content is in place, or the files were left as they were when asked
  Busy,         // the lock could not be had within the wait: nothing was read or written
  Missing,      // there is no such file (and the change made none)
  Refused,      // a link, directory, device or read-only file, or a folder we cannot write
  ReadFailed,   // the file could not be read whole (read error, larger than the bound)
  WriteFailed,  // the new content could not be written or put in place: the file is as it was
  Unsure,       // the new content was put in place but the folder's sync kept failing: it
                // may not survive a power cut
};

class Lock;

// What `work` may do under the lock (UnderLock).
class LockedFiles {
 public:
  // A file of the locked file's folder, read fresh: `exists` false and no bytes when there
  // is none. ReadFailed above `maxBytes` (nothing more than that is read), Refused for a
  // link, a directory or a file this user cannot write.
  UpdateResult Read(std::string_view path, size_t maxBytes, std::string& bytes,
                    bool& exists) const;
  // Stages the whole new content of a file of that folder: written to its temporary file and
  // synced now, put in place when `work` answers Ok, in the order staged.
  UpdateResult Replace(std::string_view path, std::string_view bytes) const;
  // UpdateFile of `path` under the lock already held: read, changed and put in place at once
  // (with what was staged before it).
  UpdateResult Update(std::string_view path, size_t maxBytes,
                      const std::function<bool(std::string& bytes, bool exists)>& change) const;

 private:
  friend UpdateResult UnderLock(std::string_view, const std::function<UpdateResult(LockedFiles&)>&);
  // A file read under the lock: a new content keeps its mode and group.
  struct Seen {
    std::string hostPath;
    bool exists = false;
    unsigned mode = 0, gid = 0;
  };
  struct Staged {
    std::string temp, target, bytes;
  };
  LockedFiles(Lock& lock, std::string dir) : lock_(lock), dir_(std::move(dir)) {}
  ~LockedFiles();
  UpdateResult Commit() const;

  Lock& lock_;
  std::string dir_;
  // What this run of `work` read and staged; `lost` once the lock was found taken.
  mutable std::vector<Seen> seen_;
  mutable std::vector<Staged> staged_;
  mutable bool lost_ = false;
};

// Runs `work` under the lock of `lockedPath` (a code page 437 path; an existing file is
// found whatever its case). When the lock turns out lost at the commit, nothing of that run
// is put in place and `work` runs again under a fresh lock, from what it reads then: it
// must never stage bytes read in an earlier run. An answer of `work` other than Ok ends the
// update with that answer, nothing replaced.
UpdateResult UnderLock(std::string_view lockedPath,
                       const std::function<UpdateResult(LockedFiles&)>& work);

// UnderLock for work that only uses Update (each file put in place as it is changed).
UpdateResult WithLockOf(std::string_view path,
                        const std::function<UpdateResult(const LockedFiles&)>& work);

// `change` is given the file's bytes (`exists` false and no bytes when there is no file)
// and answers true to replace the file with the bytes as it left them, false to leave
// everything as it is. It may be called more than once (see UnderLock). `path` is a code
// page 437 path; an existing file is found whatever its case and replaced under the name
// it has.
UpdateResult UpdateFile(std::string_view path, size_t maxBytes,
                        const std::function<bool(std::string& bytes, bool exists)>& change);

// The bounds, in milliseconds: the longest wait for the lock (15 000, or the environment's
// SUITE_LOCK_WAIT) and the age at which an unchanging lock is taken as left by a crash or a
// frozen holder (10 000). For tests and benchmarks.
void SetLockBounds(int waitMs, int staleMs);

// Called once in an update that has waited about a second for its lock (or for a file
// another client holds open), so that the user sees why nothing moves; nullptr: none.
void SetWaitNotice(std::function<void()> notice);

// The last update of this process: how long it waited, and whether a lock that kept it
// waiting to the end (Busy) was held by this PC (this very boot) rather than another one.
struct UpdateReport {
  double waited = 0;
  bool holderHere = false;
};
const UpdateReport& LastUpdate();

// The longest time this process waited for a lock, in seconds.
double LongestLockWait();

// The whole content of a file, read fresh as above, into `bytes`: 0, the errno of the
// failure, or EFBIG when it is larger than `maxBytes` (then nothing beyond the bound is
// read). The file is open only while it is read.
int ReadWholeFile(const std::string& hostPath, size_t maxBytes, std::string& bytes);

namespace detail {
// Writes `bytes` to a fresh temporary file beside hostTarget and renames it over it, with
// no lock (a file only this user writes). The results are those of UpdateFile.
UpdateResult WriteReplacing(const std::string& hostTarget, std::string_view bytes);

// WriteReplacing in its three steps, for several files replaced at once: the disk is then
// waited for once for all of them. Start writes the temporary file and starts its writing to
// the disk (it stays open); Finish syncs it and renames it over the target (Ok), or takes it
// away; SyncFolder makes the renames of a folder last.
struct PendingReplace {
  std::string temp, target;
  int fd = -1;
};
UpdateResult StartReplacing(const std::string& hostTarget, std::string_view bytes, PendingReplace& pending);
UpdateResult FinishReplacing(PendingReplace& pending);
UpdateResult SyncFolder(const std::string& hostDir);
}  // namespace detail

}  // namespace dos
