#include "platform/host/headless/script.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace host {
namespace {

// One step as a short text: "move 10 20", "buttons 1", "key 13", "tick 5", "screenshot f".
std::string Describe(const ScriptStep& s) {
  switch (s.kind) {
    case ScriptStep::kMove: return "move " + std::to_string(s.x) + " " + std::to_string(s.y);
    case ScriptStep::kButtons: return "buttons " + std::to_string(s.buttons);
    case ScriptStep::kKey: return "key " + std::to_string(s.key);
    case ScriptStep::kTick: return "tick " + std::to_string(s.x);
    case ScriptStep::kScreenshot: return "screenshot " + s.file;
    case ScriptStep::kDump: return "dump " + s.file;
    case ScriptStep::kReadAloud: return "read aloud";
  }
  return "?";
}

// Uses EXPECT because the ASSERT macros need a function that returns void. After a failed parse it
// still returns the steps read so far, so the comparison in the caller shows how far it got.
std::vector<std::string> Parse(const std::string& script) {
  std::vector<ScriptStep> steps;
  std::string error;
  EXPECT_TRUE(ParseScript(script, steps, error)) << script << ": " << error;
  std::vector<std::string> out;
  for (const auto& s : steps) out.push_back(Describe(s));
  return out;
}

using Steps = std::vector<std::string>;

TEST(ScriptTest, CommandsBecomeTheStepsAPersonMakes) {
  struct Case {
    std::string script;
    Steps steps;
  } cases[] = {
      {"move 10 20", {"move 10 20"}},
      {"click 5 6", {"move 5 6", "buttons 1", "buttons 0"}},
      {"click 5 6 right", {"move 5 6", "buttons 2", "buttons 0"}},
      {"dclick 7 8", {"move 7 8", "buttons 1", "buttons 0", "buttons 1", "buttons 0"}},
      {"drag 0 0 10 20 2", {"move 0 0", "buttons 1", "move 5 10", "move 10 20", "buttons 0"}},
      {"drag 0 0 100 0",
       {"move 0 0", "buttons 1", "move 10 0", "move 20 0", "move 30 0", "move 40 0",
        "move 50 0", "move 60 0", "move 70 0", "move 80 0", "move 90 0", "move 100 0",
        "buttons 0"}},
      // down and up change one button and keep the other.
      {"down\ndown right\nup\nup right", {"buttons 1", "buttons 3", "buttons 2", "buttons 0"}},
      {"down left\nclick 1 1 right\nup left",
       {"buttons 1", "move 1 1", "buttons 3", "buttons 1", "buttons 0"}},
      {"key Enter\nkey Esc\nkey F1\nkey F10\nkey Alt-X\nkey Alt-F1\nkey Shift-Tab",
       {"key 13", "key 27", "key 315", "key 324", "key 301", "key 360", "key 271"}},
      // F12 is the host's reading key, never a key of the program.
      {"key F12\nkey F1", {"read aloud", "key 315"}},
      {"key Ctrl-PgUp\nkey Ctrl-PgDn\nkey Ctrl-Y\nkey Del",
       {"key 388", "key 374", "key 25", "key 339"}},
      // The rest of the line after one blank, in code page 437, '#' included.
      {"type é a#", {"key 130", "key 32", "key 97", "key 35"}},
      {"type  x", {"key 32", "key 120"}},
      {"wait 3\nwait 0", {"tick 3"}},
      {"screenshot a.png\ndump sub/b.json", {"screenshot a.png", "dump sub/b.json"}},
      // Comments, blank lines, tabs and Windows line ends.
      {"# a comment\n\n  \tmove 1 2 # where\r\nkey Tab\r\n", {"move 1 2", "key 9"}},
      {"", {}},
  };
  for (const auto& c : cases) EXPECT_EQ(Parse(c.script), c.steps) << c.script;
}

TEST(ScriptTest, StepsKnowTheirLine) {
  std::vector<ScriptStep> steps;
  std::string error;
  ASSERT_TRUE(ParseScript("# first\nmove 1 1\n\nclick 2 2\n", steps, error));
  ASSERT_EQ(steps.size(), 4u);
  EXPECT_EQ(steps[0].line, 2);
  EXPECT_EQ(steps[3].line, 4);
}

// The cases cover unknown commands, missing or extra words, and numbers that are not numeric or
// out of range: -1 is below 0, and a drag needs at least one step.
TEST(ScriptTest, MalformedLineIsNamedWithItsNumber) {
  const char* bad[] = {
      "clik 1 2", "move 1", "move 1 2 3", "move a 2", "move -1 2", "click 1 2 middle",
      "dclick 1", "drag 1 2 3", "drag 1 2 3 4 0", "down middle", "up left right",
      "key", "key Foo", "key F11", "key F01", "key F99999999999", "key Alt-1", "key Enter Esc",
      "wait", "wait -1", "wait x", "screenshot", "dump a b", "type",
  };
  for (const char* line : bad) {
    std::vector<ScriptStep> steps;
    std::string error;
    // The bad line comes third, after a valid line and a comment, so "ligne 3" also proves that
    // comments are counted.
    std::string script = "move 1 1\n# comment\n" + std::string(line) + "\nmove 2 2\n";
    EXPECT_FALSE(ParseScript(script, steps, error)) << line;
    EXPECT_NE(error.find("ligne 3"), std::string::npos) << line << ": " << error;
    // The message must quote the line as written.
    EXPECT_NE(error.find(line), std::string::npos) << line << ": " << error;
  }
}

}  // namespace
}  // namespace host
