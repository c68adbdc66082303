// What the fractions program asks of the toolkit: a right drag is a plain move, a loaded
// input line puts its caret at the end, only the window's own buttons and keys close it,
// keys typed during a command are dropped, and there is no About box.
#pragma once

#include "toolkit/system/app_options.h"

namespace fraction {

inline constexpr tk::AppOptions kAppOptions{
    .rightDrag = false,
    .caretStaysOnLoad = false,
    .clickOutsideCancels = false,
    .dropKeysAfterCommand = true,
    .aboutBox = false,
};

}  // namespace fraction
