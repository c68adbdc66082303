#include "platform/colours/colour_map.h"

namespace colours {
namespace {

constexpr std::array<uint32_t, 16> kStandard = {
    0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
    0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF};

// Texts reach 4.5:1 against what they are written on, links 3:1 against cards and board.
// Light grey must stay between black and white text (4.5:1 with both), so what is
// written on it in dark grey or red comes near black, and blue lightens under black text.
constexpr std::array<uint32_t, 16> kContrast = {
    0x000000, 0x5070FF, 0x005000, 0x007070, 0x120000, 0xAA00AA, 0xAA5500, 0x767676,
    0x000000, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF};

// The contrast mode, and: links (green XOR on the light-red board) become dark blue,
// which stays apart from the board whatever cone is missing; yellow cards turn amber so
// that they never merge with white ones under blue-yellow blindness, and the cyan behind
// yellow titles darkens with them.
constexpr std::array<uint32_t, 16> kColourBlind = {
    0x000000, 0x5070FF, 0x003060, 0x005050, 0x120000, 0xAA00AA, 0xAA5500, 0x767676,
    0x000000, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF7070, 0xFF55FF, 0xFFB000, 0xFFFFFF};

Mode current = Mode::kStandard;

}  // namespace

bool ParseMode(std::string_view name, Mode& mode) {
  for (Mode m : {Mode::kStandard, Mode::kContrast, Mode::kColourBlind}) {
    if (name == ModeName(m)) {
      mode = m;
      return true;
    }
  }
  return false;
}

std::string_view ModeName(Mode mode) {
  switch (mode) {
    case Mode::kContrast: return "contraste";
    case Mode::kColourBlind: return "daltonien";
    case Mode::kStandard: break;
  }
  return "standard";
}

const std::array<uint32_t, 16>& Palette(Mode mode) {
  switch (mode) {
    case Mode::kContrast: return kContrast;
    case Mode::kColourBlind: return kColourBlind;
    case Mode::kStandard: break;
  }
  return kStandard;
}

uint32_t Presented(Mode mode, uint32_t rgb) {
  if (mode == Mode::kStandard) return rgb;
  for (size_t i = 0; i < kStandard.size(); ++i)
    if (kStandard[i] == rgb) return Palette(mode)[i];
  return rgb;
}

void SetMode(Mode mode) { current = mode; }
Mode mode() { return current; }

}  // namespace colours
