#include "toolkit/system/files.h"

#include "platform/dos/handles.h"
#include "platform/dos/paths.h"
#include "platform/platform.h"
#include "platform/text/cp437.h"

namespace tk {

Text<255> ProgramDir;
Text<8> ProgramName;

void LocateProgram() {
  std::string path = platform::ExecutablePath();
  // Without /proc, the path the program was started by.
  std::string self = path.empty() ? platform::ParamStr(0) : cp437::FromUtf8(path);
  dos::PathParts parts = dos::SplitPath(dos::FullPath(self));
  ProgramDir = parts.dir;
  ProgramName = parts.name;
  UpperCase(ProgramName);
}

bool FileExists(std::string_view name) {
  dos::Handle handle;
  if (dos::Open(name.substr(0, 255), dos::Access::ReadWrite, handle) != 0) return false;
  dos::Close(handle);
  return true;
}

}  // namespace tk
