// One entry of a directory listing: the find record's attribute, time, size and name.
#pragma once

#include <cstdint>

#include "toolkit/system/text.h"

namespace tk {

struct DirEntry {
  uint8_t attr = 0;    // 01h read-only, 02h hidden, 04h system, 08h label, 10h directory
  uint32_t time = 0;   // packed DOS date and time
  int32_t size = 0;
  Text<255> name;      // as the file system gives it (long names are whole)
  bool firstFolder = false;  // found in the listing's first folder, not in its directory
};

}  // namespace tk
