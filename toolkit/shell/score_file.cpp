#include "toolkit/shell/score_file.h"

#include <cerrno>
#include <cstring>
#include <limits>

#include "platform/dos/dos.h"
#include "platform/dos/errors.h"
#include "platform/dos/update_file.h"
#include "toolkit/system/memory.h"

namespace tk {

namespace {

// Field offsets inside the two records.
constexpr size_t kSurnameAt = 0, kFirstNameAt = 21, kClassAt = 42;
constexpr size_t kExerciseAt = 0, kProgramAt = 9, kAttemptsAt = 18, kBestAt = 20;

// A counted text in a field of 1 + capacity bytes: the length byte, the characters, zeros.
void PutText(uint8_t* field, const CountedString& text) {
  std::memset(field, 0, size_t(text.capacity()) + 1);
  field[0] = uint8_t(text.size());
  std::memcpy(field + 1, text.data(), text.size());
}

// The length byte is trusted only as far as the field reaches.
void GetText(const uint8_t* field, CountedString& text) {
  size_t n = field[0] < text.capacity() ? field[0] : text.capacity();
  text.Assign(std::string_view(reinterpret_cast<const char*>(field + 1), n));
}

void PutInt16(uint8_t* at, int16_t value) {
  uint16_t v = uint16_t(value);
  at[0] = uint8_t(v & 0xFF);
  at[1] = uint8_t(v >> 8);
}

int16_t GetInt16(const uint8_t* at) { return int16_t(uint16_t(at[0] | (at[1] << 8))); }

bool UsableCode(std::string_view code) {
  return !code.empty() && code.find('/') == std::string_view::npos &&
         code.find('\0') == std::string_view::npos;
}

// A whole score file in a block of the allocation service.
class FileBytes {
 public:
  FileBytes() = default;
  ~FileBytes() { FreeBlock(data_, capacity_); }
  FileBytes(const FileBytes&) = delete;
  FileBytes& operator=(const FileBytes&) = delete;

  bool Reserve(size_t n) {
    data_ = static_cast<uint8_t*>(AllocBlock(n));
    capacity_ = data_ ? n : 0;
    return data_ != nullptr;
  }
  uint8_t* data() { return data_; }
  size_t size() const { return size_; }
  void set_size(size_t n) { size_ = n; }
  std::string_view view() const { return {reinterpret_cast<const char*>(data_), size_}; }

  size_t RecordCount() const {
    return size_ < kPupilHeaderSize ? 0 : (size_ - kPupilHeaderSize) / kScoreRecordSize;
  }
  uint8_t* Record(size_t index) {  // 0-based
    return data_ + kPupilHeaderSize + kScoreRecordSize * index;
  }

