// The matching program's application over a program directory of the test's own: the
// exercise file from the parameters or the file selector, the posts that reach the event
// loop, the board on NextExerciseCommand, help on the exercise's file, and the window's
// look from the pictures beside the program.
#include "trialien/matching_app.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "platform/input/keys.h"
#include "platform/video/adapter.h"
#include "toolkit/system/files.h"
#include "tools/pictures/indexed_image.h"
#include "tools/pictures/pcx_writer.h"
#include "tools/pictures/xgf_writer.h"
#include "trialien/tests/board_fixture.h"

namespace trialien {
namespace {

using testing::Frame;
using testing::HostedTest;
using testing::Records;

// A code that names no score file in the directory the tests run in: the shell asks for it.
const std::string kUnknownCode = "ZQXWV";

// Every view of the tree below `v`, in tree order.
void Collect(tk::View* v, std::vector<tk::View*>& out) {
  for (; v; v = v->next) {
    out.push_back(v);
    Collect(v->firstChild, out);
  }
}

// The application finds its program directory anew when it is made, so the files a test
// puts beside the program are written into the test program's own directory, and removed
// at the end of the test.
class ProgramDirTest : public HostedTest {
 protected:
  ~ProgramDirTest() override {
    for (const auto& name : given_) std::remove(InDir(name).c_str());
  }

  static std::string InDir(const std::string& name) {
    tk::LocateProgram();
    return std::string(tk::ProgramDir.view()) + name;
  }
  void Give(const std::string& name, const std::string& bytes) {
    std::ofstream(InDir(name), std::ios::binary) << bytes;
    given_.push_back(name);
  }
  // For the pictures, written by their own writers.
  std::string Given(const std::string& name) {
    given_.push_back(name);
    return InDir(name);
  }

 private:
  std::vector<std::string> given_;
};

class AppTest : public ProgramDirTest {
 protected:
  MatchingApp* Start(const std::vector<std::string>& params) {
    std::vector<std::string> all{"trialien"};
    all.insert(all.end(), params.begin(), params.end());
    platform::SetParams(all);
    matching = new MatchingApp(1);
    app = matching;
    posted = tk::inputState().pending;
    tk::inputState().pending = tk::Event{};
    return matching;
  }
  int Filled() const {
    int n = 0;
    for (const auto& p : matching->pairs) n += !p.left.empty();
    return n;
  }

