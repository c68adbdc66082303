// The teacher's files as the workshop sees them: the class folder's "Exercices/" (read and
// written) and the bundled files beside the programs (read only, offered as models). This
// is the only code of the workshop that opens the teacher's files.
//
// Names are checked before any path is made from them: 1 to 8 characters among letters,
// digits, "_" and "-" (a DOS name, as the programs key scores and help files by the first
// 8 characters), so "../", "/", dots and blanks never reach a path. Writes go through
// the platform's whole-file replacement: the old file or the new one, never half of one.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace atelier {

// The folder of the class folder that holds the teacher's own files.
inline constexpr const char* kTeacherFolder = "Exercices";

enum class Kind { kExercise, kHelp, kSeries, kPicture };
enum class Source { kClass, kBundled };

// ".fac", ".hlp", ".DAT", ".pcx": the extension a file of the kind is written with.
std::string_view Extension(Kind kind);

struct Entry {
  std::string name;  // without extension, as on disk (code page 437)
  Source source;
  bool hidden = false;  // a bundled file the teacher's own file of the same name hides
};

class ExerciseStore {
 public:
  // Both folders end with '/', in code page 437.
  ExerciseStore(std::string teacherDir, std::string bundledDir);

  // Why `name` cannot be the name of a file (French, UTF-8), or none.
  static std::optional<std::string> NameProblem(std::string_view name);

  // The files of a kind, the teacher's first then the bundled ones, each in name order.
  std::vector<Entry> List(Kind kind) const;
  bool Exists(Kind kind, Source source, std::string_view name) const;
  // The file's path (code page 437); empty for a name with a problem.
  std::string PathOf(Kind kind, Source source, std::string_view name) const;

  // The whole file; false with a French reason.
  bool Read(Kind kind, Source source, std::string_view name, std::string& bytes,
            std::string& why) const;
  // Into the teacher's folder (made when missing); false with a French reason.
  bool Write(Kind kind, std::string_view name, std::string_view bytes, std::string& why);

  const std::string& teacherDir() const { return teacherDir_; }
  const std::string& bundledDir() const { return bundledDir_; }

 private:
  std::string teacherDir_, bundledDir_;
};

// The largest file the workshop reads whole.
inline constexpr size_t kMaxFileBytes = size_t(1) << 20;

}  // namespace atelier
