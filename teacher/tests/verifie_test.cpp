// verifie run as a teacher runs it: on a table of faulty exercise files, help files and
// series, each problem on the line where it stands; on every bundled file, which is clean;
// and the preview drawn by the programs.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "teacher/tests/score_fixtures.h"
#include "platform/text/cp437.h"
#include "tests/support/e2e.h"

namespace {

namespace fs = std::filesystem;

// The folder becomes the working directory, so files are named without a path and a message starts
// with exactly the name given, as in "six.fac:1: ".
e2e::RunResult Verifie(const fs::path& dir, const std::vector<std::string>& args) {
  return e2e::Run(e2e::ProgramPath("verifie"), args, dir, {}, 120);
}

using fixtures::Lines;

// Ends each line, the last one included, with CR LF, so the n-th string is line n of the file and
// the expected line numbers can be counted off the lists. An empty string makes a blank line.
std::string Crlf(const std::vector<std::string>& lines) {
  std::string text;
  for (const auto& l : lines) text += l + "\r\n";
  return text;
}

// Ten good records, from line 1 to line 30.
std::vector<std::string> TenPairs() {
  std::vector<std::string> lines;
  for (int i = 1; i <= 10; ++i) {
    lines.push_back("{#" + std::to_string(i));
    lines.push_back(std::to_string(i) + "x2");
    lines.push_back(std::to_string(2 * i));
  }
  return lines;
}
// Joins two lists of lines. The left one is taken by value and extended, so the caller's list is
// untouched and calls can be chained.
std::vector<std::string> operator+(std::vector<std::string> a, const std::vector<std::string>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// The 128-byte header of a 16-colour PCX picture of w x h points, with the screen's own 16
// colours (0-255 components) or with brown (colour 6) turned dark yellow.
std::string Pcx16(int w, int h, bool standard) {
  // Three bytes a colour, red, green, blue, for colours 0 to 15 in order. Entry 6 is AA 55 00, the
  // brown that the non-standard variant changes.
  static const uint8_t kColours[48] = {
      0x00, 0x00, 0x00, 0x00, 0x00, 0xAA, 0x00, 0xAA, 0x00, 0x00, 0xAA, 0xAA, 0xAA, 0x00, 0x00, 0xAA,
      0x00, 0xAA, 0xAA, 0x55, 0x00, 0xAA, 0xAA, 0xAA, 0x55, 0x55, 0x55, 0x55, 0x55, 0xFF, 0x55, 0xFF,
      0x55, 0x55, 0xFF, 0xFF, 0xFF, 0x55, 0x55, 0xFF, 0x55, 0xFF, 0xFF, 0xFF, 0x55, 0xFF, 0xFF, 0xFF};
  // Starting from 128 zero bytes leaves the window's left and top edges at 0, so the right and
  // bottom edges set below are simply the width and the height less one.
  std::string b(128, '\0');
  b[0] = 10, b[1] = 5, b[2] = 1, b[3] = 1;
  // The width is stored less one as a low and a high byte: 176 gives 175 and 0. Only the low byte
  // of the height is written, so h must stay between 1 and 256.
  b[8] = char((w - 1) & 0xFF), b[9] = char((w - 1) >> 8), b[10] = char(h - 1);
  for (int i = 0; i < 48; ++i) b[16 + i] = char(kColours[i]);
  // Raises the green part of colour 6 from 55 to AA, giving AA AA 00. One byte differs from the
  // standard palette, so the colour is the sole fault of a picture whose size is right.
  if (!standard) b[16 + 6 * 3 + 1] = char(0xAA);
  // Four planes of one bit a point. The bytes of a line are rounded up to an even number: 176
  // points need 22, kept as they are, while 100 points need 13 and get 14.
  b[65] = 4, b[66] = char((w + 7) / 8 + ((w + 7) / 8) % 2);
  return b;
}

// One page of two short lines, closed by its "#" line with nothing after it, so this help file
// adds no finding of its own to the cases that use it.
const std::string kHelp = Crlf({"Relie chaque calcul", "à son résultat.", "#"});

// One row of the table: a folder to build, the file to check in it and the complete list of
// findings, in the order they are printed. An empty list means a clean file and exit code 0.
struct Case {
  std::string name;                           // what the case shows
  std::map<std::string, std::string> files;   // the folder's files
  std::string checked;                        // the file given to verifie
  std::vector<std::string> expected;          // "FILE:LINE: " and a part of the message
};

TEST(Verifie, FindsEachProblemOnItsLine) {
  const std::string longText(77, 'x');
  const std::vector<Case> cases = {
      {"a clean file and its help", {{"bon.fac", Crlf(TenPairs())}, {"bon.hlp", kHelp}}, "bon.fac", {}},
      {"fewer than ten pairs",
       {{"six.fac", Crlf({"{ six }", "{#1", "a", "b", "{#2", "c", "d", "{#3", "e", "f", "{#4", "g",
                          "h", "{#5", "i", "j", "{#6", "k", "l"})},
        {"six.hlp", kHelp}},
       "six.fac",
       {"six.fac:1: seulement 6 paires : le plateau a toujours 20 étiquettes, 8 seront vides"}},
      {"blanks inside a text, not around it; blanks of a marker line do not matter",
       {{"blancs.fac", Crlf(TenPairs() + std::vector<std::string>{"{# 11", "  2 euros ", " 2€ ",
                                                                  "{#12", "5 €", "cinq ? €"})},
        {"blancs.hlp", kHelp}},
       "blancs.fac",
       // Told once for the file, with its lines; the text as written, when it is sure which
       // "?" stands for what.
       {"blancs.fac:32: les blancs sont enlevés des textes (lignes 32, 35 et 36) : « 2 euros » "
        "s'affichera « 2euros », « 5 € » s'affichera « 5? », « cinq ? ? » s'affichera « cinq?? »",
        "blancs.fac:33: caractère « € » absent de l'écran (page de codes 437) : l'élève verra « ? »",
        "blancs.fac:35: caractère « € »",
        "blancs.fac:36: caractère « € »"}},
      {"a text too long for a card, one that fits",
       {{"long.fac", Crlf(TenPairs() + std::vector<std::string>{"{#11", longText, longText.substr(1)})},
        {"long.hlp", kHelp}},
       "long.fac",
       {"long.fac:32: texte trop long pour une étiquette : 77 caractères, le plateau en prend 76 au plus"}},
      {"the same text twice on one side, not across the sides",
       {{"double.fac", Crlf(TenPairs() + std::vector<std::string>{"{#11", "3x2", "7", "{#12", "8", "5x2"})},
        {"double.hlp", kHelp}},
       "double.fac",
       {"double.fac:32: même texte (étiquette blanche) qu'à la ligne 8 : « 3x2 »"}},
      {"a marker without its lines, a stray line, a comment between the lines of a record",
       {{"forme.fac", Crlf(std::vector<std::string>{"perdu"} + TenPairs() +
                           std::vector<std::string>{"{#11", "{ note }", "seul", "{#12", "{#13",
                                                    "a", "b", "de trop"})},
        {"forme.hlp", kHelp}},
       "forme.fac",
       {"forme.fac:1: ligne hors de toute paire",
        "forme.fac:32: paire sans son deuxième texte : l'étiquette jaune sera vide",
        "forme.fac:35: paire sans texte : ses deux étiquettes seront vides",
        "forme.fac:39: ligne hors de toute paire"}},
      {"a pair on one line, ten times: told once with its lines",
       {{"ligne.fac", [] {
          std::vector<std::string> lines;
          for (int i = 1; i <= 10; ++i) lines = lines + std::vector<std::string>{"{#" + std::to_string(i), std::to_string(i) + "x3;" + std::to_string(3 * i)};
          return Crlf(lines);
        }()},
        {"ligne.hlp", kHelp}},
       "ligne.fac",
       {"ligne.fac:1: 10 paires n'ont qu'un texte (lignes 1, 3, 5, 7, 9, 11, 13, 15, 17 et 19) : leurs "
        "étiquettes jaunes seront vides ; « 1x3;3 » est un seul texte : écrivez le texte de l'étiquette "
        "blanche et celui de la jaune chacun sur sa ligne"}},
      {"a text on the marker's line",
       {{"marque.fac", Crlf(TenPairs() + std::vector<std::string>{"{#11 2x3", "6"})}, {"marque.hlp", kHelp}},
       "marque.fac",
       {"marque.fac:31: texte 2x3 sur la ligne « {# » : le programme ne le lit pas ; écrivez chaque "
        "texte sur sa propre ligne après celle de « {# »"}},
      {"no help file beside it",
       {{"sansaide.fac", Crlf(TenPairs())}},
       "sansaide.fac",
       {"sansaide.fac:1: pas de fichier d'aide « sansaide.hlp » à côté : la touche F1 affichera "
        "« Ouverture du fichier impossible. »"}},
      {"help pages longer and wider than the viewer, text after the last page",
       {{"aide.fac", Crlf(TenPairs())},
        {"aide.hlp", Crlf({"", "une", "deux", "trois", "quatre", "cinq", "six", "sept", "huit",
                           "neuf", "dix", "onze", "#", std::string(41, 'y'), "#", "perdue"})}},
       "aide.fac",
       {"aide.hlp:2: page 1 de 11 lignes : la fenêtre d'aide en montre 10",
        "aide.hlp:14: ligne de 41 caractères : la fenêtre d'aide en montre 40",
        "aide.hlp:16: texte après la dernière ligne « # » : il ne sera jamais montré"}},
      {"a name the scores cut to eight characters",
       {{"additions.fac", Crlf(TenPairs())}, {"addition.hlp", kHelp}},
       "additions.fac",
       {"additions.fac:1: nom de plus de 8 caractères : les scores et l'aide prennent le nom « addition »"}},
      {"a clean series using the programs' pictures",
       {{"serie.dat", Crlf({"* deux", "F=f01.pcx", "Q=Quelle fraction ?", "N=1", "D=2", "",
                            "f f02.pcx", "q=Et ici ?", "n $1", "d=+2"})}},
       "serie.dat", {}},
      {"a series without F line",
       {{"vide.dat", Crlf({"* rien", "Q=question", "N=1"})}},
       "vide.dat",
       {"vide.dat:1: aucune ligne F", "vide.dat:2: ligne Q avant la première ligne F",
        "vide.dat:3: ligne N avant la première ligne F"}},
      {"numbers the program does not read or too big, a denominator 0, missing N and D",
       {{"nombres.dat", Crlf({"F=f01.pcx", "N=3/4", "D=0", "F=f02.pcx", "N 7 ", "N=2", "F=f03.pcx",
                              "D=4", "F=f04.pcx", "N=-32768", "D=32768"})}},
       "nombres.dat",
       {"nombres.dat:2: « 3/4 » n'est pas un nombre entier pour le programme, qui lira 0",
        "nombres.dat:3: exercice n° 1 : dénominateur 0",
        "nombres.dat:4: exercice n° 2 : pas de ligne D",
        "nombres.dat:5: « 7  » n'est pas un nombre entier",
        "nombres.dat:6: deuxième ligne N pour cet exercice (ligne 5) : seule la dernière compte",
        "nombres.dat:7: exercice n° 3 : pas de ligne N",
        "nombres.dat:11: « 32768 » est trop grand pour le programme, qui lira 0 (de -32768 à 32767)",
        "nombres.dat:11: exercice n° 4 : dénominateur 0"}},
      {"blanks around the separator: the cause once, not a missing picture or a bad number",
       {{"blancs.dat", Crlf({"F = f04.pcx", "N = 3", "D= 4", "F=f01.pcx", "N=2", "D=4"})}},
       "blancs.dat",
       {"blancs.dat:1: blanc autour de « = » : le programme lit « = f04.pcx » comme nom d'image ; "
        "écrivez « F=f04.pcx », sans blanc",
        "blancs.dat:2: blanc autour de « = » : le programme lit « = 3 » comme nombre ; écrivez « N=3 »",
        "blancs.dat:3: blanc autour de « = » : le programme lit «  4 » comme nombre ; écrivez « D=4 »",
        "blancs.dat:6: exercice n° 2 : attention, 2/4 n'est pas simplifiée : un élève qui répond 1/2 "
        "perdra un point"}},
      {"more than 20 exercises",
       {{"longue.dat", [] {
          std::vector<std::string> lines;
          for (int i = 0; i < 22; ++i) lines = lines + std::vector<std::string>{"F=f01.pcx", "N=1", "D=2"};
          return Crlf(lines);
        }()}},
       "longue.dat",
       {"longue.dat:61: plus de 20 exercices : celui-ci et les suivants ne seront jamais montrés",
        "longue.dat:64: plus de 20 exercices"}},
      {"pictures missing, not PCX, of another mode or size, beside the series",
       {{"images.dat", Crlf({"F=absente.pcx", "N=1", "D=2", "F=texte.pcx", "N=1", "D=2",
                             "F=mono.pcx", "N=1", "D=2", "F=petite.pcx", "N=1", "D=2", "F=", "N=1",
                             "D=2", "F=couleurs.pcx", "N=1", "D=2"})},
        {"texte.pcx", "pas une image\n"},
        // Headers of 128 bytes: 10, version 5, run-length, bits, the window, planes, bytes a line.
        {"mono.pcx", [] {
          std::string h(128, '\0');
          h[0] = 10, h[1] = 5, h[2] = 1, h[3] = 1, h[8] = char(175), h[10] = char(168);
          h[65] = 1, h[66] = 22;
          return h;
        }()},
        {"petite.pcx", Pcx16(100, 50, true)},
        {"couleurs.pcx", Pcx16(176, 169, false)}},
       "images.dat",
       {"images.dat:1: image « absente.pcx » introuvable",
        "images.dat:4: image « texte.pcx » : ce n'est pas une image PCX",
        "images.dat:7: image « mono.pcx » de 1 plan(s) de 1 bit(s) par point : l'écran ne peut pas la montrer",
        "images.dat:10: image « petite.pcx » de 100 x 50 points : sa place dans la fenêtre est de 176 x 169, "
        "elle sera mal dessinée",
        "images.dat:13: ligne F sans nom d'image",
        "images.dat:16: image « couleurs.pcx » : sa couleur n° 6 n'est pas celle de l'écran"}},
      {"question lines too long and too many",
       {{"questions.dat", Crlf({"F=f01.pcx", "Q=" + std::string(28, 'q'), "Q=" + std::string(29, 'q'),
                                "Q=3", "Q=4", "Q=5", "N=1", "D=2"})}},
       "questions.dat",
       {"questions.dat:3: question de 29 caractères : la fenêtre en montre 28 par ligne",
        "questions.dat:6: plus de 4 lignes de question"}},
      {"a series recognised by its content, an exercise file by its markers",
       {{"serie.txt", Crlf({"F=f01.pcx", "N=1", "D=0"})}},
       "serie.txt",
       {"serie.txt:3: exercice n° 1 : dénominateur 0"}},
      {"neither kind", {{"notes.txt", Crlf({"bonjour"})}}, "notes.txt",
       {"notes.txt:1: ni un fichier d'exercices"}},
      {"a file that does not exist", {}, "absent.fac", {"absent.fac:1: fichier introuvable"}},
      {"a file in a folder that does not exist", {}, "nulle/part.fac",
       {"nulle/part.fac:1: dossier « nulle/ » introuvable"}},
      {"a folder given as a file", {}, ".",
       {".:1: c'est un dossier : donnez un fichier d'exercices (.fac) ou une série (.DAT)"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    e2e::TempDir dir;
    for (const auto& [name, bytes] : c.files) dir.Write(name, bytes);
    e2e::RunResult r = Verifie(dir.path(), {c.checked});
    EXPECT_EQ(r.exitCode, c.expected.empty() ? 0 : 1) << r.out << r.err;
    std::vector<std::string> lines = Lines(r.out);
    ASSERT_EQ(lines.size(), c.expected.size()) << r.out;
    for (size_t i = 0; i < lines.size(); ++i)
      EXPECT_EQ(lines[i].substr(0, c.expected[i].size()), c.expected[i]) << lines[i];
    for (const auto& [name, bytes] : c.files)
      EXPECT_EQ(dir.Read(name), bytes) << name << " is only read";
  }
}

// One exercise file and one series in each encoding an editor saves: what verifie says.
// (What the programs' readers make of each is in checks_test.cpp.)
TEST(Verifie, EachEncodingIsRecognisedWithItsFix) {
  auto utf16 = [](const std::string& utf8, bool little, bool mark) {
    std::u32string text;
    for (size_t i = 0; i < utf8.size();) text += char32_t(cp437::DecodeUtf8(utf8.data(), utf8.size(), i));
    std::string out;
    auto put = [&](char32_t u) {
      char a = char(u & 0xFF), b = char(u >> 8);
      out += little ? std::string{a, b} : std::string{b, a};
    };
    if (mark) put(0xFEFF);
    for (char32_t u : text) put(u);
    return out;
  };
  // Every text of code page 437, so that the only finding is the encoding's.
  std::vector<std::string> pairs;
  for (int i = 1; i <= 10; ++i)
    pairs = pairs + std::vector<std::string>{"{#" + std::to_string(i), "pièce" + std::to_string(i), "carré" + std::to_string(i)};
  const std::string fac = Crlf(pairs);
  const std::string dat = Crlf({"F=f01.pcx", "Q=Colorie la pièce", "N=1", "D=2"});
  auto windows = [](std::string utf8) {
    std::string out;
    for (size_t i = 0; i < utf8.size();) {
      long u = cp437::DecodeUtf8(utf8.data(), utf8.size(), i);
      out += char(u);  // Latin-1 letters only
    }
    return out;
  };
  const std::string fix = "enregistrez le fichier en UTF-8";
  struct Case {
    const char* label;
    std::string facBytes, datBytes;
    std::string says;  // the first finding of each file, after "NAME:1: "; empty: clean
  } cases[] = {
      {"UTF-8", fac, dat, ""},
      {"UTF-8 with its byte-order mark", "\xEF\xBB\xBF" + fac, "\xEF\xBB\xBF" + dat, ""},
      {"code page 437", cp437::FromUtf8(fac), cp437::FromUtf8(dat), ""},
      {"Windows-1252 or ISO-8859-1", windows(fac), windows(dat),
       "fichier en Windows-1252 ou ISO-8859-1 (« ANSI » du Bloc-notes) : les programmes le lisent, mais " + fix},
      {"UTF-16 little-endian", utf16(fac, true, true), utf16(dat, true, true),
       "fichier en UTF-16 (« Unicode » du Bloc-notes) : les programmes le lisent, mais " + fix},
      {"UTF-16 big-endian", utf16(fac, false, true), utf16(dat, false, true),
       "fichier en UTF-16 (« Unicode » du Bloc-notes) : les programmes le lisent, mais " + fix},
      {"UTF-16 without its mark", utf16(fac, true, false), utf16(dat, true, false),
       "fichier en UTF-16 sans marque d'ordre des octets : les programmes ne peuvent pas le lire ; " + fix},
      {"Windows-1252 mixed with code page 437", windows(fac) + cp437::FromUtf8("{ vérifié }\r\n"),
       windows(dat) + cp437::FromUtf8("* vérifié\r\n"),
       "fichier en Windows-1252 ou ISO-8859-1 mêlé de lettres de l'ancien codage des PC (page de "
       "codes 437) : les programmes le lisent dans l'ancien codage et l'élève verra des signes à la "
       "place de certains accents ; " + fix},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    e2e::TempDir dir;
    dir.Write("codage.fac", c.facBytes);
    dir.Write("codage.hlp", kHelp);
    dir.Write("codage.dat", c.datBytes);
    dir.Write("f01.pcx", Pcx16(176, 169, true));
    for (const char* name : {"codage.fac", "codage.dat"}) {
      e2e::RunResult r = Verifie(dir.path(), {name});
      EXPECT_EQ(r.out, c.says.empty() ? std::string() : std::string(name) + ":1: " + c.says + "\n") << name;
      EXPECT_EQ(r.exitCode, c.says.empty() ? 0 : 1) << name;
    }
  }
}

// Beyond the programs' limits: said with the limit, not as an empty board.
TEST(Verifie, FilesBeyondALimit) {
  e2e::TempDir dir;
  std::vector<std::string> lines(16400, "{ commentaire }");
  for (int i = 1; i <= 12; ++i)
    lines = lines + std::vector<std::string>{"{#" + std::to_string(i), std::to_string(i) + "x2", std::to_string(2 * i) + "?"};
  dir.Write("long.fac", Crlf(lines));
  dir.Write("long.hlp", kHelp);
  e2e::RunResult r = Verifie(dir.path(), {"long.fac"});
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_EQ(r.out,
            "long.fac:1: seulement 0 paire dans les lignes lues : le plateau a toujours 20 étiquettes, "
            "20 seront vides (il faut au moins 10 paires)\n"
            "long.fac:16301: fichier de 16 436 lignes : les programmes n'en lisent que 16 300 (lignes "
            "vides et commentaires compris), celle-ci et les suivantes ne seront jamais lues\n");
  std::string huge;
  while (huge.size() <= (1u << 20)) huge += "{#1\r\n2+2\r\n4\r\n";
  dir.Write("enorme.fac", huge);
  dir.Write("enorme.dat", huge);
  r = Verifie(dir.path(), {"enorme.fac", "enorme.dat"});
  EXPECT_EQ(r.exitCode, 1);
  const std::string tooLarge = "fichier trop grand : plus de 1 Mo (1 048 576 octets), les programmes ne "
                               "le lisent pas et l'élève ne verra rien de son contenu\n";
  EXPECT_EQ(r.out, "enorme.fac:1: " + tooLarge + "enorme.dat:1: " + tooLarge);
}

// Runs verifie once on all the bundled exercise files and series, from inside their own folder,
// where the help files are looked for.
TEST(Verifie, EveryBundledFileIsClean) {
  std::vector<std::string> files;
  for (const auto& e : fs::directory_iterator(SUITE_BIN_DIR)) {
    std::string ext = e.path().extension().string();
    // The comparison is case-sensitive: ".fac" in small letters, ".DAT" in capitals. A file
    // spelled otherwise would not be checked here.
    if (ext == ".fac" || ext == ".DAT") files.push_back(e.path().filename().string());
  }
  // Guards against a test that passes on nothing, for instance if the folder moved or the
  // extensions changed.
  ASSERT_GE(files.size(), 7u);
  e2e::RunResult r = Verifie(SUITE_BIN_DIR, files);
  EXPECT_EQ(r.exitCode, 0) << r.out << r.err;
  EXPECT_EQ(r.out, "");
}

// The guide's examples of an exercise file, its help and a series are clean.
TEST(Verifie, TheGuidesExamplesAreClean) {
  // The examples are taken from the guide itself, so an edit there that makes one faulty fails
  // this test. The searched phrases must stay in the guide word for word.
  std::ifstream in(fs::path(SUITE_SOURCE_DIR) / "docs/guide-enseignant.md");
  const std::string guide(std::istreambuf_iterator<char>(in), {});
  auto block = [&](const std::string& after) {
    // Finds the phrase, then the first code block after it. The opening fence must be bare,
    // without a language name, and the 4 skips its three backquotes and the line end. The text
    // runs up to the next fence.
    size_t at = guide.find(after);
    EXPECT_NE(at, std::string::npos) << after;
    size_t start = guide.find("```\n", at) + 4, end = guide.find("```", start);
    std::string text = guide.substr(start, end - start), crlf;
    // The guide's lines end in LF, while the exercise files are written here with CR LF.
    for (char c : text) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
    return crlf;
  };
  e2e::TempDir dir;
  // The help file takes the exercise file's name and stands beside it; otherwise verifie would
  // report it missing and the output would not be empty.
  dir.Write("mesures.fac", block("Exemple, `mesures.fac`"));
  dir.Write("mesures.hlp", block("par une ligne qui commence par `#`"));
  dir.Write("MASERIE.DAT", block("Exemple, `MASERIE.DAT`"));
  e2e::RunResult r = Verifie(dir.path(), {"mesures.fac", "MASERIE.DAT"});
  EXPECT_EQ(r.exitCode, 0) << r.out << r.err;
  EXPECT_EQ(r.out, "");
}

TEST(Verifie, WithTheClassOptionANameIsTheTeachersFileAndItsPicturesAreFoundAsFractionFindsThem) {
  e2e::TempDir dir;
  fs::create_directories(dir / "classe/Exercices");
  fs::create_directories(dir / "ailleurs");
  dir.Write("classe/Exercices/MASERIE.DAT", Crlf({"F=mien.pcx", "N=1", "D=2", "F=f01.pcx", "N=1", "D=2"}));
  dir.Write("classe/Exercices/mien.pcx", Pcx16(176, 169, true));
  const std::vector<std::string> env{"EXERCICES_CLASSE=" + (dir / "classe").string()};
  e2e::RunResult r = e2e::Run(e2e::ProgramPath("verifie"), {"--classe", "MASERIE.DAT"}, dir / "ailleurs", env);
  EXPECT_EQ(r.exitCode, 0) << r.out << r.err;
  EXPECT_EQ(r.out, "");
  // Without it, a name is a file of the current folder, as before.
  r = e2e::Run(e2e::ProgramPath("verifie"), {"MASERIE.DAT"}, dir / "ailleurs", env);
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_EQ(r.out, "MASERIE.DAT:1: fichier introuvable\n");
  // A series elsewhere whose picture is only in the teacher's folder: found with --classe.
  dir.Write("ailleurs/AUTRE.DAT", Crlf({"F=mien.pcx", "N=1", "D=2"}));
  r = e2e::Run(e2e::ProgramPath("verifie"), {"--classe", "./AUTRE.DAT"}, dir / "ailleurs", env);
  EXPECT_EQ(r.out, "") << r.err;
  r = e2e::Run(e2e::ProgramPath("verifie"), {"./AUTRE.DAT"}, dir / "ailleurs", env);
  EXPECT_NE(r.out.find("./AUTRE.DAT:1: image « mien.pcx » introuvable"), std::string::npos) << r.out;
}

TEST(Verifie, UsageAndHelp) {
  e2e::TempDir dir;
  struct Usage {
    std::vector<std::string> args;
    int code;
    std::string text;
  } cases[] = {
      {{"--help"}, 0, "Usage : verifie [--apercu DOSSIER] FICHIER..."},
      {{}, 2, "aucun fichier à vérifier"},
      {{"--apercu"}, 2, "verifie : --apercu : il manque le nom du dossier où écrire les aperçus (par exemple --apercu apercus).\n"},
      {{"--apercu=", "x.fac"}, 2, "verifie : --apercu : il manque le nom du dossier"},
      {{"--apercu", "--tirages", "3", "x.fac"}, 2, "verifie : --apercu : il manque le nom du dossier"},
      {{"--tout", "x.fac"}, 2, "paramètre incompris : « --tout »"},
      {{"--tirages", "3", "x.fac"}, 2, "--tirages va avec --apercu DOSSIER"},
      {{"--apercu", "a", "--tirages", "0", "x.fac"}, 2, "--tirages demande un nombre de plateaux de 1 à 20 (« 0 »)"},
      {{"--apercu", "a", "--tirages"}, 2, "verifie : --tirages : il manque le nombre de plateaux, de 1 à 20 (par exemple --tirages 5).\n"},
      {{"--apercu", "a", "--tirages", "--classe", "x.fac"}, 2, "verifie : --tirages : il manque le nombre de plateaux"},
  };
  for (const Usage& u : cases) {
    e2e::RunResult r = Verifie(dir.path(), u.args);
    EXPECT_EQ(r.exitCode, u.code);
    EXPECT_NE((r.out + r.err).find(u.text), std::string::npos) << r.out << r.err;
  }
}

TEST(Verifie, ThePreviewIsDrawnByThePrograms) {
  e2e::TempDir dir;
  dir.Write("tables.fac", Crlf(TenPairs()));
  dir.Write("tables.hlp", kHelp);
  dir.Write("serie.dat", Crlf({"F=f01.pcx", "Q=Quelle fraction ?", "N=1", "D=2", "F=f04.pcx",
                               "Q=Et celle-ci ?", "N=3", "D=4"}));
  e2e::RunResult r = Verifie(dir.path(), {"--apercu", "apercu", "tables.fac", "serie.dat"});
  ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
  std::vector<std::string> made;
  for (const auto& e : fs::directory_iterator(dir / "apercu")) made.push_back(e.path().filename());
  std::sort(made.begin(), made.end());
  EXPECT_EQ(made, (std::vector<std::string>{"serie-01.png", "serie-02.png", "tables-aide-1.png", "tables.png"}))
      << "nothing left of the scratch class";
  for (const std::string& name : made) {
    e2e::Screenshot image;
    ASSERT_TRUE(e2e::ReadPng(dir / "apercu" / name, image)) << name;
    EXPECT_EQ(image.width, 640);
    EXPECT_EQ(image.height, 480);
  }
  // The board: the light red work area with its 20 cards, white and yellow.
  e2e::Screenshot board;
  ASSERT_TRUE(e2e::ReadPng(dir / "apercu/tables.png", board));
  EXPECT_GT(board.Count(15, 0, 0, 639, 429), 10 * 20 * 20);
  EXPECT_GT(board.Count(14, 0, 0, 639, 429), 10 * 20 * 20);
  // Each exercise on its own screen: the two screens differ.
  e2e::Screenshot first, second;
  ASSERT_TRUE(e2e::ReadPng(dir / "apercu/serie-01.png", first));
  ASSERT_TRUE(e2e::ReadPng(dir / "apercu/serie-02.png", second));
  EXPECT_NE(first.pixels, second.pixels);
}

// More draws, each page of the help as the viewer shows it.
TEST(Verifie, ThePreviewShowsSeveralDrawsAndTheHelpPages) {
  e2e::TempDir dir;
  std::vector<std::string> pairs;
  for (int i = 1; i <= 15; ++i)
    pairs = pairs + std::vector<std::string>{"{#" + std::to_string(i), std::to_string(i) + "x2", std::to_string(2 * i)};
  // A name of no bundled help: the pages can only be the file's own, found beside it.
  dir.Write("mestable.fac", Crlf(pairs));
  dir.Write("mestable.hlp", Crlf({"Relie chaque calcul", "#", "à son résultat.", "#"}));
  e2e::RunResult r = Verifie(dir.path(), {"--apercu", "apercu", "--tirages", "3", "mestable.fac"});
  ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
  std::vector<std::string> made;
  for (const auto& e : fs::directory_iterator(dir / "apercu")) made.push_back(e.path().filename());
  std::sort(made.begin(), made.end());
  EXPECT_EQ(made, (std::vector<std::string>{"mestable-aide-1.png", "mestable-aide-2.png",
                                            "mestable-tirage-2.png", "mestable-tirage-3.png",
                                            "mestable.png"}));
  std::vector<e2e::Screenshot> shots(made.size());
  for (size_t i = 0; i < made.size(); ++i) ASSERT_TRUE(e2e::ReadPng(dir / "apercu" / made[i], shots[i])) << made[i];
  // Three draws, three boards; two pages, two screens.
  EXPECT_NE(shots[4].pixels, shots[2].pixels);
  EXPECT_NE(shots[2].pixels, shots[3].pixels);
  EXPECT_NE(shots[0].pixels, shots[1].pixels);
  EXPECT_NE(shots[0].pixels, shots[4].pixels);
}

}  // namespace
