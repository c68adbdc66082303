// The page's own files, the file the workshop was opened on, and the life of the session:
// the page says it is still open, and "Fermer l'atelier" ends the workshop.
#include <string_view>

#include "teacher/atelier/page_files.h"
#include "teacher/atelier/routes.h"

namespace atelier {

void AddPageRoutes(Workshop& ws, std::vector<web::Route>& routes) {
  for (const PageFile& f : PageFiles()) {
    web::Handler serve = [&f](const web::Request&) {
      return web::Response{200, f.type, std::string(f.bytes), {}};
    };
    routes.push_back({"GET", std::string("/") + f.name, web::Access::kRead, 0, serve});
    if (std::string_view(f.name) == "index.html")
      routes.push_back({"GET", "/", web::Access::kRead, 0, serve});
  }
}

void AddSessionRoutes(Workshop& ws, std::vector<web::Route>& routes) {
  // Every request counts as presence; the page sends this one while it stays open.
  routes.push_back({"POST", "/api/presence", web::Access::kWrite, 1024, [](const web::Request&) {
                      return Json(200, {{"ouvert", true}});
                    }});
  routes.push_back({"GET", "/api/ouvert", web::Access::kRead, 0, [&ws](const web::Request&) {
                      if (!ws.opened) return Error(404, "aucun fichier ouvert");
                      return Json(200, *ws.opened);
                    }});
  routes.push_back({"POST", "/api/fermer", web::Access::kWrite, 1024, [&ws](const web::Request&) {
                      if (ws.close) ws.close();
                      return Json(200, {{"ferme", true}});
                    }});
}

}  // namespace atelier
