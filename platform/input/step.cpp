#include "platform/input/step.h"

#include "platform/input/keyboard.h"
#include "platform/input/mouse.h"

namespace input {

bool MouseTaken() { return mouse().queriesSinceChange() > 0 || !mouse().present(); }

bool KeysTaken() { return keyboard().empty(); }

}  // namespace input
