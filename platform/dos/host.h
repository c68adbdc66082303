// Internal to the DOS services: what they share about the host's files.
#pragma once

#include <sys/stat.h>

#include <string>
#include <string_view>

namespace dos::host {

// The DOS code for a failed call on hostPath: ENOENT becomes 3 when the directory that
// should hold the file is itself missing, else 2; other errors as FromErrno.
int ErrorFor(int err, const std::string& hostPath);

// The attribute byte of a file: 10h directory, 01h when it cannot be written (or has no
// write permission at all, which DOS would call read-only even for root), 02h for a name
// that begins with a dot ("." and ".." excepted).
uint8_t AttributesOf(const std::string& hostPath, const struct stat& st, std::string_view name);

// A regular file without any write permission: refused to writers, as DOS refuses a
// read-only file even to a privileged user.
bool ReadOnlyFile(const struct stat& st);

int32_t SizeOf(const struct stat& st);  // 0 for directories; files over 2 GiB answer 2^31 - 1

}  // namespace dos::host
