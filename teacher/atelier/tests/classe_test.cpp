// The Classe and Résultats pages' endpoints through a real server on 127.0.0.1, over a
// class folder of score files written byte by byte.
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
#include "tests/support/score_bytes.h"

namespace atelier {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using web::testing::Compose;
using web::testing::RawResponse;
using web::testing::Send;

class ClasseTest : public WorkshopServerTest {
 protected:
  ClasseTest() : WorkshopServerTest("/") {
    Write("DUPONT.SCO", test_support::HeaderBytes("Dupont", "Paul", "CM1") +
                            test_support::RecordBytes("TABLES", "TRIALIEN", 2, 80));
    Write("MARTIN.SCO", test_support::HeaderBytes("Martin", "Lea", "CM1") +
                            test_support::RecordBytes("SERIE1", "FRACTION", 1, 50));
  }

  void Write(const std::string& name, const std::string& bytes) {
    std::ofstream(classe_.path() / name, std::ios::binary) << bytes;
  }
  std::string Read(const fs::path& path) const {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }
  static json Body(const RawResponse& r) { return json::parse(r.body, nullptr, false); }
  std::vector<std::string> Codes() {
    std::vector<std::string> codes;
    const RawResponse r = Get("/api/classe");
    EXPECT_EQ(r.status, 200) << r.body;
    const json list = Body(r);
    for (const json& p : list["eleves"]) codes.push_back(p["code"].get<std::string>());
    return codes;
  }
  // The file of a code, whatever the case of its name.
  fs::path FileOf(const fs::path& dir, const std::string& code) const {
    for (const auto& e : fs::directory_iterator(dir)) {
      std::string stem = e.path().stem().string(), ext = e.path().extension().string();
      for (char& c : stem) c = char(toupper(static_cast<unsigned char>(c)));
      for (char& c : ext) c = char(toupper(static_cast<unsigned char>(c)));
      if (stem == code && ext == ".SCO") return e.path();
    }
    return {};
  }

};

TEST_F(ClasseTest, ListAddCorrectRetire) {
  RawResponse list = Get("/api/classe");
  ASSERT_EQ(list.status, 200) << list.body;
  json pupils = Body(list)["eleves"];
  ASSERT_EQ(pupils.size(), 2u) << list.body;
  EXPECT_EQ(pupils[0]["code"], "DUPONT");
  EXPECT_EQ(pupils[0]["nom"], "Dupont");
  EXPECT_EQ(pupils[0]["prenom"], "Paul");
  EXPECT_EQ(pupils[0]["classe"], "CM1");
  EXPECT_FALSE(pupils[0]["activite"].get<std::string>().empty());

  // Two pupils from CSV text, one with a code of the teacher's choice, and a bad row told.
  RawResponse added = Post("/api/classe/ajout", {{"liste", "nom;prénom;classe;code\nBernard;Zoé;CM1\nPetit;Noé;CM2;NOE\nSeul\n"}});
  ASSERT_EQ(added.status, 200) << added.body;
  EXPECT_EQ(Body(added)["fait"].size(), 2u) << added.body;
  EXPECT_FALSE(Body(added)["problemes"].empty()) << added.body;
  EXPECT_FALSE(FileOf(classe_.path(), "BERNARD").empty());
  EXPECT_FALSE(FileOf(classe_.path(), "NOE").empty());
  EXPECT_EQ(Codes(), (std::vector<std::string>{"BERNARD", "DUPONT", "MARTIN", "NOE"}));

  // A correction changes the header, not the records.
  const std::string before = Read(FileOf(classe_.path(), "MARTIN"));
  RawResponse corrected = Post("/api/classe/correction", {{"code", "MARTIN"}, {"prenom", "Léa"}, {"classe", "CM2"}});
  ASSERT_EQ(corrected.status, 200) << corrected.body;
  EXPECT_TRUE(Body(corrected)["ok"].get<bool>()) << corrected.body;
  const std::string after = Read(FileOf(classe_.path(), "MARTIN"));
  ASSERT_EQ(after.size(), before.size());
  EXPECT_EQ(after.substr(0, 21), before.substr(0, 21));      // the surname kept
  EXPECT_NE(after.substr(21, 32), before.substr(21, 32));    // first name and class changed
  EXPECT_EQ(after.substr(53), before.substr(53));            // the record as it was
  json martin = Body(Get("/api/classe"))["eleves"][2];
  EXPECT_EQ(martin["prenom"], "Léa");
  EXPECT_EQ(martin["classe"], "CM2");

  // Retired: moved to Archives/, gone from the list.
  RawResponse retired = Post("/api/classe/retrait", {{"code", "DUPONT"}, {"nom", "depart"}});
  ASSERT_EQ(retired.status, 200) << retired.body;
  EXPECT_TRUE(Body(retired)["ok"].get<bool>()) << retired.body;
  EXPECT_TRUE(FileOf(classe_.path(), "DUPONT").empty());
  ASSERT_TRUE(fs::is_directory(classe_.path() / "Archives" / "depart"));
  EXPECT_FALSE(FileOf(classe_.path() / "Archives" / "depart", "DUPONT").empty());
  EXPECT_EQ(Codes(), (std::vector<std::string>{"BERNARD", "MARTIN", "NOE"}));

  // Unknown pupil: told, nothing made.
  json unknown = Body(Post("/api/classe/correction", {{"code", "PERSONNE"}, {"nom", "X"}}));
  EXPECT_FALSE(unknown["ok"].get<bool>());
  EXPECT_TRUE(FileOf(classe_.path(), "PERSONNE").empty());
}

TEST_F(ClasseTest, WritesNeedTheOriginAndBoundedBodies) {
  for (const char* target : {"/api/classe/ajout", "/api/classe/correction", "/api/classe/archive", "/api/classe/retrait"}) {
    const std::string body = json{{"liste", "Intrus;Ivan;CM1"}, {"code", "MARTIN"}, {"nom", "x"}}.dump();
    RawResponse r = Send(port_, Compose("POST", target, port_, Cookie(), "", body));
    EXPECT_EQ(r.status, 403) << target;
    r = Send(port_, Compose("POST", target, port_, Cookie(), "http://evil.example", body));
    EXPECT_EQ(r.status, 403) << target;
  }
  EXPECT_TRUE(FileOf(classe_.path(), "INTRUS").empty());
  EXPECT_FALSE(FileOf(classe_.path(), "MARTIN").empty());
  EXPECT_FALSE(fs::exists(classe_.path() / "Archives"));
  RawResponse big = Post("/api/classe/correction", {{"code", "MARTIN"}, {"nom", std::string(10000, 'a')}});
  EXPECT_EQ(big.status, 413);
  EXPECT_EQ(Send(port_, Compose("GET", "/api/classe", port_, "", "")).status, 403);
}

TEST_F(ClasseTest, ResultsPageAndCsvHoldThePupils) {
  RawResponse page = Get("/api/resultats");
  ASSERT_EQ(page.status, 200) << page.body;
  EXPECT_NE(page.body.find("DUPONT"), std::string::npos);
  EXPECT_NE(page.body.find("MARTIN"), std::string::npos);
  EXPECT_NE(page.body.find("TABLES"), std::string::npos);
  RawResponse csv = Get("/api/resultats?format=csv");
  ASSERT_EQ(csv.status, 200);
  EXPECT_NE(csv.body.find("DUPONT"), std::string::npos);
  EXPECT_EQ(Get("/api/resultats?format=journal").status, 200);
  EXPECT_EQ(Get("/api/resultats?depuis=01/09/2026&jusqua=30/06/2027").status, 200);
  RawResponse bad = Get("/api/resultats?depuis=demain");
  EXPECT_EQ(bad.status, 400);
  EXPECT_NE(Body(bad)["erreur"].get<std::string>().find("depuis"), std::string::npos);
  // The pages are served and in the menu.
  EXPECT_EQ(Get("/classe.html").status, 200);
  EXPECT_EQ(Get("/resultats.html").status, 200);
  EXPECT_NE(Get("/commun.js").body.find("/classe.html"), std::string::npos);
}

TEST_F(ClasseTest, ArchiveEmptiesTheClass) {
  RawResponse r = Post("/api/classe/archive", {{"nom", "2026-2027"}});
  ASSERT_EQ(r.status, 200) << r.body;
  EXPECT_TRUE(Body(r)["ok"].get<bool>()) << r.body;
  EXPECT_TRUE(Codes().empty());
  EXPECT_FALSE(FileOf(classe_.path() / "Archives" / "2026-2027", "MARTIN").empty());
}

}  // namespace
}  // namespace atelier
