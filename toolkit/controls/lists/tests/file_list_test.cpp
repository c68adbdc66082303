#include "toolkit/controls/lists/file_list.h"

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/dos/paths.h"
#include "platform/input/keys.h"
#include "platform/text/cp437.h"
#include "tests/support/e2e.h"
#include "toolkit/controls/lists/file_window.h"
#include "toolkit/controls/message_box.h"
#include "toolkit/controls/tests/controls_fixture.h"

namespace tk {
namespace {

namespace fs = std::filesystem;
using fixture::ControlsTest;
using fixture::Frame;

class FileListTest : public ControlsTest {
 protected:
  // dir/Alpha/, dir/beta/ (sub/, inner.fac), and files of several names and sizes.
  FileListTest() {
    fs::create_directory(dir / "Alpha");
    fs::create_directory(dir / "beta");
    fs::create_directory(dir / "beta" / "sub");
    dir.Write("beta/inner.fac", "x");
    dir.Write("b.fac", std::string(10, 'b'));
    dir.Write("a.fac", std::string(1234, 'a'));
    dir.Write("Z.FAC", "");
    dir.Write("c.txt", "c");
    dir.Write("ABCDEFGH.FAC", "12345");
    dir.Write("a-very-long-name.fac", "1");
  }
  // Ends in '/', as DirName() does, so the two can be compared directly.
  std::string Dir() const { return dir.path().string() + "/"; }
  std::string Mask() const { return Dir() + "*.fac"; }

  // The file selector's window over `mask`, shown and active.
  FileList* Show(const std::string& mask) {
    window = new FileWindow(mask);
    InsertView(window);
    return window->list;
  }
  static std::vector<std::string> Items(const FileList& list) {
    std::vector<std::string> items;
    for (int i = 1; i <= list.ItemCount(); ++i) items.push_back(list.ItemText(i).str());
    return items;
  }
  static bool Send(View* v, Event e) {
    v->OnEvent(e);
    return e.kind == Nothing;
  }
  static uint16_t TakePosted() {
    Event& pending = inputState().pending;
    uint16_t command = pending.kind == Command ? pending.command().number : 0;
    pending = Event{};
    return command;
  }
  static View* Top() {
    View* v = application->firstChild;
    while (v && v->next) v = v->next;
    return v;
  }

  e2e::TempDir dir;
  FileWindow* window = nullptr;
};

TEST_F(FileListTest, DirectoriesFirstThenTheFilesOfThePatternSortedWithTheirSizes) {
  FileList list(2, 10, Mask());
  EXPECT_EQ(list.status, 0);
  EXPECT_EQ(list.width, 328);
  EXPECT_EQ(list.height, 120);
  EXPECT_EQ(list.CharsPerColumn(), 20);
  EXPECT_EQ(list.current, 1);
  EXPECT_EQ(Items(list), (std::vector<std::string>{
                             "..           < REP >",
                             "Alpha        < REP >",
                             "beta         < REP >",
                             "ABCDEFGH.FAC       5",  // 12 characters, a blank, 7 for the size
                             "Z.FAC              0",  // patterns fit whatever the case
                             "a-very-long-n      1",  // a long name is cut in the list only
                             "a.fac           1234",
                             "b.fac             10",
                         }));
  EXPECT_EQ(list.ItemText(0), "");
  EXPECT_EQ(list.ItemText(9), "");
  EXPECT_EQ(list.SelectedPath(), Dir() + "..");
  list.SetCurrent(6);
  EXPECT_EQ(list.SelectedPath(), Dir() + "a-very-long-name.fac");
}

TEST_F(FileListTest, MaskForms) {
  struct Case {
    std::string mask;  // relative to the test directory, which is made current
    std::string directory, pattern;
    int count;
  } cases[] = {
      {"", "", "*.*", 9},           // the current directory, everything
      {"beta", "beta/", "*.*", 3},  // a directory lists all its files
      {"beta/*.fac", "beta/", "*.fac", 3},
      {"*.txt", "", "*.txt", 4},
      {"nowhere/*.fac", "nowhere/", "*.fac", 0},  // nothing there: an empty list
  };
  std::string saved = dos::GetCurrentDir();
  ASSERT_EQ(dos::SetCurrentDir(dir.path().string()), 0);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.mask);
    FileList list(2, 10, c.mask);
    ASSERT_NE(list.entries, nullptr);
    EXPECT_EQ(list.entries->DirName(), Dir() + c.directory);
    EXPECT_EQ(list.entries->Pattern(), c.pattern);
    EXPECT_EQ(list.ItemCount(), c.count);
    EXPECT_EQ(list.current, c.count ? 1 : 0);
  }
  dos::SetCurrentDir(saved);
}

