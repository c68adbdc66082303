// The element cards of the matching board: children of the application, placed at random
// free places, painted once and then put back from their saved face, and moved with the
// "Bouger" tool (a XOR ghost follows the pointer; the links follow the card).
#pragma once

#include <cstdint>
#include <string_view>

#include "toolkit/controls/colours.h"
#include "toolkit/images/picture.h"
#include "toolkit/views/view.h"
#include "trialien/board_layout.h"

namespace trialien {

// The tool in force on the board, program-wide.
enum ToolMode : uint16_t { LinkTool = 0, MoveTool = 1, DeleteTool = 3 };
extern uint16_t toolMode;

// The view the cards lie on draws the links between them; a card erases and redraws them
// around every step of a move (XOR: drawing them twice gives the screen back).
class LinkPainter {
 public:
  virtual void DrawLinks() = 0;

 protected:
  ~LinkPainter() = default;
};

inline constexpr std::string_view kCardTag = "TRIALIEN";

class ElementCard : public tk::View {
 public:
  static constexpr int kPlacementTries = 1000;

  // At a random place of the application's work area where it overlaps none of the cards
  // already among the application's children. When no such place turns up in
  // kPlacementTries draws, the last place drawn is kept (the cards may not all fit).
  ElementCard(int width, int height, int group);

  void OnEvent(tk::Event& event) override;
  // The first time: paint, outline, take the face. Afterwards: save the screen at the
  // card's place and put the face back.
  void Display() override;
  std::string_view TypeName() const override { return "ElementCard"; }
  void Describe(tk::ViewDescription& out) const override;

  bool dragging = false;
  int16_t group;          // 1..10: the pair the card belongs to
  int16_t component = 0;  // connected component, only while links are verified
  tk::Text<255> tag{kCardTag};
  int16_t grabX = -1, grabY = -1;  // the pointer inside the card while it moves
  tk::Owned<tk::Picture> face;   // the card as painted
  tk::Owned<tk::Picture> under;  // the screen under the card where it stands

 protected:
  // Saves the screen under the card into `under`; call inside the card's bracket.
  void TakeUnder();

 private:
  void DrawGhost();       // XOR: a second call erases it
  void RedrawLinks();     // through the owner, when it draws links
  bool CanStandAt(int nx, int ny) const;
};

class TextCard : public ElementCard {
 public:
  // 8 pixels a character + 16 wide, 20 high; colour White for a pair's left element,
  // Yellow for its right one.
  TextCard(std::string_view text, int group, uint8_t colour);

  // Saves what lies under the card, then fills it with its colour and centres the text.
  void PaintFace() override;
  std::string_view TypeName() const override { return "TextCard"; }
  void Describe(tk::ViewDescription& out) const override;

  tk::Text<255> text;
  uint16_t colour;
};

// The view as a card: a child carrying the cards' tag, else nullptr (buttons never are).
ElementCard* AsCard(tk::View* view);

// The first card among the application's children that contains the screen point.
ElementCard* CardAt(int screenX, int screenY);

// Some card among the application's children other than `card` overlaps `card` placed with
// its corner at (x, y); cards that only touch do not overlap.
bool OverlapsCard(const ElementCard* card, int x, int y);

}  // namespace trialien
