// The Classe and Résultats pages: the class list kept from the workshop, and the class
// report as `bilan` makes it. Every change goes through the class-list code, which works
// under each score file's lock; the class is the workshop's class folder.
#include "teacher/atelier/drafts.h"
#include "teacher/atelier/routes.h"
#include "teacher/class_list.h"
#include "teacher/reports.h"

namespace atelier {
namespace {

constexpr size_t kMaxPupilList = 1u << 20;  // a pasted or uploaded list: a school's worth
constexpr size_t kMaxSmallBody = 4096;

// The report is a page of its own: its style inline, no script; only the workshop's own
// Résultats page may frame it.
constexpr const char* kReportPolicy =
    "default-src 'none'; style-src 'unsafe-inline'; img-src data:; base-uri 'none'; "
    "form-action 'none'; frame-ancestors 'self'";

nlohmann::json ChangeJson(const teacher::ClassChange& c) {
  return {{"ok", c.Ok()}, {"fait", c.done}, {"problemes", c.problems}};
}

std::optional<nlohmann::json> Body(const web::Request& rq, web::Response& refused) {
  std::string why;
  std::optional<nlohmann::json> body = ParseBody(rq.body, why);
  if (!body) refused = Error(400, why);
  return body;
}

}  // namespace

void AddClassRoutes(Workshop& ws, std::vector<web::Route>& routes) {
  routes.push_back({"GET", "/api/classe", web::Access::kRead, 0, [&ws](const web::Request&) {
    const teacher::ClassListing list = teacher::ListPupils(ws.classDir);
    nlohmann::json pupils = nlohmann::json::array();
    for (const teacher::ClassMember& m : list.pupils)
      pupils.push_back({{"code", m.code}, {"nom", m.surname}, {"prenom", m.firstName}, {"classe", m.className},
                        {"activite", m.lastActivity}});
    nlohmann::json problems = nlohmann::json::array();
    for (const teacher::FileProblem& p : list.problems) problems.push_back(p.file + " : " + p.reason);
    if (list.unreadable) problems.push_back("le dossier de la classe ne peut pas être lu");
    return Json(200, {{"nom", list.name}, {"eleves", pupils}, {"problemes", problems}});
  }});

  // {"liste": "nom;prénom;classe[;code]" lines, pasted or read from a CSV file}
  routes.push_back({"POST", "/api/classe/ajout", web::Access::kWrite, kMaxPupilList, [&ws](const web::Request& rq) {
    web::Response refused;
    const auto body = Body(rq, refused);
    if (!body) return refused;
    std::vector<std::string> problems;
    const std::vector<teacher::NewPupil> pupils = teacher::ParsePupilCsv(TextOf(*body, "liste"), problems);
    teacher::ClassChange change;
    if (!pupils.empty()) change = teacher::AddPupils(ws.classDir, pupils);
    else if (problems.empty()) problems.push_back("aucun élève dans la liste");
    change.problems.insert(change.problems.begin(), problems.begin(), problems.end());
    return Json(200, ChangeJson(change));
  }});

  // {"code", and any of "nom", "prenom", "classe"}
  routes.push_back({"POST", "/api/classe/correction", web::Access::kWrite, kMaxSmallBody, [&ws](const web::Request& rq) {
    web::Response refused;
    const auto body = Body(rq, refused);
    if (!body) return refused;
    std::optional<std::string> fields[3];
    const char* keys[3] = {"nom", "prenom", "classe"};
    for (int i = 0; i < 3; ++i)
      if (body->contains(keys[i]) && (*body)[keys[i]].is_string()) fields[i] = (*body)[keys[i]].get<std::string>();
    auto ptr = [](const std::optional<std::string>& f) { return f ? &*f : nullptr; };
    return Json(200, ChangeJson(teacher::CorrectPupil(ws.classDir, TextOf(*body, "code"), ptr(fields[0]),
                                                      ptr(fields[1]), ptr(fields[2]))));
  }});

  // {"nom": the archive's name, "" = the school year}
  routes.push_back({"POST", "/api/classe/archive", web::Access::kWrite, kMaxSmallBody, [&ws](const web::Request& rq) {
    web::Response refused;
    const auto body = Body(rq, refused);
    if (!body) return refused;
    return Json(200, ChangeJson(teacher::ArchiveClass(ws.classDir, TextOf(*body, "nom"))));
  }});

  // {"code", "nom": the archive's name, "" = the school year}
  routes.push_back({"POST", "/api/classe/retrait", web::Access::kWrite, kMaxSmallBody, [&ws](const web::Request& rq) {
    web::Response refused;
    const auto body = Body(rq, refused);
    if (!body) return refused;
    const std::string code = TextOf(*body, "code");
    if (code.empty()) return Error(400, "quel élève ? Le code manque.");
    return Json(200, ChangeJson(teacher::RetirePupil(ws.classDir, code, TextOf(*body, "nom"))));
  }});

  // ?depuis=JJ/MM/AAAA&jusqua=JJ/MM/AAAA&format=html|csv|journal
  routes.push_back({"GET", "/api/resultats", web::Access::kRead, 0, [&ws](const web::Request& rq) {
    teacher::Period period;
    if (const std::string from = rq.Query("depuis"); !from.empty() && !teacher::ParseDay(from, period.from))
      return Error(400, "« depuis » n'est pas une date (JJ/MM/AAAA)");
    if (const std::string to = rq.Query("jusqua"); !to.empty() && !teacher::ParseDay(to, period.to))
      return Error(400, "« jusqu'à » n'est pas une date (JJ/MM/AAAA)");
    const std::string format = rq.Query("format");
    const teacher::ClassResults c = teacher::ReadClass(ws.classDir, period, format != "csv" && format != "journal");
    if (format == "csv" || format == "journal") {
      return web::Response{200, "text/csv; charset=utf-8",
                           format == "csv" ? teacher::CsvReport({&c}) : teacher::JournalCsv({&c}),
                           {{"Content-Disposition", std::string("attachment; filename=\"") +
                                                        (format == "csv" ? "bilan.csv" : "journal.csv") + "\""}}};
    }
    if (!format.empty() && format != "html") return Error(400, "format inconnu : « html », « csv » ou « journal »");
    return web::Response{200, "text/html; charset=utf-8", teacher::HtmlReport(c, teacher::Today()),
                         {{"Content-Security-Policy", kReportPolicy}, {"X-Frame-Options", "SAMEORIGIN"}}};
  }});
}

}  // namespace atelier