TEST_F(FileListTest, AMaskLongerThanEightyCharactersNamesItsOwnDirectory) {
  // A program directory deep in a home directory easily passes 80 characters.
  std::string deep(90, 'p');
  fs::create_directory(dir / deep);
  dir.Write(deep + "/deep.fac", "");
  dir.Write(deep + "/other.txt", "");
  FileList list(2, 10, Dir() + deep + "/*.fac");
  EXPECT_EQ(list.status, 0);
  ASSERT_NE(list.entries, nullptr);
  EXPECT_EQ(list.entries->DirName(), Dir() + deep + "/");
  EXPECT_EQ(list.entries->Pattern(), "*.fac");
  EXPECT_EQ(list.ItemCount(), 2);
  EXPECT_EQ(list.ItemText(2), "deep.fac           0");
}

// Sends the same command to the window three times: for a directory, for the parent entry and for
// a file. Only the last may end the selector.
TEST_F(FileListTest, AcceptingADirectoryEntersItAndAFileIsLeftToTheWindow) {
  FileList* list = Show(Mask());
  list->SetCurrent(3);  // beta
  EXPECT_TRUE(Send(window, Event::MakeCommand(AcceptCommand)));
  // 0 means that the window is still open: the list consumed the command before the window could
  // act on it.
  EXPECT_EQ(window->endState, 0);
  EXPECT_EQ(list->entries->DirName(), Dir() + "beta/");
  EXPECT_EQ(Items(*list), (std::vector<std::string>{"..           < REP >",
                                                    "sub          < REP >",
                                                    "inner.fac          1"}));
  EXPECT_EQ(list->current, 1);
  EXPECT_EQ(list->top, 1);
  // The screen shows the new listing as a full painting would.
  Frame entered = Frame::Grab();
  window->flags &= uint16_t(~Drawn);
  window->Display();
  EXPECT_EQ(Frame::Grab().Differences(entered), 0);

  // Entering beta made item 1 current, which is the parent entry, so no selection is needed before
  // going up.
  EXPECT_TRUE(Send(window, Event::MakeCommand(AcceptCommand)));  // ".." goes up
  EXPECT_EQ(list->entries->DirName(), Dir());
  EXPECT_EQ(list->ItemCount(), 8);
  list->SetCurrent(7);  // a.fac
  EXPECT_TRUE(Send(window, Event::MakeCommand(AcceptCommand)));
  EXPECT_EQ(window->endState, 1);  // the window took it
  EXPECT_EQ(list->SelectedPath(), Dir() + "a.fac");
}

TEST_F(FileListTest, AFirstFolderAddsItsFilesAndHidesTheDirectorysOfTheSameName) {
  // The teacher's exercises among the bundled ones.
  e2e::TempDir teacher;
  teacher.Write("mien.fac", "123");
  teacher.Write("B.FAC", "1");  // hides b.fac, whatever the case
  teacher.Write("notes.txt", "");
  fs::create_directory(teacher / "dossier.fac");
  const std::string first = teacher.path().string() + "/";
  FileList owned(2, 10, Mask(), first);
  FileList* list = &owned;
  EXPECT_EQ(list->status, 0);
  EXPECT_EQ(Items(*list), (std::vector<std::string>{
                              "..           < REP >",
                              "Alpha        < REP >",
                              "beta         < REP >",
                              "ABCDEFGH.FAC       5",
                              "B.FAC              1",
                              "Z.FAC              0",
                              "a-very-long-n      1",
                              "a.fac           1234",
                              "mien.fac           3",
                          }));
  list->SetCurrent(5);
  EXPECT_EQ(list->SelectedPath(), first + "B.FAC");
  list->SetCurrent(9);
  EXPECT_EQ(list->SelectedPath(), first + "mien.fac");
  list->SetCurrent(8);
  EXPECT_EQ(list->SelectedPath(), Dir() + "a.fac");
  // Another directory is listed alone; back in the first one, the folder's files are back.
  list->entries->ChangeDir(Dir() + "beta");
  EXPECT_EQ(list->ItemCount(), 3);
  list->entries->ChangeDir(Dir());
  EXPECT_EQ(list->ItemCount(), 9);
  list->SetCurrent(9);
  EXPECT_EQ(list->SelectedPath(), first + "mien.fac");
  // A first folder that does not exist adds nothing.
  FileList alone(2, 10, Mask(), Dir() + "nowhere/");
  EXPECT_EQ(alone.status, 0);
  EXPECT_EQ(alone.ItemCount(), 8);
}

