#include "toolkit/storage/dir_list.h"

#include <new>
#include <string>

#include "platform/dos/find.h"
#include "platform/dos/paths.h"
#include "platform/text/cp437.h"
#include "toolkit/system/memory.h"

namespace tk {
namespace {

bool IsDirectory(std::string_view path) {
  uint8_t attr = 0;
  return dos::GetAttributes(path, attr) == 0 && (attr & dos::kDirectory);
}

// Paths are expanded whole; one longer than a text holds once expanded is refused rather
// than cut: a cut path names another directory.
constexpr size_t kMaxPath = CountedString::kMaxCapacity;

}  // namespace

Str DirListErrorText(uint16_t status) {
  if (status == DirList::kInvalidDirectory) return Str("Répertoire non valide."_cp);
  return CollectionErrorText(status);
}

DirList::DirList(std::string_view path) : PointerCollection(50, 50) {
  std::string full = dos::FullPath(path);
  if (full.size() > kMaxPath) {
    status = kInvalidDirectory;
    return;
  }
  if (full.back() != '/' && IsDirectory(full)) full += '/';
  dos::PathParts parts = dos::SplitPath(full);
  if (parts.name.empty()) parts.name = "*";
  if (parts.ext.empty()) parts.ext = ".*";
  if (parts.dir.size() > kMaxPath) {
    status = kInvalidDirectory;
    return;
  }
  directory_ = parts.dir;
  start_ = directory_;
  pattern_ = parts.name + parts.ext;
  ReadDir();
}

DirList::~DirList() { ReleaseItems(); }

Str DirList::ErrorText() { return DirListErrorText(status); }

void DirList::FreeItem(void* item) {
  if (item) {
    static_cast<DirEntry*>(item)->~DirEntry();
    FreeBlock(item, sizeof(DirEntry));
  }
}

void DirList::AddFound(const Str& dir, std::string_view pattern, uint8_t attr, bool directories,
                       bool firstFolder) {
  dos::SearchRec rec;
  std::string query = dir.str() + std::string(pattern);
  bool first = true;
  for (int code = dos::FindFirst(query, attr, rec); code == 0 && status == 0;
       code = dos::FindNext(rec), first = false) {
    if (first && rec.name == ".") continue;
    if (((rec.attr & dos::kDirectory) != 0) != directories) continue;
    void* block = AllocBlock(sizeof(DirEntry));
    if (!block) {
      status = kOutOfMemory;
      return;
    }
    auto* entry = new (block) DirEntry;
    entry->attr = rec.attr;
    entry->time = rec.time;
    entry->size = rec.size;
    entry->name = rec.name;
    entry->firstFolder = firstFolder;
    Add(&entry);
    if (status != 0) FreeItem(entry);  // the array could not grow
  }
}

void DirList::ReadDir() {
  if (Count() > 0) DeleteAll();
  AddFound(directory_, "*.*", dos::kDirectory, true);
  AddFound(directory_, pattern_.view(), dos::kAnyFile, false);
  if (!firstFolder_.empty() && directory_.view() == start_.view()) AddFirstFolder();
  Sort(true);
}

void DirList::AddFirstFolder() {
  const int own = Count();
  AddFound(firstFolder_, pattern_.view(), dos::kAnyFile, false, true);
  for (int i = own; i >= 1; --i) {
    const DirEntry* entry = Entry(i);
    if (entry->attr & dos::kDirectory) continue;
    for (int j = own + 1; j <= Count(); ++j) {
      if (dos::SameName(Entry(j)->name.view(), entry->name.view())) {
        AtDelete(i);
        break;
      }
    }
  }
}

void DirList::SetFirstFolder(std::string_view dir) {
  // A path longer than a text holds is refused rather than cut, as the directory's is.
  firstFolder_ = dir.size() <= kMaxPath ? dir : std::string_view();
  ReadDir();
}

Str DirList::PathOf(int index) const {
  const DirEntry* entry = Entry(index);
  if (!entry) return Str();
  Str path(entry->firstFolder ? firstFolder_.view() : directory_.view());
  path.Append(entry->name.view());
  return path;
}

void DirList::ChangeDir(std::string_view path) {
  std::string full = dos::FullPath(path);
  if (full.size() > 1 && full.back() == '/') full.pop_back();
  // "/" is always there, as the root of a drive was.
  if (full != "/" && (full.size() + 1 > kMaxPath || !IsDirectory(full))) {
    status = kInvalidDirectory;
    return;
  }
  if (full.back() != '/') full += '/';
  directory_ = full;
  ReadDir();
}

int DirList::Compare(int i, int j) {
  const DirEntry* a = Entry(i);
  const DirEntry* b = Entry(j);
  if (a->attr & dos::kVolumeLabel) return -1;
  if (b->attr & dos::kVolumeLabel) return 1;
  bool aDir = a->attr & dos::kDirectory, bDir = b->attr & dos::kDirectory;
  if (aDir != bDir) return aDir ? -1 : 1;
  return a->name.view() < b->name.view() ? -1 : 1;
}

}  // namespace tk
