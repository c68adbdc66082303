/*
 * Turns the program's code page 437 paths into names that exist on the host. FullPath makes a path
 * absolute by text alone; HostPath converts the result to UTF-8 and, where the exact spelling is
 * missing, searches the directories for a name that differs only in case. SetCurrentDir goes
 * through HostPath, while GetCurrentDir converts back the other way and supplies the start for
 * relative paths.
 */
#include "platform/dos/paths.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <vector>

#include "platform/dos/errors.h"
#include "platform/text/cp437.h"

namespace dos {
namespace {

// The pieces are views into `path`, whose text must outlive them. Empty pieces are skipped:
// "/x//y/" gives x and y.
std::vector<std::string_view> Components(std::string_view path) {
  std::vector<std::string_view> out;
  size_t i = 0;
  while (i < path.size()) {
    size_t j = path.find('/', i);
    if (j == std::string_view::npos) j = path.size();
    if (j > i) out.push_back(path.substr(i, j - i));
    i = j + 1;
  }
  return out;
}

bool Exists(const std::string& hostPath) {
  struct stat st;
  // lstat does not follow links, so a link whose target is gone still counts as an existing name.
  return lstat(hostPath.c_str(), &st) == 0;
}

std::string Join(const std::string& dir, std::string_view name) {
  std::string out = dir;
  if (out.empty() || out.back() != '/') out += '/';
  out += name;
  return out;
}

// The entry of `dir` whose name equals `wanted` but for case; empty when there is none.
std::string FindIgnoringCase(const std::string& dir, std::string_view wanted) {
  DIR* d = opendir(dir.c_str());
  // A directory that cannot be read looks the same as one without a match.
  if (!d) return {};
  std::string best;
  // Compared in code page 437, where a letter is one byte as FoldCase needs; in UTF-8 an é takes
  // two.
  std::string wantedText = cp437::FromUtf8(wanted);
  while (dirent* e = readdir(d)) {
    std::string_view name = e->d_name;
    if (name == "." || name == "..") continue;
    if (!SameName(cp437::FromUtf8(name), wantedText)) continue;
    // readdir promises no order. Keeping the smallest name makes the choice repeatable: "A.TXT"
    // wins over "a.txt".
    if (best.empty() || name < best) best = std::string(name);
  }
  closedir(d);
  return best;
}

}  // namespace

unsigned char FoldCase(unsigned char c) {
  if (c >= 'a' && c <= 'z') return static_cast<unsigned char>(c - 'a' + 'A');
  switch (c) {
    case 0x87: return 0x80;  // ç Ç
    case 0x81: return 0x9A;  // ü Ü
    case 0x82: return 0x90;  // é É
    case 0x84: return 0x8E;  // ä Ä
    case 0x86: return 0x8F;  // å Å
    case 0x91: return 0x92;  // æ Æ
    case 0x94: return 0x99;  // ö Ö
    case 0xA4: return 0xA5;  // ñ Ñ
    default: return c;
  }
}

bool SameName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (FoldCase(static_cast<unsigned char>(a[i])) != FoldCase(static_cast<unsigned char>(b[i])))
      return false;
  return true;
}

std::string GetCurrentDir() {
  std::vector<char> buf(4096);
  while (!getcwd(buf.data(), buf.size())) {
    // ERANGE means only that the buffer is too small, so it doubles; other failures, such as a
    // deleted directory, answer the root.
    if (errno != ERANGE) return "/";
    buf.resize(buf.size() * 2);
  }
  return cp437::FromUtf8(buf.data());
}

std::string FullPath(std::string_view path) {
  std::string start;
  std::string_view rest = path;
  if (!path.empty() && path[0] == '/') {
    start = "/";
  } else if (path == "~" || path.substr(0, 2) == "~/") {
    const char* home = std::getenv("HOME");
    start = home && *home ? cp437::FromUtf8(home) : std::string("/");
    // "~/notes.txt" leaves "/notes.txt", whose leading slash Components skips.
    rest = path.substr(1);
  } else {
    start = GetCurrentDir();
  }
  std::vector<std::string_view> parts = Components(start);  // views into start and path
  for (std::string_view c : Components(rest)) {
    if (c == ".") continue;
    if (c == "..") {
      // At the root there is nothing to drop, so "/.." stays "/".
      if (!parts.empty()) parts.pop_back();
      continue;
    }
    parts.push_back(c);
  }
  std::string out;
  for (std::string_view c : parts) {
    out += '/';
    out += c;
  }
  bool trailing = !rest.empty() && rest.back() == '/';
  // One test covers both cases, so "/" does not become "//".
  if (out.empty() || trailing) out += '/';
  return out;
}

PathParts SplitPath(std::string_view path) {
  PathParts parts;
  size_t slash = path.rfind('/');
  size_t nameStart = slash == std::string_view::npos ? 0 : slash + 1;
  parts.dir = std::string(path.substr(0, nameStart));
  std::string_view file = path.substr(nameStart);
  size_t dot = file.rfind('.');
  // Only the last dot splits: "b.tar.gz" gives "b.tar" and ".gz". Joined again, dir, name and ext
  // give the path back.
  if (file == "." || file == ".." || dot == std::string_view::npos || dot == 0) {
    parts.name = std::string(file);
  } else {
    parts.name = std::string(file.substr(0, dot));
    parts.ext = std::string(file.substr(dot));
  }
  return parts;
}

std::string HostPath(std::string_view path) {
  std::string full = cp437::ToUtf8(FullPath(path));
  // An exact hit saves reading any directory.
  if (full == "/" || Exists(full)) return full;
  bool trailing = full.back() == '/';
  std::string out = "/";
  bool matching = true;
  // With "/docs" on disk, "/Docs/New.txt" first becomes "/docs"; New.txt then matches nothing and
  // is kept, giving "/docs/New.txt".
  for (std::string_view c : Components(full)) {
    std::string exact = Join(out, c);
    if (matching && !Exists(exact)) {
      std::string found = FindIgnoringCase(out, c);
      if (!found.empty()) {
        out = Join(out, found);
        continue;
      }
      // Nothing can exist below a missing component, so the rest is joined without further
      // searches.
      matching = false;
    }
    out = std::move(exact);
  }
  if (trailing && out.back() != '/') out += '/';
  return out;
}

int SetCurrentDir(std::string_view path) {
  std::string host = HostPath(path);
  if (chdir(host.c_str()) == 0) return kOk;
  int err = errno;
  // The target is itself a directory, so a missing one is a missing path, not a missing file.
  return err == ENOENT ? kPathNotFound : FromErrno(err);
}

}  // namespace dos
