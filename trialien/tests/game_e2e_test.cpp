// Whole games of trialien on the bundled exercises, played headless as a pupil plays them:
// the cards are found in the view dump by what they show and linked by dragging between
// them with "Lier".
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "tests/support/e2e.h"
#include "tests/support/score_bytes.h"
#include "toolkit/shell/tests/program_e2e.h"

namespace {

using test_support::RecordBytes;

namespace fs = std::filesystem;

struct Spot {
  int x, y;
};
Spot Centre(const e2e::DumpView& v) { return {v.x + v.w / 2, v.y + v.h / 2}; }

std::string Click(Spot s) { return "click " + std::to_string(s.x) + " " + std::to_string(s.y) + "\nwait 5\n"; }
std::string Drag(Spot a, Spot b) {
  return "drag " + std::to_string(a.x) + " " + std::to_string(a.y) + " " + std::to_string(b.x) +
         " " + std::to_string(b.y) + "\nwait 5\n";
}

// The answer sheet: each left element's right element, read from the exercise beside the
// program (blanks do not count; comments and empty lines are skipped).
std::map<std::string, std::string> AnswerSheet(const std::string& exercise) {
  std::ifstream in(e2e::ProgramPath(exercise + ".fac"));
  EXPECT_TRUE(in) << exercise;
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) {
    std::string kept;
    for (char c : line)
      if (c != ' ' && c != '\r') kept += c;
    if (kept.empty() || (kept[0] == '{' && (kept.size() < 2 || kept[1] != '#'))) continue;
    lines.push_back(kept);
  }
  std::map<std::string, std::string> sheet;
  for (size_t i = 0; i + 2 < lines.size(); i += 3) sheet[lines[i + 1]] = lines[i + 2];
  return sheet;
}

struct Board {
  std::vector<const e2e::DumpView*> cards;  // in board order
  const e2e::DumpView* Card(const std::string& text) const {
    for (const auto* c : cards)
      if (c->text == text) return c;
    return nullptr;
  }
};
Board BoardOf(const e2e::Dump& d) {
  Board b;
  for (const auto& v : d.views)
    if (v.tag == "TRIALIEN") b.cards.push_back(&v);
  return b;
}

// A game in a fresh directory: the script so far is replayed from the start at every run,
// and what the program shows is read from a dump at its end.
class Game {
 public:
  Game(std::vector<std::string> args, int seed = 1) : args_(std::move(args)), seed_(seed) {}

  e2e::RunResult Play(const std::string& script) {
    e2e::TempDir* dir = Fresh();
    return e2e::RunScript("trialien", script, *dir, args_, seed_);
  }
  // The dump after the script, the program still running.
  e2e::Dump ShownAfter(const std::string& script) {
    e2e::RunResult r = Play(script + "dump shown.json\n");
    EXPECT_EQ(r.exitCode, 3) << "the program ended before the script:\n" << script << r.err;
    e2e::Dump d;
    EXPECT_TRUE(e2e::ReadDump(dir_->path() / "shown.json", d)) << r.err;
    return d;
  }
  void Give(const std::string& name, const std::string& bytes) { files_[name] = bytes; }
  std::string Read(const std::string& name) const { return dir_->Read(name); }
  bool Has(const std::string& name) const { return fs::exists(dir_->path() / name); }
  fs::path Path(const std::string& name) const { return dir_->path() / name; }
  e2e::Dump DumpFile(const std::string& name) const {
    e2e::Dump d;
    EXPECT_TRUE(e2e::ReadDump(dir_->path() / name, d)) << name;
    return d;
  }

 private:
  e2e::TempDir* Fresh() {
    dir_ = std::make_unique<e2e::TempDir>();
    for (const auto& [name, bytes] : files_) dir_->Write(name, bytes);
    return dir_.get();
  }

  std::vector<std::string> args_;
  int seed_;
  std::map<std::string, std::string> files_;
  std::unique_ptr<e2e::TempDir> dir_;
};

