// The two editors, matching exercise and series: a file read for the page, its live checks,
// its save. They differ only in their file kind, their words and their draft type.
#include "platform/dos/dos.h"
#include "platform/text/cp437.h"
#include "teacher/atelier/checking.h"
#include "teacher/atelier/routes.h"

namespace atelier {
namespace {

using nlohmann::json;

Source SourceOf(const std::string& word) { return word == "modele" ? Source::kBundled : Source::kClass; }

template <class Draft>
struct Editor {
  const char* path;         // "/api/exercice"
  Kind kind;
  const char* the;          // "l'exercice"
  const char* another;      // "un exercice"
  Draft (*read)(const std::string& filePath, const std::string& helpPath, std::string name);
  std::optional<Draft> (*parse)(const json& body, std::string& why);
  std::string (*bytes)(const Draft& draft);
};

template <class Draft>
void AddEditorRoutes(Workshop& ws, std::vector<web::Route>& routes, const Editor<Draft> e) {
  const std::string path = e.path;
  routes.push_back({"GET", path, web::Access::kRead, 0, [&ws, e](const web::Request& rq) {
    const std::string name = rq.Query("nom");
    const Source source = SourceOf(rq.Query("source"));
    if (auto p = ExerciseStore::NameProblem(name)) return Error(400, *p);
    if (!ws.store.Exists(e.kind, source, name))
      return Error(404, std::string(e.the) + " « " + name + " » n'existe pas");
    Draft d = e.read(ws.store.PathOf(e.kind, source, name), ws.store.PathOf(Kind::kHelp, source, name), name);
    json out = ToJson(d);
    out["modele"] = source == Source::kBundled;
    return Json(200, out);
  }});

  routes.push_back({"POST", path + "/verifier", web::Access::kRead, web::kSmallBody,
                    [&ws, e](const web::Request& rq) {
    std::string why;
    auto body = ParseBody(rq.body, why);
    std::optional<Draft> d = body ? e.parse(*body, why) : std::nullopt;
    if (!d) return Error(400, why);
    return Json(200, {{"constats", ToJson(CheckDraft(ws, *d))}});
  }});

  routes.push_back({"POST", path, web::Access::kWrite, web::kSmallBody, [&ws, e](const web::Request& rq) {
    std::string why;
    auto body = ParseBody(rq.body, why);
    std::optional<Draft> d = body ? e.parse(*body, why) : std::nullopt;
    if (!d) return Error(400, why);
    std::vector<Notice> problems = SaveProblems(*d);
    if (problems.empty()) problems = WriterProblems(*d);
    if (!problems.empty())
      return Json(400, {{"erreur", "pas enregistré : corrigez d'abord ce qui est signalé"},
                        {"constats", ToJson(problems)}});
    // Another of the teacher's files of that name is replaced only when asked.
    const std::string original = TextOf(*body, "original");
    if (ws.store.Exists(e.kind, Source::kClass, d->name) && !dos::SameName(original, d->name) &&
        !FlagOf(*body, "remplacer"))
      return Json(409, {{"erreur", std::string("vous avez déjà ") + e.another + " « " + d->name +
                                       " » : il sera remplacé si vous enregistrez encore"},
                        {"existe", true}});
    if (!ws.store.Write(e.kind, d->name, e.bytes(*d), why) ||
        (!d->help.empty() && !ws.store.Write(Kind::kHelp, d->name, HelpBytes(d->help), why)))
      return Error(500, "pas enregistré : " + why);
    return Json(200, {{"enregistre", true},
                      {"nom", d->name},
                      {"fichier", cp437::ToUtf8(ws.store.PathOf(e.kind, Source::kClass, d->name))},
                      {"constats", ToJson(CheckDraft(ws, *d))}});
  }});
}

}  // namespace

void AddMatchingRoutes(Workshop& ws, std::vector<web::Route>& routes) {
  AddEditorRoutes<MatchingDraft>(ws, routes, {"/api/exercice", Kind::kExercise, "l'exercice", "un exercice",
                                              ReadMatching, ParseMatchingDraft, ExerciseBytes});
}

void AddSeriesRoutes(Workshop& ws, std::vector<web::Route>& routes) {
  AddEditorRoutes<SeriesDraft>(ws, routes, {"/api/serie", Kind::kSeries, "la série", "une série",
                                            ReadSeries, ParseSeriesDraft, SeriesBytes});
}

}  // namespace atelier