 private:
  uint8_t* data_ = nullptr;
  size_t capacity_ = 0, size_ = 0;
};

// Reads the whole file, read-only, fresh from a network mount (no cached size trusted) and
// open only while it is read. Unavailable when it cannot be opened; Damaged when it is
// shorter than its header, larger than any score file, cannot be read whole, or the memory
// for it cannot be had. `shape`, when given, gets the DOS error of the failure, if any, and
// the file's size.
ScoreFileResult LoadPath(std::string_view path, FileBytes& bytes,
                         ScoreFileShape* shape = nullptr) {
  dos::Handle handle;
  int code = dos::Open(path, dos::Access::Read, handle);
  if (shape) shape->dosError = code;
  if (code != dos::kOk) return ScoreFileResult::Unavailable;
  int32_t size = 0;
  code = dos::FileSize(handle, size);
  dos::Close(handle);
  if (shape) {
    shape->dosError = code;
    shape->size = size_t(size > 0 ? size : 0);
    shape->tooLarge = size_t(size) > kMaxScoreFileSize;
  }
  if (code != dos::kOk || size_t(size) > kMaxScoreFileSize) return ScoreFileResult::Damaged;
  std::string content;
  int err = dos::ReadWholeFile(dos::HostPath(path), kMaxScoreFileSize, content);
  if (shape) {
    shape->size = err == EFBIG ? kMaxScoreFileSize + 1 : content.size();
    shape->tooLarge = err == EFBIG;
    shape->dosError = err == 0 || err == EFBIG ? 0 : dos::FromErrno(err);
  }
  if (err != 0 || content.size() < kPupilHeaderSize || !bytes.Reserve(content.size()))
    return ScoreFileResult::Damaged;
  std::memcpy(bytes.data(), content.data(), content.size());
  bytes.set_size(content.size());
  return ScoreFileResult::Ok;
}

ScoreFileResult Load(std::string_view code, FileBytes& bytes) {
  if (!UsableCode(code)) return ScoreFileResult::Unavailable;
  return LoadPath(ScoreFileName(code), bytes);
}

ScoreFileResult FromUpdate(dos::UpdateResult r) {
  switch (r) {
    case dos::UpdateResult::Ok: return ScoreFileResult::Ok;
    case dos::UpdateResult::Busy: return ScoreFileResult::Busy;
    case dos::UpdateResult::Missing:
    case dos::UpdateResult::Refused: return ScoreFileResult::Unavailable;
    case dos::UpdateResult::ReadFailed: return ScoreFileResult::Damaged;
    case dos::UpdateResult::Unsure: return ScoreFileResult::Unsure;
    case dos::UpdateResult::WriteFailed: break;
  }
  return ScoreFileResult::WriteFailed;
}

// Runs `edit` on the bytes of an existing, whole score file under its lock; it answers
// whether to write them back.
ScoreFileResult Edit(std::string_view code, const std::function<bool(std::string&)>& edit) {
  if (!UsableCode(code)) return ScoreFileResult::Unavailable;
  ScoreFileResult verdict = ScoreFileResult::Ok;
  dos::UpdateResult r = dos::UpdateFile(ScoreFileName(code), kMaxScoreFileSize,
                                        [&](std::string& bytes, bool exists) {
                                          verdict = ScoreFileResult::Ok;  // run again afresh
                                          if (!exists) return false;
                                          if (bytes.size() < kPupilHeaderSize) {
                                            verdict = ScoreFileResult::Damaged;
                                            return false;
                                          }
                                          return edit(bytes);
                                        });
  return r == dos::UpdateResult::Ok ? verdict : FromUpdate(r);
}

// Overwrites the record with the same key, or adds it right after the last full record:
// bytes of a partial record there would otherwise put it out of step with every reader.
size_t RecordCount(const std::string& bytes) {
  return (bytes.size() - kPupilHeaderSize) / kScoreRecordSize;
}
ScoreRecord RecordAt(const std::string& bytes, size_t index) {
  return ScoreRecord::FromBytes(reinterpret_cast<const uint8_t*>(bytes.data()) +
                                kPupilHeaderSize + kScoreRecordSize * index);
}
// The index of the first full record with the key, or the count of records.
size_t FindRecord(const std::string& bytes, const ScoreRecord& key) {
  size_t count = RecordCount(bytes);
  for (size_t i = 0; i < count; ++i)
    if (RecordAt(bytes, i).SameKey(key)) return i;
  return count;
}

void PutRecord(std::string& bytes, const ScoreRecord& record) {
  size_t count = RecordCount(bytes);
  size_t place = FindRecord(bytes, record);
  if (place == count) bytes.resize(kPupilHeaderSize + kScoreRecordSize * (count + 1));
  ScoreRecord::Bytes b = record.ToBytes();
  bytes.replace(kPupilHeaderSize + kScoreRecordSize * place, b.size(),
                reinterpret_cast<const char*>(b.data()), b.size());
}

}  // namespace

PupilHeader::Bytes PupilHeader::ToBytes() const {
  Bytes b{};
  PutText(&b[kSurnameAt], surname);
  PutText(&b[kFirstNameAt], firstName);
  PutText(&b[kClassAt], className);
  return b;
}

PupilHeader PupilHeader::FromBytes(const uint8_t* bytes) {
  PupilHeader h;
  GetText(bytes + kSurnameAt, h.surname);
  GetText(bytes + kFirstNameAt, h.firstName);
  GetText(bytes + kClassAt, h.className);
  return h;
}

ScoreRecord::Bytes ScoreRecord::ToBytes() const {
  Bytes b{};
  PutText(&b[kExerciseAt], exercise);
  PutText(&b[kProgramAt], program);
  PutInt16(&b[kAttemptsAt], attempts);
  PutInt16(&b[kBestAt], best);
  return b;
}

ScoreRecord ScoreRecord::FromBytes(const uint8_t* bytes) {
  ScoreRecord r;
  GetText(bytes + kExerciseAt, r.exercise);
  GetText(bytes + kProgramAt, r.program);
  r.attempts = GetInt16(bytes + kAttemptsAt);
  r.best = GetInt16(bytes + kBestAt);
  return r;
}

std::string ScoreFileName(std::string_view code) { return std::string(code) + ".sco"; }

bool ScoreFileExists(std::string_view code) {
  dos::Handle handle;
  if (dos::OpenShared(ScoreFileName(code), dos::Access::ReadWrite, handle) != dos::kOk)
    return false;
  dos::Close(handle);
  return true;
}

bool ScoreFileReadOnly(std::string_view code) {
  dos::Handle handle;
  int rc = dos::OpenShared(ScoreFileName(code), dos::Access::ReadWrite, handle);
  if (rc == dos::kOk) {
    dos::Close(handle);
    return false;
  }
  // Present, and a file (a folder of that name is no score file: it is refused later).
  uint8_t attr = 0;
  return dos::GetAttributes(ScoreFileName(code), attr) == dos::kOk &&
         (attr & dos::kDirectory) == 0;
}

bool CreateScoreFile(std::string_view code, const PupilHeader& header, bool replace) {
  if (!UsableCode(code)) return false;
  PupilHeader::Bytes b = header.ToBytes();
  dos::UpdateResult r = dos::UpdateFile(ScoreFileName(code), kMaxScoreFileSize,
                                        [&](std::string& bytes, bool exists) {
                                          if (exists && !replace) return false;
                                          bytes.assign(b.begin(), b.end());
                                          return true;
                                        });
  // Unsure: the file is there, only the folder's sync failed.
  return r == dos::UpdateResult::Ok || r == dos::UpdateResult::Unsure;
}

namespace {
std::string InFolder(std::string_view dir, std::string_view code) {
  std::string path(dir);
  if (!path.empty() && path.back() != '/') path += '/';
  return path + ScoreFileName(code);
}
}  // namespace

ScoreFileResult CreatePupilFile(std::string_view dir, std::string_view code, const PupilHeader& header) {
  if (!UsableCode(code)) return ScoreFileResult::Unavailable;
  PupilHeader::Bytes b = header.ToBytes();
  bool had = false;
  dos::UpdateResult r = dos::UpdateFile(InFolder(dir, code), kMaxScoreFileSize,
                                        [&](std::string& bytes, bool exists) {
                                          had = exists;
                                          if (exists) return false;
                                          bytes.assign(b.begin(), b.end());
                                          return true;
                                        });
  if (r == dos::UpdateResult::Ok && had) return ScoreFileResult::Unavailable;
  return FromUpdate(r);
}

ScoreFileResult ReplacePupilHeader(std::string_view dir, std::string_view code, const PupilHeader& header) {
  if (!UsableCode(code)) return ScoreFileResult::Unavailable;
  PupilHeader::Bytes b = header.ToBytes();
  ScoreFileResult verdict = ScoreFileResult::Ok;
  dos::UpdateResult r = dos::UpdateFile(InFolder(dir, code), kMaxScoreFileSize,
                                        [&](std::string& bytes, bool exists) {
                                          if (!exists) return false;
                                          if (bytes.size() < kPupilHeaderSize) {
                                            verdict = ScoreFileResult::Damaged;
                                            return false;
                                          }
                                          bytes.replace(0, kPupilHeaderSize,
                                                        reinterpret_cast<const char*>(b.data()), b.size());
                                          return true;
                                        });
  return r == dos::UpdateResult::Ok ? verdict : FromUpdate(r);
}

ScoreFileResult ReadPupilHeader(std::string_view code, PupilHeader& header) {
  FileBytes bytes;
  ScoreFileResult result = Load(code, bytes);
  header = result == ScoreFileResult::Ok ? PupilHeader::FromBytes(bytes.data()) : PupilHeader{};
  return result;
}

ScoreFileResult ReadScoreRecords(std::string_view code, PupilHeader& header,
                                 const std::function<void(const ScoreRecord&)>& visit) {
  if (!UsableCode(code)) return ScoreFileResult::Unavailable;
  return ReadScoreFile(ScoreFileName(code), header, visit);
}

ScoreFileResult ReadScoreFile(std::string_view path, PupilHeader& header,
                              const std::function<void(const ScoreRecord&)>& visit,
                              ScoreFileShape* shape) {
  FileBytes bytes;
  ScoreFileResult result = LoadPath(path, bytes, shape);
  if (shape && result == ScoreFileResult::Ok)
    shape->trailing = (bytes.size() - kPupilHeaderSize) % kScoreRecordSize;
  if (result != ScoreFileResult::Ok) return result;
  header = PupilHeader::FromBytes(bytes.data());
  for (size_t i = 0; i < bytes.RecordCount(); ++i) visit(ScoreRecord::FromBytes(bytes.Record(i)));
  return result;
}

ScoreFileResult FindScoreRecord(std::string_view code, ScoreRecord& record,
                                PupilHeader& header) {
  record.attempts = 0;
  record.best = 0;
  bool found = false;
  return ReadScoreRecords(code, header, [&](const ScoreRecord& stored) {
    if (!found && stored.SameKey(record)) {
      record = stored;
      found = true;
    }
  });
}

ScoreFileResult SaveScoreRecord(std::string_view code, const ScoreRecord& record) {
  return Edit(code, [&](std::string& bytes) {
    PutRecord(bytes, record);
    return true;
  });
}

void CountResult(std::string& bytes, ScoreRecord& current, PupilHeader& pupil) {
  pupil = PupilHeader::FromBytes(reinterpret_cast<const uint8_t*>(bytes.data()));
  ScoreRecord stored = current;
  stored.attempts = stored.best = 0;
  if (size_t at = FindRecord(bytes, current); at < RecordCount(bytes)) stored = RecordAt(bytes, at);
  current.attempts = stored.attempts;
  // The count stops at the largest number the field holds instead of turning negative.
  auto oneMore = [](int16_t n) {
    return n < std::numeric_limits<int16_t>::max() ? int16_t(n + 1) : n;
  };
  if (stored.best < current.best) {
    current.attempts = oneMore(current.attempts);
    PutRecord(bytes, current);
  } else {
    stored.attempts = oneMore(stored.attempts);
    PutRecord(bytes, stored);
  }
}

ScoreFileResult UpdateScoreRecord(std::string_view code, ScoreRecord& current,
                                  PupilHeader& pupil) {
  // Read and written under one lock: a result saved by another run in between is counted.
  return Edit(code, [&](std::string& bytes) {
    CountResult(bytes, current, pupil);
    return true;
  });
}

bool IsPupilCode(std::string_view code) {
  if (code.empty() || code.size() > 8) return false;
  for (char c : code)
    if (!((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_')) return false;
  return true;
}

ScoreCodeList::ScoreCodeList(std::string_view dir) : StringList(10, 10) {
  if (!Ok()) return;
  std::string pattern(dir);
  if (!pattern.empty() && pattern.back() != '/') pattern += '/';
  pattern += "*.SCO";
  dos::SearchRec rec;
  for (int found = dos::FindFirst(pattern, 0, rec); found == dos::kOk && Ok();
       found = dos::FindNext(rec)) {
    size_t dot = rec.name.find('.');
    if (dot == std::string::npos) continue;
    std::string code = UpperCase(std::string_view(rec.name).substr(0, dot));
    // Only "code.sco": a name with more dots or that no code dialog could give is not a
    // pupil's file, and would be looked up under another name.
    if (dos::SameName(std::string_view(rec.name).substr(dot), ".sco") && IsPupilCode(code))
      AddText(code);
  }
  Sort(true);
  // The same code in two cases ("anne.sco", "ANNE.sco") is one pupil.
  for (int i = Count(); i > 1; --i)
    if (GetText(i) == GetText(i - 1)) AtDelete(i);
}

Owned<ScoreCodeList> ScoreCodes() { return MakeOwned<ScoreCodeList>(); }

}  // namespace tk
