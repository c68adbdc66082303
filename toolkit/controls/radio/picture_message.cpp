#include "toolkit/controls/radio/picture_message.h"

#include "platform/graph/graph.h"
#include "platform/input/keys.h"
#include "toolkit/controls/colours.h"
#include "toolkit/controls/message_box.h"
#include "toolkit/controls/radio/colour_button.h"
#include "toolkit/controls/radio/speech_bubble.h"
#include "toolkit/system/files.h"
#include "toolkit/views/application.h"

namespace tk {
namespace {

// A picture that cannot be had, as a view's status.
uint8_t ViewStatusOf(const Picture* picture) {
  if (!picture) return kStatusNoMemory;
  switch (picture->status) {
    case 0: return kStatusOk;
    case kPictureNoFile: return kStatusNoFile;
    case kPictureNoBlock: return kStatusBadFormat;
    default: return kStatusNoMemory;
  }
}

// Every part ended by a carriage return, and the last part when it is not empty.
Owned<StringList> SplitLines(std::string_view text) {
  Owned<StringList> lines = MakeOwned<StringList>(10, 10);
  if (!lines) return nullptr;
  size_t start = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\r') continue;
    lines->AddText(text.substr(start, i - start));
    start = i + 1;
  }
  if (start < text.size()) lines->AddText(text.substr(start));
  return lines;
}

}  // namespace

PictureMessage::PictureMessage(int x, int y, const StringList* given, std::string_view file)
    : View(x, y, 0, 0), lines(given), pictureFile(file) {
  Build(given);
}

PictureMessage::PictureMessage(int x, int y, std::string_view text, std::string_view file)
    : View(x, y, 0, 0), lines(nullptr), pictureFile(file) {
  ownLines = SplitLines(text);
  if (!ownLines || !ownLines->Ok()) status = kStatusNoMemory;
  Build(ownLines.get());
}

void PictureMessage::Build(const StringList* shown) {
  lines = shown;
  picture = Picture::InitFile(pictureFile.view(), 1);
  if (uint8_t failed = ViewStatusOf(picture.get())) status = failed;
  int pw = picture ? picture->width : 0;
  pictureHeight_ = picture ? picture->height : 0;
  bubble = new SpeechBubble(pw, 0, lines);
  int bw = bubble ? bubble->width : 0, bh = bubble ? bubble->height : 0;
  width = int16_t(pw + bw);
  height = int16_t(pictureHeight_ / 2 + bh);
  okButton = new ColourButton(pw + bw - 30, bh - 30, AcceptCommand, "OK", input::kEnter, White);
  if (!bubble || !okButton) status = kStatusNoMemory;
  AppendChildren(bubble);
  AppendChildren(okButton);
  // Taken now, before anything of the message is painted; put back by Destroy. Made from
  // given lines too, so that every picture message leaves the screen as it found it.
  PaintScope paint(this);
  background = Picture::InitGrab(0, 0, width, height);
  if (!background || !background->image) status = kStatusNoMemory;
}

void PictureMessage::PaintFace() {
  if (!picture) return;
  {
    PaintScope paint(this);
    picture->Draw(0, height - pictureHeight_ - 1, kTransparentPut);
  }
  picture.reset();
}

void PictureMessage::OnEvent(Event& event) {
  View::OnEvent(event);
  if (event.IsCommand(AcceptCommand)) {
    endState = kAccepted;
    event.Consume();
  }
}

PictureMessage::~PictureMessage() {
  if (background) {
    PaintScope paint(this);
    background->Draw(0, 0, graph::kCopy);
  }
  background.reset();
  picture.reset();
  lines = nullptr;
  ownLines.reset();
  bubble = nullptr;
  okButton = nullptr;
}

void PictureMessage::Describe(ViewDescription& out) const {
  for (int i = 1; lines && i <= lines->Count(); ++i) {
    if (i > 1) out.message += '\r';
    out.message += lines->GetText(i).str();
  }
}

void ShowPictureMessage(int x, int y, std::string_view text, std::string_view pictureFile) {
  if (FileExists(pictureFile)) {
    auto* message = new PictureMessage(x, y, text, pictureFile);
    if (message && message->StatusOk()) {
      ExecView(message);
      return;
    }
    // A picture that cannot be shown is as good as missing.
    DestroyView(message);
  }
  MessageBox(text);
}

}  // namespace tk
