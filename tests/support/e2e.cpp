#include "tests/support/e2e.h"

#include <fcntl.h>
#include <png.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <random>
#include <sstream>
#include <thread>

#include "tests/support/screen.h"

extern char** environ;

namespace e2e {

namespace {
// A file that cannot be opened gives an empty string, which ReadDump treats as no dump.
std::string Slurp(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}
}  // namespace

RunResult Run(const fs::path& program, const std::vector<std::string>& args, const fs::path& dir,
              const std::vector<std::string>& env, int timeoutSeconds) {
  RunResult r;
  // Entries of `env` replace inherited variables of the same name, and the value "-" removes one.
  // With {"A=1", "B=-"} the inherited A and B are both dropped here, then only A=1 is added below.
  std::vector<std::string> envStrings;
  for (char** e = environ; *e; ++e) {
    std::string s = *e;
    std::string name = s.substr(0, s.find('='));
    bool overridden = false;
    for (const auto& o : env)
      if (o.substr(0, o.find('=')) == name) overridden = true;
    if (!overridden) envStrings.push_back(s);
  }
  for (const auto& o : env)
    if (o.substr(o.find('=') + 1) != "-") envStrings.push_back(o);
  std::vector<char*> envp;
  // The pointers are taken once the list is complete, because a later push_back could move the
  // strings they point to.
  for (auto& s : envStrings) envp.push_back(s.data());
  envp.push_back(nullptr);

  std::vector<std::string> argStrings{program.string()};
  argStrings.insert(argStrings.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (auto& s : argStrings) argv.push_back(s.data());
  argv.push_back(nullptr);

  // Files rather than pipes: the loop below only polls for the end, and a program filling a pipe
  // that nobody reads would block until the timeout.
  fs::path outFile = dir / ".stdout", errFile = dir / ".stderr";
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // The actions run in this order in the child, so the paths opened after the chdir are resolved
  // from `dir`. A relative `dir` would be applied twice; it must be absolute.
  posix_spawn_file_actions_addchdir_np(&actions, dir.c_str());
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addopen(&actions, 2, errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  pid_t pid;
  int rc = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  if (rc != 0) {
    r.err = "cannot start " + program.string();
    return r;
  }
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(timeoutSeconds);
  int status = 0;
  for (;;) {
    pid_t w = waitpid(pid, &status, WNOHANG);
    if (w == pid) break;
    if (std::chrono::steady_clock::now() > deadline) {
      kill(pid, SIGKILL);
      // After SIGKILL this wait may block: it reaps the process and fills `status` for the exit
      // code below.
      waitpid(pid, &status, 0);
      r.err = "timed out; ";
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  // An end by signal is given as the shell gives it: SIGKILL, number 9, becomes 128 + 9 = 137.
  r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  r.out = Slurp(outFile);
  // Appended, so that "timed out; " stays in front of what the program wrote.
  r.err += Slurp(errFile);
  fs::remove(outFile);
  fs::remove(errFile);
  return r;
}

fs::path ProgramPath(const std::string& program) { return fs::path(SUITE_BIN_DIR) / program; }

RunResult RunScript(const std::string& program, const std::string& script, const TempDir& dir,
                    std::vector<std::string> args, int seed) {
  dir.Write("script.txt", script);
  std::vector<std::string> all{"--script=script.txt", "--seed=" + std::to_string(seed)};
  all.insert(all.end(), args.begin(), args.end());
  return Run(ProgramPath(program), all, dir.path());
}

bool ReadPng(const fs::path& file, Screenshot& image) {
  FILE* f = std::fopen(file.c_str(), "rb");
  if (!f) return false;
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  if (!png || !info || setjmp(png_jmpbuf(png))) {
    png_destroy_read_struct(&png, &info, nullptr);
    std::fclose(f);
    return false;
  }
  png_init_io(png, f);
  png_read_info(png, info);
  image.width = int(png_get_image_width(png, info));
  image.height = int(png_get_image_height(png, info));
  bool indexed = png_get_color_type(png, info) == PNG_COLOR_TYPE_PALETTE &&
                 png_get_bit_depth(png, info) == 8;
  if (!indexed) {
    png_destroy_read_struct(&png, &info, nullptr);
    std::fclose(f);
    return false;
  }
  png_colorp pal = nullptr;
  int n = 0;
  png_get_PLTE(png, info, &pal, &n);
  image.palette.clear();
  for (int i = 0; i < n; ++i)
    image.palette.push_back(uint32_t(pal[i].red) << 16 | uint32_t(pal[i].green) << 8 | pal[i].blue);
  image.pixels.assign(size_t(image.width) * image.height, 0);
  for (int y = 0; y < image.height; ++y) png_read_row(png, image.pixels.data() + size_t(y) * image.width, nullptr);
  png_destroy_read_struct(&png, &info, nullptr);
  std::fclose(f);
  return true;
}

// A missing key yields one shared empty value instead of being inserted, so a chain such as
// j["screen"]["w"] works even when "screen" is absent.
const Json& Json::operator[](const std::string& key) const {
  static const Json none;
  auto it = fields.find(key);
  return it == fields.end() ? none : it->second;
}

namespace {
// Recursive descent over text that must outlive the parser. `i` is the next unread position, and
// each method leaves it just after what it took. Reading s[i] at the very end gives a zero
// character, which matches nothing expected, so cut-off text ends in false.
struct Parser {
  const std::string& s;
  size_t i = 0;
  void Skip() {
    while (i < s.size() && std::isspace(static_cast<unsigned char>(s[i]))) ++i;
  }
  bool Str(std::string& out) {
    if (s[i] != '"') return false;
    ++i;
    while (i < s.size() && s[i] != '"') {
      if (s[i] == '\\') {
        ++i;
        char c = s[i++];
        switch (c) {
          case 'n': out += '\n'; break;
          case 'r': out += '\r'; break;
          case 't': out += '\t'; break;
          case 'u': {
            // Four hex digits become one to three bytes of UTF-8: 00e9 is 233, giving 0xC0 | 3 =
            // 0xC3 and 0x80 | 41 = 0xA9. Digits that stoul cannot read throw, and ParseJson turns
            // that into false.
            unsigned v = std::stoul(s.substr(i, 4), nullptr, 16);
            i += 4;
            if (v < 0x80) out += char(v);
            else if (v < 0x800) { out += char(0xC0 | (v >> 6)); out += char(0x80 | (v & 63)); }
            else { out += char(0xE0 | (v >> 12)); out += char(0x80 | ((v >> 6) & 63)); out += char(0x80 | (v & 63)); }
            break;
          }
          // An escaped quote, backslash or slash stands for itself.
          default: out += c;
        }
      } else {
        out += s[i++];
      }
    }
    // The text ran out before the closing quote.
    if (i >= s.size()) return false;
    ++i;
    return true;
  }
  bool Value(Json& v) {
    Skip();
    if (i >= s.size()) return false;
    char c = s[i];
    if (c == '{') {
      v.kind = Json::Object;
      ++i;
      Skip();
      if (s[i] == '}') { ++i; return true; }
      for (;;) {
        Skip();
        std::string key;
        if (!Str(key)) return false;
        Skip();
        if (s[i++] != ':') return false;
        if (!Value(v.fields[key])) return false;
        Skip();
        if (s[i] == ',') { ++i; continue; }
        if (s[i] == '}') { ++i; return true; }
        return false;
      }
    }
    if (c == '[') {
      v.kind = Json::Array;
      ++i;
      Skip();
      if (s[i] == ']') { ++i; return true; }
      for (;;) {
        // The element is added first and filled in place; the recursion touches only that element,
        // so the reference stays valid.
        v.items.emplace_back();
        if (!Value(v.items.back())) return false;
        Skip();
        if (s[i] == ',') { ++i; continue; }
        if (s[i] == ']') { ++i; return true; }
        return false;
      }
    }
    if (c == '"') {
      v.kind = Json::String;
      return Str(v.string);
    }
    if (s.compare(i, 4, "true") == 0) { v.kind = Json::Bool; v.boolean = true; i += 4; return true; }
    // False sets only the kind and null sets nothing, so both count on `v` arriving with its
    // default values.
    if (s.compare(i, 5, "false") == 0) { v.kind = Json::Bool; i += 5; return true; }
    if (s.compare(i, 4, "null") == 0) { i += 4; return true; }
    size_t end = 0;
    v.kind = Json::Number;
    // stod takes the longest number at the start and tells its length: at "12,3" `end` is 2 and
    // `i` stops on the comma. Text that is no number throws, which ParseJson catches.
    v.number = std::stod(s.substr(i), &end);
    i += end;
    return end > 0;
  }
};
}  // namespace

// Reads one value and does not look at what follows it. After false, `out` may hold the part
// already read.
bool ParseJson(const std::string& text, Json& out) {
  Parser p{text};
  try {
    return p.Value(out);
  } catch (...) {
    return false;
  }
}

// Gives the first match in the dump's order; an empty `type` or `text` matches every view. The
// text may be any part of the caption, title, text, message or a single line. The pointer leads
// into `views`, so it ends with the Dump or its next ReadDump.
const DumpView* Dump::Find(const std::string& type, const std::string& text) const {
  for (const auto& v : views) {
    if (!type.empty() && v.type != type) continue;
    if (text.empty()) return &v;
    for (const std::string* s : {&v.caption, &v.title, &v.text, &v.message})
      if (s->find(text) != std::string::npos) return &v;
    for (const auto& l : v.lines)
      if (l.find(text) != std::string::npos) return &v;
  }
  return nullptr;
}

std::vector<const DumpView*> Dump::All(const std::string& type) const {
  std::vector<const DumpView*> out;
  for (const auto& v : views)
    if (v.type == type) out.push_back(&v);
  return out;
}

// `dump` is left untouched when the file is absent, empty or not parsed.
bool ReadDump(const fs::path& file, Dump& dump) {
  std::string text = Slurp(file);
  Json j;
  if (text.empty() || !ParseJson(text, j)) return false;
  dump.width = j["screen"]["w"].Int();
  dump.height = j["screen"]["h"].Int();
  dump.views.clear();
  for (const auto& v : j["views"].items) {
    DumpView d;
    d.type = v["type"].Str();
    d.title = v["title"].Str();
    d.caption = v["caption"].Str();
    d.text = v["text"].Str();
    d.message = v["message"].Str();
    d.tag = v["tag"].Str();
    for (const auto& l : v["lines"].items) d.lines.push_back(l.Str());
    d.x = v["x"].Int(), d.y = v["y"].Int(), d.w = v["w"].Int(), d.h = v["h"].Int();
    d.active = v["active"].boolean;
    d.drawn = v["drawn"].boolean;
    // Three states: without the key `pressed` keeps DumpView's own default, otherwise it is 1 or
    // 0.
    if (v.Has("pressed")) d.pressed = v["pressed"].boolean ? 1 : 0;
    dump.views.push_back(std::move(d));
  }
  return true;
}

}  // namespace e2e
