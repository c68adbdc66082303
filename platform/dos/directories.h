// Making and removing directories and files (DOS functions 39h, 3Ah, 41h, 56h).
#pragma once

#include <string>
#include <string_view>

namespace dos {

// 0, or 5 when the name is taken (by a file or a directory) or cannot be made, 3 when the
// directory that should hold it is missing.
int MakeDir(std::string_view path);
// Only an empty directory: 5 otherwise.
int RemoveDir(std::string_view path);
// An ordinary file; a directory is refused with 5.
int DeleteFile(std::string_view path);
// A file or directory to a new name (56h): on the same disk, and not over an existing
// file (5).
int Rename(std::string_view from, std::string_view to);

// A new directory that only this account can enter, in the system's temporary folder
// (TMPDIR, else /tmp), named from `prefix`: its code page 437 path ending with '/', or
// empty when none can be made.
std::string MakePrivateTempDir(std::string_view prefix);

}  // namespace dos
