#include "teacher/atelier/image_command.h"

#include <cstdlib>

#include "platform/dos/dos.h"
#include "platform/dos/replace_file.h"
#include "platform/text/cp437.h"
#include "teacher/atelier/picture_import.h"
#include "teacher/paths.h"

namespace atelier {
namespace {

constexpr const char* kUsage =
    "Usage : atelier --image ENTREE SORTIE.pcx [--recadrer | --ajuster] [--partie G,H,L,H]\n"
    "                [--fond N] [--diffusion oui|non]\n"
    "Fait d'une photo ou d'un dessin (PNG, JPEG, GIF, BMP ou WebP) une image d'exercice de\n"
    "fraction : 176 x 169 points dans les 16 couleurs de l'écran, en PCX, que verifie accepte.\n"
    "\n"
    "  --recadrer          l'image remplit la case ; ce qui dépasse de sa forme est coupé\n"
    "                      au centre (ainsi par défaut)\n"
    "  --ajuster           toute l'image tient dans la case, avec des marges\n"
    "  --partie G,H,L,H    seulement cette partie de l'image, en millièmes de sa largeur et\n"
    "                      de sa hauteur : gauche, haut, largeur, hauteur (0,0,1000,1000 :\n"
    "                      toute l'image)\n"
    "  --fond N            la couleur des marges, de 0 à 15 (15, blanc, par défaut)\n"
    "  --diffusion oui|non la diffusion de l'erreur : oui pour une photo (des points mêlés\n"
    "                      rendent les nuances), non pour un dessin (chaque couleur devient\n"
    "                      la plus proche) ; sans elle, selon l'image\n"
    "  --help              cette aide\n"
    "\n"
    "Code de sortie : 0 image faite, 1 image illisible ou impossible à écrire, 2 mauvaise\n"
    "utilisation.\n";

bool Number(const std::string& text, int low, int high, int& out) {
  if (text.empty() || text.size() > 6 || text.find_first_not_of("0123456789") != std::string::npos)
    return false;
  out = std::atoi(text.c_str());
  return out >= low && out <= high;
}

bool Region(const std::string& text, Framing& f) {
  int* parts[] = {&f.left, &f.top, &f.width, &f.height};
  size_t start = 0;
  for (int i = 0; i < 4; ++i) {
    const size_t end = i < 3 ? text.find(',', start) : text.size();
    if (end == std::string::npos || !Number(text.substr(start, end - start), 0, 1000, *parts[i])) return false;
    start = end + 1;
  }
  return true;
}

}  // namespace

int RunImageCommand(const std::vector<std::string>& args, std::string& out, std::string& err) {
  std::vector<std::string> files;
  ImportOptions options;
  for (size_t i = 1; i < args.size(); ++i) {
    const std::string& a = args[i];
    const bool hasValue = i + 1 < args.size();
    int n = 0;
    if (a == "--help" || a == "-h") {
      out += kUsage;
      return 0;
    } else if (a == "--recadrer") {
      options.framing.mode = Framing::Mode::kCrop;
    } else if (a == "--ajuster") {
      options.framing.mode = Framing::Mode::kFit;
    } else if (a == "--partie" && hasValue && Region(args[i + 1], options.framing)) {
      ++i;
    } else if (a == "--fond" && hasValue && Number(args[i + 1], 0, 15, n)) {
      options.framing.margin = uint8_t(n);
      ++i;
    } else if (a == "--diffusion" && hasValue && (args[i + 1] == "oui" || args[i + 1] == "non")) {
      options.diffusion = args[++i] == "oui";
    } else if (a.size() > 1 && a[0] == '-') {
      err += "atelier --image : paramètre incompris ou mal écrit : « " + a + " ».\n" + kUsage;
      return 2;
    } else {
      files.push_back(a);
    }
  }
  if (files.size() != 2) {
    err += std::string("atelier --image : il faut l'image à lire et le fichier .pcx à écrire.\n") + kUsage;
    return 2;
  }
  if (auto p = OptionsProblem(options)) {
    err += "atelier --image : " + *p + ".\n";
    return 2;
  }
  const std::string& input = files[0];
  const std::string& output = files[1];
  std::vector<uint8_t> bytes;
  std::string why;
  if (!ReadWholeFile(cp437::FromUtf8(input), UploadLimits().maxBytes, bytes, why)) {
    err += "atelier --image : « " + input + " » : " + why + ".\n";
    return 1;
  }
  const Imported imported = ImportPicture(bytes, options);
  if (!imported.ok()) {
    err += "atelier --image : « " + input + " » : " + imported.error + ".\n";
    return 1;
  }
  const std::vector<uint8_t> pcx = PictureFile(imported.picture);
  if (pcx.empty() || dos::ReplaceFile(cp437::FromUtf8(output), std::string_view(reinterpret_cast<const char*>(pcx.data()), pcx.size())) !=
                         dos::ReplaceResult::Ok) {
    err += "atelier --image : impossible d'écrire « " + output + " ».\n";
    return 1;
  }
  out += output + " : image de 176 x 169 points faite de " + input + " (" +
         std::string(images::FormatName(imported.format)) + " de " + std::to_string(imported.fileWidth) + " x " +
         std::to_string(imported.fileHeight) + " points, " +
         (options.framing.mode == Framing::Mode::kFit ? "ajustée" : "recadrée") + ", " +
         (imported.diffusion ? "avec" : "sans") + " diffusion de l'erreur).\n";
  return 0;
}

}  // namespace atelier
