// Photos and drawings made into exercise pictures (framing, the 16 colours, with and
// without error diffusion), fraction pictures made to order, through the server as the
// Pictures page calls it and through `atelier --image`; the pictures saved pass verifie.
#include <gtest/gtest.h>

#include <filesystem>
#include <array>
#include <fstream>
#include <iterator>
#include <map>

#include <nlohmann/json.hpp>

#include "platform/images/tests/test_images.h"
#include "platform/web/gate.h"
#include "platform/web/http_server.h"
#include "platform/web/secret.h"
#include "platform/web/test_client.h"
#include "teacher/atelier/picture_import.h"
#include "teacher/atelier/workshop.h"
#include "teacher/atelier/tests/workshop_server.h"
#include "tests/support/e2e.h"
#include "tools/fraction_pictures/fraction_pictures.h"

namespace atelier {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using test_images::Bytes;

// w x h of one colour.
images::RgbImage Flat(int w, int h, uint8_t r, uint8_t g, uint8_t b) {
  images::RgbImage image{w, h, {}};
  for (int i = 0; i < w * h; ++i) image.rgb.insert(image.rgb.end(), {r, g, b});
  return image;
}
// The left half one colour, the right half another.
images::RgbImage Halves(int w, int h, std::array<uint8_t, 3> left, std::array<uint8_t, 3> right) {
  images::RgbImage image{w, h, {}};
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const auto& c = x < w / 2 ? left : right;
      image.rgb.insert(image.rgb.end(), c.begin(), c.end());
    }
  return image;
}
int Count(const pictures::IndexedImage& p, uint8_t colour, int x1 = 0, int y1 = 0, int x2 = 175, int y2 = 168) {
  int n = 0;
  for (int y = y1; y <= y2; ++y)
    for (int x = x1; x <= x2; ++x) n += p.At(x, y) == colour;
  return n;
}

TEST(PictureImport, ADrawingKeepsItsColoursAndThePictureIsFramedByCropOrFit) {
  // Twice as wide as the box: red | blue.
  const images::RgbImage drawing = Halves(352, 169, {170, 0, 0}, {0, 0, 170});
  EXPECT_FALSE(LooksLikePhoto(drawing));
  ImportOptions crop;
  Imported cropped = MapPicture(drawing, crop);
  ASSERT_TRUE(cropped.ok()) << cropped.error;
  EXPECT_FALSE(cropped.diffusion) << "a drawing: each colour its nearest";
  // The middle of the picture fills the box: half red (4), half blue (1), nothing else.
  EXPECT_EQ(Count(cropped.picture, 4, 0, 0, 87, 168), 88 * 169);
  EXPECT_EQ(Count(cropped.picture, 1, 88, 0, 175, 168), 88 * 169);
  // Fit: the whole width in the box, 85 rows high, white margins above and below.
  ImportOptions fit;
  fit.framing.mode = Framing::Mode::kFit;
  Imported fitted = MapPicture(drawing, fit);
  ASSERT_TRUE(fitted.ok());
  EXPECT_EQ(Count(fitted.picture, 15, 0, 0, 175, 39), 176 * 40);
  EXPECT_EQ(Count(fitted.picture, 15, 0, 129, 175, 168), 176 * 40);
  EXPECT_EQ(Count(fitted.picture, 15, 0, 0, 175, 41) + Count(fitted.picture, 15, 0, 127, 175, 168), 176 * 84);
  EXPECT_EQ(Count(fitted.picture, 4, 0, 42, 87, 126), 88 * 85);
  EXPECT_EQ(Count(fitted.picture, 1, 88, 42, 175, 126), 88 * 85);
  // Another margin colour; a region: the right quarter only, all blue.
  fit.framing.margin = 14;
  EXPECT_EQ(Count(MapPicture(drawing, fit).picture, 14, 0, 0, 175, 39), 176 * 40);
  crop.framing = {Framing::Mode::kCrop, 750, 0, 250, 1000, 15};
  EXPECT_EQ(Count(MapPicture(drawing, crop).picture, 1), 176 * 169);
}

