// Colour modes for pupils who see colours differently: the host shows each of the 16
// standard colours as another RGB value when it presents a frame. The frame itself (what
// the programs draw, XOR, grab and dump) never changes.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace colours {

enum class Mode { kStandard, kContrast, kColourBlind };

// "standard", "contraste", "daltonien"; false for anything else.
bool ParseMode(std::string_view name, Mode& mode);
std::string_view ModeName(Mode mode);

// The 16 colours (0xRRGGBB) a mode shows for the standard ones.
const std::array<uint32_t, 16>& Palette(Mode mode);

// What the eye receives for a colour the adapter shows: a standard colour becomes the
// mode's; any other (a picture's own palette) stays as it is.
uint32_t Presented(Mode mode, uint32_t rgb);

// The mode in force for this run (standard until set).
void SetMode(Mode mode);
Mode mode();
inline uint32_t Presented(uint32_t rgb) { return Presented(mode(), rgb); }

}  // namespace colours
