#include "toolkit/help/replace_file.h"

#include <filesystem>
#include <string>
#include <system_error>

#include "platform/dos/dos.h"

namespace tk {

namespace {

// The hidden file the new content is written to: a dot name, so that no listing of the
// directory shows it, in the same directory, so that taking the file's place is a rename.
std::string SidePath(std::string_view path) {
  dos::PathParts parts = dos::SplitPath(path);
  return parts.dir + "." + parts.name + parts.ext + ".new";
}

}  // namespace

ReplaceResult ReplaceFile(std::string_view path, std::string_view bytes) {
  uint8_t attr = 0;
  if (dos::GetAttributes(path, attr) == dos::kOk &&
      (attr & (dos::kReadOnly | dos::kDirectory)) != 0)
    return ReplaceResult::CannotCreate;

  std::string side = SidePath(path);
  dos::Handle handle;
  if (dos::Create(side, handle) != dos::kOk) return ReplaceResult::CannotCreate;
  std::string sideHost = dos::HostPath(side);
  std::error_code ec;

  uint32_t done = 0;
  int written = dos::Write(handle, bytes.data(), uint32_t(bytes.size()), done);
  int closed = dos::Close(handle);
  if (written != dos::kOk || done != bytes.size() || closed != dos::kOk) {
    std::filesystem::remove(sideHost, ec);
    return written != dos::kOk || done != bytes.size() ? ReplaceResult::WriteFailed
                                                        : ReplaceResult::CloseFailed;
  }

  std::string targetHost = dos::HostPath(path);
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

}  // namespace tk
