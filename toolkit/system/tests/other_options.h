// For the toolkit's own tests and demos: the options with every behaviour turned from its
// default, as the second exercise program asks for them, so that both sides of each option
// are seen. The demos take it when their parameters name that program.
#pragma once

#include <string_view>

#include "toolkit/system/app_options.h"

namespace tk::testing {

inline constexpr AppOptions kOtherOptions{
    .rightDrag = false,
    .caretStaysOnLoad = false,
    .clickOutsideCancels = false,
    .dropKeysAfterCommand = true,
    .aboutBox = false,
};

// A demo's parameter: "fraction" turns every option; anything else keeps the defaults.
inline AppOptions DemoOptions(std::string_view param) {
  return param == "fraction" ? kOtherOptions : AppOptions{};
}

}  // namespace tk::testing
