// What a program asks of the toolkit where the two exercise programs behave differently.
// The program hands its options to its application's constructor; every field defaults to
// the behaviour the toolkit had before it knew options, so a new field changes nothing
// until a program turns it on.
#pragma once

namespace tk {

struct AppOptions {
  // A move with only the right button down comes as RightDrag; off: as MouseMove.
  bool rightDrag = true;
  // EditLine::LoadData keeps the caret where it was, as far as the new text allows;
  // off: the caret goes to the end of the loaded text.
  bool caretStaysOnLoad = true;
  // A left press outside a modal window cancels it.
  bool clickOutsideCancels = true;
  // A command control drops the keys typed while its command was carried out.
  bool dropKeysAfterCommand = false;
  // The exercise shell has the "Au Sujet" button (F9) and answers Alt-F1 with the About box.
  bool aboutBox = true;
};

namespace detail {
inline AppOptions& appOptionsSlot() {
  static AppOptions options;
  return options;
}
}  // namespace detail

// The options in force: set by Application's constructor when it is given some, else the
// last ones set (tests set and reset them here).
inline const AppOptions& appOptions() { return detail::appOptionsSlot(); }
inline void SetAppOptions(const AppOptions& options) { detail::appOptionsSlot() = options; }

}  // namespace tk
