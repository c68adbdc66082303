// What the fractions program draws: the line pair, the validate button, the answer box and
// the exercise window, checked pixel by pixel on the virtual host's frame.
#include <gtest/gtest.h>

#include <string>

#include "fraction/answer_box.h"
#include "fraction/line_pair.h"
#include "fraction/tests/fraction_fixture.h"
#include "fraction/validate_button.h"
#include "platform/graph/graph.h"
#include "platform/input/keys.h"
#include "platform/text/cp437.h"
#include "toolkit/controls/bevel.h"
#include "toolkit/images/pcx_picture.h"

namespace fraction::testing {
namespace {

// The viewport is reset to the full screen first, because clearing works on the current viewport
// and the line-pair cases leave one that starts at another corner.
void ClearScreen() {
  graph::SetViewPort(0, 0, graph::MaxX(), graph::MaxY(), true);
  graph::ClearViewPort();
}

// The clear comes after the shell has started, so whatever starting it painted is gone and a test
// can count the colours of a whole frame.
class DrawingTest : public HostedTest {
 protected:
  void SetUp() override {
    HostedTest::SetUp();
    StartShell();
    ClearScreen();
  }
};

TEST_F(DrawingTest, LinePairDrawsTwoRowsAndKeepsTheLineSettings) {
  // x and y are relative to the viewport's corner. The cases cover adjacent rows (thickness 2),
  // two rows that coincide (1) and rows with a gap between them (4).
  struct Case {
    int x, y, length, thickness;
    int viewX, viewY;  // the viewport's corner
  } cases[] = {{285, 117, 58, 2, 0, 0}, {2, 14, 445, 2, 95, 70}, {10, 20, 5, 1, 0, 0},
               {0, 0, 30, 4, 300, 200}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y) + " thickness " +
                 std::to_string(c.thickness));
    ClearScreen();
    graph::SetViewPort(c.viewX, c.viewY, graph::MaxX(), graph::MaxY(), true);
    // A deliberately unusual style, pattern and width: had DrawLinePair put back some default
    // instead of what it found, the three checks after the call would fail.
    graph::SetLineStyle(graph::kUserLine, 0xA5A5, graph::kThickWidth);
    DrawLinePair(c.x, c.y, c.length, c.thickness, tk::Yellow, tk::LightBlue);
    graph::LineSettings after = graph::GetLineSettings();
    EXPECT_EQ(after.style, graph::kUserLine);
    EXPECT_EQ(after.pattern, 0xA5A5);
    EXPECT_EQ(after.thickness, graph::kThickWidth);

    Frame f = Frame::Grab();
    // The frame is read in screen coordinates, so the viewport's corner is added. Both ends of a
    // line are drawn, hence length + 1 pixels: the second case runs from x 97 to 542 on rows 84
    // and 85, 446 pixels each.
    int x1 = c.viewX + c.x, x2 = x1 + c.length, top = c.viewY + c.y;
    int second = top + c.thickness - 1;
    int n = c.length + 1;
    if (c.thickness == 1) {
      EXPECT_EQ(f.Count(tk::LightBlue, x1, top, x2, top), n);  // the second covers the first
    } else {
      EXPECT_EQ(f.Count(tk::Yellow, x1, top, x2, top), n);
      EXPECT_EQ(f.Count(tk::LightBlue, x1, second, x2, second), n);
    }
    // Counting the black of the whole frame shows that nothing else was drawn. With thickness 4 it
    // also proves that the two rows between the lines stay empty.
    EXPECT_EQ(f.Count(tk::Black, 0, 0, f.width - 1, f.height - 1),
              f.width * f.height - (c.thickness == 1 ? n : 2 * n));
  }
}

