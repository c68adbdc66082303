#include "toolkit/help/text_viewer.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/dos/fault.h"
#include "platform/text/cp437.h"
#include "toolkit/help/tests/scripted_test.h"

namespace tk {
namespace {

using input::KeyCode;

Owned<StringList> ListOf(const std::vector<std::string_view>& lines) {
  Owned<StringList> list = MakeOwned<StringList>(10, 5);
  for (std::string_view l : lines) list->AddText(l);
  return list;
}

// The result points into `lines`, so the strings must outlive it. Callers keep the vector in a
// named variable for that reason.
std::vector<std::string_view> Views(const std::vector<std::string>& lines) {
  return std::vector<std::string_view>(lines.begin(), lines.end());
}

std::vector<std::string> Numbered(int n) {
  std::vector<std::string> lines;
  for (int i = 1; i <= n; ++i) lines.push_back("line " + std::to_string(i));
  return lines;
}

std::string Trimmed(const Str& s) {
  std::string t = s.str();
  // For a row of blanks only, find_last_not_of gives npos, and npos + 1 wraps to 0, so the whole
  // string is erased.
  t.erase(t.find_last_not_of(' ') + 1);
  return t;
}

// A viewer of 10 rows of 40 characters, active in the application, its keys given
// straight to it.
class TextViewerTest : public testing::ScriptedTest {
 protected:
  TextViewer* Viewer(const std::vector<std::string_view>& lines) {
    Start();
    auto* v = new TextViewer(8, 24, 320, 120);
    v->TakeLines(ListOf(lines));
    v->topLine = 1;
    app->AppendChildren(v);
    v->Activate();
    return v;
  }
  // True when the viewer took the event.
  static bool Give(TextViewer* v, Event e) {
    v->OnEvent(e);
    return e.kind == Nothing;
  }
  static bool Press(TextViewer* v, uint16_t code) { return Give(v, Event::MakeKey(code)); }
};

TEST_F(TextViewerTest, KeysScrollWithinTheText) {
  struct Case {
    const char* what;
    int lineCount;
    std::vector<uint16_t> keys;
    int32_t topLine;
    uint16_t leftCol;
  } cases[] = {
      {"down and up", 25, {KeyCode::kDown, KeyCode::kDown, KeyCode::kUp}, 2, 1},
      {"up at the top stays", 25, {KeyCode::kUp}, 1, 1},
      {"down stops with the last line in the first row", 3,
       {KeyCode::kDown, KeyCode::kDown, KeyCode::kDown, KeyCode::kDown}, 3, 1},
      {"a page down, and down again to the end", 25,
       {KeyCode::kPgDn, KeyCode::kPgDn, KeyCode::kPgDn}, 25, 1},
      {"page up from the end", 25, {KeyCode::kCtrlPgDn, KeyCode::kPgUp}, 6, 1},
      {"the last screenful of 25 lines", 25, {KeyCode::kCtrlPgDn}, 16, 1},
      {"the last screenful of 4 lines", 4, {KeyCode::kCtrlPgDn}, 1, 1},
      {"back to the first line", 25, {KeyCode::kPgDn, KeyCode::kCtrlPgUp}, 1, 1},
      {"right and left", 5, {KeyCode::kRight, KeyCode::kRight, KeyCode::kLeft}, 1, 2},
      {"left at the first column stays", 5, {KeyCode::kLeft}, 1, 1},
      {"home goes back to the first column", 5,
       {KeyCode::kRight, KeyCode::kRight, KeyCode::kHome}, 1, 1},
  };
  for (const Case& c : cases) {
    std::vector<std::string> lines = Numbered(c.lineCount);
    TextViewer* v = Viewer(Views(lines));
    for (uint16_t k : c.keys) EXPECT_TRUE(Press(v, k)) << c.what << ", key " << k;
    EXPECT_EQ(v->topLine, c.topLine) << c.what;
    EXPECT_EQ(v->leftCol, c.leftCol) << c.what;
    app.reset();
  }
}

TEST_F(TextViewerTest, RightArrowWalksOffTheEndOfALine) {
  std::string line = "abcdefghijklmnopqrstuvwxyz0123";  // 30 characters
  TextViewer* v = Viewer({line});
  // leftCol starts at 1, so 28 presses make it 29 and leave characters 29 and 30, "23".
  for (int i = 0; i < 28; ++i) Press(v, KeyCode::kRight);
  EXPECT_EQ(Trimmed(v->RowText(1)), "23");
  Press(v, KeyCode::kRight);
  EXPECT_EQ(Trimmed(v->RowText(1)), "3");
  Press(v, KeyCode::kRight);
  EXPECT_EQ(Trimmed(v->RowText(1)), "");
  EXPECT_EQ(v->RowText(1).size(), 40u);  // a row always fills the view's width
  // leftCol is 31 here; 300 more presses would make 331, but it must stop at 255.
  for (int i = 0; i < 300; ++i) Press(v, KeyCode::kRight);
  EXPECT_EQ(v->leftCol, 255);
}

TEST_F(TextViewerTest, OtherKeysAndAnInactiveViewerLeaveTheEvent) {
  std::vector<std::string> lines = Numbered(25);
  TextViewer* v = Viewer(Views(lines));
  EXPECT_FALSE(Press(v, 'a'));
  EXPECT_FALSE(Press(v, KeyCode::kEnter));
  EXPECT_FALSE(Give(v, Event::MakeCommand(99)));
  // The same Down key and line command that scroll an active viewer must now pass through
  // untouched, leaving them to others.
  v->Deactivate();
  EXPECT_FALSE(Press(v, KeyCode::kDown));
  EXPECT_FALSE(Give(v, Event::MakeCommand(LineDownCommand)));
  EXPECT_EQ(v->topLine, 1);
}

TEST_F(TextViewerTest, LineCommandsScroll) {
  std::vector<std::string> lines = Numbered(25);
  TextViewer* v = Viewer(Views(lines));
  EXPECT_TRUE(Give(v, Event::MakeCommand(LineDownCommand)));
  EXPECT_TRUE(Give(v, Event::MakeCommand(LineDownCommand)));
  EXPECT_TRUE(Give(v, Event::MakeCommand(LineUpCommand)));
  EXPECT_EQ(v->topLine, 2);
  EXPECT_EQ(Trimmed(v->RowText(1)), "line 2");
}

TEST_F(TextViewerTest, AnEmptyViewerScrollsNowhere) {
  TextViewer v(0, 0, 320, 120);
  // The first argument is columns, the second lines. The column moves from 1 to 4 even without
  // text, while the line is held at 0, the line count.
  v.ScrollBy(3, 5);
  EXPECT_EQ(v.topLine, 0);
  EXPECT_EQ(v.leftCol, 4);
  EXPECT_EQ(v.LineCount(), 0);
  EXPECT_EQ(v.GetLine(1), "");
  v.searchText = "x";
  EXPECT_FALSE(v.FindNext());
}

TEST_F(TextViewerTest, FindNextFoldsOnlyPlainLetters) {
  TextViewer v(0, 0, 320, 120);
  v.TakeLines(ListOf({"le chat dort", "CHAT", "chât"_cp, "un Chaton", "fin"}));
  v.topLine = 1;
  v.searchText = "chat";
  // The line at the top is never looked at; then each search goes on from the match.
  EXPECT_TRUE(v.FindNext());
  EXPECT_EQ(v.topLine, 2);
  EXPECT_TRUE(v.FindNext());
  EXPECT_EQ(v.topLine, 4);  // chât is not chat
  EXPECT_FALSE(v.FindNext());
  EXPECT_EQ(v.topLine, 4);  // no wrap, no move

  struct Case {
    std::string_view search, line;
    bool found;
  } cases[] = {
      {"chat"_cp, "CHAT"_cp, true},          {"CHAT"_cp, "chat"_cp, true},
      {"chat"_cp, "chât"_cp, false},         {"été"_cp, "l'été"_cp, true},
      {"été"_cp, "ÉTÉ"_cp, false},           {"ÉTÉ"_cp, "été"_cp, false},
      {"é"_cp, "É"_cp, false},               {"a b"_cp, "A B"_cp, true},
      {"longer than line"_cp, "line"_cp, false},
  };
  for (const auto& c : cases) {
    TextViewer w(0, 0, 320, 120);
    w.TakeLines(ListOf({"top", c.line}));
    w.topLine = 1;
    w.searchText = c.search;
    EXPECT_EQ(w.FindNext(), c.found) << cp437::ToUtf8(c.search) << " in "
                                     << cp437::ToUtf8(c.line);
  }
}

TEST_F(TextViewerTest, SearchAsksForTheTextThenFinds) {
  TextViewer* v = Viewer({"un", "deux", "le CHAT", "trois", "chat noir"});
  // Without a text, finding asks for one first.
  EXPECT_TRUE(Give(v, Event::MakeCommand(FindNextCommand)));
  EXPECT_TRUE(inputState().pending.IsCommand(AskSearchCommand));
  // The test stands in for the event loop here: it drops the posted command and gives the viewer
  // its own below, after the script is ready.
  inputState().pending = Event{};

  script.Then([] {
    auto boxes = testing::ViewsOf("QuestionBox");
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].what.title, " Chercher ");
    EXPECT_EQ(boxes[0].what.message, "Texte à trouver :"_cp);
  });
  script.Type("chat");
  script.Key(KeyCode::kEnter);
  EXPECT_TRUE(Give(v, Event::MakeCommand(AskSearchCommand)));
  EXPECT_EQ(v->searchText, "chat");
  Event next = inputState().pending;
  inputState().pending = Event{};
  ASSERT_TRUE(next.IsCommand(FindNextCommand));
  EXPECT_TRUE(Give(v, next));
  EXPECT_EQ(v->topLine, 3);
  EXPECT_TRUE(Give(v, Event::MakeCommand(FindNextCommand)));
  EXPECT_EQ(v->topLine, 5);

