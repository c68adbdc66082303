// A seam for tests: the system calls that a guarded update of a shared file makes (taking
// its lock, reading, writing, syncing, renaming, releasing) are counted, and one of them
// can be made to fail with a chosen errno, as a failing disk or a full share would.
//
// Armed by a test, or for a whole program run by the environment variable
// SUITE_FAULT=N:ERRNO (ERRNO one of EIO ENOSPC EDQUOT EROFS EACCES), N counted from 1
// over every guarded update of the run.
#pragma once

namespace dos::fault {

// The call numbered `call` (from 1, counted from now) fails with `err`, and so do the
// `times` - 1 calls after it; 0 counts only.
void Arm(int call, int err, int times = 1);
void Disarm();
int CallsCounted();  // since the last Arm

// In the services: counts the call; true when it is the one to fail (errno is then set).
bool Fails();

}  // namespace dos::fault
