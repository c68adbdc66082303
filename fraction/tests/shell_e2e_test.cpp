// What the shell gives the fractions program in particular: help on the program's own
// help file, and no About box.
#include <gtest/gtest.h>

#include <string>

#include "toolkit/shell/tests/program_e2e.h"

namespace {

using shell_e2e::ClickOn;
using shell_e2e::Scenario;

Scenario Anne() { return shell_e2e::KnownPupilAnne("fraction"); }

TEST(FractionShellEndToEnd, HelpOpensTheProgramsHelpFile) {
  Scenario s = Anne();
  e2e::Dump start = s.ShownAfter("");
  std::string firstRow;
  for (std::string how : {std::string("key F1\n"), ClickOn(start, "Button", "Aide")}) {
    SCOPED_TRACE(how);
    e2e::Dump shown = s.ShownAfter(how);
    const e2e::DumpView* window = shown.Find("HelpWindow");
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->title, "AIDE");
    const e2e::DumpView* viewer = shown.Find("HelpViewer");
    ASSERT_NE(viewer, nullptr);
    ASSERT_FALSE(viewer->lines.empty());
    EXPECT_NE(viewer->lines[0].find_first_not_of(' '), std::string::npos);  // page 1 shown
    if (firstRow.empty()) firstRow = viewer->lines[0];
    EXPECT_EQ(viewer->lines[0], firstRow);  // the same file, the same page
  }
}

TEST(FractionShellEndToEnd, NoAboutBox) {
  Scenario s = Anne();
  e2e::Dump start = s.ShownAfter("");
  EXPECT_EQ(start.Find("Button", "Au Sujet"), nullptr);
  EXPECT_EQ(start.All("Button").size(), 3u);
  for (const char* key : {"key Alt-F1\n", "key F9\n"}) {
    e2e::Dump shown = s.ShownAfter(key);
    EXPECT_EQ(shown.Find("InfoBox"), nullptr) << key;
    EXPECT_EQ(shown.Find("PictureMessage"), nullptr) << key;
  }
}

}  // namespace
