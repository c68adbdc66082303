#include "toolkit/help/help_window.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/text/cp437.h"
#include "toolkit/help/tests/scripted_test.h"
#include "toolkit/system/memory.h"

namespace tk {
namespace {

using input::KeyCode;
using testing::Shown;
using testing::ViewsOf;

// Four pages whose first lines say which they are.
const char* const kFourPages =
    "Page un\nsuite de la page un\n#\n"
    "Page deux\n\nfin de la page deux\n#\n"
    "Page trois\n#\n"
    "Page quatre\n#\n";

class HelpWindowTest : public testing::ScriptedTest {
 protected:
  // The first line the help viewer shows, checked when the script comes to it.
  void ExpectPage(const std::string& first) {
    // `first` is captured by copy, because the step runs long after ExpectPage has returned.
    script.Then([first] {
      auto viewers = ViewsOf("HelpViewer");
      ASSERT_EQ(viewers.size(), 1u);
      ASSERT_FALSE(viewers[0].what.lines.empty()) << "expected " << first;
      EXPECT_EQ(viewers[0].what.lines[0], first);
    });
  }
  void ClickButton(const char* caption) { testing::ClickButton(script, caption); }
};

TEST_F(HelpWindowTest, TheAideWindowShowsAPageOverTheScreenAndPutsItBack) {
  Start();
  WriteFile("aide.hlp", kFourPages);
  // The stripes make a wrongly restored area visible. The frame and the memory are recorded after
  // all setup, so the later comparisons cover ShowHelp alone.
  testing::PaintStripes();
  std::vector<uint8_t> before = testing::Frame();
  size_t memory = BytesInUse();

  script.Then([] {
    auto windows = ViewsOf("HelpWindow");
    ASSERT_EQ(windows.size(), 1u);
    EXPECT_EQ(windows[0].what.title, "AIDE");
    // Centred on a 640 x 480 screen, vertically as for 184 pixels.
    EXPECT_EQ(windows[0].at.x, 151);
    EXPECT_EQ(windows[0].at.y, 147);
    EXPECT_EQ(windows[0].view->width, 336);
    EXPECT_EQ(windows[0].view->height, 176);

    auto viewers = ViewsOf("HelpViewer");
    ASSERT_EQ(viewers.size(), 1u);
    // The viewer sits at (8, 24) in the window: 151 + 8 = 159 and 147 + 24 = 171.
    EXPECT_EQ(viewers[0].at.x, 159);
    EXPECT_EQ(viewers[0].at.y, 171);
    EXPECT_EQ(viewers[0].view->width, 320);
    EXPECT_EQ(viewers[0].view->height, 120);
    EXPECT_TRUE(viewers[0].view->Has(Active));
    EXPECT_EQ(viewers[0].what.lines, (std::vector<std::string>{"Page un", "suite de la page un"}));

    struct {
      const char* caption;
      int x;
    } buttons[] = {{" SUIV ", 196}, {"  OK  ", 299}, {" PREC ", 402}};
    // Button places are the window's corner plus their own offset: 151 + 45 = 196, 151 + 148 =
    // 299, 151 + 251 = 402, and 147 + 144 = 291 for the row.
    for (const auto& b : buttons) {
      auto shown = testing::ButtonShowing(b.caption);
      ASSERT_TRUE(shown) << b.caption;
      EXPECT_EQ(shown->at.x, b.x) << b.caption;
      EXPECT_EQ(shown->at.y, 291) << b.caption;
      EXPECT_EQ(shown->view->width, 58) << b.caption;
      EXPECT_EQ(shown->view->height, 18) << b.caption;
    }
    // The ten rows: the page's two lines, then eight blank rows, all 40 characters wide.
    testing::ExpectRowsShown({159, 171}, {"Page un", "suite de la page un", "", "", "", "",
                                          "", "", "", ""},
                             40);
  });
  script.Key(KeyCode::kPgDn);
  ExpectPage("Page deux");
  // Page two is checked pixel by pixel because it has an empty line where page one had text: cells
  // left over from the old page would show as black.
  script.Then([] {
    testing::ExpectRowsShown({159, 171}, {"Page deux", "", "fin de la page deux", ""}, 40);
  });
  ClickButton(" SUIV ");
  ExpectPage("Page trois");
  script.Key(KeyCode::kPgDn);
  ExpectPage("Page quatre");
  script.Key(KeyCode::kPgDn);  // the last page: nothing changes
  ExpectPage("Page quatre");
  ClickButton(" PREC ");
  ExpectPage("Page trois");
  // From page three, two presses reach page one and the third must be ignored.
  script.Key(KeyCode::kPgUp);
  script.Key(KeyCode::kPgUp);
  script.Key(KeyCode::kPgUp);  // page 1: nothing changes
  ExpectPage("Page un");
  ClickButton("  OK  ");

  ShowHelp("aide.hlp", 1);
  EXPECT_TRUE(ViewsOf("HelpWindow").empty());
  EXPECT_TRUE(testing::Frame() == before) << "the screen under the window was not put back";
  EXPECT_EQ(BytesInUse(), memory) << "the pages were not all given back";
}

TEST_F(HelpWindowTest, OpensAtTheNearestPage) {
  WriteFile("aide.hlp", kFourPages);
  struct Case {
    int page;
    const char* first;
  } cases[] = {{1, "Page un"}, {0, "Page un"}, {-3, "Page un"}, {2, "Page deux"},
               {4, "Page quatre"}, {9, "Page quatre"}};
  for (const Case& c : cases) {
    Start();
    ExpectPage(c.first);
    script.Key(KeyCode::kEscape);
    ShowHelp("aide.hlp", c.page);
    EXPECT_TRUE(script.Finished()) << "page " << c.page;
    app.reset();
  }
}

TEST_F(HelpWindowTest, ANewPageStartsAtItsFirstLineAndColumn) {
  Start();
  std::string file = "Page un, assez longue pour aller vers la droite\n";
  for (int i = 2; i <= 15; ++i) file += "ligne " + std::to_string(i) + "\n";
  file += "#\nPage deux\n#\n";
  WriteFile("aide.hlp", file);
  // Two lines down put "ligne 3" in the first row, and two columns right cut it to "gne 3".
  for (uint16_t k : {KeyCode::kDown, KeyCode::kDown, KeyCode::kRight, KeyCode::kRight})
    script.Key(k);
  script.Then([] {
    auto viewers = ViewsOf("HelpViewer");
    ASSERT_EQ(viewers.size(), 1u);
    EXPECT_EQ(viewers[0].what.lines[0], "gne 3");
  });
  // Going away and back must reset both the line and the column. The text expected next is the
  // first 40 characters of the line, the width of the view.
  script.Key(KeyCode::kPgDn);
  script.Key(KeyCode::kPgUp);
  ExpectPage("Page un, assez longue pour aller vers la");
  script.Key(KeyCode::kEnter);
  ShowHelp("aide.hlp", 1);
}

TEST_F(HelpWindowTest, AFileWithoutPagesShowsAnEmptyView) {
  Start();
  // No # line closes the text, so the file has no page; that is not an error, and the window still
  // opens.
  WriteFile("aide.hlp", "du texte\nsans fin de page\n");
  script.Then([] {
    auto viewers = ViewsOf("HelpViewer");
    ASSERT_EQ(viewers.size(), 1u);
    EXPECT_TRUE(viewers[0].what.lines.empty());
    auto* viewer = static_cast<const HelpViewer*>(viewers[0].view);
    EXPECT_EQ(viewer->currentPage, 0);
    testing::ExpectRowsShown({159, 171}, std::vector<std::string>(10), 40);
  });
  // With no page, neither page key may change currentPage, which stays 0. The viewer's constructor
  // sets topLine to 1, but after these keys it must be 0, as there is no line to stand on.
  script.Key(KeyCode::kPgDn);
  script.Key(KeyCode::kPgUp);
  script.Key(KeyCode::kDown);
  script.Then([] {
    auto* viewer = static_cast<const HelpViewer*>(ViewsOf("HelpViewer")[0].view);
    EXPECT_EQ(viewer->currentPage, 0);
    EXPECT_EQ(viewer->topLine, 0);
  });
  script.Key(KeyCode::kEnter);
  ShowHelp("aide.hlp", 1);
}

TEST_F(HelpWindowTest, AMissingFileShowsWhyAndNoWindow) {
  Start();
  testing::PaintStripes();
  std::vector<uint8_t> before = testing::Frame();
  // The reason is shown in a message box, and the help window must already be gone when that box
  // is up.
  script.Then([] {
    EXPECT_TRUE(ViewsOf("HelpWindow").empty());
    auto boxes = ViewsOf("InfoBox");
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].what.message, "Ouverture du fichier impossible.");
  });
  script.Key(KeyCode::kEnter);
  ShowHelp("absent.hlp", 1);
  EXPECT_TRUE(testing::Frame() == before);
}

