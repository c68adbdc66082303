#include "toolkit/shell/pupil_identity.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/platform.h"
#include "platform/text/cp437.h"
#include "toolkit/help/tests/scripted_test.h"

namespace tk {
namespace {

namespace fs = std::filesystem;

TEST(CodeRecordTest, HoldsACountedTextOfEightCharacters) {
  struct Case {
    std::string code, kept;
  } cases[] = {{"", ""}, {"ANNE", "ANNE"}, {"ABCDEFGH", "ABCDEFGH"}, {"ABCDEFGHIJ", "ABCDEFGH"}};
  for (const Case& c : cases) {
    CodeRecord record;
    record.Set(c.code);
    EXPECT_EQ(record.bytes[0], c.kept.size()) << c.code;
    EXPECT_EQ(record.Code(), c.kept) << c.code;
  }
  // A length byte beyond the field is not trusted further than the field.
  CodeRecord wild;
  wild.bytes[0] = 200;
  EXPECT_EQ(wild.Code().size(), 8u);
}

TEST(PupilNameTextTest, NameInCapitalsThenTheClassAsTyped) {
  struct Case {
    std::string surname, firstName, className, shown;
  } cases[] = {
      {"de la Fontaine", std::string("Léa"_cp), "cm2", std::string("DE LA FONTAINE LéA cm2"_cp)},
      {"Dupont", "jean", "CE1", "DUPONT JEAN CE1"},
      {"", "", "", "  "},  // an unreadable file: three empty texts and their blanks
      {std::string("Évrard-ôté"_cp), std::string("çà"_cp), "b", std::string("ÉVRARD-ôTé çà b"_cp)},
  };
  for (const Case& c : cases) {
    PupilHeader pupil;
    pupil.surname = c.surname;
    pupil.firstName = c.firstName;
    pupil.className = c.className;
    EXPECT_EQ(PupilNameText(pupil), c.shown) << c.surname;
  }
}

TEST(PupilNameTextTest, AccentedCapitalsOnlyWhenAskedAndTheNameKeptAsTyped) {
  struct Case {
    std::string surname, firstName, className, shown;
  } cases[] = {
      {"Dupré", "Léa", "ce1", "DUPRÉ LÉA ce1"},
      {"Hélène", "Zoë", "CM2", "HÉLENE ZOE CM2"},  // no È nor Ë in code page 437
      {"François", "Gaël", "", "FRANÇOIS GAEL "},
      {"Noël-à", "Jérôme", "", "NOEL-A JÉROME "},
      {"Müller", "Chloë", "", "MÜLLER CHLOE "},
      {"Lucie", "Zoé", "", "LUCIE ZOÉ "},
      {"août", "île", "", "AOUT ILE "},
  };
  for (const Case& c : cases) {
    PupilHeader pupil;
    pupil.surname = std::string(cp437::FromUtf8(c.surname));
    pupil.firstName = std::string(cp437::FromUtf8(c.firstName));
    pupil.className = c.className;
    PupilHeader before = pupil;
    EXPECT_EQ(cp437::ToUtf8(PupilNameText(pupil, true).view()), c.shown) << c.surname;
    EXPECT_EQ(PupilNameText(pupil, false), PupilNameText(pupil)) << "off: as always";
    EXPECT_EQ(pupil.surname.view(), before.surname.view()) << "only the text shown changes";
    EXPECT_EQ(pupil.firstName.view(), before.firstName.view());
  }
}

class PupilCodeFromParametersTest : public testing::InTempDir {
 protected:
  void TearDown() override {
    platform::SetParams({"shell_tests"});
    InTempDir::TearDown();
  }
};

TEST_F(PupilCodeFromParametersTest, TakesOnlyCodesWhoseFileIsHere) {
  fs::create_directory("sub");
  WriteFile("sub/ANNE.sco", std::string(53, '\0'));
  WriteFile("sub/BOB.sco", std::string(53, '\0'));
  WriteFile("sub/X_1.SCO", std::string(53, '\0'));
  WriteFile("x.sco", std::string(53, '\0'));  // beside the directory, not in it
  WriteFile("sub/TOOLONGC.sco", std::string(53, '\0'));
  WriteFile("sub/TOOLONGCODE.sco", std::string(53, '\0'));
  WriteFile("sub/A.B.sco", std::string(53, '\0'));
  fs::create_directory("sub/DIR.sco");
  std::string absolute = (fs::current_path() / "x").string();
  fs::current_path("sub");
  struct Case {
    std::vector<std::string> params;
    std::string code;
  } cases[] = {
      {{}, ""},
      {{"ANNE"}, "ANNE"},
      {{"anne"}, "ANNE"},  // a code is in capitals, whatever the case it was given in
      {{"x_1"}, "X_1"},
      {{"CLAUDE"}, ""},    // no score file
      {{"addition.fac", "BOB"}, "BOB"},
      {{"BOB", "ANNE"}, "BOB"},  // the first one that names a score file
      {{"/VGA", "ZOE", "ANNE"}, "ANNE"},
      {{"../x"}, ""},
      {{absolute}, ""},
      {{"./ANNE"}, ""},
      {{"TOOLONGCODE"}, ""},  // not cut down to another pupil's code
      {{"A.B"}, ""},
      {{"DIR"}, ""},
      {{"AN NE"}, ""},
      {{""}, ""},
  };
  for (const Case& c : cases) {
    std::vector<std::string> params{"shell_tests"};
    params.insert(params.end(), c.params.begin(), c.params.end());
    platform::SetParams(params);
    EXPECT_EQ(PupilCodeFromParameters(), c.code) << (c.params.empty() ? "" : c.params.back());
  }
}

}  // namespace
}  // namespace tk
