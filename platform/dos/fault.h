// A seam for tests: the system calls that a guarded update of a shared file makes (taking
// its lock, reading, writing, syncing, renaming, releasing) are counted, and one of them
// can be made to fail with a chosen errno, as a failing disk or a full share would.
//
// Armed by a test, or for a whole program run by the environment variable
// SUITE_FAULT=N:ERRNO (ERRNO one of EIO ENOSPC EDQUOT EROFS EACCES), N counted from 1
// over every guarded update of the run.
//
// A run can also be frozen at a named moment of its update, as a laptop closed or a PC
// stalled there would be: a test's hook is called there, or, for a whole program run, the
// environment variable SUITE_PAUSE=POINT (one of the names below) stops the process there
// with SIGSTOP, the first time only, until it is sent SIGCONT.
#pragma once

#include <functional>

namespace dos::fault {

enum class Point {
  Locked,   // the lock was just taken, nothing read yet
  Commit,   // the new content is written and the lock was last seen ours: next, the rename
  Release,  // the update is over: next, the lock is taken away
};
const char* PointName(Point point);

// Called at every point of every update (nullptr: none).
void SetPauseHook(std::function<void(Point)> hook);
// In the services.
void PauseAt(Point point);

// The call numbered `call` (from 1, counted from now) fails with `err`, and so do the
// `times` - 1 calls after it; 0 counts only.
void Arm(int call, int err, int times = 1);
void Disarm();
int CallsCounted();  // since the last Arm

// In the services: counts the call; true when it is the one to fail (errno is then set).
bool Fails();

}  // namespace dos::fault