TEST_F(HelpWindowTest, OnAnEgaScreenTheWindowIsCentredOnIt) {
  // Driver 3 gives a screen 350 pixels high. The viewer's text then starts at 82 + 24 = 106.
  Start(3);
  WriteFile("aide.hlp", kFourPages);
  script.Then([] {
    auto windows = ViewsOf("HelpWindow");
    ASSERT_EQ(windows.size(), 1u);
    EXPECT_EQ(windows[0].at.x, 151);
    EXPECT_EQ(windows[0].at.y, 82);  // (349 - 184) div 2
    testing::ExpectRowsShown({159, 106}, {"Page un", "suite de la page un"}, 40);
  });
  script.Key(KeyCode::kEscape);
  ShowHelp("aide.hlp", 1);
}

TEST_F(HelpWindowTest, ALongPathOpensItsOwnFile) {
  Start();
  // A program directory deep in a home folder: the path passes the PC's 79 characters,
  // and its first 79 characters name another file.
  const std::string deep = std::string(60, 'd') + "/" + std::string(40, 'e');
  testing::fs::create_directories(deep);
  const std::string path = deep + "/aide.hlp";
  ASSERT_GT(path.size(), 79u);
  WriteFile(path, kFourPages);
  WriteFile(path.substr(0, 79), "Pas celle-ci\n#\n");
  ExpectPage("Page un");
  script.Key(KeyCode::kEnter);
  ShowHelp(path, 1);
}

}  // namespace
}  // namespace tk
