// The Pictures page: a photo or drawing uploaded (its bytes as the request's body, the
// framing in the query) made into an exercise picture, seen before it is saved; and the
// fraction pictures made to order (a shape cut into equal parts, some coloured).
#include <cstdlib>

#include "platform/text/cp437.h"
#include "teacher/atelier/drafts.h"
#include "teacher/atelier/picture_import.h"
#include "teacher/atelier/routes.h"
#include "teacher/atelier/worksheets.h"
#include "tools/fraction_pictures/fraction_pictures.h"

namespace atelier {
namespace {

using nlohmann::json;

std::string Hex(const pictures::Rgb& c) {
  char text[8];
  std::snprintf(text, sizeof text, "#%02x%02x%02x", c.r, c.g, c.b);
  return text;
}

// The picture as the page draws it: its colour indices row by row, and the 16 colours.
json Points(const pictures::IndexedImage& picture) {
  json colours = json::array();
  for (const pictures::Rgb& c : pictures::StandardColours()) colours.push_back(Hex(c));
  return {{"largeur", picture.width()}, {"hauteur", picture.height()},
          {"points", Base64(picture.pixels())}, {"couleurs", colours}};
}

// A whole number of the query in [low, high]; `otherwise` when absent.
bool QueryNumber(const web::Request& rq, const char* key, int low, int high, int otherwise, int& out) {
  const std::string text = rq.Query(key);
  if (text.empty()) {
    out = otherwise;
    return true;
  }
  if (text.size() > 6 || text.find_first_not_of("0123456789") != std::string::npos) return false;
  out = std::atoi(text.c_str());
  return out >= low && out <= high;
}

// cadrage=recadrer|ajuster, x, y, l, h (thousandths of the picture), diffusion=oui|non
// (else as the picture is), fond=0..15.
std::optional<ImportOptions> OptionsOf(const web::Request& rq, std::string& why) {
  ImportOptions o;
  const std::string framing = rq.Query("cadrage");
  if (framing == "ajuster") o.framing.mode = Framing::Mode::kFit;
  else if (!framing.empty() && framing != "recadrer") {
    why = "cadrage inconnu : « recadrer » ou « ajuster »";
    return std::nullopt;
  }
  int margin = 15;
  if (!QueryNumber(rq, "x", 0, 999, 0, o.framing.left) || !QueryNumber(rq, "y", 0, 999, 0, o.framing.top) ||
      !QueryNumber(rq, "l", 1, 1000, 1000 - o.framing.left, o.framing.width) ||
      !QueryNumber(rq, "h", 1, 1000, 1000 - o.framing.top, o.framing.height) ||
      !QueryNumber(rq, "fond", 0, 15, 15, margin)) {
    why = "cadrage mal écrit : des nombres entiers de millièmes (0 à 1000), un fond de 0 à 15";
    return std::nullopt;
  }
  o.framing.margin = uint8_t(margin);
  const std::string diffusion = rq.Query("diffusion");
  if (diffusion == "oui") o.diffusion = true;
  else if (diffusion == "non") o.diffusion = false;
  if (auto p = OptionsProblem(o)) {
    why = *p;
    return std::nullopt;
  }
  return o;
}

json ImportedJson(const Imported& imported) {
  json out = Points(imported.picture);
  out["format"] = std::string(images::FormatName(imported.format));
  out["largeurFichier"] = imported.fileWidth;
  out["hauteurFichier"] = imported.fileHeight;
  out["photo"] = imported.photo;
  out["diffusion"] = imported.diffusion;
  return out;
}

// The figure a request's JSON asks for: forme, parts, colories, touts, lignes, couleur.
std::optional<fraction_pictures::Figure> FigureOf(const json& body, std::string& why) {
  const fraction_pictures::ShapeInfo* shape = fraction_pictures::FindShape(TextOf(body, "forme"));
  if (!shape) {
    why = "forme inconnue";
    return std::nullopt;
  }
  fraction_pictures::Figure figure;
  figure.shape = shape->shape;
  auto number = [&](const char* key, int otherwise) {
    return int(std::clamp<int64_t>(NumberOf(body, key, otherwise), -1000, 1000));
  };
  figure.parts = number("parts", 4);
  figure.shaded = number("colories", 1);
  figure.wholes = number("touts", 1);
  figure.rows = number("lignes", 1);
  const int colour = number("couleur", 0);
  figure.colour = uint8_t(std::clamp(colour, 0, 255));
  if (colour < 0 || colour > 255) {
    why = "couleur inconnue";
    return std::nullopt;
  }
  if (auto p = fraction_pictures::Problem(figure)) {
    why = *p;
    return std::nullopt;
  }
  return figure;
}

// Saves a picture under the teacher's name, asking before one of theirs is replaced.
web::Response SavePicture(Workshop& ws, const std::string& name, bool replace,
                          const std::vector<uint8_t>& pcx, json answer) {
  if (auto p = ExerciseStore::NameProblem(name))
    return Json(400, {{"erreur", *p}, {"constats", ToJson(std::vector<Notice>{{"nom", *p}})}});
  if (ws.store.Exists(Kind::kPicture, Source::kClass, name) && !replace)
    return Json(409, {{"erreur", "vous avez déjà une image « " + name +
                                     ".pcx » : elle sera remplacée si vous enregistrez encore"},
                      {"existe", true}});
  std::string why;
  if (pcx.empty() || !ws.store.Write(Kind::kPicture, name, std::string(pcx.begin(), pcx.end()), why))
    return Error(500, "pas enregistré : " + why);
  answer["enregistre"] = true;
  answer["nom"] = name + ".pcx";
  answer["fichier"] = cp437::ToUtf8(ws.store.PathOf(Kind::kPicture, Source::kClass, name));
  return Json(200, answer);
}

}  // namespace

void AddPictureRoutes(Workshop& ws, std::vector<web::Route>& routes) {
  const uint64_t upload = UploadLimits().maxBytes;
  // A read: it shows what the picture would be, nothing is saved.
  routes.push_back({"POST", "/api/image/apercu", web::Access::kRead, upload, [](const web::Request& rq) {
    std::string why;
    std::optional<ImportOptions> options = OptionsOf(rq, why);
    if (!options) return Error(400, why);
    const Imported imported = ImportPicture(
        std::span(reinterpret_cast<const uint8_t*>(rq.body.data()), rq.body.size()), *options);
    if (!imported.ok()) return Error(422, imported.error);
    return Json(200, ImportedJson(imported));
  }});

  routes.push_back({"POST", "/api/image", web::Access::kWrite, upload, [&ws](const web::Request& rq) {
    std::string why;
    std::optional<ImportOptions> options = OptionsOf(rq, why);
    if (!options) return Error(400, why);
    const std::string name = rq.Query("nom");
    if (auto p = ExerciseStore::NameProblem(name))
      return Json(400, {{"erreur", *p}, {"constats", ToJson(std::vector<Notice>{{"nom", *p}})}});
    const Imported imported = ImportPicture(
        std::span(reinterpret_cast<const uint8_t*>(rq.body.data()), rq.body.size()), *options);
    if (!imported.ok()) return Error(422, imported.error);
    return SavePicture(ws, name, rq.Query("remplacer") == "oui", PictureFile(imported.picture),
                       ImportedJson(imported));
  }});

  routes.push_back({"GET", "/api/figure/formes", web::Access::kRead, 0, [](const web::Request&) {
    json shapes = json::array();
    for (const fraction_pictures::ShapeInfo& s : fraction_pictures::Shapes())
      shapes.push_back({{"cle", std::string(s.key)}, {"nom", std::string(s.name)},
                        {"partsMax", s.maxParts}, {"toutsMax", s.maxWholes}});
    json colours = json::array();
    const auto& standard = pictures::StandardColours();
    for (int i = 0; i < 16; ++i)
      if (fraction_pictures::IsChoosableColour(uint8_t(i)))
        colours.push_back({{"indice", i}, {"rgb", Hex(standard[size_t(i)])}});
    return Json(200, {{"formes", shapes}, {"couleurs", colours}});
  }});

  routes.push_back({"POST", "/api/figure/apercu", web::Access::kRead, web::kSmallBody, [](const web::Request& rq) {
    std::string why;
    auto body = ParseBody(rq.body, why);
    std::optional<fraction_pictures::Figure> figure = body ? FigureOf(*body, why) : std::nullopt;
    if (!figure) return Error(400, why);
    return Json(200, Points(fraction_pictures::Draw(*figure)));
  }});

  routes.push_back({"POST", "/api/figure", web::Access::kWrite, web::kSmallBody, [&ws](const web::Request& rq) {
    std::string why;
    auto body = ParseBody(rq.body, why);
    std::optional<fraction_pictures::Figure> figure = body ? FigureOf(*body, why) : std::nullopt;
    if (!figure) return Error(400, why);
    return SavePicture(ws, TextOf(*body, "nom"), FlagOf(*body, "remplacer"),
                       fraction_pictures::EncodePcx(*figure), Points(fraction_pictures::Draw(*figure)));
  }});
}

}  // namespace atelier
