// The printable worksheets: a matching exercise's two columns shuffled apart with its
// answer key, a series' pictures, questions and fraction boxes with its key, as the
// server gives them (their own strict policy, no script) for a teacher's file or a model.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <map>
#include <regex>
#include <set>

#include "platform/web/gate.h"
#include "platform/web/http_server.h"
#include "platform/web/secret.h"
#include "platform/web/test_client.h"
#include "teacher/atelier/workshop.h"
#include "teacher/atelier/worksheets.h"
#include "teacher/reports.h"
#include "teacher/atelier/tests/workshop_server.h"
#include "tests/support/e2e.h"
#include "tools/fraction_pictures/fraction_pictures.h"

namespace atelier {
namespace {

namespace fs = std::filesystem;

std::vector<uint8_t> FromBase64(const std::string& text) {
  std::vector<uint8_t> out;
  uint32_t bits = 0;
  int count = 0;
  for (char c : text) {
    const char* digits = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    const char* at = std::strchr(digits, c);
    if (c == '=' || !at || !c) break;
    bits = bits << 6 | uint32_t(at - digits);
    if ((count += 6) >= 8) out.push_back(uint8_t(bits >> (count -= 8)));
  }
  return out;
}

// The text of the sheet before its answer key, and the key.
std::pair<std::string, std::string> Parts(const std::string& html) {
  const size_t key = html.find("<section class=\"corrige\">");
  EXPECT_NE(key, std::string::npos);
  return {html.substr(0, key), html.substr(key)};
}

size_t Occurrences(const std::string& text, const std::string& what) {
  size_t n = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

MatchingDraft Pairs(int n) {
  MatchingDraft d{"fois7", {}, {}};
  for (int i = 1; i <= n; ++i) d.pairs.emplace_back(std::to_string(i) + "x7", std::to_string(7 * i));
  return d;
}

TEST(Worksheets, AMatchingSheetShufflesBothSidesApartAndItsKeyJoinsThemRight) {
  MatchingDraft d = Pairs(12);
  d.pairs[2] = {"<b>&", "\"3\""};
  const std::string html = MatchingSheet(d, 1);
  auto [sheet, key] = Parts(html);
  // Every text once on the sheet, escaped; the rows in an order of their own on each side.
  std::vector<std::string> left, right;
  const std::regex row("<span class=\"repere\">(\\d+)</span> ([^<]*)<span class=\"point\"></span></td>"
                       "<td class=\"espace\"></td><td class=\"droite\"><span class=\"point\"></span>([^<]*) "
                       "<span class=\"repere\">([A-Z]+)</span>");
  std::map<std::string, std::string> rightOfLetter;
  for (std::sregex_iterator it(sheet.begin(), sheet.end(), row), end; it != end; ++it) {
    left.push_back((*it)[2]);
    right.push_back((*it)[3]);
    rightOfLetter[(*it)[4]] = (*it)[3];
  }
  ASSERT_EQ(left.size(), 12u);
  EXPECT_EQ(std::set<std::string>(left.begin(), left.end()).size(), 12u);
  EXPECT_NE(std::find(left.begin(), left.end(), "&lt;b&gt;&amp;"), left.end());
  EXPECT_NE(std::find(right.begin(), right.end(), "&quot;3&quot;"), right.end());
  std::vector<std::string> fileOrder;
  for (const auto& p : Pairs(12).pairs) fileOrder.push_back(p.first);
  EXPECT_NE(left, fileOrder);
  size_t sameRow = 0;
  for (size_t i = 0; i < 12; ++i) {
    for (const auto& [l, r] : d.pairs)
      if (teacher::EscapeHtml(l) == left[i] && teacher::EscapeHtml(r) == right[i]) ++sameRow;
  }
  EXPECT_LT(sameRow, 4u) << "the pairs are not side by side";
  // The key: each left text with the letter of its partner on the sheet.
  const std::regex answer("<tr><td>(\\d+) ([^<]*)</td><td class=\"reponse\">([A-Z]+) ([^<]*)</td></tr>");
  size_t keyed = 0;
  for (std::sregex_iterator it(key.begin(), key.end(), answer), end; it != end; ++it, ++keyed) {
    EXPECT_EQ(left[size_t(std::stoi((*it)[1])) - 1], (*it)[2]);
    EXPECT_EQ(rightOfLetter[(*it)[3]], (*it)[4]);
    bool pair = false;
    for (const auto& [l, r] : d.pairs) pair = pair || (teacher::EscapeHtml(l) == (*it)[2] && teacher::EscapeHtml(r) == (*it)[4]);
    EXPECT_TRUE(pair) << (*it)[2] << " / " << (*it)[4];
  }
  EXPECT_EQ(keyed, 12u);
  EXPECT_NE(html.find("@page { size: A4"), std::string::npos);
  EXPECT_NE(html.find("section.corrige { break-before: page"), std::string::npos);
  EXPECT_EQ(html.find("<script"), std::string::npos);
  // Another draw, another sheet; the same draw, the same sheet.
  EXPECT_NE(MatchingSheet(d, 2), html);
  EXPECT_EQ(MatchingSheet(d, 1), html);
  // More pairs than a page holds: that many are drawn, and it says so.
  const std::string many = MatchingSheet(Pairs(40), 3);
  EXPECT_EQ(Occurrences(Parts(many).first, "class=\"gauche\""), kSheetPairs);
  EXPECT_NE(many.find("15 paires tirées parmi 40"), std::string::npos);
}

TEST(Worksheets, APictureOfFractionIsReadAsItIsShown) {
  fraction_pictures::Figure figure{fraction_pictures::Shape::kBar, 5, 2};
  const std::vector<uint8_t> pcx = fraction_pictures::EncodePcx(figure);
  std::optional<images::RgbImage> read = ReadPcx16(pcx);
  ASSERT_TRUE(read);
  const pictures::IndexedImage drawn = fraction_pictures::Draw(figure);
  ASSERT_EQ(read->width, 176);
  ASSERT_EQ(read->height, 169);
  int differences = 0;
  for (int y = 0; y < 169; ++y)
    for (int x = 0; x < 176; ++x) {
      const pictures::Rgb& c = pictures::StandardColours()[drawn.At(x, y)];
      const uint8_t* p = read->At(x, y);
      differences += p[0] != c.r || p[1] != c.g || p[2] != c.b;
    }
  EXPECT_EQ(differences, 0);
  std::vector<uint8_t> cut(pcx.begin(), pcx.begin() + 100);
  EXPECT_FALSE(ReadPcx16(cut));
  std::vector<uint8_t> huge = pcx;
  huge[8] = 0xFF, huge[9] = 0xFF;  // 65536 points wide
  EXPECT_FALSE(ReadPcx16(huge));
}

class SheetServer : public WorkshopServerTest {
 protected:
  SheetServer() {
    fs::create_directories(classe_.path() / "Exercices");
  }
};

TEST_F(SheetServer, ASeriesSheetShowsEachPictureQuestionAndFractionBoxWithItsKey) {
  fraction_pictures::Figure figure{fraction_pictures::Shape::kDisc, 4, 3};
  const std::vector<uint8_t> pcx = fraction_pictures::EncodePcx(figure);
  classe_.Write("Exercices/disq3x4.pcx", std::string(pcx.begin(), pcx.end()));
  classe_.Write("Exercices/MASERIE.DAT", "F=disq3x4.pcx\r\nQ=Quelle part du disque\r\nQ=est coloriée ?\r\nN=3\r\nD=4\r\n"
                                         "F=f02.pcx\r\nQ=Et ici ?\r\nN=1\r\nD=4\r\nF=absente.pcx\r\nQ=Et là ?\r\nN=2\r\nD=3\r\n");
  auto r = Get("/api/fiche?type=serie&nom=MASERIE");
  ASSERT_EQ(r.status, 200) << r.body;
  EXPECT_EQ(r.Header("content-type"), "text/html; charset=utf-8");
  // Its own policy only: styles inline, pictures inside, nothing else, no script.
  EXPECT_EQ(r.Header("content-security-policy"),
            "default-src 'none'; style-src 'unsafe-inline'; img-src data:; base-uri 'none'; "
            "form-action 'none'; frame-ancestors 'none'");
  auto [sheet, key] = Parts(r.body);
  EXPECT_EQ(Occurrences(sheet, "<article class=\"exercice\">"), 3u);
  EXPECT_EQ(Occurrences(sheet, "<div class=\"fraction\""), 3u);
  EXPECT_NE(sheet.find("<p>Quelle part du disque</p><p>est coloriée ?</p>"), std::string::npos);
  EXPECT_NE(sheet.find("image introuvable : absente.pcx"), std::string::npos);
  // The pictures inside, as fraction shows them: the teacher's and a bundled one.
  const std::regex image("src=\"data:image/png;base64,([^\"]+)\"");
  std::vector<std::string> pictures;
  for (std::sregex_iterator it(sheet.begin(), sheet.end(), image), end; it != end; ++it) pictures.push_back((*it)[1]);
  ASSERT_EQ(pictures.size(), 2u);
  images::Decoded first = images::Decode(FromBase64(pictures[0]));
  ASSERT_TRUE(first.ok()) << first.error;
  EXPECT_EQ(first.image.rgb, ReadPcx16(pcx)->rgb);
  for (const char* answer : {"3/4", "1/4", "2/3"})
    EXPECT_NE(key.find(std::string("<td class=\"reponse\">") + answer + "</td>"), std::string::npos) << answer;

  // A model's sheet; a download; what does not exist or is no name.
  EXPECT_EQ(Get("/api/fiche?type=exercice&nom=tables&source=modele&tirage=4").status, 200);
  EXPECT_EQ(Get("/api/fiche?type=serie&nom=MASERIE&telecharger=oui").Header("content-disposition"),
            "attachment; filename=\"fiche-MASERIE.html\"");
  EXPECT_EQ(Get("/api/fiche?type=exercice&nom=absent").status, 404);
  EXPECT_EQ(Get("/api/fiche?type=exercice&nom=../x").status, 400);
  EXPECT_EQ(Get("/api/fiche?type=image&nom=x").status, 400);
  EXPECT_EQ(Get("/api/fiche?type=serie&nom=MASERIE", false).status, 403);
}

}  // namespace
}  // namespace atelier
