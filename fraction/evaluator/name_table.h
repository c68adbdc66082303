// The names an expression may use: 26 chains, one per initial letter, of entries holding a
// constant, a variable, a function or a stored expression. A table lives for one
// evaluation; Destroy ends it with every entry and every stored tree.
#pragma once

#include <cstdint>
#include <string_view>

#include "fraction/evaluator/expr_node.h"
#include "fraction/evaluator/real48.h"

namespace eval {

enum EntryKind : uint8_t {
  kConstantEntry = 1,
  kVariableEntry = 2,
  kFunctionEntry = 3,
  kExpressionEntry = 5,
};

// The payload of an entry; the kind says which member counts.
struct EntryValue {
  Real48 real;                      // constant; variable (the real its VarNode reads)
  UnaryFunction function = nullptr;  // function
  ExprNode* tree = nullptr;         // stored expression, owned by the entry
};

// Made and filled by NameTable::Insert only.
struct NameEntry {
  static constexpr int kNameCapacity = 20;

  std::string_view Name() const { return {name, nameLength}; }

  uint8_t nameLength;
  char name[kNameCapacity];  // folded, nameLength used; the first character is A to Z
  NameEntry* next;           // the next entry of the same initial letter, none at the end
  uint8_t kind;              // EntryKind, or any other byte
  EntryValue value;
};

class NameTable {
 public:
  // 26 empty chains; none when memory is exhausted.
  static NameTable* Create();

  // Ends every entry (and the tree of every stored expression), then the table.
  virtual void Destroy();

  // Appends an entry for the name, cut to 20 characters and folded, at the end of its
  // letter's chain (so an earlier entry of the same name hides it). Fails when the folded
  // name does not start with A to Z, when a function entry has no function, or when memory
  // is exhausted. A stored tree belongs to the table only when the insertion succeeds.
  bool Insert(std::string_view name, uint8_t kind, const EntryValue& value);
  bool AddConstant(std::string_view name, Real48 value);
  bool AddFunction(std::string_view name, UnaryFunction function);

  // The first entry named exactly so (compared on the first 20 characters, unfolded: the
  // parser passes folded text); none when there is no such entry.
  NameEntry* Lookup(std::string_view name) const;

  NameTable() {}  // user-provided: creation need not zero the entry blocks first
  NameTable(const NameTable&) = delete;
  NameTable& operator=(const NameTable&) = delete;
  virtual ~NameTable() = default;  // ended through Destroy only

  // Entries live in blocks owned by the table; the first block is part of the table and
  // holds the built-in names, so a table for one evaluation costs a single allocation.
  static constexpr int kEntriesPerBlock = 24;

 private:
  struct EntryBlock {
    EntryBlock() {}  // user-provided, so that the entries are left to be filled when taken
    EntryBlock* next = nullptr;
    int used = 0;
    union {
      NameEntry entries[kEntriesPerBlock];
    };
  };
  // A blank entry of this table; none when memory is exhausted.
  NameEntry* NewEntry();

  NameEntry* chains_[26] = {};
  NameEntry* tails_[26] = {};    // the last entry of each chain
  bool holdsTrees_ = false;      // an entry of kind kExpressionEntry was inserted
  EntryBlock first_;
  EntryBlock* more_ = nullptr;  // further blocks, the newest first
};

// A table holding "PI" and the functions of the language, in their fixed order; none when
// the table itself could not be made (a single name that could not be inserted is just
// missing).
NameTable* BuildNameTable();

// Ends the table; none is ignored.
inline void DestroyNameTable(NameTable* table) {
  if (table) table->Destroy();
}

}  // namespace eval