TEST_F(DrawingTest, ValidateButtonHasAFlatEdgeAndItsCaptionOnePixelLower) {
  auto* validate = new ValidateButton(10, 10, ValidateCommand, "  Valider  ", input::kEnter);
  // An ordinary button with the same caption in the same column, 30 pixels lower, serves as the
  // reference for the caption's pixels.
  auto* plain = new tk::Button(10, 40, ValidateCommand, "  Valider  ", input::kEnter);
  tk::InsertView(validate);
  tk::InsertView(plain);
  // Every coordinate below follows from this size: the button covers x 10 to 107 and y 10 to 27. A
  // wrong size therefore ends the test here.
  ASSERT_EQ(validate->width, 98);
  ASSERT_EQ(validate->height, 18);
  Frame released = Frame::Grab();
  // One pixel of edge: white at the top left, dark grey at the bottom right; the inner
  // ring is the face's light grey.
  EXPECT_EQ(released.Count(tk::White, 10, 10, 106, 10), 97);
  EXPECT_EQ(released.Count(tk::White, 10, 10, 10, 25), 16);
  EXPECT_EQ(released.Count(tk::DarkGrey, 11, 27, 107, 27), 97);
  EXPECT_EQ(released.Count(tk::DarkGrey, 107, 11, 107, 27), 17);
  EXPECT_EQ(released.Count(tk::LightGrey, 11, 11, 105, 11), 95);
  EXPECT_EQ(released.Count(tk::LightGrey, 11, 26, 106, 26), 96);
  // The caption: the Button's, one row lower.
  int ink = 0;
  // The caption is 11 characters of 8 pixels, 88 in all, which leaves 5 on either side of the 98.
  // It starts 6 rows below this button's top (16 - 10) but 5 below the plain one's (45 - 40).
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 88; ++x) {
      uint8_t mine = released.At(15 + x, 16 + y), theirs = released.At(15 + x, 45 + y);
      EXPECT_EQ(mine, theirs) << x << "," << y;
      ink += mine == tk::Black;
    }
  // Two blank areas would also compare equal, so some black must have been found.
  EXPECT_GT(ink, 50);

  // Pressed, then released: only the edge changes, and comes back.
  validate->Press();
  Frame pressed = Frame::Grab();
  // Pressing swaps the two edge colours: the top row turns dark grey and the bottom row white,
  // over the same 97 pixels.
  EXPECT_EQ(pressed.Count(tk::DarkGrey, 10, 10, 106, 10), 97);
  EXPECT_EQ(pressed.Count(tk::White, 11, 27, 107, 27), 97);
  int left, top, right, bottom;
  // Differences returns how many pixels changed and fills in the rectangle that encloses them. The
  // bounds checked below keep that rectangle inside the button, so its neighbour is untouched.
  EXPECT_GT(pressed.Differences(released, &left, &top, &right, &bottom), 0);
  EXPECT_EQ(Frame::Grab().Count(tk::LightGrey, 12, 12, 105, 15), 94 * 4);
  EXPECT_GE(left, 10);
  EXPECT_LE(right, 107);
  EXPECT_GE(top, 10);
  EXPECT_LE(bottom, 27);
  // Everything inside the two outer rings must be identical, which means the caption does not
  // shift when the button goes down.
  for (int y = 12; y <= 25; ++y)
    for (int x = 12; x <= 105; ++x) EXPECT_EQ(pressed.At(x, y), released.At(x, y)) << x << "," << y;
  validate->Release();
  EXPECT_EQ(Frame::Grab().Differences(released), 0);
}

