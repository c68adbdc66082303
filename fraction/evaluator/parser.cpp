/*
 * Turns expression text into a tree by recursive descent. ParseExpression folds the text into a
 * local buffer, then Sum, Term, Power and Factor call each other downwards and advance one shared
 * position; Factor re-enters Sum for parentheses and Power for signs. Each level hands its caller
 * a tree it then owns, or null once parseError is set. Closed, Unary and Binary take over their
 * operands and destroy them on failure. The arithmetic is not run here: nodes receive the
 * functions to apply.
 */
#include "fraction/evaluator/parser.h"

#include "fraction/evaluator/decimal.h"
#include "fraction/evaluator/functions.h"
#include "fraction/evaluator/guard.h"
#include "platform/text/cp437.h"

namespace eval {

uint8_t parseError = kParseOk;

namespace {

// The square sign, code 253.
constexpr unsigned char kSquare = static_cast<unsigned char>("²"_cp[0]);

bool IsDigit(unsigned char c) { return c >= '0' && c <= '9'; }
bool IsLetter(unsigned char c) { return c >= 'A' && c <= 'Z'; }

// One parse of a folded text. Every level answers a tree, or none with parseError set
// and nothing of its own left allocated.
class Parser {
 public:
  Parser(std::string_view text, const NameTable* names) : text_(text), names_(names) {}

  ExprNode* Sum() {
    ExprNode* left = Term();
    while (left) {
      SkipBlanks();
      BinaryFunction op = At() == '+' ? GuardedAdd : At() == '-' ? GuardedSubtract : nullptr;
      if (!op) break;
      ++pos_;
      // The tree so far becomes the left operand, so 5-3-1 is (5-3)-1. If Term fails, Binary
      // destroys left and answers null, which ends the loop.
      left = Binary(op, left, Term());
    }
    return left;
  }

 private:
  ExprNode* Term() {
    ExprNode* left = Power();
    while (left) {
      SkipBlanks();
      unsigned char c = At();
      // Only these characters end a term; anything else is taken as the start of another operand.
      // So 2PI multiplies, 6/2(3) is (6/2)*3 = 9, and a stray character is reported by Factor.
      if (c == ')' || c == '+' || c == '-' || c == 0) break;
      BinaryFunction op = c == '/' ? GuardedDivide : GuardedMultiply;
      if (c == '*' || c == '/') ++pos_;  // otherwise the next operand starts right here
      left = Binary(op, left, Power());
    }
    return left;
  }

  ExprNode* Power() {
    ExprNode* left = Factor();
    while (left) {
      SkipBlanks();
      if (At() != '^') break;
      ++pos_;
      left = Binary(eval::Power, left, Factor());
    }
    return left;
  }

  ExprNode* Factor() {
    SkipBlanks();
    unsigned char c = At();
    ExprNode* node;
    if (c == 0) {
      return Fail(kParseUnexpectedEnd);
    } else if (c == '+') {
      ++pos_;
      node = Power();
    } else if (c == '-') {
      ++pos_;
      // The sign takes a whole power, so -2^2 is -(2^2) = -4, while -2*3 is (-2)*3. As an exponent
      // it does the same: 2^-3^2 is 2^(-(3^2)).
      node = Unary(Negate, Power());
    } else if (c == '(') {
      ++pos_;
      node = Closed(Sum());
    } else if (IsDigit(c)) {
      node = Number();
    } else if (IsLetter(c)) {
      node = Name();
    } else {
      return Fail(kParseBadCharacter);
    }
    if (!node) return nullptr;
    SkipBlanks();
    // The square binds tighter than "^": 2^3² is 2^9 = 512. One sign is accepted per factor; a
    // second one reaches Factor as an operand and is a bad character.
    if (At() != kSquare) return node;
    ++pos_;
    return Unary(Car, node);
  }

