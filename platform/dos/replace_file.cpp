#include "platform/dos/replace_file.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <random>
#include <string>

#include "platform/dos/dos.h"
#include "platform/dos/update_file.h"

namespace dos {

ReplaceResult ReplaceFile(std::string_view path, std::string_view bytes) {
  uint8_t attr = 0;
  // A failed attribute query does not stop the write: the file may simply not exist yet.
  if (GetAttributes(path, attr) == kOk && (attr & (kReadOnly | kDirectory)) != 0)
    return ReplaceResult::CannotCreate;
  switch (detail::WriteReplacing(HostPath(path), bytes)) {
    case UpdateResult::Ok: return ReplaceResult::Ok;
    case UpdateResult::Refused: return ReplaceResult::CannotCreate;
    default: return ReplaceResult::WriteFailed;
  }
}

std::string WriteNewFile(std::string_view prefix, std::string_view suffix, std::string_view bytes) {
  std::random_device seed;
  std::mt19937_64 token((uint64_t(seed()) << 32) ^ seed() ^ uint64_t(getpid()));
  for (int attempt = 0; attempt < 4; ++attempt) {
    char digits[17];
    std::snprintf(digits, sizeof digits, "%016llx", static_cast<unsigned long long>(token()));
    const std::string host = HostPath(std::string(prefix) + digits + std::string(suffix));
    struct stat st;
    if (lstat(host.c_str(), &st) == 0) continue;  // taken: another name
    UpdateResult written = detail::WriteReplacing(host, bytes);
    if (written != UpdateResult::Ok && written != UpdateResult::Unsure) return "";
    return host.substr(host.rfind('/') + 1);
  }
  return "";
}

namespace {
// Files kept open between Add and their putting in place: far below any limit of open files.
constexpr size_t kMaxPending = 64;
}  // namespace

ReplaceBatch::~ReplaceBatch() {
  for (auto& [path, p] : pending_) {
    close(p.fd);
    unlink(p.temp.c_str());
  }
}

ReplaceResult ReplaceBatch::Add(std::string_view path, std::string_view bytes) {
  uint8_t attr = 0;
  if (GetAttributes(path, attr) == kOk && (attr & (kReadOnly | kDirectory)) != 0)
    return ReplaceResult::CannotCreate;
  if (pending_.size() >= kMaxPending) PutInPlace();
  detail::PendingReplace pending;
  switch (detail::StartReplacing(HostPath(path), bytes, pending)) {
    case UpdateResult::Ok: break;
    case UpdateResult::Refused: return ReplaceResult::CannotCreate;
    default: return ReplaceResult::WriteFailed;
  }
  pending_.emplace_back(std::string(path), std::move(pending));
  return ReplaceResult::Ok;
}

void ReplaceBatch::PutInPlace() {
  // Each folder is synced once, after every rename into it.
  std::vector<std::pair<std::string, std::vector<std::string>>> folders;
  for (auto& [path, p] : pending_) {
    if (detail::FinishReplacing(p) != UpdateResult::Ok) {
      failed_.push_back(path);
      continue;
    }
    std::string dir = p.target.substr(0, std::max<size_t>(p.target.rfind('/'), 1));
    auto folder = std::find_if(folders.begin(), folders.end(), [&](const auto& f) { return f.first == dir; });
    if (folder == folders.end()) folder = folders.insert(folders.end(), {dir, {}});
    folder->second.push_back(path);
  }
  pending_.clear();
  for (auto& [dir, paths] : folders)
    if (detail::SyncFolder(dir) != UpdateResult::Ok) failed_.insert(failed_.end(), paths.begin(), paths.end());
}

std::vector<std::string> ReplaceBatch::Finish() {
  PutInPlace();
  std::vector<std::string> failed;
  failed.swap(failed_);
  return failed;
}

}  // namespace dos
