#include "toolkit/system/files.h"

#include "platform/dos/find.h"
#include "platform/dos/handles.h"
#include "platform/dos/paths.h"
#include "platform/platform.h"
#include "platform/text/cp437.h"

namespace tk {

Text<255> ProgramDir;
Text<8> ProgramName;
std::string TeacherDir;

namespace {
bool IsFile(const std::string& path) {
  uint8_t attr = 0;
  return dos::GetAttributes(path, attr) == 0 && !(attr & dos::kDirectory);
}

bool HoldsExercises(const std::string& dir) {
  for (const char* pattern : {"*.fac", "*.dat"}) {
    dos::SearchRec rec;
    if (dos::FindFirst(dir + pattern, 0, rec) == 0) return true;
  }
  return false;
}
}  // namespace

std::string DataDir(std::string_view exeDir) {
  std::string here(exeDir);
  // An installed package keeps its programs in .../bin and their data in .../share.
  std::string shared = dos::FullPath(here + "../share/" SUITE_PACKAGE "/");
  uint8_t attr = 0;
  // The directory bit is checked too, so a plain file under the package's name does not count as
  // the share folder.
  if (dos::GetAttributes(shared, attr) != 0 || !(attr & dos::kDirectory)) return here;
  // The shared folder is not searched, so it is chosen even when empty.
  return HoldsExercises(here) ? here : shared;
}

std::optional<std::string> FoundDataFile(std::string_view name, std::string_view beside) {
  for (std::string_view dir : {beside, std::string_view(TeacherDir), ProgramDir.view()}) {
    if (dir.empty()) continue;
    std::string path = std::string(dir) + std::string(name);
    if (IsFile(path)) return path;
  }
  return std::nullopt;
}

std::string FindDataFile(std::string_view name, std::string_view beside) {
  return FoundDataFile(name, beside).value_or(std::string(ProgramDir.view()) + std::string(name));
}

void LocateProgram() {
  std::string path = platform::ExecutablePath();
  // Without /proc, the path the program was started by.
  std::string self = path.empty() ? platform::ParamStr(0) : cp437::FromUtf8(path);
  dos::PathParts parts = dos::SplitPath(dos::FullPath(self));
  ProgramDir = DataDir(parts.dir);
  ProgramName = parts.name;
  UpperCase(ProgramName);
  const std::string& classFolder = platform::options().classFolder;
  TeacherDir = classFolder.empty()
                   ? std::string()
                   : cp437::FromUtf8(classFolder) + std::string(kTeacherFolder) + "/";
}

bool FileExists(std::string_view name) {
  dos::Handle handle;
  if (dos::Open(name.substr(0, 255), dos::Access::ReadWrite, handle) != 0) return false;
  dos::Close(handle);
  return true;
}

}  // namespace tk