std::string ClickOn(const e2e::Dump& d, const std::string& type, const std::string& text) {
  const e2e::DumpView* v = d.Find(type, text);
  EXPECT_NE(v, nullptr) << type << " " << text;
  return v ? Click(Centre(*v)) : "";
}
// A radio button is clicked on its circle, 6 pixels into it.
std::string Tool(const e2e::Dump& d, const std::string& label) {
  const e2e::DumpView* v = d.Find("RadioButton", label);
  EXPECT_NE(v, nullptr) << label;
  return v ? Click({v->x + 6, v->y + 6}) : "";
}

// Links every pair of the board but the listed left elements, centre to centre.
std::string LinkPairs(const Board& board, const std::map<std::string, std::string>& sheet,
                      const std::vector<std::string>& except = {}) {
  std::string script;
  for (const auto* c : board.cards) {
    auto answer = sheet.find(c->text);
    if (answer == sheet.end()) continue;
    if (std::find(except.begin(), except.end(), c->text) != except.end()) continue;
    const e2e::DumpView* right = board.Card(answer->second);
    EXPECT_NE(right, nullptr) << answer->second;
    if (right) script += Drag(Centre(*c), Centre(*right));
  }
  return script;
}

const std::string kPaulHeader = shell_e2e::PupilFile("Martin", "Paul", "CE2");

// Every line of the file selector's list in list order, paged through: the list shows 20
// lines at a time and the box holds more exercises than that.
std::vector<std::string> SelectorLines(Game& game) {
  std::string script;
  for (int page = 0; page < 4; ++page)
    script += "dump page" + std::to_string(page) + ".json\nkey PgDn\nwait 1\n";
  game.Play(script);
  std::vector<std::string> lines;
  for (int page = 0; page < 4; ++page) {
    e2e::Dump d = game.DumpFile("page" + std::to_string(page) + ".json");
    const e2e::DumpView* list = d.Find("FileList");
    EXPECT_NE(list, nullptr);
    if (!list) break;
    for (const std::string& line : list->lines)
      if (std::find(lines.begin(), lines.end(), line) == lines.end()) lines.push_back(line);
  }
  return lines;
}

TEST(TrialienGame, RegisteredPupilLinksEveryPairAndScoresAHundred) {
  Game game({});
  // No exercise named: the file selector lists the bundled exercises.
  e2e::Dump selector = game.ShownAfter("");
  const e2e::DumpView* list = selector.Find("FileList");
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(selector.Find("FileWindow")->title, "FICHIERS");
  const std::vector<std::string> lines = SelectorLines(game);
  int index = -1;
  for (const char* name : {"addition.fac", "doubles.fac", "fracdec.fac", "heures.fac",
                           "lettres.fac", "tables.fac"}) {
    bool listed = false;
    for (size_t i = 0; i < lines.size(); ++i)
      if (lines[i].rfind(name, 0) == 0) {
        listed = true;
        if (std::string(name) == "addition.fac") index = int(i);
      }
    EXPECT_TRUE(listed) << name;
  }
  ASSERT_GE(index, 0);
  std::string script;
  for (int i = 0; i < index; ++i) script += "key Down\n";
  script += "key Enter\nwait 5\n";

  // The pupil's code, unknown: registered. No card before the pupil is known.
  script += "type PAUL\nkey Enter\nwait 5\n";
  EXPECT_TRUE(BoardOf(game.ShownAfter(script)).cards.empty());
  script += "key Enter\nwait 5\ntype Martin\nkey Tab\ntype Paul\nkey Tab\ntype CE2\nkey Enter\nwait 5\n";
  e2e::Dump shown = game.ShownAfter(script);
  EXPECT_EQ(shown.views[0].text, "MARTIN PAUL CE2");
  Board board = BoardOf(shown);
  ASSERT_EQ(board.cards.size(), 20u);
  auto sheet = AnswerSheet("addition");
  // Left and right elements alternate: each left card's answer is on the board.
  for (size_t i = 0; i < board.cards.size(); i += 2) {
    auto answer = sheet.find(board.cards[i]->text);
    ASSERT_NE(answer, sheet.end()) << board.cards[i]->text;
    EXPECT_EQ(board.cards[i + 1]->text, answer->second);
  }
  EXPECT_EQ(shown.Find("RadioButton", "Bouger")->pressed, 1) << "the tool in force is Bouger";

  script += Tool(shown, "Lier") + LinkPairs(board, sheet);
  script += ClickOn(shown, "ColourButton", "Vérifier");
  script += "dump checked.json\nkey Enter\nwait 5\ndump recorded.json\nkey Enter\n";
  e2e::RunResult r = game.Play(script);
  EXPECT_EQ(r.exitCode, 0) << r.err;
  e2e::Dump checked = game.DumpFile("checked.json");
  ASSERT_NE(checked.Find("InfoBox"), nullptr);
  EXPECT_EQ(checked.Find("InfoBox")->message, "c'est réussi!!");
  e2e::Dump recorded = game.DumpFile("recorded.json");
  ASSERT_NE(recorded.Find("InfoBox"), nullptr);
  EXPECT_EQ(recorded.Find("InfoBox")->message, "Exercice réussi à 100 %");
  EXPECT_EQ(game.Read("PAUL.sco"), kPaulHeader + RecordBytes("addition", "TRIALIEN", 1, 100));
}

