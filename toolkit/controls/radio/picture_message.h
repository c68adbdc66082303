// A picture with a speech bubble holding a few lines of text and an "OK" button (the About
// box of the matching program). It saves the screen under itself when it is made and puts
// it back when it is destroyed. Enter or "OK" closes it; Escape does not.
#pragma once

#include <string_view>

#include "toolkit/images/picture.h"
#include "toolkit/storage/string_list.h"
#include "toolkit/views/view.h"

namespace tk {

class SpeechBubble;
class ColourButton;

class PictureMessage : public View {
 public:
  // Image 1 of the XGF file at the bottom left, the bubble on its right; `lines` is not
  // owned and must outlive the message.
  PictureMessage(int x, int y, const StringList* lines, std::string_view pictureFile);
  // The text's lines are separated by carriage returns (13); the message owns them.
  PictureMessage(int x, int y, std::string_view text, std::string_view pictureFile);

  // Puts the saved screen back, then releases what it owns, before the children go.
  ~PictureMessage() override;
  void OnEvent(Event& event) override;
  // The picture, drawn once: white lets the screen show through. It is released then.
  void PaintFace() override;
  std::string_view TypeName() const override { return "PictureMessage"; }
  void Describe(ViewDescription& out) const override;  // message: the lines, joined by 13

  const StringList* lines;
  Owned<Picture> picture;         // until it has been drawn
  Text<255> pictureFile;
  Owned<StringList> ownLines;  // none when the lines were given
  Owned<Picture> background;   // the screen under the message
  SpeechBubble* bubble = nullptr;
  ColourButton* okButton = nullptr;

 private:
  void Build(const StringList* lines);
  int pictureHeight_ = 0;
};

// Shows the text (lines separated by 13) beside the picture of the XGF file, at (x, y);
// when the picture file is missing or cannot be shown, the text alone in a MessageBox.
void ShowPictureMessage(int x, int y, std::string_view text, std::string_view pictureFile);

}  // namespace tk
