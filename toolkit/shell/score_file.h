// Score files: one a pupil, named after the pupil's code, in the current directory, shared
// by every program of the suite. A 53-byte pupil header, then 22-byte records keyed by
// (exercise, program). The bytes are those of the PC programs, so files written by either
// side read the same on the other: 16-bit little-endian signed numbers, and texts as a
// length byte followed by as many bytes as the field's capacity.
//
// Every change (creation, saving, the update of a result) is one read-modify-write under
// the file's lock, which also holds between PCs sharing the class folder over a network
// (platform/dos/update_file.h): two runs finishing together both count. A file is never
// left half-written, never written through a link, and never written at all when it could
// not be read whole.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "toolkit/storage/string_list.h"
#include "toolkit/system/text.h"

namespace tk {

inline constexpr size_t kPupilHeaderSize = 53;
inline constexpr size_t kScoreRecordSize = 22;

// The pupil, at offset 0 of the file: surname 21 bytes, first name 21, class 11.
struct PupilHeader {
  Text<20> surname;    // "Nom"
  Text<20> firstName;  // "Prénom"
  Text<10> className;  // "Classe"

  using Bytes = std::array<uint8_t, kPupilHeaderSize>;
  // Bytes after the counted characters of a field are written as zeros.
  Bytes ToBytes() const;
  // Reads 53 bytes; a length byte beyond its field's capacity is cut to the capacity.
  static PupilHeader FromBytes(const uint8_t* bytes);
};

// One exercise's result: exercise 9 bytes, program 9, attempts 2, best 2.
struct ScoreRecord {
  Text<8> exercise;  // base name of the exercise file; empty when the program keys its records by itself only
  Text<8> program;   // ProgramName of the program that wrote the record
  int16_t attempts = 0;
  int16_t best = 0;  // 0..100; in the shell's memory, the running score of the run

  using Bytes = std::array<uint8_t, kScoreRecordSize>;
  Bytes ToBytes() const;
  static ScoreRecord FromBytes(const uint8_t* bytes);

  // Records are identified by the exact texts of exercise and program.
  bool SameKey(const ScoreRecord& other) const {
    return exercise == other.exercise && program == other.program;
  }
};

// What an operation found. The callers of the suite only need Ok; the others let a
// caller tell a missing file from a damaged one.
enum class ScoreFileResult {
  Ok,
  Unavailable,  // the file cannot be opened (missing, unreadable, read-only)
  Damaged,      // shorter than its header, a read failed, or no memory to hold it: nothing
                // was taken from it (and nothing is written to it)
  WriteFailed,  // the new content could not be written; the file is as it was (or, when
                // only the final sync failed, may already be the new one)
  Busy,         // another run kept the file locked for longer than the wait: nothing was
                // written
  Unsure,       // the new content is in place, but the folder could not be synced: it may
                // not survive a power cut
};

// Far above any pupil's file (47 000 records); a larger one is not a score file, and no
// reader takes more of it than this.
inline constexpr size_t kMaxScoreFileSize = 1 << 20;

// code + ".sco": the name a new score file gets. An existing file is found whatever the
// case of its name.
std::string ScoreFileName(std::string_view code);

// Whether the pupil's score file is there and can be written. While another PC replaces
// it, a network folder may show no file for a moment (FUSE first moves aside a file still
// open on that PC), so a missing file is looked for again a few times before it counts as
// absent.
bool ScoreFileExists(std::string_view code);
// The file is there but this account cannot write it (a read-only file, a file of another
// group): it is not an unknown code, and a result saved to it would be lost.
bool ScoreFileReadOnly(std::string_view code);

// Creates the file holding only the header; an existing one is replaced, or, without
// `replace`, kept as it is (a pupil registered meanwhile on another PC). False when it
// cannot be created; an existing file then stays as it was.
bool CreateScoreFile(std::string_view code, const PupilHeader& header, bool replace = true);

// The file's header; the three texts empty when the file cannot be opened or is damaged.
ScoreFileResult ReadPupilHeader(std::string_view code, PupilHeader& header);

// On entry record's exercise and program give the key; attempts and best become those of
// the file's record for that key, or 0 when there is none. When the file can be read the
// header is read into `header`; otherwise `header` is left as it was.
ScoreFileResult FindScoreRecord(std::string_view code, ScoreRecord& record,
                                PupilHeader& header);

// The header and then every full record of the file, in file order (bytes after the last
// full record are not a record). When the file cannot be read nothing is visited and
// `header` is left as it was.
ScoreFileResult ReadScoreRecords(std::string_view code, PupilHeader& header,
                                 const std::function<void(const ScoreRecord&)>& visit);

// What a score file holds besides its records, for the teacher's report.
struct ScoreFileShape {
  size_t size = 0;      // the file's size
  size_t trailing = 0;  // bytes after the last full record: a partial record
  int dosError = 0;     // the DOS error of a file that could not be opened or read
  bool tooLarge = false;  // larger than kMaxScoreFileSize: not read (Damaged)
};

// ReadScoreRecords for the score file at `path` (any directory). `shape`, when given, gets
// the file's size and the bytes after its last full record.
ScoreFileResult ReadScoreFile(std::string_view path, PupilHeader& header,
                              const std::function<void(const ScoreRecord&)>& visit,
                              ScoreFileShape* shape = nullptr);

// Overwrites the file's record with the same key, or adds the record after the last full
// one. Nothing is written (and no file is made) when the file is missing, cannot be
// written (read-only, a link), is damaged or cannot be read whole. Files above
// kMaxScoreFileSize are Damaged for every operation, read or write, and never read whole.
ScoreFileResult SaveScoreRecord(std::string_view code, const ScoreRecord& record);

// The result of a finished run: `current` holds the key and the run's score in `best`.
// The file's record counts one more attempt and keeps the higher of the two scores.
// `pupil` is re-read from the file; current.attempts becomes the stored count. Any answer
// but Ok means the result was not saved, and the file is as it was.
ScoreFileResult UpdateScoreRecord(std::string_view code, ScoreRecord& current,
                                  PupilHeader& pupil);

// The change UpdateScoreRecord makes, on the bytes of a whole score file (header included),
// for a caller that saves them with other files under the file's lock.
void CountResult(std::string& bytes, ScoreRecord& current, PupilHeader& pupil);

// For the teacher's class list, in the folder `dir` (code page 437; empty: the current
// directory), under the file's lock like every change:
// - a new pupil's file holding only the header: Unavailable, and nothing written, when the
//   pupil already has one (whatever its case) or the file cannot be made;
// - the header of an existing file replaced, its records kept byte for byte (Damaged: a
//   file shorter than its header, left as it is).
ScoreFileResult CreatePupilFile(std::string_view dir, std::string_view code, const PupilHeader& header);
ScoreFileResult ReplacePupilHeader(std::string_view dir, std::string_view code, const PupilHeader& header);

// The codes of the score files of the current directory (or of `dir`), in capitals, sorted
// in character-code order. Only ordinary files whose name is a pupil code (1 to 8 of A-Z,
// 0-9 and "_", any case) followed by ".sco" (any case) are listed, each code once.
class ScoreCodeList : public StringList {
 public:
  explicit ScoreCodeList(std::string_view dir = "");
};

// The list of the current directory; none when memory ran out.
Owned<ScoreCodeList> ScoreCodes();

// A pupil code as the code dialog makes them: 1 to 8 of A-Z, 0-9 and "_".
bool IsPupilCode(std::string_view code);

}  // namespace tk
