// The workshop's server on 127.0.0.1 over a class folder of the test's own, with the
// bundled files and programs of the build: each endpoint, and each safety rule played by a
// client that sends what a hostile page or process would.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include <nlohmann/json.hpp>

#include "platform/web/gate.h"
#include "platform/web/http_server.h"
#include "platform/web/secret.h"
#include "platform/web/test_client.h"
#include "teacher/atelier/workshop.h"
#include "teacher/atelier/tests/workshop_server.h"
#include "tests/support/e2e.h"

namespace atelier {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using web::testing::Compose;
using web::testing::RawResponse;
using web::testing::Send;

class AtelierTest : public WorkshopServerTest {
 protected:
  AtelierTest() {
    ws_.close = [this] { closed_ = true; };
  }

  static json Body(const RawResponse& r) { return json::parse(r.body, nullptr, false); }
  fs::path Teacher(const std::string& name) const { return classe_.path() / "Exercices" / name; }

  // The notices of a check, by field.
  static std::multimap<std::string, std::string> Notices(const json& body) {
    std::multimap<std::string, std::string> out;
    for (const json& n : body["constats"]) out.emplace(n["champ"].get<std::string>(), n["message"].get<std::string>());
    return out;
  }
  static bool Says(const std::multimap<std::string, std::string>& notices, const std::string& field,
                   const std::string& words) {
    auto [from, to] = notices.equal_range(field);
    for (auto it = from; it != to; ++it)
      if (it->second.find(words) != std::string::npos) return true;
    return false;
  }

  static json TwelvePairs(const std::string& name) {
    json pairs = json::array();
    for (int i = 1; i <= 12; ++i)
      pairs.push_back({{"gauche", std::to_string(i) + " x 3"}, {"droite", std::to_string(3 * i)}});
    return {{"nom", name}, {"paires", pairs}, {"aide", {"Relie chaque calcul à son résultat."}}};
  }
  static json ThreeExercises(const std::string& name) {
    return {{"nom", name},
            {"exercices",
             {{{"image", "f01.pcx"}, {"questions", {"Quelle fraction est coloriée ?"}}, {"numerateur", "1"}, {"denominateur", "2"}},
              {{"image", "f02.pcx"}, {"questions", {"Et ici ?"}}, {"numerateur", "2"}, {"denominateur", "4"}},
              {{"image", "f03.pcx"}, {"questions", {"Et là ?"}}, {"numerateur", "3"}, {"denominateur", "4"}}}},
            {"aide", json::array()}};
  }

