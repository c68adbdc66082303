// The colour modes measured where pupils look: screenshots of the real programs in each
// mode, the colours of text and background (or link and card) read from the picture's
// own palette, their contrast and their difference under simulated colour blindness.
// SUITE_SHOTS_DIR, when set, keeps the screenshots there for a person to look at.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "tests/pupils/colour_figures.h"
#include "tests/support/e2e.h"

namespace {

namespace fs = std::filesystem;
using figures::Vision;

struct Spot {
  int x, y;
};
Spot Centre(const e2e::DumpView& v) { return {v.x + v.w / 2, v.y + v.h / 2}; }

// Two colour numbers side by side on a screen, found in a rectangle of it.
struct Pair {
  std::string what;
  uint8_t front, back;
  int x1, y1, x2, y2;
  bool text;  // text (4.5:1 asked) or a link against what it crosses (3:1)
};

struct Measured {
  std::string what;
  bool text;
  double contrast;
  double deltaE[4];
};

void Keep(const fs::path& shot, const std::string& name) {
  const char* dir = std::getenv("SUITE_SHOTS_DIR");
  if (dir && *dir) fs::copy_file(shot, fs::path(dir) / name, fs::copy_options::overwrite_existing);
}

std::vector<Measured> Measure(const fs::path& shot, const std::vector<Pair>& pairs) {
  e2e::Screenshot image;
  EXPECT_TRUE(e2e::ReadPng(shot, image)) << shot;
  std::vector<Measured> out;
  if (image.palette.size() < 16) return out;
  for (const Pair& p : pairs) {
    // The pair must really be on the screen, or the figures would say nothing.
    EXPECT_GT(image.Count(p.front, p.x1, p.y1, p.x2, p.y2), 0) << p.what << " in " << shot;
    EXPECT_GT(image.Count(p.back, p.x1, p.y1, p.x2, p.y2), 0) << p.what << " in " << shot;
    uint32_t a = image.palette[p.front] & 0xFFFFFF, b = image.palette[p.back] & 0xFFFFFF;
    Measured m{p.what, p.text, figures::Contrast(a, b), {}};
    for (Vision v : figures::kVisions) m.deltaE[int(v)] = figures::DeltaE(a, b, v);
    out.push_back(m);
  }
  return out;
}

// The matching board with links drawn (over the board, a white card, a yellow card) and
// the pairs read from it.
std::vector<Measured> TrialienFigures(const std::string& mode) {
  e2e::TempDir dir;
  const std::string start =
      "type PAUL\nkey Enter\nwait 5\nkey Enter\nwait 5\ntype Dupré\nkey Tab\ntype Léa\nkey Tab\n"
      "type CE2\nkey Enter\nwait 5\n";
  std::vector<std::string> args{"--couleurs=" + mode, "tables", "NOUVEAU"};
  e2e::RunScript("trialien", start + "dump board.json\n", dir, args);
  e2e::Dump board;
  EXPECT_TRUE(e2e::ReadDump(dir / "board.json", board));
  fs::remove(dir / "PAUL.sco");
  fs::remove(dir / "PAUL.jnl");
  std::vector<const e2e::DumpView*> cards;
  for (const auto& v : board.views)
    if (v.tag == "TRIALIEN") cards.push_back(&v);
  const e2e::DumpView* lier = board.Find("RadioButton", "Lier");
  const e2e::DumpView* check = board.Find("ColourButton", "Vérifier");
  EXPECT_EQ(cards.size(), 20u);
  if (cards.size() != 20 || !lier || !check) return {};
  // Left and right elements alternate: each left card followed by its answer.
  std::string script = start + "click " + std::to_string(lier->x + 6) + " " +
                       std::to_string(lier->y + 6) + "\nwait 5\n";
  for (size_t i = 0; i < cards.size(); i += 2) {
    Spot a = Centre(*cards[i]), b = Centre(*cards[i + 1]);
    script += "drag " + std::to_string(a.x) + " " + std::to_string(a.y) + " " +
              std::to_string(b.x) + " " + std::to_string(b.y) + "\nwait 5\n";
  }
  script += "screenshot links.png\n";
  e2e::RunScript("trialien", script, dir, args);
  Keep(dir / "links.png", "trialien-" + mode + ".png");

  e2e::Screenshot image;
  EXPECT_TRUE(e2e::ReadPng(dir / "links.png", image));
  std::vector<Pair> pairs{{"« Vérifier » (noir sur bleu)", 0, 1, check->x, check->y,
                           check->x + check->w - 1, check->y + check->h - 1, true}};
  // The first link whose middle lies on the board alone.
  for (size_t i = 0; i < cards.size() && image.width > 0; i += 2) {
    Spot a = Centre(*cards[i]), b = Centre(*cards[i + 1]);
    Spot m{(a.x + b.x) / 2, (a.y + b.y) / 2};
    if (image.Count(2, m.x - 3, m.y - 3, m.x + 3, m.y + 3) > 0 &&
        image.Count(12, m.x - 3, m.y - 3, m.x + 3, m.y + 3) > 0) {
      pairs.push_back({"lien sur le plateau", 2, 12, m.x - 3, m.y - 3, m.x + 3, m.y + 3, false});
      break;
    }
  }
  EXPECT_EQ(pairs.size(), 2u) << "no link crosses the board alone";
  const e2e::DumpView& white = *cards[0];
  const e2e::DumpView& yellow = *cards[1];
  pairs.push_back({"lien sur une étiquette blanche", 1, 15, white.x, white.y,
                   white.x + white.w - 1, white.y + white.h - 1, false});
  pairs.push_back({"lien sur une étiquette jaune", 0, 14, yellow.x, yellow.y,
                   yellow.x + yellow.w - 1, yellow.y + yellow.h - 1, false});
  // White cards against yellow ones: the whole board holds both.
  pairs.push_back({"étiquette blanche / jaune", 15, 14, 0, 0, 639, 427, false});
  return Measure(dir / "links.png", pairs);
}

// fraction: the title, the code prompt, a question, the answer box after a last wrong
// answer.
std::vector<Measured> FractionFigures(const std::string& mode) {
  e2e::TempDir dir;
  std::string wrong = "type 7\nkey Tab\ntype 9\nkey Enter\nwait 5\n";
  std::string again = "key Enter\nwait 5\nkey Backspace\nkey Up\nkey Backspace\n";
  std::string script =
      "wait 5\nscreenshot code.png\ndump code.json\ntype PAUL\nkey Enter\nwait 5\nkey Enter\n"
      "wait 5\ntype Martin\nkey Tab\ntype Paul\nkey Tab\ntype CE2\nkey Enter\nwait 5\n"
      "screenshot question.png\ndump question.json\n" +
      wrong + again + wrong + again + wrong + "screenshot wrong.png\ndump wrong.json\n";
  e2e::RunScript("fraction", script, dir, {"--couleurs=" + mode});
  Keep(dir / "question.png", "fraction-" + mode + ".png");
  Keep(dir / "wrong.png", "fraction-trompe-" + mode + ".png");
  e2e::Dump code, question, wrong_;
  EXPECT_TRUE(e2e::ReadDump(dir / "code.json", code));
  EXPECT_TRUE(e2e::ReadDump(dir / "question.json", question));
  EXPECT_TRUE(e2e::ReadDump(dir / "wrong.json", wrong_));
  const e2e::DumpView* exercise = question.Find("ExerciseDialog");
  const e2e::DumpView* answer = wrong_.Find("AnswerBox");
  const e2e::DumpView* codeBox = code.Find("EditLine");
  EXPECT_TRUE(exercise && answer && codeBox);
  if (!exercise || !answer || !codeBox) return {};
  EXPECT_EQ(answer->message, "Tu t'es trompé.");
  // The prompt stands left of the code's line; the question right of the picture.
  std::vector<Measured> out = Measure(
      dir / "code.png",
      {{"« Entre ton code : » (gris foncé sur gris)", 8, 7, codeBox->x - 140, codeBox->y,
        codeBox->x - 4, codeBox->y + codeBox->h - 1, true},
       {"« LES FRACTIONS » (jaune sur cyan)", 14, 3, 170, 8, 470, 50, true}});
  for (const Measured& m :
       Measure(dir / "question.png", {{"question (blanc sur gris)", 15, 7, exercise->x + 215,
                                       exercise->y + 35, exercise->x + 440, exercise->y + 70,
                                       true}}))
    out.push_back(m);
  for (const Measured& m :
       Measure(dir / "wrong.png", {{"« Tu t'es trompé. » (rouge sur gris)", 4, 7, answer->x + 4,
                                    answer->y + 20, answer->x + answer->w - 5,
                                    answer->y + 45, true}}))
    out.push_back(m);
  return out;
}

std::map<std::string, std::vector<Measured>> measured;

const std::vector<Measured>& Figures(const std::string& mode) {
  auto found = measured.find(mode);
  if (found != measured.end()) return found->second;
  std::vector<Measured> all = TrialienFigures(mode);
  for (const Measured& m : FractionFigures(mode)) all.push_back(m);
  std::printf("\n| %s | contraste | ΔE normal | deutéranopie | protanopie | tritanopie |\n"
              "|---|---|---|---|---|---|\n",
              mode.c_str());
  for (const Measured& m : all)
    std::printf("| %s | %.2f:1 | %.0f | %.0f | %.0f | %.0f |\n", m.what.c_str(), m.contrast,
                m.deltaE[0], m.deltaE[1], m.deltaE[2], m.deltaE[3]);
  return measured[mode] = all;
}

const Measured* Find(const std::vector<Measured>& all, const std::string& start) {
  for (const Measured& m : all)
    if (m.what.rfind(start, 0) == 0) return &m;
  ADD_FAILURE() << "not measured: " << start;
  return nullptr;
}

TEST(ColourModes, StandardShowsTheColoursAsTheyAre) {
  // The faults as pupils met them: these figures are what the standard screen gives.
  const auto& all = Figures("standard");
  ASSERT_EQ(all.size(), 9u);
  struct Expected {
    const char* what;
    double contrast;
  } expected[] = {{"« Vérifier »", 1.58},       {"lien sur le plateau", 1.01},
                  {"« Entre ton code", 3.21},  {"« LES FRACTIONS", 2.69},
                  {"question", 2.32},          {"« Tu t'es trompé", 3.34}};
  for (const auto& e : expected) {
    if (const Measured* m = Find(all, e.what)) {
      EXPECT_NEAR(m->contrast, e.contrast, 0.01) << e.what;
    }
  }
  if (const Measured* m = Find(all, "lien sur le plateau")) {
    EXPECT_LT(m->deltaE[int(Vision::kDeuteranopia)], 20);
  }
  if (const Measured* m = Find(all, "étiquette blanche")) {
    EXPECT_LT(m->deltaE[int(Vision::kTritanopia)], 20);
  }
}

TEST(ColourModes, ContrastReadsEveryTextAndEveryLink) {
  const auto& all = Figures("contraste");
  ASSERT_EQ(all.size(), 9u);
  for (const Measured& m : all) {
    if (m.what.rfind("étiquette", 0) == 0) continue;  // two backgrounds, no text between them
    EXPECT_GE(m.contrast, m.text ? 4.5 : 3.0) << m.what;
  }
}

TEST(ColourModes, ColourBlindKeepsLinksAndCardsApartAndTextsReadable) {
  const auto& all = Figures("daltonien");
  ASSERT_EQ(all.size(), 9u);
  for (const Measured& m : all) {
    if (m.text) {
      EXPECT_GE(m.contrast, 4.5) << m.what;
      continue;
    }
    for (Vision v : figures::kVisions)
      EXPECT_GE(m.deltaE[int(v)], 40) << m.what << ", " << figures::VisionName(v);
  }
}

TEST(ColourModes, AModeChangesOnlyThePaletteOfAScreenshot) {
  // The same run in each mode: the same pixels (colour numbers) and the same dump.
  std::map<std::string, e2e::Screenshot> shots;
  std::map<std::string, std::string> dumps;
  for (const std::string mode : {"", "standard", "contraste", "daltonien"}) {
    e2e::TempDir dir;
    std::vector<std::string> args{"tables", "NOUVEAU"};
    if (!mode.empty()) args.insert(args.begin(), "--couleurs=" + mode);
    e2e::RunScript("trialien", "type PAUL\nkey Enter\nwait 5\nscreenshot s.png\ndump d.json\n",
                   dir, args);
    ASSERT_TRUE(e2e::ReadPng(dir / "s.png", shots[mode])) << mode;
    dumps[mode] = dir.Read("d.json");
    if (mode == "standard") {
      EXPECT_EQ(dir.Read("s.png"), dumps["png"]) << "standard is the screen as it was";
    }
    if (mode.empty()) dumps["png"] = dir.Read("s.png");
  }
  for (const auto& [mode, shot] : shots) {
    EXPECT_EQ(shot.pixels, shots[""].pixels) << mode;
    EXPECT_EQ(dumps[mode], dumps[""]) << mode;
  }
  EXPECT_NE(shots["contraste"].palette, shots[""].palette);
  EXPECT_NE(shots["daltonien"].palette, shots[""].palette);
}

}  // namespace
