#include "platform/font/font.h"

namespace font {
namespace detail {
extern const uint8_t kGlyphs[256][8];  // generated from the console font at build time
}

const uint8_t* Glyph(unsigned char c) { return detail::kGlyphs[c]; }

}  // namespace font
