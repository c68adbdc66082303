#include "formats/fac/fac_file.h"

#include <string>

namespace fac {
namespace {

bool IsComment(std::string_view line) {
  return !line.empty() && line[0] == '{' && (line.size() < 2 || line[1] != '#');
}

}  // namespace

bool IsMarker(std::string_view line) { return !line.empty() && line[0] == '{'; }

int RecordEnd(const tk::StringList& pool, int k) {
  int last = k;
  while (last < k + 2 && last < pool.Count() && !IsMarker(pool.GetText(last + 1).view())) ++last;
  return last;
}

Pool ReadPool(std::string_view fileName, std::vector<int>* lineOf) {
  Pool pool = tk::MakeOwned<tk::StringList>(fileName);
  if (!pool) return nullptr;
  if (lineOf) {
    lineOf->resize(size_t(pool->Count()));
    for (int i = 1; i <= pool->Count(); ++i) (*lineOf)[size_t(i - 1)] = i;
  }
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

bool TakeRecord(tk::StringList& pool, int start, Pair& pair) {
  int k = start;
  while (k <= pool.Count() && !IsMarker(pool.GetText(k))) ++k;
  if (k > pool.Count()) return false;
  int last = RecordEnd(pool, k);
  pair = {};
  if (last >= k + 1) pair.left = pool.GetText(k + 1);
  if (last >= k + 2) pair.right = pool.GetText(k + 2);
  for (int i = last; i >= k; --i) pool.AtDelete(i);
  return true;
}

}  // namespace fac
