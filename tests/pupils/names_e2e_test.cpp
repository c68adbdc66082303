// Names in capitals with their accents (--accents): only what is shown changes, never
// what is stored.
#include <gtest/gtest.h>

#include <string>

#include "tests/support/e2e.h"

namespace {

TEST(AccentedNames, ShownWithTheirCapitalsAndStoredAsTyped) {
  const std::string script =
      "type PAUL\nkey Enter\nwait 5\nkey Enter\nwait 5\ntype Dupré\nkey Tab\ntype Léa\nkey Tab\n"
      "type ce1\nkey Enter\nwait 5\ndump d.json\n";
  e2e::TempDir plain, accented;
  e2e::RunScript("trialien", script, plain, {"tables", "NOUVEAU"});
  e2e::RunScript("trialien", script, accented, {"--accents", "tables", "NOUVEAU"});
  e2e::Dump a, b;
  ASSERT_TRUE(e2e::ReadDump(plain / "d.json", a));
  ASSERT_TRUE(e2e::ReadDump(accented / "d.json", b));
  EXPECT_EQ(a.views[0].text, "DUPRé LéA ce1");
  EXPECT_EQ(b.views[0].text, "DUPRÉ LÉA ce1");
  std::string stored = plain.Read("PAUL.sco");
  EXPECT_EQ(accented.Read("PAUL.sco"), stored);
  EXPECT_NE(stored.find("Dupr\x82"), std::string::npos) << "the surname as typed";
}

}  // namespace
