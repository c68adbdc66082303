// The expression tree. A tree owns its nodes: Destroy on the root ends everything below it.
// Nodes are made with Create (none when memory is exhausted) and ended with Destroy, never
// with delete.
//
// Value never stops the program: arithmetic goes through the guard (guard.h), so a fault
// makes the faulty step and everything above it give 0 and stays pending.
#pragma once

#include <cstdint>

#include "fraction/evaluator/real48.h"

namespace eval {

using UnaryFunction = Real48 (*)(Real48);
using BinaryFunction = Real48 (*)(Real48, Real48);

class ExprNode {
 public:
  ExprNode(const ExprNode&) = delete;
  ExprNode& operator=(const ExprNode&) = delete;

  // Destroys every child present, then this node.
  virtual void Destroy();
  virtual Real48 Value() const = 0;
  // A new node of the same type and payload with a Copy of each child; none when memory
  // ran out (then nothing of the copy is left).
  virtual ExprNode* Copy() const = 0;

  uint8_t childCount() const { return childCount_; }
  // i counts from 1; none when the slot is empty.
  ExprNode* Child(int i) const { return children_[i - 1]; }
  // pre: 1 <= i <= childCount. A child already in slot i is destroyed first; the node then
  // owns child.
  void SetChild(int i, ExprNode* child);

 protected:
  explicit ExprNode(uint8_t childCount) : childCount_(childCount) {}
  virtual ~ExprNode() = default;
  // Gives back this node's own block (each type knows its size).
  virtual void Release() = 0;
  // Finishes a Copy: copies this node's children into copy, a fresh node of the same
  // type. Answers copy, or none (copy destroyed) when memory ran out.
  ExprNode* WithCopiedChildren(ExprNode* copy) const;
  // The value of child i; an empty slot counts as 0.
  Real48 ChildValue(int i) const;

 private:
  uint8_t childCount_;
  ExprNode* children_[2] = {};  // the first childCount slots are used
};

class ConstNode final : public ExprNode {
 public:
  static ConstNode* Create(Real48 value);
  explicit ConstNode(Real48 value) : ExprNode(0), value(value) {}
  Real48 Value() const override { return value; }
  ExprNode* Copy() const override;

  Real48 value;

 private:
  void Release() override;
};

// Refers to a real owned elsewhere (a name table entry), read at each Value.
class VarNode final : public ExprNode {
 public:
  static VarNode* Create(const Real48* target);
  explicit VarNode(const Real48* target) : ExprNode(0), target(target) {}
  Real48 Value() const override;
  ExprNode* Copy() const override;

  const Real48* target;

 private:
  void Release() override;
};

// op(child 1); op is not called, and the value is 0, when a fault is pending after the
// child.
class UnaryNode final : public ExprNode {
 public:
  static UnaryNode* Create(UnaryFunction op);
  explicit UnaryNode(UnaryFunction op) : ExprNode(1), op(op) {}
  Real48 Value() const override;
  ExprNode* Copy() const override;

  UnaryFunction op;

 private:
  void Release() override;
};

// op(child 1, child 2); child 2 is not evaluated when child 1 left a fault pending, and the
// value is 0 when a fault is pending after either.
class BinaryNode final : public ExprNode {
 public:
  static BinaryNode* Create(BinaryFunction op);
  explicit BinaryNode(BinaryFunction op) : ExprNode(2), op(op) {}
  Real48 Value() const override;
  ExprNode* Copy() const override;

  BinaryFunction op;

 private:
  void Release() override;
};

// Destroys the tree; none is ignored.
inline void DestroyTree(ExprNode* root) {
  if (root) root->Destroy();
}

}  // namespace eval