  bool closed_ = false;
};

TEST_F(AtelierTest, SafetyEveryRequestNeedsTheSecret) {
  for (const char* target : {"/", "/index.html", "/exercice.js", "/api/exercices", "/api/exercice?nom=tables&source=modele"}) {
    RawResponse r = Send(port_, Compose("GET", target, port_, "", ""));
    EXPECT_EQ(r.status, 403) << target;
    EXPECT_EQ(r.body.find("tables"), std::string::npos) << target;
  }
  RawResponse r = Send(port_, Compose("POST", "/api/exercice", port_, "", Origin(), TwelvePairs("vole").dump()));
  EXPECT_EQ(r.status, 403);
  EXPECT_FALSE(fs::exists(Teacher("vole.fac")));
}

TEST_F(AtelierTest, SafetyHostMustBeTheLoopbackAndPort) {
  // A page of another name that resolves to 127.0.0.1 (DNS rebinding) sends its own Host.
  std::string rq = "GET /api/exercices HTTP/1.1\r\nHost: ecole.example:" + std::to_string(port_) +
                   "\r\nCookie: " + Cookie() + "\r\nConnection: close\r\n\r\n";
  EXPECT_EQ(Send(port_, rq).status, 421);
  std::string body = TwelvePairs("rebind").dump();
  rq = "POST /api/exercice HTTP/1.1\r\nHost: ecole.example:" + std::to_string(port_) + "\r\nOrigin: http://ecole.example:" +
       std::to_string(port_) + "\r\nCookie: " + Cookie() + "\r\nContent-Type: application/json\r\nContent-Length: " +
       std::to_string(body.size()) + "\r\nConnection: close\r\n\r\n" + body;
  EXPECT_EQ(Send(port_, rq).status, 421);
  EXPECT_FALSE(fs::exists(Teacher("rebind.fac")));
}

TEST_F(AtelierTest, SafetyWritesNeedTheWorkshopsOrigin) {
  const std::string body = TwelvePairs("origine").dump();
  for (const std::string& origin : {std::string(""), std::string("http://example.org"), std::string("null"),
                                    "http://127.0.0.1:" + std::to_string(port_ + 1)}) {
    RawResponse r = Send(port_, Compose("POST", "/api/exercice", port_, Cookie(), origin, body));
    EXPECT_EQ(r.status, 403) << origin;
    r = Send(port_, Compose("POST", "/api/fermer", port_, Cookie(), origin, "{}"));
    EXPECT_EQ(r.status, 403) << origin;
  }
  EXPECT_FALSE(fs::exists(Teacher("origine.fac")));
  EXPECT_FALSE(closed_);
}

TEST_F(AtelierTest, SafetyNamesWithAPathAreRefused) {
  for (const char* name : {"../evade", "../../evade", "/tmp/evade", "a/b", "..", "évadé", "nom.fac"}) {
    json draft = TwelvePairs(name);
    RawResponse r = Post("/api/exercice", draft);
    EXPECT_EQ(r.status, 400) << name;
    EXPECT_NE(r.body.find("nom"), std::string::npos) << name;
    EXPECT_EQ(Get(std::string("/api/exercice?nom=") + name + "&source=modele").status, 400) << name;
    r = Post("/api/copie", {{"type", "exercice"}, {"nom", "tables"}, {"nouveau", name}});
    EXPECT_EQ(r.status, 400) << name;
    r = Post("/api/copie", {{"type", "exercice"}, {"nom", name}, {"nouveau", "copie"}});
    EXPECT_EQ(r.status, 400) << name;
  }
  EXPECT_FALSE(fs::exists(classe_.path() / "evade.fac"));
  EXPECT_FALSE(fs::exists(classe_.path().parent_path() / "evade.fac"));
  EXPECT_FALSE(fs::exists(Teacher("copie.fac")));
}

TEST_F(AtelierTest, SafetyOversizedUploadIsRefused) {
  const std::string head = "POST /api/exercice HTTP/1.1\r\nHost: 127.0.0.1:" + std::to_string(port_) +
                           "\r\nCookie: " + Cookie() + "\r\nOrigin: " + Origin() +
                           "\r\nContent-Type: application/json\r\n";
  // Announced and never sent: refused at once, before a byte of it is read.
  RawResponse r = Send(port_, head + "Content-Length: 2000000000\r\n\r\n{", 3000);
  EXPECT_EQ(r.status, 413);
  // Sent whole, just over the bound.
  json big = TwelvePairs("gros");
  big["aide"] = {std::string(web::kSmallBody, 'a')};
  r = Post("/api/exercice", big);
  EXPECT_EQ(r.status, 413);
  EXPECT_FALSE(fs::exists(Teacher("gros.fac")));
}

TEST_F(AtelierTest, ServesThePageInFrench) {
  RawResponse r = Get("/");
  EXPECT_EQ(r.status, 200);
  EXPECT_NE(r.Header("content-type").find("text/html"), std::string::npos);
  EXPECT_NE(r.body.find("<html lang=\"fr\">"), std::string::npos);
  for (const char* file : {"/atelier.css", "/commun.js", "/exercice.html", "/serie.html", "/exercice.js", "/serie.js"})
    EXPECT_EQ(Get(file).status, 200) << file;
  // Nothing from elsewhere: no address of another site in any of the page's files.
  for (const char* file : {"/", "/exercice.html", "/serie.html", "/atelier.css", "/commun.js"})
    EXPECT_EQ(Get(file).body.find("//"), Get(file).body.find("// ")) << file;
  EXPECT_EQ(Get("/../etc/passwd").status, 404);
}

TEST_F(AtelierTest, ListsTheModelsAndTheTeachersFiles) {
  json list = Body(Get("/api/exercices"));
  EXPECT_EQ(list["dossier"], (classe_.path() / "Exercices").string() + "/");
  std::vector<std::string> models;
  for (const json& e : list["exercices"]) {
    EXPECT_EQ(e["source"], "modele");
    models.push_back(e["nom"]);
  }
  EXPECT_NE(std::find(models.begin(), models.end(), "tables"), models.end());
  ASSERT_EQ(Post("/api/exercice", TwelvePairs("tables")).status, 200);
  list = Body(Get("/api/exercices"));
  EXPECT_EQ(list["exercices"][0]["nom"], "tables");
  EXPECT_EQ(list["exercices"][0]["source"], "classe");
  bool hidden = false;
  for (const json& e : list["exercices"]) hidden |= e["nom"] == "tables" && e["source"] == "modele" && e["cache"] == true;
  EXPECT_TRUE(hidden);
  bool picture = false;
  for (const json& e : list["images"]) picture |= e["nom"] == "f01.pcx";
  EXPECT_TRUE(picture);
}

TEST_F(AtelierTest, SavesAMatchingExerciseThatTheProgramReads) {
  RawResponse r = Post("/api/exercice", TwelvePairs("fois3"));
  ASSERT_EQ(r.status, 200) << r.body;
  json saved = Body(r);
  EXPECT_EQ(saved["enregistre"], true);
  EXPECT_EQ(saved["fichier"], Teacher("fois3.fac").string());
  // Read back as the editor gets it: the texts as the pupil sees them (blanks removed).
  json back = Body(Get("/api/exercice?nom=fois3&source=classe"));
  ASSERT_EQ(back["paires"].size(), 12u);
  EXPECT_EQ(back["paires"][0]["gauche"], "1x3");
  EXPECT_EQ(back["paires"][11]["droite"], "36");
  EXPECT_EQ(back["aide"][0], "Relie chaque calcul à son résultat.");
  EXPECT_EQ(back["modele"], false);
  // The checker run on the saved file finds nothing but the blanks it will remove.
  e2e::RunResult v = e2e::Run(e2e::ProgramPath("verifie"), {Teacher("fois3.fac").string()}, classe_.path());
  EXPECT_NE(v.out.find("les blancs sont enlevés"), std::string::npos) << v.out;
  EXPECT_EQ(v.out.find("seulement"), std::string::npos) << v.out;
  // Saving another exercise under that name asks first, then replaces.
  json other = TwelvePairs("fois3");
  other["paires"][0]["gauche"] = "zero";
  r = Post("/api/exercice", other);
  EXPECT_EQ(r.status, 409);
  EXPECT_EQ(Body(r)["existe"], true);
  other["remplacer"] = true;
  EXPECT_EQ(Post("/api/exercice", other).status, 200);
  other["original"] = "fois3";
  other["remplacer"] = false;
  EXPECT_EQ(Post("/api/exercice", other).status, 200);
}

TEST_F(AtelierTest, ChecksAreVerifiesBesideTheirFields) {
  json draft = {{"nom", "essai"},
                {"paires",
                 {{{"gauche", "chat"}, {"droite", "cat"}},
                  {{"gauche", "un chien"}, {"droite", "dog"}},
                  {{"gauche", "chat"}, {"droite", "kitty"}},
                  {{"gauche", std::string(90, 'w')}, {"droite", "long"}},
                  {{"gauche", "€"}, {"droite", "euro"}}}},
                {"aide", {std::string(70, 'x'), "1\n2\n3\n4\n5\n6\n7\n8\n9\n10\n11\n12"}}};
  RawResponse r = Post("/api/exercice/verifier", draft);
  ASSERT_EQ(r.status, 200) << r.body;
  auto n = Notices(Body(r));
  EXPECT_TRUE(Says(n, "paires", "seulement 5 paires")) << r.body;
  EXPECT_TRUE(Says(n, "paire-2-gauche", "les blancs sont enlevés")) << r.body;
  EXPECT_TRUE(Says(n, "paire-3-gauche", "même texte (étiquette blanche)")) << r.body;
  EXPECT_TRUE(Says(n, "paire-4-gauche", "texte trop long pour une étiquette")) << r.body;
  EXPECT_TRUE(Says(n, "paire-5-gauche", "absent de l'écran")) << r.body;
  EXPECT_TRUE(Says(n, "aide-1", "ligne de 70 caractères")) << r.body;
  EXPECT_TRUE(Says(n, "aide-2", "page 2 de 12 lignes")) << r.body;
  // No help: F1 would find nothing.
  draft["aide"] = json::array();
  n = Notices(Body(Post("/api/exercice/verifier", draft)));
  EXPECT_TRUE(Says(n, "aide", "pas de fichier d'aide")) << r.body;
  // Named as the programs will name it: its first 8 characters; no name yet, no file named.
  draft["nom"] = "telecharge";
  n = Notices(Body(Post("/api/exercice/verifier", draft)));
  EXPECT_TRUE(Says(n, "aide", "pas de fichier d'aide « telechar.hlp »"));
  EXPECT_TRUE(Says(n, "nom", "plus de 8 caractères"));
  draft["nom"] = "";
  n = Notices(Body(Post("/api/exercice/verifier", draft)));
  EXPECT_TRUE(Says(n, "aide", "pas de fichier d'aide à côté"));
  EXPECT_TRUE(Says(n, "nom", "donnez un nom"));
  // A check writes nothing of the teacher's.
  EXPECT_FALSE(fs::exists(classe_.path() / "Exercices"));
}

TEST_F(AtelierTest, PreviewIsTheBoardDrawnByTrialien) {
  json draft = TwelvePairs("apercu");
  draft["type"] = "exercice";
  draft["tirage"] = 1;
  RawResponse first = Post("/api/apercu", draft);
  ASSERT_EQ(first.status, 200) << first.body;
  EXPECT_EQ(first.Header("content-type"), "image/png");
  EXPECT_EQ(Post("/api/apercu", draft).body, first.body);  // the same draw again
  draft["tirage"] = 2;
  RawResponse second = Post("/api/apercu", draft);
  ASSERT_EQ(second.status, 200);
  EXPECT_NE(second.body, first.body);
  classe_.Write("board.png", first.body);
  e2e::Image image;
  ASSERT_TRUE(e2e::ReadPng(classe_ / "board.png", image));
  EXPECT_EQ(image.width, 640);
  EXPECT_EQ(image.height, 480);
  draft["type"] = "autre";
  EXPECT_EQ(Post("/api/apercu", draft).status, 400);
}

TEST_F(AtelierTest, SavesASeriesAndShowsEachScreen) {
  json series = ThreeExercises("MASERIE");
  RawResponse check = Post("/api/serie/verifier", series);
  auto n = Notices(Body(check));
  EXPECT_TRUE(Says(n, "exercice-2-denominateur", "2/4 n'est pas simplifiée")) << check.body;
  EXPECT_TRUE(Says(n, "exercice-2-denominateur", "1/2 perdra un point")) << check.body;
  ASSERT_EQ(Post("/api/serie", series).status, 200);
  EXPECT_TRUE(fs::exists(Teacher("MASERIE.DAT")));
  json back = Body(Get("/api/serie?nom=MASERIE&source=classe"));
  ASSERT_EQ(back["exercices"].size(), 3u);
  EXPECT_EQ(back["exercices"][2]["image"], "f03.pcx");
  EXPECT_EQ(back["exercices"][2]["numerateur"], "3");
  // Each screen, reached by answering the ones before.
  series["type"] = "serie";
  std::vector<std::string> screens;
  for (int k = 1; k <= 3; ++k) {
    series["numero"] = k;
    RawResponse r = Post("/api/apercu", series);
    ASSERT_EQ(r.status, 200) << k << ": " << r.body;
    screens.push_back(r.body);
  }
  EXPECT_NE(screens[0], screens[1]);
  EXPECT_NE(screens[1], screens[2]);
  series["numero"] = 4;
  EXPECT_EQ(Post("/api/apercu", series).status, 400);
  // A number the program cannot read is named beside its field and keeps the save back.
  series["exercices"][0]["numerateur"] = "un";
  n = Notices(Body(Post("/api/serie/verifier", series)));
  EXPECT_TRUE(Says(n, "exercice-1-numerateur", "n'est pas un nombre entier")) << Body(Post("/api/serie/verifier", series)).dump();
  EXPECT_EQ(Post("/api/serie", series).status, 400);
}

TEST_F(AtelierTest, ModelsAreCopiedNeverWritten) {
  const std::string model = std::string(SUITE_BIN_DIR) + "/tables.fac";
  auto read = [](const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  };
  const std::string before = read(model);
  RawResponse r = Post("/api/copie", {{"type", "exercice"}, {"nom", "tables"}, {"nouveau", "mestable"}});
  ASSERT_EQ(r.status, 200) << r.body;
  EXPECT_TRUE(fs::exists(Teacher("mestable.fac")));
  EXPECT_EQ(Post("/api/copie", {{"type", "exercice"}, {"nom", "tables"}, {"nouveau", "mestable"}}).status, 409);
  EXPECT_EQ(Post("/api/copie", {{"type", "serie"}, {"nom", "FRACTION"}, {"nouveau", "MASERIE"}}).status, 200);
  EXPECT_TRUE(fs::exists(Teacher("MASERIE.DAT")));
  json back = Body(Get("/api/exercice?nom=tables&source=modele"));
  EXPECT_EQ(back["modele"], true);
  EXPECT_GE(back["paires"].size(), 10u);
  // Saving under a model's name goes to the teacher's folder.
  ASSERT_EQ(Post("/api/exercice", TwelvePairs("tables")).status, 200);
  EXPECT_TRUE(fs::exists(Teacher("tables.fac")));
  EXPECT_EQ(read(model), before);
}

TEST_F(AtelierTest, CloseEndsTheWorkshop) {
  EXPECT_EQ(Post("/api/presence", json::object()).status, 200);
  EXPECT_FALSE(closed_);
  EXPECT_EQ(Post("/api/fermer", json::object()).status, 200);
  EXPECT_TRUE(closed_);
}

}  // namespace
}  // namespace atelier