TEST_F(DrawingTest, AnswerBoxIsSizedLikeAMessageBoxInItsColour) {
  struct Case {
    std::string text;
    int dx, dy;
    int width, height, okX, okY;
  } cases[] = {
      {std::string("Tu t'es trompé."_cp), 0, 0, 130, 96, 28, 64},
      {"court", 0, 0, 90, 96, 8, 64},
      {"une ligne\rune autre ligne", 10, -20, 130, 112, 28, 80},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    auto* box = new AnswerBox(c.text, c.dx, c.dy, tk::Red);
    ASSERT_TRUE(box->StatusOk());
    EXPECT_EQ(box->width, c.width);
    EXPECT_EQ(box->height, c.height);
    EXPECT_EQ(box->x, (639 - c.width) / 2 + c.dx);
    EXPECT_EQ(box->y, (479 - c.height) / 2 + c.dy);
    ASSERT_NE(box->okButton, nullptr);
    EXPECT_EQ(box->okButton->x, c.okX);
    EXPECT_EQ(box->okButton->y, c.okY);
    EXPECT_EQ(box->title, " REPONSE");
    EXPECT_EQ(box->okButton->caption, "   OK   ");
    tk::DestroyView(box);
  }

  // Shown: title, message and OK caption in red; closed, the screen is back.
  Frame before = Frame::Grab();
  steps.Then([] {
    auto boxes = tk::testing::ViewsOf("AnswerBox");
    ASSERT_EQ(boxes.size(), 1u);
    tk::Point at = boxes[0].at;
    EXPECT_EQ(boxes[0].what.title, " REPONSE");
    EXPECT_EQ(boxes[0].what.message, std::string("Tu t'es trompé."_cp));
    Frame f = Frame::Grab();
    EXPECT_GT(f.Count(tk::Red, at.x + 2, at.y + 2, at.x + 127, at.y + 15), 20);   // title
    EXPECT_GT(f.Count(tk::Red, at.x + 5, at.y + 32, at.x + 125, at.y + 39), 40);  // message
    EXPECT_GT(f.Count(tk::Red, at.x + 28, at.y + 64, at.x + 101, at.y + 81), 10); // OK
    EXPECT_EQ(f.Count(tk::Black, at.x + 5, at.y + 32, at.x + 125, at.y + 39), 0);
  });
  steps.Key(input::kEnter);
  ShowAnswerBox("Tu t'es trompé."_cp);
  EXPECT_EQ(Frame::Grab().Differences(before), 0);
}

class ExerciseWindowTest : public DrawingTest {
 protected:
  void SetUp() override {
    DrawingTest::SetUp();
    record.picture = Bundled("f01.pcx");
    record.questions.reset(new tk::StringList(1, 1));
    record.questions->AddText("Quelle fraction du disque");
    record.questions->AddText("est coloriée ?"_cp);
    record.numerator = 1;
    record.denominator = 2;
  }
  void TearDown() override {
    record.questions.reset();
    DrawingTest::TearDown();
  }
  ExerciseRecord record;
};

TEST_F(ExerciseWindowTest, ItsPartsAreWhereTheyBelong) {
  shell->answered = 2;
  shell->questionCount = 12;
  ExerciseDialog* d = ShowDialog(&record, 9);
  ASSERT_TRUE(d->StatusOk());
  EXPECT_EQ(d->x, 95);
  EXPECT_EQ(d->y, 70);
  EXPECT_EQ(d->remainingPoints, 9);
  EXPECT_TRUE(d->Has(tk::Selectable) && d->Has(tk::ClickToActivate));
  struct Child {
    const tk::View* view;
    int x, y, w, h;
  } children[] = {{d->numeratorField, 290, 98, 48, 16},
                  {d->denominatorField, 290, 122, 48, 16},
                  {d->validateButton, 330, 210, 98, 18}};
  const tk::View* expected = d->firstChild;
  // Follows the dialog's child list from firstChild through next, so order is checked along with
  // position. The ASSERT stops the test before a wrong view's next is followed.
  for (const Child& c : children) {
    ASSERT_EQ(c.view, expected);  // in this order
    EXPECT_EQ(c.view->x, c.x);
    EXPECT_EQ(c.view->y, c.y);
    EXPECT_EQ(c.view->width, c.w);
    EXPECT_EQ(c.view->height, c.h);
    expected = expected->next;
  }
  EXPECT_EQ(d->ActiveChild(), d->numeratorField);
  EXPECT_EQ(d->validateButton->caption, "  Valider  ");
  EXPECT_EQ(d->validateButton->command, ValidateCommand);
  EXPECT_EQ(d->DataLength(), 12);
  // The number shown is answered + 1, and both numbers are padded to two places, so 2 of 12 gives
  // " 3/12" and 0 of 7 gives " 1/ 7". The title thus stays 16 characters long.
  EXPECT_EQ(d->Title(), "Exercice n° 3/12"_cp);
  // Changing the counters under an open window separates the two titles: Title() works from the
  // counters each time it is called, while Describe reports the stored one.
  shell->answered = 0;
  shell->questionCount = 7;
  EXPECT_EQ(d->Title(), "Exercice n° 1/ 7"_cp);
  // The window keeps the title it was made with: the one it paints.
  tk::ViewDescription shown;
  d->Describe(shown);
  EXPECT_EQ(shown.title, std::string("Exercice n° 3/12"_cp));
  EXPECT_EQ(shown.lines, (std::vector<std::string>{"Quelle fraction du disque",
                                                   std::string("est coloriée ?"_cp)}));
}