  // Nothing further: a message says so and the view stays.
  script.Then([] {
    auto boxes = testing::ViewsOf("InfoBox");
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].what.message, " Recherche terminée. "_cp);
  });
  script.Key(KeyCode::kEnter);
  EXPECT_TRUE(Give(v, Event::MakeCommand(FindNextCommand)));
  EXPECT_EQ(v->topLine, 5);
}

TEST_F(TextViewerTest, CancellingTheSearchEmptiesIt) {
  TextViewer* v = Viewer({"a", "b"});
  // An old text is set so that the test can tell clearing from leaving it alone.
  v->searchText = "old";
  script.Key(KeyCode::kEscape);
  Give(v, Event::MakeCommand(AskSearchCommand));
  EXPECT_TRUE(v->searchText.empty());
  EXPECT_EQ(inputState().pending.kind, Nothing);  // nothing to find
}

TEST_F(TextViewerTest, SavesTheLinesInUtf8) {
  TextViewer* v = Viewer({"L'été"_cp, "", "Déjà 3 élèves"_cp});
  v->SaveText("notes.txt");
  EXPECT_EQ(ReadFile("notes.txt"), "L'été\n\nDéjà 3 élèves\n");
  // The directory must hold the saved file alone, with no working file left beside it.
  EXPECT_EQ(Names(), std::vector<std::string>{"notes.txt"});
}