// Enter posts the accept command even with no item. With no entry there is no directory to enter,
// so the window ends with 1, and the empty path is what tells the caller that nothing was chosen.
TEST_F(FileListTest, EmptyListAcceptsNothing) {
  FileList* list = Show(Dir() + "nowhere/*.fac");
  EXPECT_EQ(list->current, 0);
  EXPECT_EQ(list->SelectedPath(), "");
  EXPECT_TRUE(Send(window, Event::MakeKey(input::kEnter)));
  EXPECT_EQ(TakePosted(), AcceptCommand);
  EXPECT_TRUE(Send(window, Event::MakeCommand(AcceptCommand)));
  EXPECT_EQ(window->endState, 1);
  EXPECT_EQ(list->SelectedPath(), "");
}

// beta is removed after it was listed, so its entry can still be accepted and the failure comes
// only when the list tries to enter it.
TEST_F(FileListTest, ADirectoryThatWentAwayClosesTheSelectorWithoutAChoice) {
  FileList* list = Show(Mask());
  list->SetCurrent(3);
  fs::remove_all(dir / "beta");
  EXPECT_TRUE(Send(window, Event::MakeCommand(AcceptCommand)));
  EXPECT_EQ(list->status, FileList::kListingFailed);
  EXPECT_EQ(list->current, 0);
  EXPECT_EQ(list->SelectedPath(), "");
  // The list does not close the window itself; it posts the cancel command, which waits here
  // because nothing has delivered it yet.
  EXPECT_EQ(TakePosted(), CancelCommand);
  // The failure of the list counts as a failure of its window, with the same error text.
  EXPECT_FALSE(window->StatusOk());
  EXPECT_EQ(window->ErrorText(), "Répertoire non valide."_cp);
}

