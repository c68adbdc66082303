// Opening an address in the desktop's browser.
#pragma once

#include <string>

namespace web {

// Starts `xdg-open URL` and does not wait for the browser; false when it cannot be
// started. The child is reaped in the background.
bool OpenBrowser(const std::string& url);

}  // namespace web
