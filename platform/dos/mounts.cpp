#include "platform/dos/mounts.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <vector>

namespace dos {

namespace {
// A mount table is a few hundred lines; one far longer is not a mount table.
constexpr size_t kMaxTable = 4 << 20;

std::vector<std::string_view> Fields(std::string_view line) {
  std::vector<std::string_view> fields;
  size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && line[i] == ' ') ++i;
    size_t start = i;
    while (i < line.size() && line[i] != ' ') ++i;
    if (i > start) fields.push_back(line.substr(start, i - start));
  }
  return fields;
}

// The kernel writes a blank, a tab, a newline and a backslash of a name as \ooo.
std::string Decoded(std::string_view s) {
  std::string out;
  for (size_t i = 0; i < s.size(); ++i) {
    auto octal = [&](size_t k) { return k < s.size() && s[k] >= '0' && s[k] <= '7'; };
    if (s[i] == '\\' && octal(i + 1) && octal(i + 2) && octal(i + 3)) {
      out += char((s[i + 1] - '0') * 64 + (s[i + 2] - '0') * 8 + (s[i + 3] - '0'));
      i += 3;
    } else {
      out += s[i];
    }
  }
  return out;
}

bool Holds(std::string_view point, std::string_view path) {
  if (point == "/") return !path.empty() && path.front() == '/';
  return path.substr(0, point.size()) == point &&
         (path.size() == point.size() || path[point.size()] == '/');
}

// The value of `key=` among comma-separated options; `found` tells a key without value.
std::string_view OptionValue(std::string_view options, std::string_view key, bool& found) {
  found = false;
  while (!options.empty()) {
    size_t comma = options.find(',');
    std::string_view o = options.substr(0, comma);
    if (o == key) {
      found = true;
      return {};
    }
    if (o.size() > key.size() && o.substr(0, key.size()) == key && o[key.size()] == '=') {
      found = true;
      return o.substr(key.size() + 1);
    }
    if (comma == std::string_view::npos) break;
    options.remove_prefix(comma + 1);
  }
  return {};
}

bool ReadTable(std::string& out) {
  const char* seam = std::getenv("SUITE_MOUNTINFO");
  const char* path = seam && *seam ? seam : "/proc/self/mountinfo";
  int fd = open(path, O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  out.clear();
  char buf[8192];
  bool ok = true;
  for (;;) {
    ssize_t n = read(fd, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 || out.size() + size_t(n) > kMaxTable) ok = false;
    if (n <= 0 || !ok) break;
    out.append(buf, size_t(n));
  }
  close(fd);
  return ok;
}
}  // namespace

bool FindMount(std::string_view mountinfo, std::string_view path, Mount& out) {
  bool found = false;
  size_t best = 0;
  while (!mountinfo.empty()) {
    size_t end = mountinfo.find('\n');
    std::string_view line = mountinfo.substr(0, end);
    mountinfo.remove_prefix(end == std::string_view::npos ? mountinfo.size() : end + 1);
    // id parent major:minor root point options [optional fields...] - type source super
    std::vector<std::string_view> f = Fields(line);
    size_t dash = 6;
    while (dash < f.size() && f[dash] != "-") ++dash;
    if (f.size() < 5 || dash + 2 >= f.size()) continue;
    std::string point = Decoded(f[4]);
    if (!Holds(point, path) || (found && point.size() < best)) continue;
    best = point.size();
    found = true;
    out.point = std::move(point);
    out.type = Decoded(f[dash + 1]);
    out.source = Decoded(f[dash + 2]);
    out.options = dash + 3 < f.size() ? Decoded(f[dash + 3]) : std::string();
  }
  return found;
}

MountJudgement JudgeMount(const Mount& mount) {
  MountJudgement j;
  const std::string& t = mount.type;
  bool found = false;
  if (t == "cifs" || t == "smb3") {
    std::string_view cache = OptionValue(mount.options, "cache", found);
    if (!found) {
      // Old kernels did not show it, and cached loosely by default.
      j.verdict = MountVerdict::kUnknown;
    } else if (cache == "loose" || cache == "singleclient" || cache == "ro") {
      j.verdict = MountVerdict::kUnsafe;
      j.option = "cache=" + std::string(cache);
      j.advice = "avec l'option cache=strict, celle par défaut";
    }
  } else if (t == "nfs" || t == "nfs4") {
    OptionValue(mount.options, "nocto", found);
    if (found) {
      j.verdict = MountVerdict::kUnsafe;
      j.option = "nocto";
      j.advice = "sans l'option nocto";
    }
  } else if (t.substr(0, 5) == "fuse.") {
    j.verdict = MountVerdict::kUnknown;
  }
  return j;
}

std::string UnsafeMountText(std::string_view what, std::string_view folder, const Mount& mount,
                            const MountJudgement& judgement) {
  if (judgement.verdict != MountVerdict::kUnsafe) return {};
  return std::string(what) + " " + std::string(folder) + " est sur un partage " + mount.type +
         " monté avec " + judgement.option +
         " : ce poste peut ne pas voir ce qu'un autre poste y a écrit, et des résultats "
         "peuvent être perdus. Montez-le " + judgement.advice +
         " : voir le guide d'installation, section « Les options de montage ».";
}

std::string UnsafeMountWarning(std::string_view what, const std::string& folder) {
  char resolved[PATH_MAX];
  if (!realpath(folder.c_str(), resolved)) return {};
  std::string table;
  Mount mount;
  if (!ReadTable(table) || !FindMount(table, resolved, mount)) return {};
  // A folder named from where the tool was started is shown by its real path.
  return UnsafeMountText(what, !folder.empty() && folder.front() == '/' ? folder : resolved,
                         mount, JudgeMount(mount));
}

}  // namespace dos
