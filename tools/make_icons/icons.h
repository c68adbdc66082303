// The programs' menu icons, drawn for each size rather than scaled, so that the small
// ones stay sharp.
#pragma once

#include <optional>
#include <string_view>

#include "tools/pictures/indexed_image.h"

namespace make_icons {

// The index of the see-through colour, after the 16 standard colours.
inline constexpr uint8_t kClear = 16;

// The icon of a program ("trialien", "fraction", "atelier") at `size` x `size` pixels; none for
// another name.
std::optional<pictures::IndexedImage> DrawIcon(std::string_view program, int size);

}  // namespace make_icons