// Two links between a left card and a right card of other pairs, drawn so that the middle
// of each is a pixel of its line (the grip in the right card moved by one when needed).
struct Crossed {
  std::string script;
  std::vector<Spot> middles;
};
Crossed CrossLink(const Board& board, const std::map<std::string, std::string>& sheet,
                  const e2e::DumpView& leftA, const e2e::DumpView& leftB) {
  Crossed out;
  for (auto [from, toLeft] : {std::pair{&leftA, &leftB}, std::pair{&leftB, &leftA}}) {
    const e2e::DumpView* to = board.Card(sheet.at(toLeft->text));
    Spot a = Centre(*from), b = Centre(*to);
    if ((b.x - a.x) % 2) ++b.x;
    if ((b.y - a.y) % 2) ++b.y;
    out.script += Drag(a, b);
    out.middles.push_back({(a.x + b.x) / 2, (a.y + b.y) / 2});
  }
  return out;
}

TEST(TrialienGame, WrongLinksCostFivePointsAndAreExplained) {
  Game game({"addition", "PAUL"});
  game.Give("PAUL.sco", kPaulHeader);
  e2e::Dump shown = game.ShownAfter("");
  Board board = BoardOf(shown);
  ASSERT_EQ(board.cards.size(), 20u);
  auto sheet = AnswerSheet("addition");
  const e2e::DumpView& first = *board.cards[0];
  const e2e::DumpView& second = *board.cards[2];

  // Pairs 1 and 2 crossed, everything else right.
  std::string script = Tool(shown, "Lier") + LinkPairs(board, sheet, {first.text, second.text});
  Crossed crossed = CrossLink(board, sheet, first, second);
  script += crossed.script + ClickOn(shown, "ColourButton", "Vérifier") + "dump explained.json\n";
  script += "key Enter\nwait 5\n";
  EXPECT_EQ(game.Play(script).exitCode, 3);
  e2e::Dump explained = game.DumpFile("explained.json");
  ASSERT_NE(explained.Find("InfoBox"), nullptr);
  EXPECT_EQ(explained.Find("InfoBox")->lines,
            (std::vector<std::string>{"Il y a 2 liens oubliés.",
                                      "Il y a 2 éléments qui ne font pas partie du bon groupe."}));

  // "Supprimer" on the middle of each wrong link, then the right links and "Vérifier".
  script += Tool(shown, "Supprimer");
  for (Spot m : crossed.middles) script += Click(m);
  script += Tool(shown, "Lier");
  for (const auto* left : {&first, &second})
    script += Drag(Centre(*left), Centre(*board.Card(sheet.at(left->text))));
  script += ClickOn(shown, "ColourButton", "Vérifier");
  script += "dump checked.json\nkey Enter\nwait 5\ndump recorded.json\nkey Enter\n";
  e2e::RunResult r = game.Play(script);
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(game.DumpFile("checked.json").Find("InfoBox")->message, "c'est réussi!!");
  EXPECT_EQ(game.DumpFile("recorded.json").Find("InfoBox")->message, "Exercice réussi à 95 %");
  EXPECT_EQ(game.Read("PAUL.sco"), kPaulHeader + RecordBytes("addition", "TRIALIEN", 1, 95));
}

