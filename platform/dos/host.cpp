/*
 * Translates what the host says about a file, its errno and stat data, into DOS error codes,
 * attribute bits and sizes.
 */
#include "platform/dos/host.h"

#include <unistd.h>

#include <cerrno>
#include <cstdint>

#include "platform/dos/errors.h"

namespace dos::host {

int ErrorFor(int err, const std::string& hostPath) {
  if (err != ENOENT) return FromErrno(err);
  // Finds the parent by text: "/a/b/" loses its trailing slash, then its last component, leaving
  // "/a". For "/x" the parent is "/".
  std::string dir = hostPath;
  while (dir.size() > 1 && dir.back() == '/') dir.pop_back();
  size_t slash = dir.rfind('/');
  dir = slash == 0 || slash == std::string::npos ? "/" : dir.substr(0, slash);
  struct stat st;
  if (stat(dir.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return kPathNotFound;
  return kFileNotFound;
}

bool ReadOnlyFile(const struct stat& st) {
  return S_ISREG(st.st_mode) && (st.st_mode & 0222) == 0;
}

uint8_t AttributesOf(const std::string& hostPath, const struct stat& st, std::string_view name) {
  uint8_t attr = 0;
  if (S_ISDIR(st.st_mode)) attr |= 0x10;
  // access asks about this process's own rights, which the permission bits alone do not settle.
  if (ReadOnlyFile(st) || access(hostPath.c_str(), W_OK) != 0) attr |= 0x01;
  if (!name.empty() && name[0] == '.' && name != "." && name != "..") attr |= 0x02;
  return attr;
}

int32_t SizeOf(const struct stat& st) {
  if (S_ISDIR(st.st_mode)) return 0;
  // DOS sizes are signed 32-bit numbers, so larger ones are capped instead of wrapping.
  return st.st_size > INT32_MAX ? INT32_MAX : int32_t(st.st_size);
}

}  // namespace dos::host
