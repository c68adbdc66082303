// The series editor: a series read for the page, its live checks, its save.
#include "platform/dos/dos.h"
#include "platform/text/cp437.h"
#include "teacher/atelier/checking.h"
#include "teacher/atelier/routes.h"

namespace atelier {
namespace {

using nlohmann::json;

Source SourceOf(const std::string& word) { return word == "modele" ? Source::kBundled : Source::kClass; }

}  // namespace

void AddSeriesRoutes(Workshop& ws, std::vector<web::Route>& routes) {
  routes.push_back({"GET", "/api/serie", web::Access::kRead, 0, [&ws](const web::Request& rq) {
    const std::string name = rq.Query("nom");
    const Source source = SourceOf(rq.Query("source"));
    if (auto p = ExerciseStore::NameProblem(name)) return Error(400, *p);
    if (!ws.store.Exists(Kind::kSeries, source, name))
      return Error(404, "la série « " + name + " » n'existe pas");
    SeriesDraft d = ReadSeries(ws.store.PathOf(Kind::kSeries, source, name),
                                   ws.store.PathOf(Kind::kHelp, source, name), name);
    json out = ToJson(d);
    out["modele"] = source == Source::kBundled;
    return Json(200, out);
  }});

  routes.push_back({"POST", "/api/serie/verifier", web::Access::kRead, web::kSmallBody,
                    [&ws](const web::Request& rq) {
    std::string why;
    auto body = ParseBody(rq.body, why);
    std::optional<SeriesDraft> d = body ? ParseSeriesDraft(*body, why) : std::nullopt;
    if (!d) return Error(400, why);
    return Json(200, {{"constats", ToJson(CheckDraft(ws, *d))}});
  }});

  routes.push_back({"POST", "/api/serie", web::Access::kWrite, web::kSmallBody,
                    [&ws](const web::Request& rq) {
    std::string why;
    auto body = ParseBody(rq.body, why);
    std::optional<SeriesDraft> d = body ? ParseSeriesDraft(*body, why) : std::nullopt;
    if (!d) return Error(400, why);
    std::vector<Notice> problems = SaveProblems(*d);
    if (problems.empty()) problems = WriterProblems(*d);
    if (!problems.empty())
      return Json(400, {{"erreur", "pas enregistré : corrigez d'abord ce qui est signalé"},
                        {"constats", ToJson(problems)}});
    // Another of the teacher's files of that name is replaced only when asked.
    const std::string original = TextOf(*body, "original");
    if (ws.store.Exists(Kind::kSeries, Source::kClass, d->name) &&
        !dos::SameName(original, d->name) && !FlagOf(*body, "remplacer"))
      return Json(409, {{"erreur", "vous avez déjà une série « " + d->name +
                                       " » : il sera remplacé si vous enregistrez encore"},
                        {"existe", true}});
    if (!ws.store.Write(Kind::kSeries, d->name, SeriesBytes(*d), why) ||
        (!d->help.empty() && !ws.store.Write(Kind::kHelp, d->name, HelpBytes(d->help), why)))
      return Error(500, "pas enregistré : " + why);
    return Json(200, {{"enregistre", true},
                      {"nom", d->name},
                      {"fichier", cp437::ToUtf8(ws.store.PathOf(Kind::kSeries, Source::kClass, d->name))},
                      {"constats", ToJson(CheckDraft(ws, *d))}});
  }});
}

}  // namespace atelier