TEST_F(ExerciseWindowTest, PaintsTitleGroovePictureBarAndQuestions) {
  shell->answered = 2;
  shell->questionCount = 12;
  ExerciseDialog* d = ShowDialog(&record, 9);
  Frame f = Frame::Grab();
  const int X = 95, Y = 70, W = 450, H = 240;
  // The edge: black outside, white and dark grey inside.
  EXPECT_EQ(f.Count(tk::Black, X, Y, X + W - 1, Y), W);
  EXPECT_EQ(f.Count(tk::White, X + 1, Y + 1, X + W - 3, Y + 1), W - 3);
  EXPECT_EQ(f.Count(tk::DarkGrey, X + 2, Y + H - 2, X + W - 2, Y + H - 2), W - 3);
  EXPECT_EQ(f.Count(tk::Black, X, Y + H - 1, X + W - 1, Y + H - 1), W);

  // The title, engraved: black from (177, 5), and a white copy one pixel lower right that
  // shows wherever the black one does not cover it.
  int titleLeft = X + W / 2 - 48, titleRight = titleLeft + 8 * 16;
  int black = 0;
  for (int y = Y + 5; y <= Y + 12; ++y)
    for (int x = titleLeft; x < titleRight; ++x) {
      if (f.At(x, y) != tk::Black) continue;
      ++black;
      if (f.At(x + 1, y + 1) != tk::Black) {
        EXPECT_EQ(f.At(x + 1, y + 1), tk::White) << x << "," << y;
      }
    }
  EXPECT_GT(black, 100);
  EXPECT_EQ(f.Count(tk::Black, titleLeft, Y + 13, titleRight, Y + 13), 0);
  EXPECT_EQ(f.Count(tk::White, titleLeft, Y + 4, titleRight, Y + 5), 0);
  EXPECT_GT(f.Count(tk::White, titleLeft, Y + 6, titleRight + 1, Y + 13), 30);

  // The groove under it, from x 2 over width - 5 + 1 pixels.
  EXPECT_EQ(f.Count(tk::DarkGrey, X + 2, Y + 14, X + W - 3, Y + 14), W - 4);
  EXPECT_EQ(f.Count(tk::White, X + 2, Y + 15, X + W - 3, Y + 15), W - 4);
  // The fraction bar between the fields.
  EXPECT_EQ(f.Count(tk::DarkGrey, X + 285, Y + 117, X + 343, Y + 117), 59);
  EXPECT_EQ(f.Count(tk::Black, X + 285, Y + 118, X + 343, Y + 118), 59);
  EXPECT_EQ(f.Count(tk::LightGrey, X + 285, Y + 115, X + 343, Y + 116), 2 * 59);
  EXPECT_EQ(f.Count(tk::LightGrey, X + 285, Y + 119, X + 343, Y + 121), 3 * 59);

  // The questions in white from (220, 40), 15 pixels a line; nothing below the second.
  EXPECT_GT(f.Count(tk::White, X + 220, Y + 40, X + 420, Y + 47), 100);
  EXPECT_GT(f.Count(tk::White, X + 220, Y + 55, X + 420, Y + 62), 50);
  EXPECT_EQ(f.Count(tk::White, X + 220, Y + 48, X + 440, Y + 54), 0);
  EXPECT_EQ(f.Count(tk::White, X + 220, Y + 63, X + 440, Y + 97), 0);
  EXPECT_EQ(f.Count(tk::White, X + 200, Y + 40, X + 219, Y + 62), 0);

  // The picture fills its box, placed on a byte boundary of the screen (x 115 is drawn
  // from 112), and nothing of it lies outside.
  const int px = (X + 20) / 8 * 8, py = Y + 30;
  EXPECT_EQ(f.Count(tk::LightGrey, X + 2, py, px - 1, py + 168), (px - X - 2) * 169);
  EXPECT_EQ(f.Count(tk::LightGrey, px + 176, py, px + 180, py + 168), 5 * 169);
  EXPECT_EQ(f.Count(tk::LightGrey, px, py + 169, px + 175, py + 175), 176 * 7);
  Frame window = f;
  tk::DestroyView(d);
  ClearScreen();
  tk::ShowPcx(std::string(tk::ProgramDir.view()) + record.picture.str(), px, py, 176, 169, 0,
              false, false);
  Frame alone = Frame::Grab();
  for (int y = py; y < py + 169; ++y)
    for (int x = px; x < px + 176; ++x) ASSERT_EQ(window.At(x, y), alone.At(x, y)) << x << "," << y;
}