// A link drawn between two grips whose middle is a pixel of the true line, whatever the
// drawing's rounding: both differences even.
struct LinkShape {
  const char* name;
  Spot a, b;
  bool steep;  // thickened left and right; otherwise above and below (45 degrees too)
  Spot Middle() const { return {(a.x + b.x) / 2, (a.y + b.y) / 2}; }
  // The point `offset` pixels across the line from its middle.
  Spot Across(int offset) const {
    Spot m = Middle();
    return steep ? Spot{m.x + offset, m.y} : Spot{m.x, m.y + offset};
  }
};

bool Inside(const e2e::DumpView& card, Spot p) {
  return p.x >= card.x + 2 && p.x <= card.x + card.w - 3 && p.y >= card.y + 2 &&
         p.y <= card.y + card.h - 3;
}

// The first pair of cards, in board order, between which a link of that kind fits: at
// least 60 pixels long, its middle and 3 pixels across it within the work area.
std::optional<LinkShape> FindShape(const Board& board, const char* kind) {
  auto fits = [](const LinkShape& s) {
    int length = std::max(std::abs(s.b.x - s.a.x), std::abs(s.b.y - s.a.y));
    return length >= 60 && s.Across(-3).y > 3 && s.Across(3).y < 425 && s.Across(-3).x > 3;
  };
  for (const auto* from : board.cards)
    for (const auto* to : board.cards) {
      if (from == to) continue;
      Spot a = Centre(*from);
      std::vector<Spot> grips;
      std::string k = kind;
      if (k == "flat") {
        grips.push_back({to->x + to->w / 2, a.y});
      } else if (k == "steep") {
        grips.push_back(Centre(*to));
      } else {
        for (int d = 60; d < 400; d += 2)
          for (Spot dir : {Spot{1, 1}, Spot{1, -1}, Spot{-1, 1}, Spot{-1, -1}})
            grips.push_back({a.x + dir.x * d, a.y + dir.y * d});
      }
      for (Spot b : grips) {
        if ((b.x - a.x) % 2) ++b.x;
        if ((b.y - a.y) % 2) ++b.y;
        int dx = std::abs(b.x - a.x), dy = std::abs(b.y - a.y);
        bool shaped = k == "flat" ? dy == 0 : k == "steep" ? dy > dx && dx >= 4 : dx == dy;
        LinkShape s{kind, a, b, k == "steep"};
        if (shaped && Inside(*to, b) && fits(s)) return s;
      }
    }
  return std::nullopt;
}

// Ten pairs of short texts, so that the cards leave room between them.
std::string SmallExercise() {
  std::string text = "{ Pour les liens }\n";
  for (int i = 1; i <= 10; ++i) {
    std::string n = std::to_string(i);
    text += "{#" + n + "\nx" + n + "\n" + n + "\n";
  }
  return text;
}