TEST(PictureImport, ErrorDiffusionKeepsAShadeThatNoStandardColourHas) {
  // Grey 120 lies between dark grey (85) and light grey (170).
  const images::RgbImage grey = Flat(200, 200, 120, 120, 120);
  ImportOptions options;
  options.diffusion = false;
  Imported plain = MapPicture(grey, options);
  EXPECT_EQ(Count(plain.picture, 8), 176 * 169) << "nearest: all dark grey";
  options.diffusion = true;
  Imported diffused = MapPicture(grey, options);
  EXPECT_TRUE(diffused.diffusion);
  const int dark = Count(diffused.picture, 8), light = Count(diffused.picture, 7);
  EXPECT_EQ(dark + light, 176 * 169);
  EXPECT_GT(light, 0);
  // The mean stays 120: (85 dark + 170 light) / all.
  const double mean = (85.0 * dark + 170.0 * light) / (176 * 169);
  EXPECT_NEAR(mean, 120, 1.5);
  // A photo of many shades gets it by default.
  images::RgbImage photo{300, 200, {}};
  for (int y = 0; y < 200; ++y)
    for (int x = 0; x < 300; ++x) photo.rgb.insert(photo.rgb.end(), {uint8_t(x * 255 / 299), uint8_t(y), uint8_t(128)});
  EXPECT_TRUE(LooksLikePhoto(photo));
  EXPECT_TRUE(MapPicture(photo, {}).diffusion);
}

TEST(PictureImport, TheResultIsASixteenColourPcxOfTheBoxAndBadOptionsAreSaid) {
  const Bytes jpeg = test_images::Jpeg(640, 480, test_images::Pattern(640, 480));
  Imported imported = ImportPicture(jpeg, {});
  ASSERT_TRUE(imported.ok()) << imported.error;
  EXPECT_EQ(imported.format, images::Format::kJpeg);
  EXPECT_EQ(imported.fileWidth, 640);
  const std::vector<uint8_t> pcx = PictureFile(imported.picture);
  ASSERT_GE(pcx.size(), 128u);
  EXPECT_EQ(pcx[0], 10);
  EXPECT_EQ(pcx[1], 5);
  EXPECT_EQ(pcx[3], 1);   // bits per plane
  EXPECT_EQ(pcx[65], 4);  // planes
  EXPECT_EQ(pcx[8] | pcx[9] << 8, 175);
  EXPECT_EQ(pcx[10] | pcx[11] << 8, 168);
  ImportOptions outside;
  outside.framing.left = 600;
  outside.framing.width = 500;
  EXPECT_EQ(ImportPicture(jpeg, outside).error,
            "la partie choisie de l'image doit être dans l'image (en millièmes, de 0 à 1000)");
  EXPECT_EQ(ImportPicture(Bytes{'n', 'o', 'n'}, {}).error.rfind("ce fichier n'est pas une image", 0), 0u);
}

// The server over a class folder of the test's own, as the Pictures page calls it.
class PicturesServer : public WorkshopServerTest {
 protected:
  PicturesServer() {
  }
  web::testing::RawResponse Upload(const std::string& target, const Bytes& bytes, bool withOrigin = true) {
    return web::testing::Send(port_, web::testing::Compose("POST", target, port_, Cookie(), withOrigin ? Origin() : "",
                                                           std::string(bytes.begin(), bytes.end()),
                                                           "application/octet-stream"));
  }
  static json Body(const web::testing::RawResponse& r) { return json::parse(r.body, nullptr, false); }
  fs::path Teacher(const std::string& name) const { return classe_.path() / "Exercices" / name; }
  // verifie on a one-exercise series of the teacher's folder naming the picture.
  e2e::RunResult Verifie(const std::string& picture) {
    classe_.Write("Exercices/UNE.DAT", "F=" + picture + "\r\nQ=?\r\nN=1\r\nD=2\r\n");
    return e2e::Run(e2e::ProgramPath("verifie"), {(classe_.path() / "Exercices/UNE.DAT").string()}, classe_.path());
  }

};

