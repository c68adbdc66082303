// Read-modify-write of a small file that several programs share, on this PC and on other
// PCs using the same folder over a network file system (a class's score files).
//
// The update runs under a lock file beside the file (".NAME.lck"), made by an exclusive
// create, which every network file system carries; it holds "host/boot pid time token". A
// lock is broken when its holder is known dead (this very boot of this PC, no such process)
// or when it has not changed for the stale bound, measured on the waiter's own clock (so
// clocks of other PCs never matter); no honest update holds it for more than a fraction of
// a second.
//
// The new content goes to a temporary file of a unique name in the same folder, created
// exclusively without following links, synced, renamed over the file, and the folder
// synced: the file is always either the old one or the new one, and no link planted at a
// name of the update makes it write outside the folder. A file that is itself a link is
// not written (Refused).
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <utility>

namespace dos {

enum class UpdateResult {
  Ok,           // the new content is in place, or the file was left as it was when asked
  Busy,         // the lock could not be had within the wait: nothing was read or written
  Missing,      // there is no such file (and the change made none)
  Refused,      // a link, directory, device or read-only file, or a folder we cannot write
  ReadFailed,   // the file could not be read whole (read error, larger than the bound)
  WriteFailed,  // the new content could not be written or put in place; the file is as it
                // was, except after a failed sync of the folder (it may then be the new one)
};

// `change` is given the file's bytes (`exists` false and no bytes when there is no file)
// and answers true to replace the file with the bytes as it left them, false to leave
// everything as it is. `path` is a code page 437 path; an existing file is found whatever
// its case and replaced under the name it has.
UpdateResult UpdateFile(std::string_view path, size_t maxBytes,
                        const std::function<bool(std::string& bytes, bool exists)>& change);

// The files a holder of a lock may change while it holds it (see WithLockOf).
class LockedFiles {
 public:
  explicit LockedFiles(std::function<bool()> stillOurs) : stillOurs_(std::move(stillOurs)) {}
  // UpdateFile of `path` (any file of the same folder, or the locked file itself), under
  // the lock already held: the same reading, writing and answers, without locking again.
  UpdateResult Update(std::string_view path, size_t maxBytes,
                      const std::function<bool(std::string& bytes, bool exists)>& change) const;

 private:
  std::function<bool()> stillOurs_;
};

// Runs `work` while holding the lock of the file at `path` (the one UpdateFile takes), so
// that files kept beside it (a pupil's journal beside the score file) change under the
// same lock as it. Busy, Refused or WriteFailed when the lock could not be had (work not
// run); otherwise what `work` answers.
UpdateResult WithLockOf(std::string_view path,
                        const std::function<UpdateResult(const LockedFiles&)>& work);

// The bounds, in milliseconds: the longest wait for the lock (15 000, or the environment's
// SUITE_LOCK_WAIT) and the age at which an unchanging lock is taken as left by a crash
// (10 000). For tests and benchmarks.
void SetLockBounds(int waitMs, int staleMs);

// The longest time this process waited for a lock, in seconds.
double LongestLockWait();

namespace detail {
// Writes `bytes` to a fresh temporary file beside hostTarget and renames it over it, when
// `mayReplace` (asked just before the rename) agrees. The results are those of UpdateFile
// (Refused: nothing can be created beside it).
UpdateResult WriteReplacing(const std::string& hostTarget, std::string_view bytes,
                            const std::function<bool()>& mayReplace = nullptr);
}  // namespace detail

}  // namespace dos
