// Expression nodes: values, the pending fault stopping evaluation, ownership and copies.
#include <gtest/gtest.h>

#include "fraction/evaluator/allocation.h"
#include "fraction/evaluator/expr_node.h"
#include "fraction/evaluator/functions.h"
#include "fraction/evaluator/tests/test_support.h"

namespace {

using namespace eval;
using eval_test::R;

// A leaf that counts how often it is evaluated.
class CountingNode final : public ExprNode {
 public:
  // Shared by all instances, because the nodes are owned by a tree and a test reads the count
  // without keeping a pointer to the leaf.
  static int evaluations;
  CountingNode() : ExprNode(0) {}
  Real48 Value() const override {
    ++evaluations;
    return kOne;
  }
  ExprNode* Copy() const override { return NewObject<CountingNode>(); }

 private:
  // Pairs with the NewObject used to make these leaves, here and in Copy, so the memory goes back
  // the way it was obtained.
  void Release() override { DeleteObject(this); }
};
int CountingNode::evaluations = 0;

class ExprNodeTest : public eval_test::EvaluatorTest {
 protected:
  static int calls;
  // A function that counts its calls and gives its argument plus one.
  static Real48 Counted(Real48 x) {
    // Counted before the work, so a count of 0 proves that the function was not entered. Add is
    // the unguarded primitive and would compute even with a fault pending, so it has to be the
    // node that holds the call back.
    ++calls;
    return Add(x, kOne).value;
  }
  // Both counters are static and would otherwise carry over from one test to the next.
  void SetUp() override {
    EvaluatorTest::SetUp();
    calls = 0;
    CountingNode::evaluations = 0;
  }

