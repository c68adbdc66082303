// The previews: the board or the exercise screen of a draft, drawn by the programs
// themselves, as a PNG.
#include "teacher/atelier/checking.h"
#include "teacher/atelier/routes.h"

namespace atelier {

void AddPreviewRoutes(Workshop& ws, std::vector<web::Route>& routes) {
  // A read: it draws the draft without saving anything.
  routes.push_back({"POST", "/api/apercu", web::Access::kRead, web::kSmallBody, [&ws](const web::Request& rq) {
    std::string why, png;
    auto body = ParseBody(rq.body, why);
    if (!body) return Error(400, why);
    const std::string type = TextOf(*body, "type");
    bool drawn = false;
    if (type == "exercice") {
      std::optional<MatchingDraft> d = ParseMatchingDraft(*body, why);
      if (!d) return Error(400, why);
      // Any whole number gives a draw; the page counts them from 1.
      const int seed = int(NumberOf(*body, "tirage", 1) & 0x7fffffff);
      drawn = PreviewBoard(ws, *d, seed, png, why);
    } else if (type == "serie") {
      std::optional<SeriesDraft> d = ParseSeriesDraft(*body, why);
      if (!d) return Error(400, why);
      const int64_t number = NumberOf(*body, "numero", 1);
      if (number < 1 || size_t(number) > d->exercises.size())
        return Error(400, "pas d'exercice n° " + std::to_string(number));
      drawn = PreviewExercise(ws, *d, size_t(number - 1), png, why);
    } else {
      return Error(400, "type inconnu : « exercice » ou « serie »");
    }
    if (!drawn) return Error(500, "pas d'aperçu : " + why);
    return web::Response{200, "image/png", png, {}};
  }});
}

}  // namespace atelier
