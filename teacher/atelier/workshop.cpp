#include "teacher/atelier/workshop.h"

#include "platform/dos/dos.h"
#include "platform/dos/replace_file.h"
#include "teacher/atelier/routes.h"
#include "teacher/paths.h"

namespace atelier {

Scratch::Scratch() : dir_(dos::MakePrivateTempDir("atelier")) {}

Scratch::~Scratch() {
  if (dir_.empty()) return;
  Clear();
  // The previews' own throw-away folders live inside, each removed by its maker.
  dos::RemoveDir(dir_);
}

bool Scratch::Put(const std::string& name, const std::string& bytes) const {
  return Ok() && dos::ReplaceFile(dir_ + name, bytes) == dos::ReplaceResult::Ok;
}

bool Scratch::Take(const std::string& name, std::string& bytes) const {
  dos::Handle h = 0;
  if (!Ok() || dos::Open(dir_ + name, dos::Access::Read, h) != dos::kOk) return false;
  int32_t size = 0;
  uint32_t done = 0;
  bool ok = dos::FileSize(h, size) == dos::kOk && size >= 0;
  if (ok) {
    bytes.assign(size_t(size), '\0');
    ok = dos::Read(h, bytes.data(), uint32_t(size), done) == dos::kOk && done == uint32_t(size);
  }
  dos::Close(h);
  dos::DeleteFile(dir_ + name);
  return ok;
}

void Scratch::Clear() const {
  if (dir_.empty()) return;
  dos::SearchRec rec;
  std::vector<std::string> names;
  for (int found = dos::FindFirst(dir_ + "*", dos::kHidden, rec); found == dos::kOk;
       found = dos::FindNext(rec))
    if (!(rec.attr & dos::kDirectory)) names.push_back(rec.name);
  for (const std::string& name : names) dos::DeleteFile(dir_ + name);
}

Workshop::Workshop(std::string classDir_, std::string bundledDir, std::string programs_)
    : classDir(teacher::WithSlash(classDir_)),
      programs(teacher::WithSlash(programs_)),
      store(teacher::WithSlash(classDir_) + kTeacherFolder + "/", std::move(bundledDir)) {}

web::Response Json(int status, const nlohmann::json& body) {
  return web::Response{status, "application/json; charset=utf-8",
                       body.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace), {}};
}

web::Response Error(int status, const std::string& message) {
  return Json(status, {{"erreur", message}});
}

std::string TextOf(const nlohmann::json& object, const char* key, const std::string& otherwise) {
  auto it = object.find(key);
  return it != object.end() && it->is_string() ? it->get<std::string>() : otherwise;
}

bool FlagOf(const nlohmann::json& object, const char* key) {
  auto it = object.find(key);
  return it != object.end() && it->is_boolean() && it->get<bool>();
}

int64_t NumberOf(const nlohmann::json& object, const char* key, int64_t otherwise) {
  auto it = object.find(key);
  return it != object.end() && it->is_number_integer() ? it->get<int64_t>() : otherwise;
}

std::vector<web::Route> BuildRoutes(Workshop& ws) {
  std::vector<web::Route> routes;
  AddPageRoutes(ws, routes);
  AddSessionRoutes(ws, routes);
  AddListRoutes(ws, routes);
  AddMatchingRoutes(ws, routes);
  AddSeriesRoutes(ws, routes);
  AddPreviewRoutes(ws, routes);
  AddPictureRoutes(ws, routes);
  AddSheetRoutes(ws, routes);
  AddClassRoutes(ws, routes);
  return routes;
}

}  // namespace atelier
