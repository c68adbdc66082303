// What a person's scripted actions become, as a real headless program on the application
// sees them (event_demo), and what the script's screenshots and dumps show of it.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "tests/support/e2e.h"

namespace {

using e2e::TempDir;
using Lines = std::vector<std::string>;

// Writes the script into the test's own directory and runs the program there, so script.txt and
// any file the script names are relative paths. The extra arguments follow --script.
e2e::RunResult RunDemo(const TempDir& dir, const std::string& script,
                       const std::vector<std::string>& args = {}) {
  dir.Write("script.txt", script);
  std::vector<std::string> all{"--script=script.txt"};
  all.insert(all.end(), args.begin(), args.end());
  return e2e::Run(EVENT_DEMO, all, dir.path(), {}, 30);
}

// getline drops the newline and adds no empty line after a final one. Empty output therefore gives
// an empty list, which a case can expect as {}.
Lines LinesOf(const std::string& text) {
  Lines lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// Each case gets a new directory and a new process, so t starts at 0, and in these cases only
// `wait` moves it. A click where the pointer already stands brings no second MouseMove. `drag 0 0
// 20 10 2` goes in two steps, hence LeftDrag at the halfway point 10,5 and then at 20,10. With two
// buttons down, or with the "fraction" argument, a move is reported as MouseMove and not as a
// drag. é arrives as 130, its code in code page 437.
TEST(ViewsEndToEnd, ScriptCommandsBecomeTheEventsOfAPerson) {
  struct Case {
    std::string script;
    Lines events;
    std::vector<std::string> args = {};
  } cases[] = {
      {"click 10 20\n", {"MouseMove 10 20 t=0", "LeftDown 10 20 t=0", "LeftUp 10 20 t=0"}},
      {"click 10 20 right\n",
       {"MouseMove 10 20 t=0", "RightDown 10 20 t=0", "RightUp 10 20 t=0"}},
      // No tick between the two clicks of a double click; five ticks part two clicks.
      {"dclick 5 6\n",
       {"MouseMove 5 6 t=0", "LeftDown 5 6 t=0", "LeftUp 5 6 t=0", "DoubleClick 5 6 t=0",
        "LeftUp 5 6 t=0"}},
      {"click 5 6\nwait 5\nclick 5 6\n",
       {"MouseMove 5 6 t=0", "LeftDown 5 6 t=0", "LeftUp 5 6 t=0", "LeftDown 5 6 t=5",
        "LeftUp 5 6 t=5"}},
      {"drag 0 0 20 10 2\n",
       {"MouseMove 0 0 t=0", "LeftDown 0 0 t=0", "LeftDrag 10 5 t=0", "LeftDrag 20 10 t=0",
        "LeftUp 20 10 t=0"}},
      // A held button is reported on every poll that brings nothing else.
      {"move 7 7\ndown right\nwait 2\nmove 8 7\nup right\n",
       {"MouseMove 7 7 t=0", "RightDown 7 7 t=0", "ButtonHeld 7 7 t=1", "ButtonHeld 7 7 t=2",
        "RightDrag 8 7 t=2", "RightUp 8 7 t=2"}},
      {"move 7 7\ndown right\nmove 8 7\nup right\n",
       {"MouseMove 7 7 t=0", "RightDown 7 7 t=0", "MouseMove 8 7 t=0", "RightUp 8 7 t=0"},
       {"fraction"}},
      {"move 7 7\ndown\ndown right\nmove 9 9\nup\nup right\n",
       {"MouseMove 7 7 t=0", "LeftDown 7 7 t=0", "RightDown 7 7 t=0", "MouseMove 9 9 t=0",
        "LeftUp 9 9 t=0", "RightUp 9 9 t=0"}},
      {"type aé\nkey F1\nwait 3\nkey Enter\n",
       {"KeyPress 97 t=0", "KeyPress 130 t=0", "KeyPress 315 t=0", "KeyPress 13 t=3"}},
      // The pointer cannot leave the screen.
      {"move 900 900\n", {"MouseMove 639 349 t=0"}, {"/EGA"}},
  };
  for (const auto& c : cases) {
    TempDir dir;
    // Alt-X makes the program quit with code 0 and prints no event. Without it the script would
    // run out, which gives exit code 3 as the next test shows.
    auto r = RunDemo(dir, c.script + "key Alt-X\n", c.args);
    EXPECT_EQ(r.exitCode, 0) << c.script << r.err;
    // The whole output is compared, so an extra event fails the case as much as a missing one.
    EXPECT_EQ(LinesOf(r.out), c.events) << c.script;
  }
}

TEST(ViewsEndToEnd, EndOfScriptAndMalformedLines) {
  struct Case {
    std::string script;
    int exitCode;
    std::string err;  // found in standard error
    Lines out;
  } cases[] = {
      {"type a\n", 3, "script ended\n", {"KeyPress 97 t=0"}},
      {"", 3, "script ended\n", {}},
      // Refused before the program starts.
      {"type a\nclick 1\n", 2, "ligne 2 : click X Y [right] : click 1", {}},
      {"type a\n\n# x\nmove 1 2 3\n", 2, "ligne 4 : move X Y : move 1 2 3", {}},
  };
  for (const auto& c : cases) {
    TempDir dir;
    auto r = RunDemo(dir, c.script);
    EXPECT_EQ(r.exitCode, c.exitCode) << c.script;
    EXPECT_NE(r.err.find(c.err), std::string::npos) << c.script << r.err;
    // The empty list expected for a malformed script shows that its valid first line, `type a`,
    // was not played either.
    EXPECT_EQ(LinesOf(r.out), c.out) << c.script;
  }
}

TEST(ViewsEndToEnd, ScreenshotShowsTheFrameWithoutThePointer) {
  TempDir dir;
  std::filesystem::create_directory(dir / "shots");
  auto r = RunDemo(dir, "move 150 80\nscreenshot shots/a.png\nkey Alt-X\n", {"/EGA"});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  e2e::Screenshot img;
  ASSERT_TRUE(e2e::ReadPng(dir / "shots" / "a.png", img));  // relative to the program's directory
  ASSERT_EQ(img.width, 640);
  ASSERT_EQ(img.height, 350);
  const int inside = 200 * 100;
  EXPECT_EQ(img.Count(4, 100, 50, 299, 149), inside);  // the pointer over it is not drawn
  EXPECT_EQ(img.Count(0, 0, 0, 639, 349), 640 * 350 - inside);
}

TEST(ViewsEndToEnd, DumpListsTheViewsWithWhatTheyShow) {
  TempDir dir;
  auto r = RunDemo(dir, "dump d.json\nkey Alt-X\n");
  ASSERT_EQ(r.exitCode, 0) << r.err;
  std::string text = dir.Read("d.json");
  e2e::Json json;
  ASSERT_TRUE(e2e::ParseJson(text, json)) << text;
  EXPECT_EQ(json["screen"]["w"].Int(), 640);
  EXPECT_EQ(json["screen"]["h"].Int(), 480);
  const auto& views = json["views"];
  // Fatal on a mismatch, because the lines below index both entries.
  ASSERT_EQ(views.items.size(), 2u) << text;
  const auto& app = views[0];
  EXPECT_EQ(app["type"].Str(), "Demo");
  EXPECT_EQ(app["w"].Int(), 640);
  EXPECT_TRUE(app["active"].boolean);
  EXPECT_FALSE(app.Has("caption"));  // no texts where a view has none
  // A view that leaves ViewDescription::pressed at -1 has no "pressed" key at all, rather than a
  // false one.
  EXPECT_FALSE(app.Has("pressed"));
  const auto& panel = views[1];
  EXPECT_EQ(panel["type"].Str(), "Panel");
  EXPECT_EQ(panel["x"].Int(), 100);
  EXPECT_EQ(panel["y"].Int(), 50);
  EXPECT_EQ(panel["w"].Int(), 200);
  EXPECT_EQ(panel["h"].Int(), 100);
  EXPECT_TRUE(panel["active"].boolean);
  EXPECT_TRUE(panel["drawn"].boolean);
  // The accents check the conversion from code page 437, the spaces that nothing is trimmed, and
  // the quotes and \r below that JSON escaping survives the round trip.
  EXPECT_EQ(panel["title"].Str(), " Fenêtre ");
  EXPECT_EQ(panel["caption"].Str(), "  OUI  ");
  EXPECT_EQ(panel["text"].Str(), "Réponse \"juste\"");
  EXPECT_EQ(panel["message"].Str(), "Ligne un\rdeux");
  ASSERT_EQ(panel["lines"].items.size(), 2u);
  EXPECT_EQ(panel["lines"][1].Str(), "élève");
  EXPECT_EQ(panel["tag"].Str(), "Panel");
  EXPECT_TRUE(panel["pressed"].boolean);
}

}  // namespace
