// A comic-style speech bubble: a white box with a black edge holding lines of text, and a
// tail that points down to the left from its bottom-left corner.
#pragma once

#include "toolkit/storage/string_list.h"
#include "toolkit/views/view.h"

namespace tk {

class SpeechBubble : public View {
 public:
  static constexpr int kLineHeight = 16;

  // 30 + the widest line's pixels (at least 1) wide, 16 a line + 32 high. `lines` is not
  // owned and must outlive the bubble; none counts as no lines.
  SpeechBubble(int x, int y, const StringList* lines);

  void PaintFace() override;
  std::string_view TypeName() const override { return "SpeechBubble"; }
  void Describe(ViewDescription& out) const override;  // lines

  const StringList* lines;
};

}  // namespace tk