TEST_F(PicturesServer, APhotoIsSeenThenSavedAsAPictureThatVerifieAccepts) {
  const Bytes photo = test_images::Jpeg(800, 600, test_images::Pattern(800, 600));
  auto seen = Upload("/api/image/apercu?cadrage=ajuster&fond=14&diffusion=non", photo);
  ASSERT_EQ(seen.status, 200) << seen.body;
  json shown = Body(seen);
  EXPECT_EQ(shown["format"], "JPEG");
  EXPECT_EQ(shown["largeurFichier"], 800);
  EXPECT_EQ(shown["hauteurFichier"], 600);
  EXPECT_EQ(shown["largeur"], 176);
  EXPECT_EQ(shown["hauteur"], 169);
  EXPECT_EQ(shown["diffusion"], false);
  EXPECT_EQ(shown["couleurs"].size(), 16u);
  EXPECT_EQ(shown["couleurs"][14], "#ffff55");
  EXPECT_EQ(shown["points"].get<std::string>().size(), (176u * 169u + 2) / 3 * 4);
  EXPECT_FALSE(fs::exists(Teacher("")));  // seeing saves nothing

  auto saved = Upload("/api/image?nom=maphoto&cadrage=recadrer&x=100&y=100&l=800&h=800", photo);
  ASSERT_EQ(saved.status, 200) << saved.body;
  EXPECT_EQ(Body(saved)["nom"], "maphoto.pcx");
  ASSERT_TRUE(fs::exists(Teacher("maphoto.pcx")));
  e2e::RunResult checked = Verifie("maphoto.pcx");
  EXPECT_EQ(checked.exitCode, 0) << checked.out << checked.err;
  // Saved again under that name: asked first.
  auto again = Upload("/api/image?nom=maphoto", photo);
  EXPECT_EQ(again.status, 409);
  EXPECT_EQ(Body(again)["existe"], true);
  EXPECT_EQ(Upload("/api/image?nom=maphoto&remplacer=oui", photo).status, 200);
}

TEST_F(PicturesServer, WhatCannotBeMadeIsToldInFrenchAndNothingIsWritten) {
  const Bytes photo = test_images::Png(40, 30, test_images::Pattern(40, 30));
  const Bytes text = {'B', 'o', 'n', 'j', 'o', 'u', 'r'};
  Bytes huge = test_images::Gif(8, 8, false, false);
  test_images::Put16(huge, 6, 65000), test_images::Put16(huge, 8, 65000);
  struct Case {
    std::string target;
    Bytes bytes;
    int status;
    std::string said;
  } cases[] = {
      {"/api/image?nom=x", text, 422, "ce fichier n'est pas une image lue ici"},
      {"/api/image?nom=x", huge, 422, "l'image est trop grande (65000 x 65000 points)"},
      {"/api/image?nom=x", {}, 422, "le fichier est vide"},
      {"/api/image?nom=../x", photo, 400, ""},
      {"/api/image?nom=x&x=800&l=500", photo, 400, "la partie choisie de l'image doit être dans l'image"},
      {"/api/image?nom=x&cadrage=etirer", photo, 400, "cadrage inconnu"},
      {"/api/image?nom=x&fond=16", photo, 400, "cadrage mal écrit"},
  };
  for (const Case& c : cases) {
    auto r = Upload(c.target, c.bytes);
    EXPECT_EQ(r.status, c.status) << c.target << " " << r.body;
    const std::string said = Body(r).value("erreur", "");
    EXPECT_EQ(said.rfind(c.said, 0), 0u) << c.target << ": " << said;
  }
  EXPECT_FALSE(fs::exists(Teacher("x.pcx")));
  // An upload bounded in bytes is refused before it is read; a write needs the Origin.
  const std::string head = "POST /api/image/apercu HTTP/1.1\r\nHost: 127.0.0.1:" + std::to_string(port_) +
                           "\r\nCookie: " + Cookie() + "\r\nOrigin: " + Origin() +
                           "\r\nContent-Type: application/octet-stream\r\nContent-Length: " +
                           std::to_string((uint64_t(UploadLimits().maxBytes) + 1)) + "\r\n\r\n";
  EXPECT_EQ(web::testing::Send(port_, head).status, 413);
  EXPECT_EQ(Upload("/api/image?nom=y", photo, false).status, 403);
  EXPECT_FALSE(fs::exists(Teacher("y.pcx")));
}

