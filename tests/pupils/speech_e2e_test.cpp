// What a pupil hears, from outside the programs: the headless host writes each text said
// (--parole) and records the sound (--audio), for each kind of screen.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/e2e.h"

namespace {

namespace fs = std::filesystem;

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> out;
  size_t at = 0;
  for (size_t end; (end = text.find('\n', at)) != std::string::npos; at = end + 1)
    out.push_back(text.substr(at, end - at));
  return out;
}

const std::string kRegister =
    "type PAUL\nkey Enter\nwait 5\nkey Enter\nwait 5\ntype Dupré\nkey Tab\ntype Léa\nkey Tab\n"
    "type CE2\nkey Enter\nwait 5\n";

struct Wav {
  bool ok = false;
  uint32_t rate = 0, samples = 0;
  int peak = 0;
};
Wav ReadWav(const std::string& bytes) {
  Wav w;
  auto u32 = [&](size_t at) {
    return uint32_t(uint8_t(bytes[at])) | uint32_t(uint8_t(bytes[at + 1])) << 8 |
           uint32_t(uint8_t(bytes[at + 2])) << 16 | uint32_t(uint8_t(bytes[at + 3])) << 24;
  };
  if (bytes.size() < 44 || bytes.compare(0, 4, "RIFF") != 0 || bytes.compare(8, 4, "WAVE") != 0)
    return w;
  w.rate = u32(24);
  w.samples = u32(40) / 2;
  w.ok = u32(4) == bytes.size() - 8 && u32(40) == bytes.size() - 44;
  for (size_t i = 44; i + 1 < bytes.size(); i += 2) {
    int v = int16_t(uint16_t(uint8_t(bytes[i]) | uint8_t(bytes[i + 1]) << 8));
    w.peak = std::max(w.peak, v < 0 ? -v : v);
  }
  return w;
}

TEST(ReadAloud, TrialienSaysItsPromptsItsExplanationAndTheCardUnderThePointer) {
  e2e::TempDir dir;
  e2e::RunScript("trialien", kRegister + "dump board.json\n", dir, {"tables", "NOUVEAU"});
  e2e::Dump board;
  ASSERT_TRUE(e2e::ReadDump(dir / "board.json", board));
  fs::remove(dir / "PAUL.sco");
  fs::remove(dir / "PAUL.jnl");
  const e2e::DumpView* check = board.Find("ColourButton", "Vérifier");
  const e2e::DumpView* card = nullptr;
  for (const auto& v : board.views)
    if (v.tag == "TRIALIEN" && v.text.find('x') != std::string::npos) card = card ? card : &v;
  ASSERT_TRUE(check && card);
  std::string multiplied = card->text;  // "4x6": said as a product
  std::string script = kRegister + "move " + std::to_string(card->x + 3) + " " +
                       std::to_string(card->y + 3) + "\nkey F12\nclick " +
                       std::to_string(check->x + 5) + " " + std::to_string(check->y + 5) +
                       "\nwait 5\nmove 600 5\nkey F12\nkey Enter\nwait 5\n";
  e2e::RunResult r = e2e::RunScript("trialien", script, dir,
                                    {"--voix", "--sons", "--parole=lu.txt", "tables", "NOUVEAU"});
  EXPECT_EQ(r.exitCode, 3) << r.err;
  std::string product = multiplied.substr(0, multiplied.find('x')) + " fois ";
  std::vector<std::string> said = Lines(dir.Read("lu.txt"));
  ASSERT_EQ(said.size(), 7u) << dir.Read("lu.txt");
  EXPECT_EQ(said[0], "Entre ton code :");
  EXPECT_EQ(said[1], "Code paul inconnu! Inscrire ?");
  EXPECT_EQ(said[2], "Inscription. Nom. Prénom. Classe.");
  EXPECT_NE(said[3].find(" fois "), std::string::npos) << "the card under the pointer: " << said[3];
  EXPECT_EQ(said[4], "[son : faux]");
  EXPECT_EQ(said[5], "Il y a vingt éléments isolés.");
  EXPECT_EQ(said[6], said[5]) << "nothing under the pointer: the last text again";
}