// "Supprimer" takes a link where it is drawn: on its centre line and on the pixel either
// side of it; two pixels beyond the line's thickness it leaves the link. Whether the link
// is still there is read from "Vérifier": 18 isolated elements with it, 20 without.
TEST(TrialienGame, SupprimerTakesALinkOnEveryPixelOfItsLine) {
  Game game({"./liens", "PAUL"}, 3);
  game.Give("PAUL.sco", kPaulHeader);
  game.Give("liens.fac", SmallExercise());
  e2e::Dump shown = game.ShownAfter("");
  Board board = BoardOf(shown);
  ASSERT_EQ(board.cards.size(), 20u);
  std::vector<LinkShape> shapes;
  for (const char* kind : {"flat", "steep", "diagonal"}) {
    std::optional<LinkShape> s = FindShape(board, kind);
    ASSERT_TRUE(s) << "no room for a " << kind << " link on this board";
    shapes.push_back(*s);
  }

  // Each shape in a game of its own: a link that one of them failed to delete must not
  // stand in for another's in the count of isolated elements.
  const std::string check = ClickOn(shown, "ColourButton", "Vérifier");
  auto explanation = [&](const std::string& dump) {
    e2e::Dump d = game.DumpFile(dump);
    const e2e::DumpView* box = d.Find("InfoBox");
    return box ? box->lines : std::vector<std::string>{"(no box)"};
  };
  for (const LinkShape& s : shapes) {
    SCOPED_TRACE(std::string(s.name) + " link from " + std::to_string(s.a.x) + "," +
                 std::to_string(s.a.y) + " to " + std::to_string(s.b.x) + "," +
                 std::to_string(s.b.y));
    std::string link = Tool(shown, "Lier") + Drag(s.a, s.b) + Tool(shown, "Supprimer");
    std::string script = "screenshot bare.png\n" + link + "screenshot linked.png\n";
    for (int offset : {-3, -2, 2, 3}) script += Click(s.Across(offset));
    script += check + "dump kept.json\nkey Enter\nwait 5\n";
    script += Click(s.Across(0)) + check + "dump 0.json\nkey Enter\nwait 5\n";
    for (int offset : {-1, 1}) {
      script += link + Click(s.Across(offset)) + check;
      script += "dump " + std::to_string(offset) + ".json\nkey Enter\nwait 5\n";
    }
    e2e::RunResult r = game.Play(script + "dump end.json\n");
    EXPECT_EQ(r.exitCode, 3) << r.err;
    ASSERT_TRUE(game.Has("end.json")) << "the game ended before the script";

    // The line is where the presses are aimed: 3 pixels across, and nothing beyond.
    e2e::Screenshot bare, linked;
    ASSERT_TRUE(e2e::ReadPng(game.Path("bare.png"), bare));
    ASSERT_TRUE(e2e::ReadPng(game.Path("linked.png"), linked));
    for (int offset = -3; offset <= 3; ++offset) {
      Spot p = s.Across(offset);
      EXPECT_EQ(linked.At(p.x, p.y) != bare.At(p.x, p.y), std::abs(offset) <= 1)
          << "drawn " << offset << " across";
    }
    std::vector<std::string> kept = explanation("kept.json");
    EXPECT_EQ(kept.at(0), "Il y a 18 éléments isolés.") << "presses 2 and 3 pixels across";
    for (int offset : {0, -1, 1}) {
      EXPECT_EQ(explanation(std::to_string(offset) + ".json"),
                std::vector<std::string>{"Il y a 20 éléments isolés."})
          << "a press " << offset << " across";
    }
  }
}

TEST(TrialienGame, NineteenFailedChecksEndWithFivePoints) {
  Game game({"tables", "PAUL"});
  game.Give("PAUL.sco", kPaulHeader);
  std::string script;
  // Enter is the key of "Vérifier"; each explanation is closed with Enter.
  for (int i = 0; i < 18; ++i) script += "key Enter\nwait 5\nkey Enter\nwait 5\n";
  e2e::Dump still = game.ShownAfter(script);
  EXPECT_EQ(still.Find("InfoBox"), nullptr) << "10 points left: the game goes on";
  script += "key Enter\nwait 5\ndump last.json\nkey Enter\nwait 5\ndump ended.json\nkey Enter\nwait 5\n"
            "dump recorded.json\nkey Enter\n";
  e2e::RunResult r = game.Play(script);
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(game.DumpFile("last.json").Find("InfoBox")->message, "Il y a 20 éléments isolés.");
  EXPECT_EQ(game.DumpFile("ended.json").Find("InfoBox")->message, "Trop d'essais, tu recommences.");
  EXPECT_EQ(game.DumpFile("recorded.json").Find("InfoBox")->lines,
            (std::vector<std::string>{"Exercice toujours en cours d'acquisition,",
                                      "tu n'as que  5 %, (il faut 76%)"}));
  EXPECT_EQ(game.Read("PAUL.sco"), kPaulHeader + RecordBytes("tables", "TRIALIEN", 1, 5));
}