TEST_F(FileListTest, NewDirectoryPromptTakesAPath) {
  struct Case {
    std::string name;
    std::string typed;  // "<dir>" stands for the test directory
    std::string listed;  // the directory listed afterwards
    bool refused;       // " Répertoire non valide ! " shown
    bool altL = true;   // asked for with Alt-L, else with the command
  } cases[] = {
      {"a full path", "<dir>beta", "<dir>beta/", false},
      {"a trailing slash", "<dir>beta/", "<dir>beta/", false, false},
      {"the home", "~", "<dir>", false},
      {"under the home", "~/beta/sub", "<dir>beta/sub/", false},
      {"relative to the current directory", "beta", "<dir>beta/", false},
      {"the root", "/", "/", false},
      {"a file", "<dir>a.fac", "<dir>Alpha/", true},
      {"nothing there", "<dir>nowhere", "<dir>Alpha/", true},
      {"a pattern", "<dir>*", "<dir>Alpha/", true, false},
  };
  auto expand = [&](std::string s) {
    if (s.rfind("<dir>", 0) == 0) s = Dir() + s.substr(5);
    return s;
  };
  const char* home = std::getenv("HOME");
  std::string savedHome = home ? home : "";
  setenv("HOME", dir.path().c_str(), 1);
  std::string savedDir = dos::GetCurrentDir();
  ASSERT_EQ(dos::SetCurrentDir(dir.path().string()), 0);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    FileList* list = Show(Dir() + "Alpha/*.fac");
    int prompts = 0, refusals = 0;
    steps.Then([&] {
      auto* box = dynamic_cast<QuestionBox*>(Top());
      ASSERT_NE(box, nullptr);
      EXPECT_EQ(box->title, "Nouveau Lecteur");
      EXPECT_EQ(box->message, "Nom du répertoire"_cp);
      EXPECT_EQ(box->field->capacity, FileList::kDirectoryFieldLength);
      ++prompts;
    });
    steps.Type(expand(c.typed)).Key(input::kEnter);
    if (c.refused) {
      steps.Then([&] {
        auto* box = dynamic_cast<InfoBox*>(Top());
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->message, " Répertoire non valide ! "_cp);
        ++refusals;
      });
      steps.Key(input::kEnter);
    }
    Event ask = c.altL ? Event::MakeKey(input::kAltL) : Event::MakeCommand(NewDriveCommand);
    Frame before = Frame::Grab();
    EXPECT_TRUE(Send(window, ask));
    EXPECT_FALSE(steps.ranOut);
    EXPECT_EQ(prompts, 1);
    EXPECT_EQ(refusals, c.refused ? 1 : 0);
    EXPECT_EQ(list->entries->DirName(), expand(c.listed));
    EXPECT_EQ(list->entries->Pattern(), "*.fac");
    EXPECT_EQ(list->current, list->ItemCount() ? 1 : 0);
    EXPECT_EQ(list->top, 1);
    EXPECT_TRUE(window->Has(Active));
    if (c.refused) {
      EXPECT_EQ(Frame::Grab().Differences(before), 0);
    }
    tk::DestroyView(window);
    steps.NextCase();
  }
  dos::SetCurrentDir(savedDir);
  setenv("HOME", savedHome.c_str(), 1);
}

TEST_F(FileListTest, NewDirectoryPromptCancelledOrEmptyChangesNothing) {
  struct Case {
    const char* name;
    std::vector<uint16_t> keys;
  } cases[] = {
      {"Escape", {'b', 'e', input::kEscape}},
      {"nothing typed", {input::kEnter}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    FileList* list = Show(Mask());
    list->SetCurrent(4);
    Frame before = Frame::Grab();
    for (uint16_t k : c.keys) steps.Key(k);
    EXPECT_TRUE(Send(window, Event::MakeKey(input::kAltL)));
    EXPECT_FALSE(steps.ranOut);
    EXPECT_EQ(list->entries->DirName(), Dir());
    EXPECT_EQ(list->current, 4);
    EXPECT_EQ(Frame::Grab().Differences(before), 0);
    tk::DestroyView(window);
    steps.NextCase();
  }
}

// The events go straight to the list, past its inactive window, so its own test of the active
// chain is what must refuse them.
TEST_F(FileListTest, AltLIsLeftAloneOutsideTheActiveChain) {
  FileList* list = Show(Mask());
  window->Deactivate();
  EXPECT_FALSE(Send(list, Event::MakeKey(input::kAltL)));
  EXPECT_FALSE(Send(list, Event::MakeCommand(NewDriveCommand)));
  // Item 3 is a directory, so the accept command would enter it if the list were active.
  list->SetCurrent(3);
  EXPECT_FALSE(Send(list, Event::MakeCommand(AcceptCommand)));
  EXPECT_EQ(list->entries->DirName(), Dir());
}

TEST_F(FileListTest, WithoutMemoryForTheListingTheListIsUnsoundAndEmpty) {
  SetMemoryBudget(BytesInUse() + sizeof(FileList) + 8);
  auto* list = new FileList(2, 10, Mask());
  SetMemoryBudget(std::nullopt);
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->entries, nullptr);
  EXPECT_EQ(list->status, kStatusNoMemory);
  EXPECT_EQ(list->ItemCount(), 0);
  EXPECT_EQ(list->current, 0);
  EXPECT_EQ(list->SelectedPath(), "");
  EXPECT_EQ(list->ErrorText(), " Mémoire insuffisante pour continuer. "_cp);
  tk::DestroyView(list);
}

}  // namespace
}  // namespace tk
