/*
 * Matches names, reads attributes and time stamps, and searches directories. FindFirst reads the
 * whole directory at once, keeps the fitting entries in the SearchRec and gives the first;
 * FindNext only moves through that list, so changes on disk between the calls are not seen. The
 * SearchRec holds all the state of a search, so searches with separate records do not disturb each
 * other.
 */
#include "platform/dos/find.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>

#include "platform/dos/errors.h"
#include "platform/dos/file_time.h"
#include "platform/dos/host.h"
#include "platform/dos/paths.h"
#include "platform/text/cp437.h"

namespace dos {
namespace {

bool StatOf(const std::string& hostPath, struct stat& st) {
  // A dangling link still shows, as the link itself.
  return stat(hostPath.c_str(), &st) == 0 || lstat(hostPath.c_str(), &st) == 0;
}

bool Match(std::string_view name, std::string_view pattern) {
  // Backtracking on the last '*' only: linear enough for file names.
  size_t n = 0, p = 0, starP = std::string_view::npos, starN = 0;
  while (n < name.size()) {
    if (p < pattern.size() && pattern[p] == '*') {
      starP = p++;
      starN = n;
    } else if (p < pattern.size() &&
               (pattern[p] == '?' || FoldCase(static_cast<unsigned char>(pattern[p])) ==
                                         FoldCase(static_cast<unsigned char>(name[n])))) {
      ++p;
      ++n;
    } else if (starP != std::string_view::npos) {
      // The last '*' takes one more character and matching resumes just after it. For "*b" on
      // "abcb" the first b matches too early, the c sends the search back, and the final b ends
      // name and pattern together.
      p = starP + 1;
      n = ++starN;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  return p == pattern.size();
}

SearchRec::Found Describe(const std::string& hostPath, const struct stat& st,
                          std::string name) {
  uint8_t attr = host::AttributesOf(hostPath, st, name);
  return {attr, PackSystemTime(st.st_mtime), host::SizeOf(st), std::move(name)};
}

void TakeNext(SearchRec& rec) {
  // The caller must have checked that an entry is left; its name is moved out, so each entry can
  // be given only once.
  SearchRec::Found& f = rec.pending[rec.next++];
  rec.attr = f.attr;
  rec.time = f.time;
  rec.size = f.size;
  rec.name = std::move(f.name);
}

}  // namespace

bool MatchesPattern(std::string_view name, std::string_view pattern) {
  if (Match(name, pattern)) return true;
  // "README" fails "*.*" for want of a dot, then fits "*" once the ".*" is cut off.
  return pattern.size() >= 2 && pattern.substr(pattern.size() - 2) == ".*" &&
         name.find('.') == std::string_view::npos &&
         Match(name, pattern.substr(0, pattern.size() - 2));
}

int GetAttributes(std::string_view path, uint8_t& attr) {
  std::string hostPath = HostPath(path);
  struct stat st;
  if (stat(hostPath.c_str(), &st) != 0) return host::ErrorFor(errno, hostPath);
  // Trailing slashes go so that "jeux/" is judged by the name "jeux"; "/" itself gives an empty
  // name.
  std::string trimmed = hostPath;
  while (trimmed.size() > 1 && trimmed.back() == '/') trimmed.pop_back();
  attr = host::AttributesOf(hostPath, st, trimmed.substr(trimmed.rfind('/') + 1));
  return kOk;
}

int GetFileTime(std::string_view path, uint32_t& packed) {
  std::string hostPath = HostPath(path);
  struct stat st;
  if (stat(hostPath.c_str(), &st) != 0) return host::ErrorFor(errno, hostPath);
  packed = PackSystemTime(st.st_mtime);
  return kOk;
}

int FindFirst(std::string_view pattern, uint8_t attr, SearchRec& rec) {
  rec.pending.clear();
  rec.next = 0;
  size_t slash = pattern.rfind('/');
  std::string_view dirPart = slash == std::string_view::npos ? "" : pattern.substr(0, slash + 1);
  std::string_view namePattern = pattern.substr(dirPart.size());
  std::string dir = HostPath(dirPart);
  if (dir.back() != '/') dir += '/';

  DIR* d = opendir(dir.c_str());
  if (!d) {
    int err = errno;
    // ENOENT here concerns the directory itself, so it is 3, not the 2 that FromErrno would give.
    return err == ENOENT || err == ENOTDIR ? kPathNotFound : FromErrno(err);
  }
  // Hidden, system and directory entries must be asked for; the others always come.
  uint8_t refused = uint8_t((kHidden | kSystem | kDirectory) & ~attr);
  auto consider = [&](const std::string& hostPath, std::string name,
                      std::vector<SearchRec::Found>& into) {
    if (!MatchesPattern(name, namePattern)) return;
    struct stat st;
    // An entry that vanished since it was listed is left out without failing the search.
    if (!StatOf(hostPath, st)) return;
    SearchRec::Found f = Describe(hostPath, st, std::move(name));
    // With attr 10h, refused is 06h: a plain directory passes, a hidden one (12h) does not.
    if ((f.attr & refused) == 0) into.push_back(std::move(f));
  };
  if (dir != "/") {
    consider(dir + ".", ".", rec.pending);
    consider(dir + "..", "..", rec.pending);
  }
  // Sorted apart, so that "." and ".." stay first even before a name such as "!a".
  std::vector<SearchRec::Found> entries;
  while (dirent* e = readdir(d)) {
    std::string_view hostName = e->d_name;
    if (hostName == "." || hostName == "..") continue;
    // The stat needs the host's own spelling; matching and the result use code page 437.
    consider(dir + e->d_name, cp437::FromUtf8(hostName), entries);
  }
  closedir(d);
  std::sort(entries.begin(), entries.end(),
            [](const SearchRec::Found& a, const SearchRec::Found& b) { return a.name < b.name; });
  for (auto& f : entries) rec.pending.push_back(std::move(f));
  if (rec.pending.empty()) return kNoMoreFiles;
  TakeNext(rec);
  return kOk;
}

int FindNext(SearchRec& rec) {
  // The emptied list makes further calls answer 18 again.
  if (rec.next >= rec.pending.size()) {
    rec.pending.clear();
    rec.next = 0;
    return kNoMoreFiles;
  }
  TakeNext(rec);
  return kOk;
}

}  // namespace dos