  ExprNode* Number() {
    size_t start = pos_;
    while (IsDigit(At())) ++pos_;
    if (At() == '.') {
      ++pos_;
      while (IsDigit(At())) ++pos_;
    }
    // The exponent letter wins over a name, so 2EXP(1) yields the token 2E, not 2 times EXP(1).
    if (At() == 'E') {
      ++pos_;
      if (At() == '+' || At() == '-') ++pos_;
      while (IsDigit(At())) ++pos_;
    }
    std::string_view token = text_.substr(start, pos_ - start);
    if (token.size() > kNumberTokenCapacity) return Fail(kParseBadNumber);
    Outcome number = DecimalToReal(token);
    if (number.fault != kNoFault) return Fail(kParseBadNumber);
    return Made(ConstNode::Create(number.value));
  }

  ExprNode* Name() {
    size_t start = pos_;
    while (IsLetter(At()) || IsDigit(At())) ++pos_;
    NameEntry* entry = names_ ? names_->Lookup(text_.substr(start, pos_ - start)) : nullptr;
    if (!entry) return Fail(kParseUnknownName);
    switch (entry->kind) {
      case kConstantEntry: return Made(ConstNode::Create(entry->value.real));
      // The node gets the address of the entry's real, not its value, so the name table must
      // outlive the tree.
      case kVariableEntry: return Made(VarNode::Create(&entry->value.real));
      case kFunctionEntry: {
        SkipBlanks();
        if (At() != '(') return Fail(kParseMissingParenthesis);
        ++pos_;
        return Unary(entry->value.function, Closed(Sum()));
      }
      case kExpressionEntry:
        if (!entry->value.tree) return Fail(kParseBadNameKind);
        // The table keeps and later destroys its own tree, so each use of the name needs a
        // separate copy.
        return Made(entry->value.tree->Copy());
      default: return Fail(kParseBadNameKind);
    }
  }

  // inner, then the ")" that must follow it.
  ExprNode* Closed(ExprNode* inner) {
    if (!inner) return nullptr;
    SkipBlanks();
    if (At() != ')') {
      inner->Destroy();
      return Fail(kParseMissingParenthesis);
    }
    ++pos_;
    return inner;
  }

  // Takes operand (none: an error already set) under a new node applying op.
  ExprNode* Unary(UnaryFunction op, ExprNode* operand) {
    if (!operand) return nullptr;
    UnaryNode* node = UnaryNode::Create(op);
    if (!node) {
      operand->Destroy();
      return Fail(kParseOutOfMemory);
    }
    node->SetChild(1, operand);
    return node;
  }

  // Takes left and right (none: an error already set) under a new node applying op.
  ExprNode* Binary(BinaryFunction op, ExprNode* left, ExprNode* right) {
    BinaryNode* node = right ? BinaryNode::Create(op) : nullptr;
    if (!node) {
      // A null right means its parse failed and the error is already set, so only a failed
      // allocation reports one here. left is never null, since the three loops call this only
      // while they hold a tree.
      left->Destroy();
      DestroyTree(right);
      return right ? Fail(kParseOutOfMemory) : nullptr;
    }
    node->SetChild(1, left);
    node->SetChild(2, right);
    return node;
  }

  ExprNode* Made(ExprNode* node) { return node ? node : Fail(kParseOutOfMemory); }

  ExprNode* Fail(uint8_t code) {
    // The first code is kept, so a later failure cannot hide the original cause.
    if (parseError == kParseOk) parseError = code;
    return nullptr;
  }

  // The character at the position; 0 beyond the end, which the grammar takes as its end.
  unsigned char At() const {
    // A character of code 0 inside the text reads the same way and also ends the parse.
    return pos_ < text_.size() ? static_cast<unsigned char>(text_[pos_]) : 0;
  }
  void SkipBlanks() {
    while (At() == ' ') ++pos_;
  }

  std::string_view text_;
  const NameTable* names_;
  size_t pos_ = 0;  // 0-based here
};

}  // namespace


ExprNode* ParseExpression(std::string_view text, const NameTable* names) {
  // Fail keeps an existing code, so one left from the previous parse would mask a new error.
  parseError = kParseOk;
  // The parser only views this buffer. That is enough, because no node is given a pointer into the
  // text.
  char folded[kTextCapacity];
  size_t n = text.size() < kTextCapacity ? text.size() : kTextCapacity;
  for (size_t i = 0; i < n; ++i)
    folded[i] = char(FoldChar(static_cast<unsigned char>(text[i])));
  return Parser({folded, n}, names).Sum();
}

}  // namespace eval
