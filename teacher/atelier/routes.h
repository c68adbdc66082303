// One group of routes per page or endpoint family, each in its own api_*.cpp; BuildRoutes
// (workshop.cpp) puts them together. To add a group: declare it here, define it in a new
// file, call it in BuildRoutes.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/web/http_server.h"
#include "teacher/atelier/workshop.h"

namespace atelier {

void AddPageRoutes(Workshop& ws, std::vector<web::Route>& routes);       // the page's files
void AddSessionRoutes(Workshop& ws, std::vector<web::Route>& routes);    // presence, close
void AddListRoutes(Workshop& ws, std::vector<web::Route>& routes);       // list, copy
void AddMatchingRoutes(Workshop& ws, std::vector<web::Route>& routes);   // /api/exercice... (api_editors.cpp)
void AddSeriesRoutes(Workshop& ws, std::vector<web::Route>& routes);     // /api/serie... (api_editors.cpp)
void AddPreviewRoutes(Workshop& ws, std::vector<web::Route>& routes);    // /api/apercu
void AddPictureRoutes(Workshop& ws, std::vector<web::Route>& routes);    // /api/image, /api/figure
void AddSheetRoutes(Workshop& ws, std::vector<web::Route>& routes);      // /api/fiche
void AddClassRoutes(Workshop& ws, std::vector<web::Route>& routes);      // /api/classe..., /api/resultats

// "exercice" -> kExercise, "serie" -> kSeries; none for anything else.
std::optional<Kind> KindOfWord(const std::string& word);

// Answers shared by the handlers.
web::Response Json(int status, const nlohmann::json& body);
web::Response Error(int status, const std::string& message);  // {"erreur": message}

// Fields of a request's JSON object, with a default when absent or of another type.
std::string TextOf(const nlohmann::json& object, const char* key, const std::string& otherwise = "");
bool FlagOf(const nlohmann::json& object, const char* key);
int64_t NumberOf(const nlohmann::json& object, const char* key, int64_t otherwise);

}  // namespace atelier