  static ExprNode* Const(double x) { return ConstNode::Create(R(x)); }
  static ExprNode* Unary(UnaryFunction op, ExprNode* child) {
    // Children are numbered from 1 and belong to the node once set, so destroying the root frees
    // the whole tree. The result of Create is used unchecked: build trees before setting a tight
    // memory budget.
    UnaryNode* n = UnaryNode::Create(op);
    n->SetChild(1, child);
    return n;
  }
  static ExprNode* Binary(BinaryFunction op, ExprNode* left, ExprNode* right) {
    BinaryNode* n = BinaryNode::Create(op);
    n->SetChild(1, left);
    n->SetChild(2, right);
    return n;
  }
};
int ExprNodeTest::calls = 0;

TEST_F(ExprNodeTest, ValuesOfEachKind) {
  Real48 variable = R(5);
  // The variable node keeps the address, not the value, so the variable has to outlive the tree.
  ExprNode* tree = Binary(GuardedSubtract, Unary(Counted, Const(2)), VarNode::Create(&variable));
  EXPECT_EQ(tree->childCount(), 2);
  EXPECT_EQ(tree->Child(1)->childCount(), 1);
  EXPECT_EQ(tree->Child(2)->childCount(), 0);
  EXPECT_EQ(tree->Value(), R(-2));  // (2 + 1) - 5
  variable = R(1);                  // a variable is read at each evaluation
  EXPECT_EQ(tree->Value(), R(2));
  // One call for each of the two evaluations: the result of the unchanged left side is not cached.
  EXPECT_EQ(calls, 2);
  tree->Destroy();
}

TEST_F(ExprNodeTest, RightChildIsNotEvaluatedAfterALeftFault) {
  // RAC(-1) faults on the left. The right side holds two counters, one in the leaf and one in the
  // function, to show that neither level is reached.
  ExprNode* tree =
      Binary(GuardedAdd, Unary(Rac, Const(-1)), Unary(Counted, NewObject<CountingNode>()));
  EXPECT_TRUE(tree->Value().IsZero());
  EXPECT_EQ(CountingNode::evaluations, 0);
  EXPECT_EQ(calls, 0);
  EXPECT_EQ(pendingError, kInvalidOperation);
  pendingError = 0;
  // Evaluating the right child directly gives 1 + 1 = 2, which proves that the zeros above came
  // from the pending fault and not from a broken subtree.
  EXPECT_EQ(tree->Child(2)->Value(), R(2));  // the same child computes when nothing is pending
  EXPECT_EQ(CountingNode::evaluations, 1);
  tree->Destroy();
}

TEST_F(ExprNodeTest, UnaryFunctionIsNotCalledAfterAFaultInItsArgument) {
  // The counting leaf is the dividend, so its one evaluation shows that the operands were computed
  // and that the fault arose in the division itself.
  ExprNode* tree = Unary(Counted, Binary(GuardedDivide, NewObject<CountingNode>(), Const(0)));
  EXPECT_TRUE(tree->Value().IsZero());
  EXPECT_EQ(CountingNode::evaluations, 1);
  EXPECT_EQ(calls, 0);
  EXPECT_EQ(pendingError, kDivisionByZero);
  tree->Destroy();
}

TEST_F(ExprNodeTest, PendingFaultStopsEveryNodeAbove) {
  // counted(1/0 + 0) * 3 : the division faults; neither the sum, the counted function nor
  // the product computes anything.
  ExprNode* tree = Binary(GuardedMultiply,
                          Unary(Counted, Binary(GuardedAdd, Binary(GuardedDivide, Const(1),
                                                                   Const(0)),
                                                Const(0))),
                          Const(3));
  EXPECT_TRUE(tree->Value().IsZero());
  EXPECT_EQ(calls, 0);
  EXPECT_EQ(pendingError, kDivisionByZero);
  tree->Destroy();
}

TEST_F(ExprNodeTest, AFaultOnTheRightGivesZero) {
  // The left side has already given 7 when LN(0) faults. The sum must yield 0, not the 7 it has in
  // hand.
  ExprNode* tree = Binary(GuardedAdd, Const(7), Unary(Ln, Const(0)));
  EXPECT_TRUE(tree->Value().IsZero());
  EXPECT_EQ(pendingError, kInvalidOperation);
  tree->Destroy();
}

TEST_F(ExprNodeTest, EmptySlotsCountAsZero) {
  BinaryNode* n = BinaryNode::Create(GuardedAdd);
  EXPECT_EQ(n->Child(1), nullptr);
  EXPECT_EQ(n->Child(2), nullptr);
  n->SetChild(2, Const(4));
  // The left slot is still empty, so this is 0 + 4.
  EXPECT_EQ(n->Value(), R(4));
  n->Destroy();
}

TEST_F(ExprNodeTest, SetChildDestroysTheChildItReplaces) {
  UnaryNode* n = UnaryNode::Create(Negate);
  n->SetChild(1, Binary(GuardedAdd, Const(1), Const(2)));
  size_t withSum = tk::BytesInUse();
  // Four nodes become two: the sum and its two constants go, one constant comes. A child that was
  // only unlinked would leave the byte count higher than before.
  n->SetChild(1, Const(9));
  EXPECT_LT(tk::BytesInUse(), withSum);
  EXPECT_EQ(n->Value(), R(-9));
  n->Destroy();  // the fixture checks that nothing is left
}

TEST_F(ExprNodeTest, CopyIsDeepAndIndependent) {
  Real48 variable = R(10);
  ExprNode* original =
      Binary(Power, Unary(Negate, Const(2)), Binary(GuardedAdd, VarNode::Create(&variable),
                                                    Const(-7)));
  // The bytes of the tree alone, without what the fixture found in use at the start.
  size_t one = tk::BytesInUse() - baseline_;
  ExprNode* copy = original->Copy();
  ASSERT_NE(copy, nullptr);
  // Exactly twice the size means that each node was duplicated; a shared subtree would make the
  // total smaller.
  EXPECT_EQ(tk::BytesInUse() - baseline_, 2 * one);
  // The original goes first, so the copy is evaluated without any of the original's nodes to lean
  // on.
  original->Destroy();
  EXPECT_EQ(copy->Value(), R(-8));  // (-2)^(10 - 7); the copy still refers to the variable
  variable = R(9);
  EXPECT_EQ(copy->Value(), R(4));
  copy->Destroy();
}

TEST_F(ExprNodeTest, CopyThatRunsOutOfMemoryLeavesNothing) {
  ExprNode* original = Binary(GuardedMultiply, Unary(Negate, Const(2)),
                              Binary(GuardedAdd, Const(3), Unary(Car, Const(4))));
  size_t tree = tk::BytesInUse();
  size_t treeSize = tree - baseline_;
  // Each pass leaves room for fewer bytes than a full copy needs, from none up to one byte short,
  // so the allocation fails at different depths. The byte count must return to that of the
  // original tree, which means that the nodes already copied were freed.
  for (size_t room = 0; room < treeSize; ++room) {
    tk::SetMemoryBudget(tree + room);
    EXPECT_EQ(original->Copy(), nullptr) << room;
    EXPECT_EQ(tk::BytesInUse(), tree) << room;
  }
  // Exactly enough room must succeed: copying may not need temporary memory on top of the new
  // nodes. The value is -2 * (3 + 4^2) = -38.
  tk::SetMemoryBudget(tree + treeSize);
  ExprNode* copy = original->Copy();
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->Value(), R(-38));
  copy->Destroy();
  original->Destroy();
}

TEST_F(ExprNodeTest, CreateGivesNoneWhenMemoryIsExhausted) {
  // A budget equal to the bytes in use leaves no room for even one node.
  tk::SetMemoryBudget(tk::BytesInUse());
  EXPECT_EQ(ConstNode::Create(kOne), nullptr);
  EXPECT_EQ(VarNode::Create(&kOne), nullptr);
  EXPECT_EQ(UnaryNode::Create(Negate), nullptr);
  EXPECT_EQ(BinaryNode::Create(GuardedAdd), nullptr);
}

}  // namespace
