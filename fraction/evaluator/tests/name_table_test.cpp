// The name table: insertion with folding and cutting, lookup, ownership, the built-in names.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fraction/evaluator/decimal.h"
#include "fraction/evaluator/functions.h"
#include "fraction/evaluator/name_table.h"
#include "fraction/evaluator/tests/test_support.h"
#include "platform/text/cp437.h"

namespace {

using namespace eval;
using eval_test::R;

// Each test works on its own table, made after the base fixture is set up and destroyed before the
// base is torn down. That order matters because the base's tear-down checks memory: a table still
// alive then would count as a leak.
class NameTableTest : public eval_test::EvaluatorTest {
 protected:
  void SetUp() override {
    EvaluatorTest::SetUp();
    table = NameTable::Create();
    // A fatal failure here makes GoogleTest skip the test body, so the tests can use the table
    // without checking it again.
    ASSERT_NE(table, nullptr);
  }
  void TearDown() override {
    DestroyNameTable(table);
    EvaluatorTest::TearDown();
  }
  // The names of a chain, in order, starting at the entry for head.
  std::vector<std::string> ChainFrom(std::string_view head) {
    std::vector<std::string> names;
    // The walk starts at the first entry that matches head, not at the start of the chain, and
    // gives an empty list when the name is absent.
    for (NameEntry* e = table->Lookup(head); e; e = e->next) names.emplace_back(e->Name());
    return names;
  }
  NameTable* table = nullptr;
};

TEST_F(NameTableTest, InsertionFoldsAndCutsTheName) {
  EXPECT_TRUE(table->AddConstant("été"_cp, R(1)));
  // 26 letters go in and the first 20, A to T, are kept; the insertion still succeeds.
  EXPECT_TRUE(table->AddConstant("abcdefghijklmnopqrstuvwxyz", R(2)));
  ASSERT_NE(table->Lookup("ETE"), nullptr);
  EXPECT_EQ(table->Lookup("ETE")->value.real, R(1));
  NameEntry* cut = table->Lookup("ABCDEFGHIJKLMNOPQRST");
  ASSERT_NE(cut, nullptr);
  EXPECT_EQ(cut->Name(), "ABCDEFGHIJKLMNOPQRST");
  EXPECT_EQ(table->Lookup("ABCDEFGHIJKLMNOPQRSTUVWXYZ"), cut);  // lookup cuts too
  EXPECT_EQ(table->Lookup("ABCDEFGHIJKLMNOPQRS"), nullptr);    // but needs the same length
}

TEST_F(NameTableTest, LookupIsExactAndUnfolded) {
  table->AddConstant("PI", R(3));
  EXPECT_NE(table->Lookup("PI"), nullptr);
  // Insertion folds but lookup does not, so a caller has to fold the text before looking it up.
  EXPECT_EQ(table->Lookup("pi"), nullptr);
  EXPECT_EQ(table->Lookup("PIE"), nullptr);
  EXPECT_EQ(table->Lookup("P"), nullptr);
  EXPECT_EQ(table->Lookup(""), nullptr);
  EXPECT_EQ(table->Lookup("1PI"), nullptr);
}

TEST_F(NameTableTest, NamesThatDoNotStartWithALetterAreRefused) {
  // The test for a letter comes after folding. "âB" is refused because â has no folded form, while
  // "à1" below passes as A1. A leading blank is not trimmed away either.
  const std::string_view refused[] = {"", "1AB", "_X", " A", "âB"_cp, "²"_cp};
  for (std::string_view name : refused)
    EXPECT_FALSE(table->AddConstant(name, R(1))) << eval_test::Shown(name);
  EXPECT_TRUE(table->AddConstant("à1"_cp, R(1)));  // à folds to A
  EXPECT_NE(table->Lookup("A1"), nullptr);
}

TEST_F(NameTableTest, EarlierEntryHidesALaterOneOfTheSameName) {
  table->AddConstant("X", R(1));
  table->AddConstant("XY", R(2));
  // Folded to X, this repeats a name already present. It is still accepted and linked in behind
  // the earlier entries.
  table->AddConstant("x", R(3));
  EXPECT_EQ(table->Lookup("X")->value.real, R(1));
  // XY stands between the two X entries because a chain joins names by their first letter, not by
  // the whole name.
  EXPECT_EQ(ChainFrom("X"), (std::vector<std::string>{"X", "XY", "X"}));
}

TEST_F(NameTableTest, KindsAndOwnedTrees) {
  EXPECT_TRUE(table->AddFunction("F", Rac));
  // A function entry without a function is refused at insertion, so evaluation never meets one
  // made this way.
  EXPECT_FALSE(table->AddFunction("G", nullptr));
  EXPECT_TRUE(table->Insert("V", kVariableEntry, {.real = R(4)}));
  ExprNode* stored = ConstNode::Create(R(6));
  // On success the tree belongs to the table, which is why the test never destroys it itself.
  EXPECT_TRUE(table->Insert("S", kExpressionEntry, {.real = kZero, .tree = stored}));
  // Insertion does not refuse a kind outside the named ones; the parser rejects such an entry only
  // when an expression uses it.
  EXPECT_TRUE(table->Insert("K", 4, {}));
  EXPECT_EQ(table->Lookup("F")->kind, kFunctionEntry);
  EXPECT_EQ(table->Lookup("F")->value.function, Rac);
  EXPECT_EQ(table->Lookup("V")->kind, kVariableEntry);
  EXPECT_EQ(table->Lookup("S")->value.tree, stored);
  EXPECT_EQ(table->Lookup("K")->kind, 4);
  // TearDown destroys the table; the fixture checks the stored tree went with it.
}

// Entries beyond the table's own block take further blocks, which can run out.
TEST_F(NameTableTest, ManyEntriesAndExhaustedMemory) {
  auto name = [](int i) { return std::string("N") + std::to_string(i); };
  const int own = NameTable::kEntriesPerBlock;
  tk::SetMemoryBudget(tk::BytesInUse());  // nothing more: only the table's own block
  for (int i = 0; i < own; ++i) EXPECT_TRUE(table->AddConstant(name(i), R(i))) << i;
  // A refused insertion must leave no trace: the next line finds no half-made entry in the chain.
  EXPECT_FALSE(table->AddConstant(name(own), R(own)));
  EXPECT_EQ(table->Lookup(name(own)), nullptr);
  EXPECT_EQ(NameTable::Create(), nullptr);
  // Building the built-in names is all or nothing here: without memory for the table the caller
  // gets null.
  EXPECT_EQ(BuildNameTable(), nullptr);
  tk::SetMemoryBudget(std::nullopt);
  // This starts with the very index refused above, so it also shows that the failure left the
  // chain fit for more entries.
  for (int i = own; i < 3 * own; ++i) EXPECT_TRUE(table->AddConstant(name(i), R(i))) << i;
  // The names share the first letter N, so a single chain runs from the table's own block through
  // the later ones, and each lookup has to follow it across blocks.
  for (int i = 0; i < 3 * own; ++i) {
    ASSERT_NE(table->Lookup(name(i)), nullptr) << i;
    EXPECT_EQ(table->Lookup(name(i))->value.real, R(i)) << i;
  }
  // TearDown destroys the table; the fixture checks every block went back.
}

// No table comes with this fixture; a test that builds one also has to destroy it before the
// base's tear-down.
class BuiltInNames : public eval_test::EvaluatorTest {};

TEST_F(BuiltInNames, PiAndTheFunctionsInTheirOrder) {
  NameTable* table = BuildNameTable();
  ASSERT_NE(table, nullptr);
  NameEntry* pi = table->Lookup("PI");
  ASSERT_NE(pi, nullptr);
  EXPECT_EQ(pi->kind, kConstantEntry);
  EXPECT_EQ(pi->value.real, kPi);
  struct Expected {
    const char* name;
    UnaryFunction function;
  } functions[] = {
      {"FRAC", Frac},     {"ENT", Ent},       {"ABS", Abs},       {"HASARD", Hasard},
      {"ARRONDI", Arrondi}, {"RAC", Rac},     {"CAR", Car},       {"SIN", Sin},
      {"COS", Cos},       {"TAN", Tan},       {"ARCSIN", ArcSin}, {"ARCCOS", ArcCos},
      {"ARCTAN", ArcTan}, {"ARGSH", ArgSh},   {"ARGCH", ArgCh},   {"ARGTH", ArgTh},
      {"EXP", Exp},       {"LN", Ln},         {"LOG", Log},       {"SH", Sh},
      {"CH", Ch},         {"TH", Th},
  };
  for (const Expected& f : functions) {
    NameEntry* e = table->Lookup(f.name);
    ASSERT_NE(e, nullptr) << f.name;
    EXPECT_EQ(e->kind, kFunctionEntry) << f.name;
    EXPECT_EQ(e->value.function, f.function) << f.name;
  }
  // Within one letter the entries follow the order of insertion.
  std::vector<std::string> a;
  for (NameEntry* e = table->Lookup("ABS"); e; e = e->next) a.emplace_back(e->Name());
  EXPECT_EQ(a, (std::vector<std::string>{"ABS", "ARRONDI", "ARCSIN", "ARCCOS", "ARCTAN",
                                         "ARGSH", "ARGCH", "ARGTH"}));
  // New entries go to the end of their letter's chain, so the C names link up as CAR, COS, CH, in
  // the order of the list above with the other letters left out.
  EXPECT_EQ(table->Lookup("CAR")->next, table->Lookup("COS"));
  EXPECT_EQ(table->Lookup("COS")->next, table->Lookup("CH"));
  EXPECT_EQ(table->Lookup("PI")->next, nullptr);
  table->Destroy();
}

TEST_F(BuiltInNames, PiIsTheNearestSixByteReal) {
  EXPECT_EQ(kPi, DecimalToReal("3.14159265358979323846264338327950288").value);
  EXPECT_EQ(kHalfPi, DecimalToReal("1.57079632679489661923132169163975144").value);
  // Reals between 2 and 4 are 2^-38, about 3.6e-12, apart, so the nearest one is within 1.8e-12 of
  // pi. The tolerance also covers the rounding of the decimal written here.
  EXPECT_NEAR(kPi.ToDouble(), 3.14159265359, 5e-12);
}

}  // namespace