TEST_F(PicturesServer, AFractionPictureMadeToOrderIsSeenThenSaved) {
  auto shapes = Body(web::testing::Send(
      port_, web::testing::Compose("GET", "/api/figure/formes", port_, Cookie(), "")));
  ASSERT_EQ(shapes["formes"].size(), 6u);
  EXPECT_EQ(shapes["formes"][0]["cle"], "disque");
  EXPECT_EQ(shapes["couleurs"].size(), 12u);

  const json order = {{"forme", "quadrillage"}, {"parts", 12}, {"colories", 5}, {"lignes", 3}, {"couleur", 9}};
  auto seen = Post("/api/figure/apercu", order);
  ASSERT_EQ(seen.status, 200) << seen.body;
  fraction_pictures::Figure figure{fraction_pictures::Shape::kGrid, 12, 5, 1, 3, 9};
  EXPECT_EQ(Body(seen)["points"], Body(Post("/api/figure/apercu", order))["points"]);
  json named = order;
  named["nom"] = "grille5";
  auto saved = Post("/api/figure", named);
  ASSERT_EQ(saved.status, 200) << saved.body;
  const std::vector<uint8_t> expected = fraction_pictures::EncodePcx(figure);
  e2e::TempDir none;
  std::ifstream in(Teacher("grille5.pcx"), std::ios::binary);
  const std::vector<uint8_t> written((std::istreambuf_iterator<char>(in)), {});
  EXPECT_EQ(written, expected);
  EXPECT_EQ(Verifie("grille5.pcx").exitCode, 0);
  // What the library refuses is told in its words.
  auto bad = Post("/api/figure/apercu", {{"forme", "disque"}, {"parts", 40}, {"colories", 1}});
  EXPECT_EQ(bad.status, 400);
  EXPECT_EQ(Body(bad)["erreur"], *fraction_pictures::Problem({fraction_pictures::Shape::kDisc, 40, 1}));
  EXPECT_EQ(Post("/api/figure/apercu", {{"forme", "triangle"}}).status, 400);
}

TEST(ImageCommand, TheCommandLineMakesThePictureOrSaysWhyNot) {
  e2e::TempDir dir;
  const Bytes photo = test_images::Jpeg(400, 300, test_images::Pattern(400, 300));
  dir.Write("photo.jpg", std::string(photo.begin(), photo.end()));
  const fs::path atelier = e2e::ProgramPath("atelier");
  e2e::RunResult r = e2e::Run(atelier, {"--image", "photo.jpg", "image.pcx", "--ajuster", "--diffusion", "oui"}, dir.path());
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(r.out, "image.pcx : image de 176 x 169 points faite de photo.jpg (JPEG de 400 x 300 points, "
                   "ajustée, avec diffusion de l'erreur).\n");
  EXPECT_TRUE(fs::exists(dir / "image.pcx"));
  dir.Write("S.DAT", "F=image.pcx\r\nN=1\r\nD=2\r\n");
  EXPECT_EQ(e2e::Run(e2e::ProgramPath("verifie"), {"S.DAT"}, dir.path()).exitCode, 0);
  struct Case {
    std::vector<std::string> args;
    int code;
    std::string said;
  } cases[] = {
      {{"--image", "--help"}, 0, "Usage : atelier --image ENTREE SORTIE.pcx"},
      {{"--image", "photo.jpg"}, 2, "il faut l'image à lire et le fichier .pcx à écrire"},
      {{"--image", "photo.jpg", "x.pcx", "--partie", "0,0,2000,10"}, 2, "paramètre incompris ou mal écrit : « --partie »"},
      {{"--image", "photo.jpg", "x.pcx", "--partie", "900,0,500,1000"}, 2, "la partie choisie"},
      {{"--image", "absente.jpg", "x.pcx"}, 1, "« absente.jpg » : fichier non trouvé"},
      {{"--image", "S.DAT", "x.pcx"}, 1, "« S.DAT » : ce fichier n'est pas une image lue ici"},
  };
  for (const Case& c : cases) {
    e2e::RunResult k = e2e::Run(atelier, c.args, dir.path());
    EXPECT_EQ(k.exitCode, c.code) << c.args.back();
    EXPECT_NE((k.out + k.err).find(c.said), std::string::npos) << k.out << k.err;
  }
  EXPECT_FALSE(fs::exists(dir / "x.pcx"));
}

}  // namespace
}  // namespace atelier
