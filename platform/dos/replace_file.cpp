#include "platform/dos/replace_file.h"

#include <filesystem>
#include <string>
#include <system_error>

#include "platform/dos/dos.h"

namespace dos {

namespace {

// The hidden file the new content is written to: a dot name, so that no listing of the
// directory shows it, in the same directory, so that taking the file's place is a rename.
std::string SidePath(std::string_view path) {
  PathParts parts = SplitPath(path);
  return parts.dir + "." + parts.name + parts.ext + ".new";
}

}  // namespace

ReplaceResult ReplaceFile(std::string_view path, std::string_view bytes) {
  uint8_t attr = 0;
  if (GetAttributes(path, attr) == kOk &&
      (attr & (kReadOnly | kDirectory)) != 0)
    return ReplaceResult::CannotCreate;

  std::string side = SidePath(path);
  Handle handle;
  if (Create(side, handle) != kOk) return ReplaceResult::CannotCreate;
  std::string sideHost = HostPath(side);
  std::error_code ec;

  uint32_t done = 0;
  int written = Write(handle, bytes.data(), uint32_t(bytes.size()), done);
  int closed = Close(handle);
  if (written != kOk || done != bytes.size() || closed != kOk) {
    std::filesystem::remove(sideHost, ec);
    return written != kOk || done != bytes.size() ? ReplaceResult::WriteFailed
                                                        : ReplaceResult::CloseFailed;
  }

  std::string targetHost = HostPath(path);
  auto status = std::filesystem::status(targetHost, ec);
  if (!ec && std::filesystem::is_regular_file(status))
    std::filesystem::permissions(sideHost, status.permissions(), ec);
  std::filesystem::rename(sideHost, targetHost, ec);
  if (ec) {
    std::filesystem::remove(sideHost, ec);
    return ReplaceResult::CannotCreate;
  }
  return ReplaceResult::Ok;
}

}  // namespace dos
