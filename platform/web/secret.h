// The secret of a workshop's address: whoever does not know it (another account of the
// PC, a page of another site) cannot use the server.
#pragma once

#include <string>

namespace web {

// 128 bits from the system's random source, as 32 hexadecimal digits; empty when the
// source cannot be read (the caller must then refuse to start).
std::string NewSecret();

}  // namespace web
