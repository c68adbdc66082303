// The Exercices page: the teacher's files and the bundled models, and "Copier pour
// modifier", which makes a teacher's file from a model (a model itself is never written).
#include "platform/text/cp437.h"
#include "teacher/atelier/drafts.h"
#include "teacher/atelier/routes.h"

namespace atelier {
namespace {

using nlohmann::json;

json Listing(const ExerciseStore& store, Kind kind, bool withExtension) {
  json out = json::array();
  for (const Entry& e : store.List(kind)) {
    std::string name = cp437::ToUtf8(e.name);
    if (withExtension) name += std::string(Extension(kind));
    out.push_back({{"nom", name},
                   {"source", e.source == Source::kClass ? "classe" : "modele"},
                   {"cache", e.hidden}});
  }
  return out;
}

}  // namespace

// "exercice" or "serie"; none for anything else.
std::optional<Kind> KindOfWord(const std::string& word) {
  if (word == "exercice") return Kind::kExercise;
  if (word == "serie") return Kind::kSeries;
  return std::nullopt;
}

void AddListRoutes(Workshop& ws, std::vector<web::Route>& routes) {
  routes.push_back({"GET", "/api/exercices", web::Access::kRead, 0, [&ws](const web::Request&) {
                      return Json(200, {{"dossier", cp437::ToUtf8(ws.store.teacherDir())},
                                        {"exercices", Listing(ws.store, Kind::kExercise, false)},
                                        {"series", Listing(ws.store, Kind::kSeries, false)},
                                        {"images", Listing(ws.store, Kind::kPicture, true)}});
                    }});

  routes.push_back({"POST", "/api/copie", web::Access::kWrite, web::kSmallBody, [&ws](const web::Request& rq) {
    std::string why;
    auto body = ParseBody(rq.body, why);
    if (!body) return Error(400, why);
    const std::string type = TextOf(*body, "type"), from = TextOf(*body, "nom"),
                      to = TextOf(*body, "nouveau"), source = TextOf(*body, "source", "modele");
    const std::optional<Kind> kind = KindOfWord(type);
    if (!kind) return Error(400, "type inconnu : « exercice » ou « serie »");
    if (auto p = ExerciseStore::NameProblem(from)) return Error(400, "modèle : " + *p);
    if (auto p = ExerciseStore::NameProblem(to))
      return Json(400, {{"erreur", *p}, {"constats", ToJson(std::vector<Notice>{{"nouveau", *p}})}});
    const Source src = source == "classe" ? Source::kClass : Source::kBundled;
    if (ws.store.Exists(*kind, Source::kClass, to) && !FlagOf(*body, "remplacer"))
      return Json(409, {{"erreur", "« " + to + " » existe déjà dans vos exercices : choisissez un autre nom"},
                        {"existe", true}});
    std::string bytes;
    if (!ws.store.Read(*kind, src, from, bytes, why)) return Error(404, why);
    if (!ws.store.Write(*kind, to, bytes, why)) return Error(500, why);
    // The help goes with the exercise (or series) it helps.
    std::string help;
    if (ws.store.Exists(Kind::kHelp, src, from) && ws.store.Read(Kind::kHelp, src, from, help, why) &&
        !ws.store.Write(Kind::kHelp, to, help, why))
      return Error(500, why);
    return Json(200, {{"nom", to}, {"type", type}});
  }});
}

}  // namespace atelier
