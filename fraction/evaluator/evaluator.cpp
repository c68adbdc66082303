#include "fraction/evaluator/evaluator.h"

#include "fraction/evaluator/guard.h"
#include "fraction/evaluator/name_table.h"
#include "fraction/evaluator/parser.h"

namespace eval {

Evaluation EvaluateText(std::string_view text) {
  NameTable* names = BuildNameTable();
  ExprNode* tree = ParseExpression(text, names);  // works on its own folded copy
  Evaluation result{kZero, true};
  if (parseError == kParseOk && tree) {
    Real48 value = tree->Value();
    result.failed = TakeError();
    if (!result.failed) result.value = value;
  }
  TakeError();  // nothing is left pending, whatever happened
  DestroyTree(tree);
  DestroyNameTable(names);
  return result;
}

void StartEvaluator() {
  parseError = kParseOk;
  TakeError();
}

}  // namespace eval
