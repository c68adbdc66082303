// The workshop: where its files are, and the one table of its routes, made from each
// page's own group (routes.h).
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/web/http_server.h"
#include "teacher/atelier/store.h"

namespace atelier {

// A private folder of drafts for the live checks and previews, emptied and removed at the
// end; never the class folder.
class Scratch {
 public:
  Scratch();
  ~Scratch();
  Scratch(const Scratch&) = delete;
  Scratch& operator=(const Scratch&) = delete;
  bool Ok() const { return !dir_.empty(); }
  const std::string& dir() const { return dir_; }  // code page 437, ending with '/'
  bool Put(const std::string& name, const std::string& bytes) const;
  bool Take(const std::string& name, std::string& bytes) const;  // reads and removes
  void Clear() const;                                             // every file in it

 private:
  std::string dir_;
};

struct Workshop {
  // All code page 437 paths ending with '/'.
  std::string classDir;
  std::string programs;  // where trialien and fraction are (beside atelier)
  ExerciseStore store;
  Scratch scratch;
  std::function<void()> close;  // asks the server to end (set by whoever runs it)
  // A file the teacher opened with the workshop (from the file manager), read when it
  // started: the draft the editor shows first, saved only into the teacher's folder.
  std::optional<nlohmann::json> opened;

  Workshop(std::string classDir, std::string bundledDir, std::string programs);
};

std::vector<web::Route> BuildRoutes(Workshop& ws);

}  // namespace atelier
