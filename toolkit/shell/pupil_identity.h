// Who the pupil is: the code found on the command line, the data record the code dialogs
// exchange, and the pupil's name as the bottom bar shows it.
#pragma once

#include <cstdint>
#include <string_view>

#include "toolkit/shell/score_file.h"
#include "toolkit/system/text.h"

namespace tk {

// The data record of the code dialogs: a counted text of capacity 8, length byte first.
struct CodeRecord {
  static constexpr int kCapacity = 8;
  uint8_t bytes[kCapacity + 1] = {};

  Text<kCapacity> Code() const;
  void Set(std::string_view code);  // cut to 8 characters
  uint8_t* data() { return bytes; }
};

// The first of the program's parameters that is a pupil code (1 to 8 letters, digits or
// "_", taken in capitals) whose score file exists in the current directory; empty when
// there is none. A parameter holding anything else ("../x", "/tmp/a", "a.b") is never a
// code, so no parameter can lead the program to a score file elsewhere.
Text<8> PupilCodeFromParameters();

// surname + " " + first name in capitals (a-z only; accented letters stay), then " " +
// class, each step cut to 80 characters: "DE LA FONTAINE Léa" + " cm2".
Str PupilNameText(const PupilHeader& pupil);
// The same, the accented letters of the names in capitals too when `accented`.
Str PupilNameText(const PupilHeader& pupil, bool accented);

}  // namespace tk