// Every way a run can end leaves one entry in the pupil's journal, with each check's
// mistakes by kind and the pairs it found wrong; the score file stays as it always was.
TEST(TrialienGame, EveryEndOfARunIsOneEntryOfTheJournal) {
  Game game({"addition", "PAUL"});
  game.Give("PAUL.sco", kPaulHeader);
  e2e::Dump shown = game.ShownAfter("");
  Board board = BoardOf(shown);
  ASSERT_EQ(board.cards.size(), 20u);
  auto sheet = AnswerSheet("addition");
  const e2e::DumpView& first = *board.cards[0];
  const e2e::DumpView& second = *board.cards[2];
  const std::string crossedPairs = " | " + first.text + " = " + sheet.at(first.text) + " | " +
                                   second.text + " = " + sheet.at(second.text);
  std::string allPairs;
  for (size_t i = 0; i < board.cards.size(); i += 2)
    allPairs += " | " + board.cards[i]->text + " = " + board.cards[i + 1]->text;
  const std::string check = ClickOn(shown, "ColourButton", "Vérifier");
  std::string crossedThenRight = Tool(shown, "Lier") + LinkPairs(board, sheet, {first.text, second.text});
  Crossed crossed = CrossLink(board, sheet, first, second);
  crossedThenRight += crossed.script + check + "key Enter\nwait 5\n" + Tool(shown, "Supprimer");
  for (Spot m : crossed.middles) crossedThenRight += Click(m);
  crossedThenRight += Tool(shown, "Lier");
  for (const auto* left : {&first, &second})
    crossedThenRight += Drag(Centre(*left), Centre(*board.Card(sheet.at(left->text))));
  crossedThenRight += check + "key Enter\nwait 5\nkey Enter\n";
  std::string tooMany;
  for (int i = 0; i < 19; ++i) tooMany += "key Enter\nwait 5\nkey Enter\nwait 5\n";
  tooMany += "key Enter\nwait 5\nkey Enter\n";

  const std::string emptyBoard = "isolés 20, oubliés 0, en trop 0" + allPairs;
  struct Case {
    const char* name;
    std::string script;
    std::string end, saved;
    int score;
    std::vector<std::string> detail;
    std::string scoreFile;
  } cases[] = {
      {"left at once", "key Alt-X\n", "abandon", "-", 0, {}, kPaulHeader},
      {"one check, then left", "key Enter\nwait 5\nkey Enter\nwait 5\nkey Alt-X\n", "abandon", "-", 0,
       {emptyBoard}, kPaulHeader},
      {"two pairs crossed, then put right", crossedThenRight, "réussi", "oui", 95,
       {"isolés 0, oubliés 2, en trop 2" + crossedPairs, "juste"},
       kPaulHeader + RecordBytes("addition", "TRIALIEN", 1, 95)},
      {"nineteen checks", tooMany, "trop d'essais", "oui", 5, std::vector<std::string>(19, emptyBoard),
       kPaulHeader + RecordBytes("addition", "TRIALIEN", 1, 5)},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    e2e::RunResult r = game.Play(k.script);
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(game.Read("PAUL.sco"), k.scoreFile);
    auto journal = shell_e2e::JournalEntries(game.Read("PAUL.jnl"));
    ASSERT_EQ(journal.size(), 1u);
    const tk::JournalEntry& e = journal[0];
    EXPECT_EQ(e.When().substr(0, 14), "2027-01-04T09:");
    EXPECT_EQ(e.When().substr(19), "+01:00");
    EXPECT_EQ(e.machine, "POSTE-TEST");
    EXPECT_EQ(e.program, "TRIALIEN");
    EXPECT_EQ(e.exercise, "addition.fac");
    EXPECT_EQ(e.end, k.end);
    EXPECT_EQ(e.saved, k.saved);
    EXPECT_EQ(e.score, k.score);
    EXPECT_EQ(e.detail, k.detail);
  }
}

