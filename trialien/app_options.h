// What the matching program asks of the toolkit: the toolkit's own behaviour throughout.
#pragma once

#include "toolkit/system/app_options.h"

namespace trialien {

inline constexpr tk::AppOptions kAppOptions{};

}  // namespace trialien