TEST(ReadAloud, FractionSaysTheQuestionAndTheVerdictsAndRecordsThem) {
  e2e::TempDir dir;
  std::string wrong = "type 7\nkey Tab\ntype 9\nkey Enter\nwait 5\n";
  std::string again = "key Enter\nwait 5\nkey Backspace\nkey Up\nkey Backspace\n";
  e2e::RunResult r = e2e::RunScript(
      "fraction", kRegister + wrong + again + wrong + again + wrong, dir,
      {"--voix", "--sons", "--parole=lu.txt", "--audio=lu.wav"});
  EXPECT_EQ(r.exitCode, 3) << r.err;
  std::vector<std::string> said = Lines(dir.Read("lu.txt"));
  std::vector<std::string> expected{"Entre ton code :",
                                    "Code paul inconnu! Inscrire ?",
                                    "Inscription. Nom. Prénom. Classe.",
                                    "Quelle fraction du disque est coloriée ?",
                                    "[son : faux]",
                                    "Tu as tort. Essaie encore.",
                                    "[son : faux]",
                                    "Tu as tort. Essaie encore.",
                                    "[son : faux]",
                                    "Tu t'es trompé."};
  EXPECT_EQ(said, expected);
  Wav wav = ReadWav(dir.Read("lu.wav"));
  ASSERT_TRUE(wav.ok) << "a whole WAV file, its lengths right";
  EXPECT_EQ(wav.rate, 22050u);
  // Seven texts at a child's pace and three cues: several seconds, and heard.
  EXPECT_GT(wav.samples, 22050u * 5);
  EXPECT_GT(wav.peak, 3000);
  EXPECT_LT(wav.peak, 32767) << "never clipped";
}

TEST(ReadAloud, TheEndOfASeriesHasItsSoundAndTheResultIsSaid) {
  e2e::TempDir dir;
  // A series of one exercise: the right answer ends it. Series are named from the
  // program's folder.
  dir.Write("UNE.DAT", "F=f01.pcx\nQ=Quelle fraction\nQ=est coloriée ?\nN=1\nD=2\n");
  fs::copy_file(e2e::ProgramPath("f01.pcx"), dir / "f01.pcx");
  e2e::RunResult r = e2e::RunScript(
      "fraction", kRegister + "type 1\nkey Tab\ntype 2\nkey Enter\nwait 5\nkey Enter\nwait 5\n",
      dir, {"--voix", "--sons", "--parole=lu.txt", fs::relative(dir / "UNE.DAT", e2e::ProgramPath("fraction").parent_path()).string(), "NOUVEAU"});
  std::vector<std::string> said = Lines(dir.Read("lu.txt"));
  ASSERT_GE(said.size(), 6u) << dir.Read("lu.txt") << r.err;
  EXPECT_EQ(said[3], "Quelle fraction est coloriée ?");
  EXPECT_EQ(said[4], "[son : juste]");
  EXPECT_EQ(said[5], "[son : fin]");
  EXPECT_EQ(said[6], "Exercice réussi à cent pour cent");
}

TEST(ReadAloud, AHelpPageAndTheScoresAreReadWhenTheirWindowOpens) {
  e2e::TempDir dir;
  e2e::RunScript("trialien", kRegister + "key F1\nwait 5\nkey Esc\nwait 5\nkey Alt-I\nwait 5\n", dir,
                 {"--voix", "--parole=lu.txt", "tables", "NOUVEAU"});
  std::vector<std::string> said = Lines(dir.Read("lu.txt"));
  ASSERT_EQ(said.size(), 5u) << dir.Read("lu.txt");
  EXPECT_EQ(said[3].rfind("tables de multiplication Relie chaque multiplication à son résultat. "
                          "Le signe x veut dire fois : sept fois six se lit sept fois six.",
                          0),
            0u)
      << said[3];
  EXPECT_EQ(said[4], "Dupré Léa cé eu deux") << "a score page without results: the name alone";
}

TEST(ReadAloud, NothingStartsWhenNoOptionAsksForIt) {
  e2e::TempDir dir;
  // --audio and --parole alone say where to record, not that anything is heard.
  e2e::RunResult r = e2e::RunScript("trialien", kRegister + "key F12\n", dir,
                                    {"--parole=lu.txt", "--audio=lu.wav", "tables", "NOUVEAU"});
  EXPECT_EQ(r.exitCode, 3) << r.err;
  EXPECT_FALSE(fs::exists(dir / "lu.txt"));
  EXPECT_FALSE(fs::exists(dir / "lu.wav"));
  // Sounds only: the cues are recorded, no text is said.
  e2e::TempDir other;
  r = e2e::RunScript("trialien", kRegister + "click 40 441\nwait 5\n", other,
                     {"--sons", "--parole=lu.txt", "--audio=lu.wav", "tables", "NOUVEAU"});
  EXPECT_EQ(other.Read("lu.txt"), "[son : faux]\n");
  Wav wav = ReadWav(other.Read("lu.wav"));
  EXPECT_TRUE(wav.ok);
  EXPECT_GT(wav.samples, 22050u / 4);
  EXPECT_LT(wav.samples, 22050u);
}

}  // namespace
