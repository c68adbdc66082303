// The parser and EvaluateText: grammar, precedence, implicit multiplication, tokens,
// folding, parse errors, and no tree left behind.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "fraction/evaluator/evaluator.h"
#include "fraction/evaluator/functions.h"
#include "fraction/evaluator/parser.h"
#include "fraction/evaluator/tests/test_support.h"
#include "platform/text/cp437.h"
#include "toolkit/system/random.h"

namespace {

using namespace eval;
using eval_test::R;
using eval_test::Shown;

// The tests enter at two levels. EvaluateText covers the whole path from text to value and reports
// failure in its result; ParseExpression hands over the tree, so that a test can choose the name
// table, evaluate twice or count bytes. Both leave their parse status in the global parseError,
// which has to be read before the next parse replaces it.
class Parser : public eval_test::EvaluatorTest {};

struct ValueCase {
  // Only a view: a case built from a local string must be used while that string lives and is
  // unchanged.
  std::string_view text;
  double expected;
  double tolerance;  // 0: exact
};

// Comparing as doubles loses nothing, since the 40 significant bits of a real fit in the 53 of a
// double. A good evaluation must also leave no fault pending for the next one.
void ExpectValue(const ValueCase& c) {
  Evaluation e = EvaluateText(c.text);
  EXPECT_FALSE(e.failed) << Shown(c.text) << " parse error " << int(parseError);
  if (c.tolerance == 0)
    EXPECT_EQ(e.value.ToDouble(), c.expected) << Shown(c.text);
  else
    EXPECT_NEAR(e.value.ToDouble(), c.expected, c.tolerance) << Shown(c.text);
  EXPECT_EQ(pendingError, 0) << Shown(c.text);
}

// Computed with the evaluator's own arithmetic, so that it carries the same rounding to 40 bits. A
// product worked out in doubles would differ in the low bits and fail the exact comparison.
const double kTwoPi = Multiply(R(2), kPi).value.ToDouble();
const double kPiSquared = Square(kPi).value.ToDouble();

TEST_F(Parser, ValuesAndPrecedence) {
  // After "^" comes one factor, but a factor that starts with a sign takes the whole power behind
  // it. So 2^3^2 is (2^3)^2 = 64, while 2^-3^2 is 2^-(3^2) = 2^-9 = 1/512.
  const ValueCase cases[] = {
      {"3", 3, 0},
      {"  7  ", 7, 0},
      {"2*3", 6, 0},
      {"12/2", 6, 0},
      {"1+2*3", 7, 0},
      {"(1+2)*3", 9, 0},
      {"6/2/3", 1, 0},
      {"8-2-1", 5, 0},
      {"2^3^2", 64, 0},       // "^" associates to the left
      {"2^3*2", 16, 0},       // its right operand is one factor
      {"2*3^2", 18, 0},
      {"-2^2", -4, 0},        // a sign takes a whole power
      {"-3²"_cp, -9, 0},
      {"-2*3", -6, 0},
      {"2^-3^2", 1.0 / 512, 0},
      {"2^-1", 0.5, 0},
      {"-2^-2", -0.25, 0},
      {"2*-3", -6, 0},
      {"2--3", 5, 0},
      {"+-+3", -3, 0},
      {"3²"_cp, 9, 0},
      {"(1+2)²"_cp, 9, 0},
      {"PI²"_cp, kPiSquared, 0},
      {"2 ² "_cp, 4, 0},
      {"-3²²"_cp, 81, 0},     // the sign's factor takes the second square: (-(3²))²
      {"(-2)^2", 4, 0},
      {"2^10", 1024, 0},
      {"10/4", 2.5, 0},
      {"2 ^ 3", 8, 0},
      {"RAC(16)", 4, 0},
      {"ABS( -3 )", 3, 0},
      {"SIN (0)", 0, 0},
      {"ENT(-2.7)", -3, 0},
      {"ARRONDI(-2.5)", -3, 0},
      {"FRAC(-2.5)", -0.5, 0},
      {"CAR(3)+1", 10, 0},
      {"ARCSIN(1)", kHalfPi.ToDouble(), 0},
      {"ARCCOS(-1)", kPi.ToDouble(), 0},
      {"ARGSH(-1)", -0.881373587019543, 1e-10},
      {"LOG(1000)", 3, 1e-10},
      {"2^0.5", std::sqrt(2.0), 1e-10},
      {"2*EXP(1)", 5.43656365691809, 1e-10},
      {"1E3", 1000, 0},
      {"2.5e-3*4", 0.01, 1e-13},
      {"1e+2", 100, 0},
      {"12.", 12, 0},
      {"0.75*4", 3, 0},
      {"9E37", FromDouble(9e37).value.ToDouble(), 0},
      {"12.5", 12.5, 0},
      {"2.5E-3*1000", 2.5, 1e-12},
      {"+3", 3, 0},
      {"2^3²"_cp, 512, 0},    // the square sign binds tighter than "^"
      {"-2²"_cp, -4, 0},
      {"(-2)²"_cp, 4, 0},
      {"RAC(16)²"_cp, 16, 0},
      {"1E-50+1", 1, 0},      // a number below the smallest magnitude is 0
      {"1. 5", 5, 0},         // '1.' then an implicit multiplication
      {"2*+3", 6, 0},
      {"2/-4", -0.5, 0},
  };
  for (const ValueCase& c : cases) ExpectValue(c);
}

TEST_F(Parser, ImplicitMultiplication) {
  // The unwritten multiplication binds less tightly than "^" and more tightly than "+": 2PI^2 is
  // 2*(PI^2), and "1+2 3" is 1+6 = 7. The expected value for 2PI^2 squares first and then doubles,
  // rounding in the evaluator's order.
  const ValueCase cases[] = {
      {"2PI", kTwoPi, 0},
      {"2 PI", kTwoPi, 0},
      {"3(4+1)", 15, 0},
      {"(1+2)(3+4)", 21, 0},
      {"2 3", 6, 0},
      {"2PI^2", Multiply(R(2), FromDouble(kPiSquared).value).value.ToDouble(), 0},
      {"2²3"_cp, 12, 0},
      {"2RAC(9)", 6, 0},
      {"6/2(1+2)", 9, 0},   // the same level as "/", to the left
      {"1+2 3", 7, 0},
  };
  for (const ValueCase& c : cases) ExpectValue(c);
}

TEST_F(Parser, NamesAreFolded) {
  // Folding reaches letters anywhere in a name, so ARCçOS reads as ARCCOS and gives 0 for 1. In
  // "2ë-1" the folded letter makes the number 2E-1, that is 0.2.
  const ValueCase cases[] = {
      {"pi", kPi.ToDouble(), 0},
      {"Pî"_cp, kPi.ToDouble(), 0},
      {"Pï"_cp, kPi.ToDouble(), 0},
      {"rac(16)", 4, 0},
      {"Arrondi(2.5)", 3, 0},
      {"çh(0)"_cp, 1, 0},
      {"ènt(2.7)"_cp, 2, 0},
      {"àbs(-1)"_cp, 1, 0},
      {"lôg(100)"_cp, 2, 1e-10},
      {"lög(10)"_cp, 1, 1e-10},
      {"êxp(0)"_cp, 1, 0},
      {"ARCçOS(1)"_cp, 0, 0},
      {"1é3"_cp, 1000, 0},  // folded before the number is read: the exponent letter
      {"2ë-1"_cp, 0.2, 1e-12},
  };
  for (const ValueCase& c : cases) ExpectValue(c);
}

// Every one of the 256 characters: the accented small letters of the table and a to z
// fold, every other character (capital accented letters, â, ä, ..., "²") is unchanged.
TEST_F(Parser, FoldingOfEveryCharacter) {
  struct Group {
    std::string_view from;
    // 0 means the plain capital, which lies 32 below the small letter: b is 98 and folds to 66.
    char to;
  } groups[] = {
      {"aà"_cp, 'A'},   {"eéèêë"_cp, 'E'}, {"iîï"_cp, 'I'}, {"oôö"_cp, 'O'},
      {"uùûü"_cp, 'U'}, {"cç"_cp, 'C'},    {"bdfghjklmnpqrstvwxyz", 0},
  };
  // The counter is an int because an unsigned char would wrap from 255 to 0 and the loop would not
  // end.
  for (int c = 0; c < 256; ++c) {
    unsigned char expected = static_cast<unsigned char>(c);
    // The groups share no character, so at most one of them changes the expected value and their
    // order does not matter.
    for (const Group& g : groups)
      if (g.from.find(char(c)) != std::string_view::npos)
        expected = g.to ? static_cast<unsigned char>(g.to) : static_cast<unsigned char>(c - 32);
    EXPECT_EQ(FoldChar(static_cast<unsigned char>(c)), expected)
        << Shown(std::string(1, char(c))) << " (" << c << ")";
  }
}

TEST_F(Parser, TextAfterAnUnmatchedClosingParenthesisIsIgnored) {
  // Reading stops at the stray parenthesis: "5)3" gives 5, not the 15 of an implicit
  // multiplication, and "(2))*7" stays 2. This holds only after a complete expression; a lone ")"
  // where an operand is due is an error, as ParseErrors shows.
  const ValueCase cases[] = {{"5)", 5, 0}, {"5)3", 5, 0}, {"5)+1", 5, 0}, {"(2))*7", 2, 0}};
  for (const ValueCase& c : cases) ExpectValue(c);
}

struct ErrorCase {
  std::string_view text;
  uint8_t code;
};

TEST_F(Parser, ParseErrors) {
  // Declared ahead of the cases because one of them holds a view into it.
  const std::string tooLong(81, '1');
  // The code depends on what was due where reading stopped. "3+" runs out where an operand is due
  // and gives kParseUnexpectedEnd, while "(3" runs out where ")" is due and gives
  // kParseMissingParenthesis. Letters and digits run together into one name, so PIPI and SIN2 are
  // unknown rather than products.
  const ErrorCase cases[] = {
      {"", kParseUnexpectedEnd},
      {"   ", kParseUnexpectedEnd},
      {"3+", kParseUnexpectedEnd},
      {"2^", kParseUnexpectedEnd},
      {"-", kParseUnexpectedEnd},
      {"2*(3-", kParseUnexpectedEnd},
      {"(3", kParseMissingParenthesis},
      {"((1+2)", kParseMissingParenthesis},
      {"SIN 2", kParseMissingParenthesis},
      {"SIN(2", kParseMissingParenthesis},
      {"ENT", kParseMissingParenthesis},
      {"x", kParseUnknownName},
      {"2*XYZ", kParseUnknownName},
      {"PIPI", kParseUnknownName},
      {"SIN2(1)", kParseUnknownName},
      {"1E", kParseBadNumber},
      {"1E+", kParseBadNumber},
      {"2EXP(1)", kParseBadNumber},  // the E after digits is the exponent letter
      {"1E39", kParseBadNumber},
      {tooLong, kParseBadNumber},
      {"2,5", kParseBadCharacter},
      {".5", kParseBadCharacter},
      {")", kParseBadCharacter},
      {"3²²"_cp, kParseBadCharacter},
      {"â"_cp, kParseBadCharacter},
      {"PIä"_cp, kParseBadCharacter},
      {"RAC()", kParseBadCharacter},
      {"2+*3", kParseBadCharacter},
      {"2^^3", kParseBadCharacter},
      {"#", kParseBadCharacter},
      {"\t1", kParseBadCharacter},  // only the space is a blank
      {"2*(", kParseUnexpectedEnd},
      {"ABS(", kParseUnexpectedEnd},
      {"ABS(1", kParseMissingParenthesis},
      {"ABS(1 ", kParseMissingParenthesis},
      {"RACINE(4)", kParseUnknownName},
      {"2X", kParseUnknownName},
      {"1 E3", kParseUnknownName},  // no blank inside a number: 1 times the name E3
      {"1E 3", kParseBadNumber},
      {"1E-", kParseBadNumber},
      {"1E99999", kParseBadNumber},
      {"1 .5", kParseBadCharacter},
      {"()", kParseBadCharacter},
      {"RAC(1,2)", kParseBadCharacter},
  };
  NameTable* names = BuildNameTable();
  ASSERT_NE(names, nullptr);
  for (const ErrorCase& c : cases) {
    // Taken after the name table is built, so a difference after the failed parse can only come
    // from nodes of the tree.
    size_t before = tk::BytesInUse();
    EXPECT_EQ(ParseExpression(c.text, names), nullptr) << Shown(c.text);
    EXPECT_EQ(parseError, c.code) << Shown(c.text);
    EXPECT_EQ(tk::BytesInUse(), before) << Shown(c.text) << ": a partial tree is left";
    // The same text through the outer entry point, which uses a name table of its own: it must
    // report the same code and give zero as the value.
    Evaluation e = EvaluateText(c.text);
    EXPECT_TRUE(e.failed) << Shown(c.text);
    EXPECT_TRUE(e.value.IsZero()) << Shown(c.text);
    EXPECT_EQ(parseError, c.code) << Shown(c.text);
  }
  names->Destroy();
}

TEST_F(Parser, EightyDigitNumberIsStillANumber) {
  // 79 zeros and a 7: the leading zeros make the number long without making it large. Eighty
  // digits such as 1 would run far past the largest real, about 1.7e38, and fail for that reason
  // instead.
  std::string digits(80, '0');
  digits.back() = '7';
  ExpectValue({digits, 7, 0});
}

TEST_F(Parser, ArithmeticFaultsFailWithZero) {
  // These texts are well formed and fail only when evaluated. 9E37*10 passes the largest real, and
  // ARRONDI(3E9) passes the 32-bit whole numbers, which end at 2147483647.
  const std::string_view cases[] = {"1/0", "RAC(-1)", "LN(0)", "(-2)^0.5", "ARCSIN(2)",
                                    "9E37*10", "0^-1", "1/0 + RAC(-1)", "ARRONDI(3E9)"};
  for (std::string_view text : cases) {
    Evaluation e = EvaluateText(text);
    EXPECT_TRUE(e.failed) << Shown(text);
    EXPECT_TRUE(e.value.IsZero()) << Shown(text);
    // A failure with kParseOk is how a caller tells an arithmetic fault from a mistake in the
    // text. The fault itself is no longer pending once EvaluateText returns.
    EXPECT_EQ(parseError, kParseOk) << Shown(text);
    EXPECT_EQ(pendingError, 0) << Shown(text);
  }
}

TEST_F(Parser, FirstFaultIsTheOneReported) {
  NameTable* names = BuildNameTable();
  // Parsed and evaluated by hand because EvaluateText would have taken the pending fault before
  // the test could look at it.
  ExprNode* tree = ParseExpression("1/0 + RAC(-1)", names);
  ASSERT_NE(tree, nullptr);
  EXPECT_TRUE(tree->Value().IsZero());
  // Had the right side run and replaced the fault, this would be kInvalidOperation, the fault of a
  // negative square root.
  EXPECT_EQ(pendingError, kDivisionByZero);  // the square root is never computed
  EXPECT_TRUE(TakeError());
  tree->Destroy();
  names->Destroy();
}

TEST_F(Parser, UnderflowIsNotAFailure) {
  // The product 1e-60 lies below the smallest magnitude, 2^-128 or about 2.9e-39. The arithmetic
  // reports kUnderflow for such results, but the evaluator carries on with 0.
  ExpectValue({"1E-30*1E-30", 0, 0});
  ExpectValue({"EXP(-100)+1", 1, 0});
}

TEST_F(Parser, WithoutANameTableEveryNameIsUnknown) {
  EXPECT_EQ(ParseExpression("PI", nullptr), nullptr);
  EXPECT_EQ(parseError, kParseUnknownName);
  // Numbers, operators and parentheses need no table, so a null one matters only once a name turns
  // up.
  ExprNode* tree = ParseExpression("2*(3+1)", nullptr);
  ASSERT_NE(tree, nullptr);
  EXPECT_EQ(tree->Value(), R(8));
  tree->Destroy();
}

TEST_F(Parser, VariablesAndStoredExpressions) {
  NameTable* names = NameTable::Create();
  ASSERT_TRUE(names->Insert("X", kVariableEntry, {.real = R(4)}));
  ExprNode* stored = ParseExpression("1+2", nullptr);
  ASSERT_TRUE(names->Insert("Y", kExpressionEntry, {.real = kZero, .tree = stored}));
  ASSERT_TRUE(names->Insert("K", 4, {}));
  // An expression entry that holds no tree can be inserted; the parser turns it down when the name
  // is used.
  ASSERT_TRUE(names->Insert("EMPTY", kExpressionEntry, {}));

  // The parser folds the text itself, so x and y find X and Y. The value is 4*2 + 3*3 = 17, and
  // with X set to 1 below it becomes 1*2 + 9 = 11.
  ExprNode* tree = ParseExpression("x*2 + y*Y", names);
  ASSERT_NE(tree, nullptr);
  EXPECT_EQ(tree->Value(), R(17));
  names->Lookup("X")->value.real = R(1);  // the variable is read when evaluated
  EXPECT_EQ(tree->Value(), R(11));
  // The tree reads X from the table whenever it is evaluated, so it has to be done with before the
  // table is destroyed.
  tree->Destroy();
  EXPECT_EQ(stored->Value(), R(3));  // the stored tree was copied, not taken

  EXPECT_EQ(ParseExpression("K+1", names), nullptr);
  EXPECT_EQ(parseError, kParseBadNameKind);
  EXPECT_EQ(ParseExpression("EMPTY", names), nullptr);
  EXPECT_EQ(parseError, kParseBadNameKind);
  names->Destroy();
}

TEST_F(Parser, OnlyTheFirst20CharactersOfANameAreLookedUp) {
  NameTable* names = NameTable::Create();
  ASSERT_TRUE(names->AddConstant("ABCDEFGHIJKLMNOPQRST", R(3)));
  // The whole name is consumed though only 20 characters count. In the last case the 9 is the 21st
  // character and is dropped with the name, leaving 2*3 = 6 rather than a further factor of 9.
  const ValueCase found[] = {
      {"abcdefghijklmnopqrst", 3, 0},
      {"ABCDEFGHIJKLMNOPQRSTUVWXYZ", 3, 0},
      {"2ABCDEFGHIJKLMNOPQRST9", 6, 0},
  };
  for (const ValueCase& c : found) {
    ExprNode* tree = ParseExpression(c.text, names);
    ASSERT_NE(tree, nullptr) << Shown(c.text) << " parse error " << int(parseError);
    EXPECT_EQ(tree->Value().ToDouble(), c.expected) << Shown(c.text);
    tree->Destroy();
  }
  // 19 letters that begin a longer name do not match it; only names of more than 20 characters are
  // shortened.
  EXPECT_EQ(ParseExpression("ABCDEFGHIJKLMNOPQRS", names), nullptr);
  EXPECT_EQ(parseError, kParseUnknownName);
  names->Destroy();
}

TEST_F(Parser, TheCallersTextIsNotChanged) {
  std::string text = "rac(16)+pî"_cp.data();
  // Folding in place would turn the caller's string into capitals, RAC(16)+PI, and this separate
  // copy would show it.
  std::string copy = text;
  EvaluateText(text);
  EXPECT_EQ(text, copy);
}

TEST_F(Parser, OnlyTheFirst255CharactersAreRead) {
  std::string text(254, ' ');
  text += "7";  // the 255th character
  ExpectValue({text, 7, 0});
  // The added characters are the 256th and 257th, so the value stays 7 instead of becoming 8.
  text += "+1";
  ExpectValue({text, 7, 0});
  // The limit can fall inside a number: the 1 is the 255th character and the 2 is lost, giving 1
  // and not an error.
  text = std::string(254, ' ') + "12";
  ExpectValue({text, 1, 0});
}

TEST_F(Parser, HasardUsesTheProgramsGenerator) {
  tk::SetRandomSeed(4242);
  double r = tk::RandomReal();
  // Setting the same seed again makes HASARD draw the very number r just seen.
  tk::SetRandomSeed(4242);
  Evaluation e = EvaluateText("HASARD(10)");
  EXPECT_FALSE(e.failed);
  // The draw is rounded to a six-byte real first and the product after it; the expected value has
  // to round in that order to match exactly.
  EXPECT_EQ(e.value, Multiply(R(10), FromDouble(r).value).value);

  // The seed changes with each draw, so an unchanged one proves that evaluation stopped at 1/0.
  uint32_t seed = tk::RandomSeed();
  EXPECT_TRUE(EvaluateText("1/0 + HASARD(1)").failed);
  EXPECT_EQ(tk::RandomSeed(), seed);  // the right operand drew nothing
}

// Short of memory, a parse fails cleanly at whatever node could not be made.
TEST_F(Parser, RunningOutOfMemoryFailsWithoutLeaks) {
  const std::string_view text = "2*(3+RAC(16))-PI^2/4+ABS(-1)²"_cp;
  NameTable* names = BuildNameTable();
  size_t withTable = tk::BytesInUse();
  ExprNode* full = ParseExpression(text, names);
  ASSERT_NE(full, nullptr);
  Real48 expected = full->Value();
  // The bytes of the finished tree alone, measured before it is destroyed; the loop below uses
  // them as the bound for its budgets.
  size_t treeSize = tk::BytesInUse() - withTable;
  full->Destroy();
  // Stepping the budget one byte at a time makes the shortage fall on each node in turn, so the
  // clean-up is tried with each possible partial tree.
  for (size_t room = 0; room < treeSize; ++room) {
    tk::SetMemoryBudget(withTable + room);
    EXPECT_EQ(ParseExpression(text, names), nullptr) << room;
    EXPECT_EQ(parseError, kParseOutOfMemory) << room;
    EXPECT_EQ(tk::BytesInUse(), withTable) << room;
  }
  // Exactly the tree's own size is enough, so parsing may need no memory beyond the nodes it
  // returns. A temporary allocation would make this fail.
  tk::SetMemoryBudget(withTable + treeSize);
  ExprNode* tree = ParseExpression(text, names);
  ASSERT_NE(tree, nullptr);
  EXPECT_EQ(tree->Value(), expected);
  tree->Destroy();
  names->Destroy();

  // EvaluateText with no memory at all: no table, so names are unknown; nothing leaks.
  tk::SetMemoryBudget(tk::BytesInUse());
  // The name is looked up before a node is made for it, so PI fails as unknown and not for want of
  // memory. 2+3 needs no name and fails at its first node.
  Evaluation e = EvaluateText("PI");
  EXPECT_TRUE(e.failed);
  EXPECT_EQ(parseError, kParseUnknownName);
  EXPECT_TRUE(EvaluateText("2+3").failed);
  EXPECT_EQ(parseError, kParseOutOfMemory);
}

TEST_F(Parser, StartEvaluatorClearsBothErrors) {
  // The unknown name sets parseError and the division by zero leaves a pending fault, so both have
  // something to clear.
  EvaluateText("x");
  GuardedDivide(R(1), R(0));
  StartEvaluator();
  EXPECT_EQ(parseError, kParseOk);
  EXPECT_EQ(pendingError, 0);
}

}  // namespace