  MatchingApp* matching = nullptr;
  tk::Event posted;  // what the event loop would fetch first
};

TEST_F(AppTest, NamedExerciseIsReadFromTheProgramDirectory) {
  struct Case {
    std::string file, given, name;
  } cases[] = {
      {"ten.fac", "ten", "ten"},
      {"ten.fac", "ten.fac", "ten"},
      {"multiplications.fac", "multiplications", "multipli"},  // the name cut to 8
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.given);
    Give(c.file, Records(12));
    Start({c.given, kUnknownCode});
    EXPECT_EQ(matching->exercisePath.str(), InDir(c.file));
    EXPECT_EQ(matching->current.exercise.str(), c.name);
    EXPECT_EQ(Filled(), 10);
    EXPECT_EQ(matching->questionCount, 1);
    EXPECT_EQ(matching->version.str(), "2.0");
    EXPECT_TRUE(posted.IsCommand(tk::AskCodeCommand)) << "the pupil is asked for first";
    tk::DestroyView(app);
    app = nullptr;
  }
}

TEST_F(AppTest, WithoutAParameterForItTheSelectorChoosesTheFile) {
  Give("ten.fac", Records(10));
  Give("notes.txt", "");
  // The only parameter is the pupil code's place: the selector lists the program
  // directory's exercises after its directories, and its run took the pupil command
  // posted before it, so that command is posted again.
  steps.Key(input::kPgDn).Key(input::kPgDn).Key(input::kEnter);
  Start({"ten"});
  EXPECT_EQ(matching->exercisePath.str(), InDir("ten.fac"));
  EXPECT_EQ(matching->current.exercise.str(), "ten");
  EXPECT_EQ(Filled(), 10);
  EXPECT_TRUE(posted.IsCommand(tk::AskCodeCommand));
}

TEST_F(AppTest, CancelledSelectorEndsTheRunWithNothingRead) {
  Give("ten.fac", Records(10));
  steps.Key(input::kEscape);
  Start({});
  EXPECT_TRUE(matching->exercisePath.empty());
  EXPECT_TRUE(matching->current.exercise.empty());
  EXPECT_EQ(Filled(), 0);
  EXPECT_TRUE(posted.IsCommand(tk::QuitCommand)) << "the last post is the one delivered";
}

TEST_F(AppTest, NextExerciseMakesTheBoardOnceAndPostsTheToolChange) {
  Give("three.fac", Records(3));
  Start({"three", kUnknownCode});
  tk::Event next = tk::Event::MakeCommand(tk::NextExerciseCommand);
  app->OnEvent(next);
  EXPECT_EQ(next.kind, tk::Nothing) << "consumed";
  EXPECT_TRUE(tk::inputState().pending.IsCommand(tk::ToolChangedCommand));

  std::vector<TextCard*> cards;
  bool cardBeforeControl = false;
  for (tk::View* v = app->firstChild; v; v = v->next) {
    if (auto* card = dynamic_cast<TextCard*>(v)) cards.push_back(card);
    else cardBeforeControl |= !cards.empty();
  }
  EXPECT_FALSE(cardBeforeControl) << "the cards come after the buttons";
  ASSERT_EQ(cards.size(), 20u);
  for (int i = 0; i < 10; ++i) {
    const TextCard* left = cards[size_t(2 * i)];
    const TextCard* right = cards[size_t(2 * i + 1)];
    EXPECT_EQ(left->text, matching->pairs[size_t(i)].left) << i;
    EXPECT_EQ(right->text, matching->pairs[size_t(i)].right) << i;
    EXPECT_EQ(left->group, i + 1);
    EXPECT_EQ(right->group, i + 1);
    EXPECT_EQ(left->colour, tk::White);
    EXPECT_EQ(right->colour, tk::Yellow);
    // Pairs beyond the file's three records give empty cards.
    EXPECT_EQ(left->width, i < 3 ? 32 : 16) << i;
  }

  // One board a run: a second NextExerciseCommand adds no card.
  tk::Event again = tk::Event::MakeCommand(tk::NextExerciseCommand);
  app->OnEvent(again);
  int count = 0;
  for (tk::View* v = app->firstChild; v; v = v->next) count += AsCard(v) != nullptr;
  EXPECT_EQ(count, 20);
}

// F1 opens the help file named after the exercise (its name cut to 8), not the program's.
TEST_F(AppTest, HelpOpensTheExercisesOwnFile) {
  Give("multiplications.fac", Records(10));
  Give("multipli.hlp", "Relie chaque produit\n#\n");
  Give("trialien.hlp", "Aide du programme\n#\n");
  Start({"multiplications", kUnknownCode});
  std::vector<std::string> shown;
  steps.Key(input::kF1)
      .Then([&] {
        std::vector<tk::View*> views;
        Collect(app->firstChild, views);
        for (tk::View* v : views) {
          tk::ViewDescription d;
          v->Describe(d);
          shown.insert(shown.end(), d.lines.begin(), d.lines.end());
        }
      })
      .Key(input::kEscape);
  Run();
  EXPECT_NE(std::find(shown.begin(), shown.end(), "Relie chaque produit"), shown.end());
  EXPECT_EQ(std::find(shown.begin(), shown.end(), "Aide du programme"), shown.end());
}

// The window's look from the pictures beside the program: procroix.pcx gives the palette,
// pourtemp.xgf the tiles over the light-red work area.
class FaceTest : public ProgramDirTest {
 protected:
  void Start(const char* screen) {
    platform::SetParams({"trialien", screen});
    exercise = new MatchingExercise;
    app = exercise;
    tk::inputState().pending = tk::Event{};
  }
  // A palette picture whose colour 12 is not the standard light red.
  void GivePalette() {
    pictures::IndexedImage image(8, 8, 15);
    image.palette[12] = {85, 170, 255};
    ASSERT_TRUE(pictures::WritePcx16(Given("procroix.pcx"), image));
  }
  // Paints the face alone, noting what it wrote on standard output.
  Frame Paint() {
    ::testing::internal::CaptureStdout();
    exercise->PaintFace();
    std::fflush(stdout);
    printed = ::testing::internal::GetCapturedStdout();
    return Frame::Grab();
  }