TEST_F(TextViewerTest, SaveAsksForTheNameWhenItHasNone) {
  TextViewer* v = Viewer({"une ligne"});
  script.Then([] {
    auto boxes = testing::ViewsOf("QuestionBox");
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].what.title, "Sauvegarde");
    EXPECT_EQ(boxes[0].what.message, "Nom du fichier:");
  });
  script.Type("aide.txt");
  script.Key(KeyCode::kEnter);
  EXPECT_TRUE(Give(v, Event::MakeCommand(SaveTextCommand)));
  EXPECT_EQ(ReadFile("aide.txt"), "une ligne\n");

  // Cancelled: nothing is written.
  script.Key(KeyCode::kEscape);
  // The name given earlier is not reused: the command asks again. Were it not to, the queued
  // Escape would be left over and TearDown would fail.
  Give(v, Event::MakeCommand(SaveTextCommand));
  EXPECT_EQ(Names(), std::vector<std::string>{"aide.txt"});
}

TEST_F(TextViewerTest, AFailedSaveSaysWhyAndKeepsTheOldFile) {
  struct Case {
    const char* what;
    std::function<void()> prepare;
    std::string_view message;
  } cases[] = {
      {"a directory in the way", [] { testing::fs::create_directory("out.txt"); },
       "\rCréation du fichier impossible.\r"_cp},
      {"a full disk",
       [] {
         WriteFile("out.txt", "old content\n");
         dos::fault::Arm(2, ENOSPC);  // the first write of the new content
       },
       "\rProblème d'écriture dans le fichier.\r"_cp},
  };
  for (const Case& c : cases) {
    TextViewer* v = Viewer({"new content"});
    c.prepare();
    script.Then([&] {
      auto boxes = testing::ViewsOf("InfoBox");
      ASSERT_EQ(boxes.size(), 1u) << c.what;
      EXPECT_EQ(boxes[0].what.message, c.message) << c.what;
    });
    script.Key(KeyCode::kEnter);
    v->SaveText("out.txt");
    dos::fault::Disarm();
    if (testing::fs::is_regular_file("out.txt")) {
      EXPECT_EQ(ReadFile("out.txt"), "old content\n") << c.what;
    }
    testing::fs::remove_all("out.txt");
    EXPECT_EQ(Names(), std::vector<std::string>{}) << c.what << ": nothing left beside it";
    app.reset();
  }
}