TEST(TrialienGame, SeedMakesTheBoardRepeatable) {
  auto boardWith = [](int seed) {
    Game game({"tables", "PAUL"}, seed);
    game.Give("PAUL.sco", kPaulHeader);
    std::vector<std::string> cards;
    const e2e::Dump shown = game.ShownAfter("");  // the board points into it
    for (const auto* c : BoardOf(shown).cards)
      cards.push_back(c->text + "@" + std::to_string(c->x) + "," + std::to_string(c->y));
    return cards;
  };
  std::vector<std::string> first = boardWith(7);
  ASSERT_EQ(first.size(), 20u);
  EXPECT_EQ(boardWith(7), first);
  EXPECT_NE(boardWith(8), first);
}

TEST(TrialienGame, OnTheSmallScreenTheCardsStayInTheWorkArea) {
  for (int seed : {1, 2, 3}) {
    Game game({"/EGA", "lettres", "PAUL"}, seed);
    game.Give("PAUL.sco", kPaulHeader);
    e2e::Dump shown = game.ShownAfter("");
    EXPECT_EQ(shown.height, 350);
    Board board = BoardOf(shown);
    ASSERT_EQ(board.cards.size(), 20u);
    for (const auto* c : board.cards) {
      EXPECT_GE(c->y, 0) << c->text;
      EXPECT_LT(c->y + c->h, 350 - 50) << c->text << ", seed " << seed;
    }
  }
}

// The pupil code alone on the command line is not taken for the exercise: the selector
// opens, and once a file is chosen the known pupil is identified without the code dialog.
TEST(TrialienGame, KnownPupilAloneChoosesTheExerciseThenPlays) {
  Game game({"PAUL"});
  game.Give("PAUL.sco", kPaulHeader);
  e2e::Dump selector = game.ShownAfter("");
  const e2e::DumpView* list = selector.Find("FileList");
  ASSERT_NE(list, nullptr);
  const std::vector<std::string> lines = SelectorLines(game);
  int index = -1;
  for (size_t i = 0; i < lines.size(); ++i)
    if (lines[i].rfind("tables.fac", 0) == 0) index = int(i);
  ASSERT_GE(index, 0);
  std::string script;
  for (int i = 0; i < index; ++i) script += "key Down\n";
  script += "key Enter\nwait 5\n";
  e2e::Dump shown = game.ShownAfter(script);
  EXPECT_EQ(shown.Find("CodeDialog"), nullptr);
  EXPECT_EQ(shown.Find("FileWindow"), nullptr);
  EXPECT_EQ(shown.views[0].text, "MARTIN PAUL CE2");
  Board board = BoardOf(shown);
  ASSERT_EQ(board.cards.size(), 20u);
  auto sheet = AnswerSheet("tables");
  EXPECT_NE(sheet.find(board.cards[0]->text), sheet.end()) << board.cards[0]->text;
}

TEST(TrialienGame, NoExerciseChosenEndsBeforeThePupil) {
  Game game({});
  e2e::RunResult r = game.Play("key Esc\n");
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(r.err.find("script ended"), std::string::npos);
  EXPECT_FALSE(game.Has("PAUL.sco"));
}