TEST_F(ExerciseWindowTest, AMissingPictureLeavesTheWindowAndSaysWhy) {
  record.picture = "absent.pcx";
  ::testing::internal::CaptureStdout();
  ExerciseDialog* d = ShowDialog(&record, 5);
  std::string out = ::testing::internal::GetCapturedStdout();
  EXPECT_TRUE(d->StatusOk());
  EXPECT_EQ(tk::testing::ViewsOf("ExerciseDialog").size(), 1u);
  // The message is compared without _cp, unlike the texts held by the views: what goes to standard
  // output is not in code page 437.
  EXPECT_NE(out.find("Fichier non trouvé."), std::string::npos) << out;
  Frame f = Frame::Grab();
  // The whole 176 by 169 picture box keeps the window's light grey, so nothing was partly drawn.
  EXPECT_EQ(f.Count(tk::LightGrey, 112, 100, 287, 268), 176 * 169);
}

TEST_F(ExerciseWindowTest, ThePencilIsTheDenominatorsPointer) {
  ExerciseDialog* d = ShowDialog(&record, 5);
  EXPECT_EQ(d->numeratorField->cursorShape, nullptr);
  auto moveTo = [d](const tk::View* v) {
    tk::Event e;
    e.kind = tk::MouseMove;
    tk::Point c = Centre(v);
    e.mouse().x = int16_t(c.x);
    e.mouse().y = int16_t(c.y);
    d->OnEvent(e);
    return input::mouse().shape();
  };
  input::CursorShape pencil = moveTo(d->denominatorField);
  EXPECT_EQ(pencil.hotX, 1);
  EXPECT_EQ(pencil.hotY, 15);
  EXPECT_EQ(pencil.screenMask[0], 0xFFCF);
  EXPECT_EQ(pencil.cursorMask[14], 0x6000);
  for (int row = 0; row < 16; ++row) {
    EXPECT_EQ(pencil.screenMask[row], PencilCursor.screenMask[row]);
    EXPECT_EQ(pencil.cursorMask[row], PencilCursor.cursorMask[row]);
  }
  EXPECT_EQ(moveTo(d->numeratorField).hotY, tk::ArrowCursor.hotY);
}

}  // namespace
}  // namespace fraction::testing
