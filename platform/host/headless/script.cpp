#include "platform/host/headless/script.h"

#include <charconv>
#include <sstream>

#include "platform/input/keys.h"
#include "platform/text/cp437.h"

namespace host {
namespace {

// The words are views into the line, so they hold only while the script text lives.
std::vector<std::string_view> Words(std::string_view line) {
  std::vector<std::string_view> words;
  size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
    size_t start = i;
    while (i < line.size() && line[i] != ' ' && line[i] != '\t') ++i;
    if (i > start) words.push_back(line.substr(start, i - start));
  }
  return words;
}

// The whole word must be a number: "5x" stops short of the end and "-1" falls below the default
// minimum. `out` may have been written even when the result is false.
bool Number(std::string_view w, int& out, int min = 0, int max = 100000) {
  auto [end, ec] = std::from_chars(w.data(), w.data() + w.size(), out);
  return ec == std::errc() && end == w.data() + w.size() && out >= min && out <= max;
}

ScriptStep Step(ScriptStep::Kind kind) {
  ScriptStep s{};
  s.kind = kind;
  return s;
}

// Builds steps while keeping track of the buttons, so that down/up change one button.
struct Builder {
  std::vector<ScriptStep>& steps;
  int line;
  uint8_t buttons = 0;

  void Add(ScriptStep s) {
    s.line = line;
    steps.push_back(std::move(s));
  }
  void Move(int x, int y) {
    ScriptStep s = Step(ScriptStep::kMove);
    s.x = x;
    s.y = y;
    Add(s);
  }
  void Press(uint8_t mask) {
    buttons |= mask;
    ScriptStep s = Step(ScriptStep::kButtons);
    s.buttons = buttons;
    Add(s);
  }
  void Release(uint8_t mask) {
    buttons &= uint8_t(~mask);
    ScriptStep s = Step(ScriptStep::kButtons);
    s.buttons = buttons;
    Add(s);
  }
  void Key(uint16_t code) {
    ScriptStep s = Step(ScriptStep::kKey);
    s.key = code;
    Add(s);
  }
};

}  // namespace

bool ParseScript(std::string_view text, std::vector<ScriptStep>& steps, std::string& error) {
  uint8_t buttons = 0;
  int lineNo = 0;
  size_t pos = 0;
  while (pos <= text.size()) {
    size_t end = text.find('\n', pos);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(pos, end - pos);
    pos = end + 1;
    ++lineNo;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    std::string_view content = line.substr(0, line.find('#'));
    auto w = Words(content);
    if (w.empty()) {
      if (end == text.size()) break;
      continue;
    }
    Builder b{steps, lineNo, buttons};
    auto bad = [&](std::string_view why) {
      error = "script: ligne " + std::to_string(lineNo) + " : " + std::string(why) + " : " +
              std::string(line);
      return false;
    };
    std::string_view cmd = w[0];
    int x = 0, y = 0, x2 = 0, y2 = 0, n = 0;
    if (cmd == "move") {
      if (w.size() != 3 || !Number(w[1], x) || !Number(w[2], y)) return bad("move X Y");
      b.Move(x, y);
    } else if (cmd == "down" || cmd == "up") {
      uint8_t mask = 1;
      if (w.size() == 2 && w[1] == "right") mask = 2;
      else if (w.size() == 2 && w[1] != "left") return bad("down|up [left|right]");
      else if (w.size() > 2) return bad("down|up [left|right]");
      if (cmd == "down") b.Press(mask); else b.Release(mask);
    } else if (cmd == "click") {
      bool right = w.size() == 4 && w[3] == "right";
      if ((w.size() != 3 && !right) || !Number(w[1], x) || !Number(w[2], y))
        return bad("click X Y [right]");
      uint8_t mask = right ? 2 : 1;
      b.Move(x, y);
      b.Press(mask);
      b.Release(mask);
    } else if (cmd == "dclick") {
      if (w.size() != 3 || !Number(w[1], x) || !Number(w[2], y)) return bad("dclick X Y");
      b.Move(x, y);
      for (int i = 0; i < 2; ++i) {
        b.Press(1);
        b.Release(1);
      }
    } else if (cmd == "drag") {
      int stepsN = 10;
      if ((w.size() != 5 && w.size() != 6) || !Number(w[1], x) || !Number(w[2], y) ||
          !Number(w[3], x2) || !Number(w[4], y2) ||
          (w.size() == 6 && !Number(w[5], stepsN, 1, 10000)))
        return bad("drag X1 Y1 X2 Y2 [STEPS]");
      b.Move(x, y);
      b.Press(1);
      for (int i = 1; i <= stepsN; ++i)
        b.Move(x + (x2 - x) * i / stepsN, y + (y2 - y) * i / stepsN);
      b.Release(1);
    } else if (cmd == "key" && w.size() == 2 && w[1] == "F12") {
      b.Add(Step(ScriptStep::kReadAloud));
    } else if (cmd == "key") {
      auto code = w.size() == 2 ? input::KeyByName(w[1]) : std::nullopt;
      if (!code) return bad("touche inconnue");
      b.Key(*code);
    } else if (cmd == "type") {
      // The rest of the line after one blank, comments included: it is text.
      std::string_view rest = line.substr(line.find("type") + 4);
      if (rest.empty() || rest[0] != ' ') return bad("type TEXTE");
      rest.remove_prefix(1);
      std::string cp = cp437::FromUtf8(rest);
      for (unsigned char c : cp) b.Key(c);
    } else if (cmd == "wait") {
      if (w.size() != 2 || !Number(w[1], n, 0, 100000000)) return bad("wait N");
      if (n > 0) {
        ScriptStep s = Step(ScriptStep::kTick);
        s.x = n;
        b.Add(s);
      }
    } else if (cmd == "screenshot" || cmd == "dump") {
      if (w.size() != 2) return bad(std::string(cmd) + " FICHIER");
      ScriptStep s = Step(cmd == "dump" ? ScriptStep::kDump : ScriptStep::kScreenshot);
      s.file = std::string(w[1]);
      b.Add(s);
    } else {
      return bad("commande inconnue");
    }
    buttons = b.buttons;
    if (end == text.size()) break;
  }
  return true;
}

}  // namespace host