TEST(TrialienGame, HelpShowsTheExercisesOwnFile) {
  Game game({"heures", "PAUL"});
  game.Give("PAUL.sco", kPaulHeader);
  std::ifstream in(e2e::ProgramPath("heures.hlp"));
  std::string firstLine;
  while (firstLine.find_first_not_of(' ') == std::string::npos && std::getline(in, firstLine)) {
  }
  firstLine = firstLine.substr(firstLine.find_first_not_of(' '));
  if (!firstLine.empty() && firstLine.back() == '\r') firstLine.pop_back();
  e2e::Dump start = game.ShownAfter("");
  for (std::string how : {std::string("key F1\n"), ClickOn(start, "Button", "Aide")}) {
    SCOPED_TRACE(how);
    e2e::Dump shown = game.ShownAfter(how);
    EXPECT_NE(shown.Find("HelpWindow"), nullptr);
    EXPECT_NE(shown.Find("", firstLine), nullptr) << firstLine;
  }
}

// The work area before the pupil is known: light red under the tiles (whose white lets it
// show), the bevels, the tool strip and the bottom bar; the tiles centred in the area.
TEST(TrialienGame, TheBoardsLook) {
  for (auto [option, height] : {std::pair{"/VGA", 480}, std::pair{"/EGA", 350}}) {
    SCOPED_TRACE(option);
    Game game({"addition", option});
    EXPECT_EQ(game.Play("screenshot look.png\n").exitCode, 3);
    e2e::Screenshot img;
    ASSERT_TRUE(e2e::ReadPng(fs::path(game.Path("look.png")), img));
    ASSERT_EQ(img.height, height);
    // Tiles of 64 x 48: 9 columns from x = 30, rows from y = (height mod 48) / 2.
    int oy = (height % 48) / 2;
    struct Probe {
      const char* what;
      int x, y;
      int colour;
    } probes[] = {
        {"outer edge", 0, 0, 7},
        {"inner edge", 1, 1, 15},
        {"tile's cross", 30 + 13, oy + 12, 4},
        {"tile's cross, last column", 30 + 8 * 64 + 16, oy + 12, 4},
        {"through a tile", 60, oy + 30, 12},
        {"left of the first column", 20, oy + 12, 12},
        {"work area's lower edge", 500, height - 51, 8},
        {"tool strip", 500, height - 40, 13},
        {"bottom bar", 500, height - 13, 7},
    };
    for (const auto& p : probes) EXPECT_EQ(img.At(p.x, p.y), p.colour) << p.what;
  }
}

TEST(TrialienGame, BougerMovesACardToAFreePlace) {
  Game game({"addition", "PAUL"});
  game.Give("PAUL.sco", kPaulHeader);
  e2e::Dump shown = game.ShownAfter("");
  Board board = BoardOf(shown);
  ASSERT_EQ(board.cards.size(), 20u);
  const e2e::DumpView& card = *board.cards[0];
  // A place in the work area, far from where it is, that no other card covers.
  auto free = [&](int x, int y) {
    for (const auto* o : board.cards)
      if (o != &card && x < o->x + o->w && x > o->x - card.w && y < o->y + o->h &&
          y > o->y - card.h)
        return false;
    return std::abs(x - card.x) + std::abs(y - card.y) > 100;
  };
  Spot to{-1, -1};
  for (int y = 1; y + card.h < 430 && to.x < 0; y += 7)
    for (int x = 1; x + card.w < 640 && to.x < 0; x += 7)
      if (free(x, y)) to = {x, y};
  ASSERT_GE(to.x, 0);
  // Steps refused on the way leave the card behind; it lands once its place is free.
  e2e::Dump moved = game.ShownAfter(Drag(Centre(card), {to.x + card.w / 2, to.y + card.h / 2}));
  const e2e::DumpView* now = BoardOf(moved).Card(card.text);
  ASSERT_NE(now, nullptr);
  EXPECT_EQ(now->x, to.x);
  EXPECT_EQ(now->y, to.y);
}

}  // namespace
