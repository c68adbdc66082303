/*
 * Copies, evaluates and destroys expression trees by recursion through the child slots. The base
 * class walks the children, while each node type supplies its operation and a Release that frees
 * its block at the exact size. Operator nodes check the shared pendingError after evaluating a
 * child, so a fault stops further arithmetic up to the root.
 */
#include "fraction/evaluator/expr_node.h"

#include "fraction/evaluator/allocation.h"
#include "fraction/evaluator/guard.h"

namespace eval {

void ExprNode::Destroy() {
  for (int i = 0; i < childCount_; ++i) {
    DestroyTree(children_[i]);
    children_[i] = nullptr;
  }
  // Must come last, since it frees the block holding this object.
  Release();
}

void ExprNode::SetChild(int i, ExprNode* child) {
  // The old child is freed before the store, so child must not be the node already in this slot.
  DestroyTree(children_[i - 1]);
  children_[i - 1] = child;
}

ExprNode* ExprNode::WithCopiedChildren(ExprNode* copy) const {
  if (!copy) return nullptr;
  for (int i = 1; i <= childCount_; ++i) {
    ExprNode* child = Child(i);
    if (!child) continue;
    ExprNode* childCopy = child->Copy();
    // Destroy also frees the children copied so far; slots not yet filled are null and skipped.
    if (!childCopy) {
      copy->Destroy();
      return nullptr;
    }
    copy->SetChild(i, childCopy);
  }
  return copy;
}

Real48 ExprNode::ChildValue(int i) const {
  ExprNode* child = Child(i);
  return child ? child->Value() : kZero;
}

ConstNode* ConstNode::Create(Real48 value) { return NewObject<ConstNode>(value); }
ExprNode* ConstNode::Copy() const { return Create(value); }
void ConstNode::Release() { DeleteObject(this); }

VarNode* VarNode::Create(const Real48* target) { return NewObject<VarNode>(target); }
Real48 VarNode::Value() const { return target ? *target : kZero; }
ExprNode* VarNode::Copy() const { return Create(target); }
void VarNode::Release() { DeleteObject(this); }

UnaryNode* UnaryNode::Create(UnaryFunction op) { return NewObject<UnaryNode>(op); }
Real48 UnaryNode::Value() const {
  Real48 v = ChildValue(1);
  if (pendingError != 0 || !op) return kZero;
  return op(v);
}
ExprNode* UnaryNode::Copy() const { return WithCopiedChildren(Create(op)); }
void UnaryNode::Release() { DeleteObject(this); }

BinaryNode* BinaryNode::Create(BinaryFunction op) { return NewObject<BinaryNode>(op); }
Real48 BinaryNode::Value() const {
  Real48 l = ChildValue(1);
  // In 1/0+2 the division leaves a fault, so the addition never runs.
  if (pendingError != 0) return kZero;
  Real48 r = ChildValue(2);
  if (pendingError != 0 || !op) return kZero;
  return op(l, r);
}
ExprNode* BinaryNode::Copy() const { return WithCopiedChildren(Create(op)); }
void BinaryNode::Release() { DeleteObject(this); }

}  // namespace eval