// The print command of the platform's printer channel, for one test.
class PrintCommand {
 public:
  // The variable is set for the life of the object and unset at the end of the test, even when an
  // assertion returns early.
  explicit PrintCommand(const char* command) { setenv("SUITE_PRINT_COMMAND", command, 1); }
  ~PrintCommand() { unsetenv("SUITE_PRINT_COMMAND"); }
};

TEST_F(TextViewerTest, PrintsEveryLineIndentedThenAFormFeed) {
  PrintCommand printer("tee printed.txt");
  TextViewer* v = Viewer({"Première ligne"_cp, "", "fin"});
  EXPECT_TRUE(Give(v, Event::MakeCommand(PrintTextCommand)));
  // tee copies what it is sent into the file. Each line has three blanks in front, the empty one
  // too, and the text arrives in UTF-8; the form feed has a line of its own.
  EXPECT_EQ(ReadFile("printed.txt"), "   Première ligne\n   \n   fin\n\f\n");
}

TEST_F(TextViewerTest, APrinterThatStaysOffPrintsNothing) {
  PrintCommand printer("no-such-print-command-here");
  TextViewer* v = Viewer({"ligne"});
  // Two boxes come in turn: the first asks for the printer to be switched on, and after Enter the
  // command still fails, so the second gives up.
  for (std::string_view message : {" Allumez l'imprimante, SVP... "_cp,
                                   " Imprimante hors ligne. \r        Abandon.        "_cp}) {
    // `message` is captured by value, because the steps run in Print(), after this loop has ended.
    script.Then([message] {
      auto boxes = testing::ViewsOf("InfoBox");
      ASSERT_EQ(boxes.size(), 1u);
      EXPECT_EQ(boxes[0].what.message, message);
    });
    script.Key(KeyCode::kEnter);
  }
  v->Print();
  EXPECT_EQ(Names(), std::vector<std::string>{});
}

}  // namespace
}  // namespace tk
