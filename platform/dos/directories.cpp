#include "platform/dos/directories.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/dos/errors.h"
#include "platform/dos/host.h"
#include "platform/dos/paths.h"
#include "platform/text/cp437.h"

namespace dos {

int MakeDir(std::string_view path) {
  std::string host = HostPath(path);
  return mkdir(host.c_str(), 0777) == 0 ? kOk : host::ErrorFor(errno, host);
}

int RemoveDir(std::string_view path) {
  std::string host = HostPath(path);
  return rmdir(host.c_str()) == 0 ? kOk : host::ErrorFor(errno, host);
}

int DeleteFile(std::string_view path) {
  std::string host = HostPath(path);
  struct stat st{};
  // lstat judges the name itself, so a link to a directory is unlinked while a real directory gets
  // 5.
  if (lstat(host.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) return kAccessDenied;
  return unlink(host.c_str()) == 0 ? kOk : host::ErrorFor(errno, host);
}

int Rename(std::string_view from, std::string_view to) {
  std::string source = HostPath(from), target = HostPath(to);
  struct stat st{};
  // rename() would silently replace an existing file; with lstat even a dangling link counts as a
  // taken name.
  if (lstat(target.c_str(), &st) == 0) return kAccessDenied;
  return rename(source.c_str(), target.c_str()) == 0 ? kOk : host::ErrorFor(errno, source);
}

std::string MakePrivateTempDir(std::string_view prefix) {
  const char* tmp = std::getenv("TMPDIR");
  std::string pattern = std::string(tmp && *tmp == '/' ? tmp : "/tmp") + "/" + std::string(prefix) +
                        "-XXXXXX";
  // mkdtemp makes it with mode 0700.
  if (!mkdtemp(pattern.data())) return {};
  return cp437::FromUtf8(pattern) + "/";
}

}  // namespace dos