  MatchingExercise* exercise = nullptr;
  std::string printed;
};

TEST_F(FaceTest, PaletteComesFromTheCrossPictureOnBothScreens) {
  for (const char* screen : {"/VGA", "/EGA"}) {
    SCOPED_TRACE(screen);
    tk::DestroyView(app);
    GivePalette();
    Start(screen);
    EXPECT_EQ(video::adapter().ToRgb(12), 0xFF5555u) << "the standard palette before";
    Frame f = Paint();
    EXPECT_EQ(printed, "");
    EXPECT_EQ(video::adapter().ToRgb(12), 0x55AAFFu);
    EXPECT_EQ(f.At(320, 100), tk::LightRed) << "the work area keeps colour 12";
  }
}

TEST_F(FaceTest, WithoutThePicturesTheWorkAreaIsPlainLightRed) {
  Start("/VGA");
  Frame f = Paint();
  EXPECT_NE(printed.find("Fichier non trouv"), std::string::npos) << printed;
  EXPECT_EQ(video::adapter().ToRgb(12), 0xFF5555u) << "the standard palette stays";
  int h = app->height;
  // Inside the bevels, everything above the tool strip is colour 12.
  EXPECT_EQ(f.Count(tk::LightRed, 2, 2, 637, h - 53), 636 * (h - 54));
  EXPECT_EQ(f.Count(tk::LightMagenta, 0, h - 50, 639, h - 27), 640 * 24) << "the tool strip";
}

TEST_F(FaceTest, TilesAreCentredAndOnlyWholeOnesDrawn) {
  struct Case {
    const char* name;
    std::string xgf;  // the file's bytes; empty for a tile drawn here
    int w, h;
  } cases[] = {
      {"a 150 x 100 tile", "", 150, 100},
      {"a tile wider than the window", "", 700, 40},
      {"an unreadable file", "not an image", 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    tk::DestroyView(app);
    if (c.xgf.empty()) {
      // White (transparent) with one blue pixel at (10, 10) and a black bottom-right corner.
      pictures::IndexedImage tile(c.w, c.h, 15);
      tile.Set(10, 10, tk::Blue);
      tile.Set(c.w - 1, c.h - 1, tk::Black);
      ASSERT_TRUE(pictures::WriteXgf(Given("pourtemp.xgf"), tile));
    } else {
      Give("pourtemp.xgf", c.xgf);
    }
    Start("/VGA");
    Frame f = Paint();
    int blue = f.Count(tk::Blue, 2, 2, 637, 427);
    if (c.w == 150) {
      // (640 - 4) div 150 = 4 columns from x = (636 mod 150) div 2 = 18; 480 div 100 = 4
      // rows from y = 40, the last under the bars.
      EXPECT_EQ(blue, 4 * 4);
      for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) EXPECT_EQ(f.At(18 + 150 * i + 10, 40 + 100 * j + 10), tk::Blue);
      EXPECT_EQ(f.At(18 + 149, 40 + 99), tk::Black);
      EXPECT_EQ(f.At(18 + 5, 40 + 5), tk::LightRed) << "white lets the work area show";
      EXPECT_EQ(f.At(18 + 600 + 10, 40 + 10), tk::LightRed) << "no fifth column";
      EXPECT_EQ(f.Count(tk::Black, 2, 2, 17, 427), 0) << "nothing left of the first column";
    } else {
      EXPECT_EQ(blue, 0);
      EXPECT_EQ(f.Count(tk::LightRed, 2, 2, 637, 427), 636 * 426);
    }
  }
}

}  // namespace
}  // namespace trialien
