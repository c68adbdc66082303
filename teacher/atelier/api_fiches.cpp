// The Fiches page: a matching exercise or a series as a printable worksheet, a page of its
// own (to print from the browser, or to save as a file that needs nothing else).
#include "platform/text/cp437.h"
#include "teacher/atelier/picture_import.h"
#include "teacher/atelier/routes.h"
#include "teacher/atelier/worksheets.h"
#include "teacher/checks.h"

namespace atelier {
namespace {

// The sheet is its own page: its style inline, its pictures inside, no script at all.
constexpr const char* kSheetPolicy =
    "default-src 'none'; style-src 'unsafe-inline'; img-src data:; base-uri 'none'; "
    "form-action 'none'; frame-ancestors 'none'";

// A series' pictures as fraction finds them (beside the series, the teacher's folder, the
// bundled ones), each as a PNG; empty for one not found or of a kind fraction cannot show.
std::vector<std::vector<uint8_t>> Pictures(const Workshop& ws, const std::string& seriesPath,
                                           const SeriesDraft& draft) {
  std::vector<std::vector<uint8_t>> out;
  for (const SeriesItem& e : draft.exercises) {
    std::vector<uint8_t> png;
    const std::string path = teacher::FindPicture(seriesPath, cp437::FromUtf8(e.picture), ws.store.bundledDir(),
                                                  ws.store.teacherDir());
    std::vector<uint8_t> bytes;
    std::string why;
    if (!path.empty() && ReadWholeFile(path, kMaxFileBytes, bytes, why))
      if (std::optional<images::RgbImage> picture = ReadPcx16(bytes)) png = images::EncodePng(*picture);
    out.push_back(std::move(png));
  }
  return out;
}

}  // namespace

void AddSheetRoutes(Workshop& ws, std::vector<web::Route>& routes) {
  // ?type=exercice|serie&nom=NOM&source=classe|modele[&tirage=N][&telecharger=oui]
  routes.push_back({"GET", "/api/fiche", web::Access::kRead, 0, [&ws](const web::Request& rq) {
    const std::optional<Kind> kind = KindOfWord(rq.Query("type"));
    if (!kind) return Error(400, "type inconnu : « exercice » ou « serie »");
    const std::string name = rq.Query("nom");
    if (auto p = ExerciseStore::NameProblem(name)) return Error(400, *p);
    const Source source = rq.Query("source") == "modele" ? Source::kBundled : Source::kClass;
    if (!ws.store.Exists(*kind, source, name))
      return Error(404, std::string(*kind == Kind::kExercise ? "l'exercice" : "la série") + " « " + name +
                            " » n'existe pas");
    const std::string path = ws.store.PathOf(*kind, source, name);
    const std::string help = ws.store.PathOf(Kind::kHelp, source, name);
    std::string html;
    if (*kind == Kind::kExercise) {
      const std::string seed = rq.Query("tirage");
      const bool number = !seed.empty() && seed.size() <= 9 && seed.find_first_not_of("0123456789") == std::string::npos;
      html = MatchingSheet(ReadMatching(path, help, name), number ? uint32_t(std::stoul(seed)) : 1u);
    } else {
      const SeriesDraft draft = ReadSeries(path, help, name);
      html = SeriesSheet(draft, Pictures(ws, path, draft));
    }
    web::Response sheet{200, "text/html; charset=utf-8", std::move(html), {{"Content-Security-Policy", kSheetPolicy}}};
    if (rq.Query("telecharger") == "oui")
      sheet.headers.emplace_back("Content-Disposition", "attachment; filename=\"fiche-" + name + ".html\"");
    return sheet;
  }});
}

}  // namespace atelier
