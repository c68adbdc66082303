/*
 * Turns the command-line parameters into an exercise file path, reads that file into a pool of
 * meaningful lines and moves random records out of the pool into the pair table. DrawPairsFromFile
 * reads first and draws second, because the draw relies on blanks and comment lines being gone.
 * ReadPool allocates the pool and hands it to its caller, who deletes it.
 */
#include "trialien/exercise_file.h"

#include <string>

#include "platform/dos/paths.h"
#include "platform/platform.h"
#include "toolkit/system/random.h"

namespace trialien {
namespace {

bool IsComment(std::string_view line) {
  return !line.empty() && line[0] == '{' && (line.size() < 2 || line[1] != '#');
}

}  // namespace

// The brace alone is enough for a pool line: ReadPool has already dropped the brace lines without
// a following "#".
bool IsMarker(std::string_view line) { return !line.empty() && line[0] == '{'; }

int RecordEnd(const tk::StringList& pool, int k) {
  int last = k;
  while (last < k + 2 && last < pool.Count() && !IsMarker(pool.GetText(last + 1).view())) ++last;
  return last;
}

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

ExerciseLocation CompleteExercisePath(std::string_view path, std::string_view programDir) {
  dos::PathParts parts = dos::SplitPath(path);
  ExerciseLocation where;
  where.name = parts.name;
  if (parts.dir.empty()) {
    where.path = programDir;
    where.path.Append(path);
  } else {
    where.path = path;
  }
  if (parts.ext.empty()) where.path.Append(".fac");
  return where;
}

tk::StringList* ReadPool(std::string_view fileName, std::vector<int>* lineOf) {
  auto* pool = new tk::StringList(fileName);
  if (!pool) return nullptr;
  if (lineOf) {
    lineOf->resize(size_t(pool->Count()));
    for (int i = 1; i <= pool->Count(); ++i) (*lineOf)[size_t(i - 1)] = i;
  }
  // Backwards, so that a deletion shifts only entries already handled; lineOf loses the same
  // position and stays in step with the pool.
  for (int i = pool->Count(); i >= 1; --i) {
    tk::Str line = pool->GetText(i);
    std::string kept;
    for (unsigned char c : line.view())
      if (c != ' ') kept += char(c);
    if (kept.size() != line.size()) pool->SetText(i, kept);
    if (kept.empty() || IsComment(kept)) {
      pool->AtDelete(i);
      if (lineOf) lineOf->erase(lineOf->begin() + (i - 1));
    }
  }
  return pool;
}

void DrawPairs(tk::StringList& pool, PairTable& pairs) {
  for (auto& pair : pairs) pair = {};
  for (auto& pair : pairs) {
    int count = pool.Count();
    if (count <= 1) break;
    // With 30 entries the start is 1 to 27; a start of 5 or 6 moves on to the marker at 7.
    int k = int(tk::Random(count > 3 ? uint32_t(count - 3) : 0)) + 1;
    while (k <= count && !IsMarker(pool.GetText(k))) ++k;
    if (k > count) break;  // no record from the start on: the pool is not well formed
    int last = RecordEnd(pool, k);
    if (last >= k + 1) pair.left = pool.GetText(k + 1);
    if (last >= k + 2) pair.right = pool.GetText(k + 2);
    // Taking the record out keeps it from being drawn twice; going down from last leaves the lower
    // positions valid.
    for (int i = last; i >= k; --i) pool.AtDelete(i);
  }
}

uint16_t DrawPairsFromFile(std::string_view fileName, PairTable& pairs) {
  for (auto& pair : pairs) pair = {};
  tk::StringList* pool = ReadPool(fileName);
  if (!pool) return tk::Collection::kOutOfMemory;
  uint16_t status = pool->status;
  DrawPairs(*pool, pairs);
  delete pool;
  return status;
}

}  // namespace trialien
