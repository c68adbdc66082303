#include "toolkit/shell/pupil_identity.h"

#include <algorithm>

#include "platform/platform.h"
#include "toolkit/system/files.h"

namespace tk {

Text<8> CodeRecord::Code() const {
  // Limits a length byte beyond the capacity: a stored 200 reads as kCapacity characters, not past
  // the record.
  int n = std::min<int>(bytes[0], kCapacity);
  return Text<8>(std::string_view(reinterpret_cast<const char*>(bytes + 1), size_t(n)));
}

void CodeRecord::Set(std::string_view code) {
  Text<kCapacity> cut(code);
  std::fill(std::begin(bytes), std::end(bytes), uint8_t(0));
  bytes[0] = uint8_t(cut.size());
  std::copy(cut.data(), cut.data() + cut.size(), bytes + 1);
}

Text<8> PupilCodeFromParameters() {
  for (int i = 1; i <= platform::ParamCount(); ++i) {
    std::string code = UpperCase(platform::ParamStr(i));
    // The first parameter that is a valid code and has a score file wins; the others are passed
    // over.
    if (IsPupilCode(code) && ScoreFileExists(code)) return Text<8>(code);
  }
  return Text<8>();
}

Str PupilNameText(const PupilHeader& pupil) { return PupilNameText(pupil, false); }

Str PupilNameText(const PupilHeader& pupil, bool accented) {
  Text<80> name(pupil.surname.view());
  name.Append(' ');
  name.Append(pupil.firstName.view());
  if (accented) UpperCaseAccented(name);
  else UpperCase(name);
  name.Append(' ');
  name.Append(pupil.className.view());
  return Str(name.view());
}

}  // namespace tk
