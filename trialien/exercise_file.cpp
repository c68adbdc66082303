#include "trialien/exercise_file.h"

#include <string>

#include "platform/dos/paths.h"
#include "platform/platform.h"
#include "toolkit/system/files.h"
#include "toolkit/system/random.h"

namespace trialien {

bool IsOptionParam(std::string_view param) {
  return !param.empty() && param[0] == '/' && param.find('/', 1) == std::string_view::npos;
}

tk::Str ExerciseFileFromParams() {
  tk::Str path;
  int n = platform::ParamCount();
  if (n < 2) return path;
  for (int i = 1; i <= n - 1; ++i) {
    std::string param = platform::ParamStr(i);
    // No break here, so a later file name replaces an earlier one.
    if (!IsOptionParam(param)) path = param;
  }
  return path;
}

ExerciseLocation CompleteExercisePath(std::string_view path) {
  dos::PathParts parts = dos::SplitPath(path);
  ExerciseLocation where;
  where.name = parts.name;
  std::string file(path);
  if (parts.ext.empty()) file += ".fac";
  where.path = parts.dir.empty() ? tk::FindDataFile(file) : file;
  return where;
}

void DrawPairs(tk::StringList& pool, PairTable& pairs) {
  for (auto& pair : pairs) pair = {};
  for (auto& pair : pairs) {
    int count = pool.Count();
    if (count <= 1) break;
    int start = int(tk::Random(count > 3 ? uint32_t(count - 3) : 0)) + 1;
    // No record from the start on: the pool is not well formed.
    if (!fac::TakeRecord(pool, start, pair)) break;
  }
}

uint16_t DrawPairsFromFile(std::string_view fileName, PairTable& pairs) {
  for (auto& pair : pairs) pair = {};
  fac::Pool pool = fac::ReadPool(fileName);
  if (!pool) return tk::Collection::kOutOfMemory;
  uint16_t status = pool->status;
  DrawPairs(*pool, pairs);
  return status;
}

}  // namespace trialien
