// Paths. Inside the system a path is a code page 437 text with '/' separators; it becomes
// the file system's UTF-8 only here. Paths keep their case; an existing file is found
// whatever the case of its name (see HostPath).
#pragma once

#include <string>
#include <string_view>

namespace dos {

// The complete path: a relative path is taken from the current directory, "~" and "~/..."
// from the home directory, "." and ".." components are resolved by their names (no link is
// followed), repeated '/' collapse. A trailing '/' is kept; "" gives the current directory.
std::string FullPath(std::string_view path);

// Directory part (up to and with the last '/'), name, and extension with its dot. A leading
// dot belongs to the name (".profile" has no extension), as do "." and "..".
struct PathParts {
  std::string dir, name, ext;
};
PathParts SplitPath(std::string_view path);

// The current directory, without a trailing '/' (except "/" itself).
std::string GetCurrentDir();
int SetCurrentDir(std::string_view path);  // 0 or a DOS error code

// The file-system path (UTF-8) of a path of ours: the full path, where each component that
// does not exist under its exact name is matched, case-insensitively, against the names of
// its directory (the first such name in byte order wins). Components past the first that
// matches nothing stay as given, so a file about to be created keeps the case it was given.
std::string HostPath(std::string_view path);

// Case-insensitive equality of names (a-z and the accented letters that code page 437 has
// in both cases).
bool SameName(std::string_view a, std::string_view b);
unsigned char FoldCase(unsigned char c);

}  // namespace dos
