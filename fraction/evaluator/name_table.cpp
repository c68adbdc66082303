/*
 * Stores names in 26 linked chains chosen by initial letter, with the entries taken from
 * fixed-size blocks. BuildNameTable creates a table and fills it through Insert, which folds each
 * name and appends it; Lookup walks one chain from its head, so the oldest entry wins. Destroy
 * releases stored trees first, then the extra blocks, then the table with its built-in block.
 */
#include "fraction/evaluator/name_table.h"

#include <iterator>
#include <new>

#include "fraction/evaluator/allocation.h"
#include "fraction/evaluator/functions.h"
#include "fraction/evaluator/fold.h"

namespace eval {
namespace {

// Insert and Lookup must cut alike, or a longer name could be stored and never found. Names that
// agree in their first 20 characters are therefore the same name.
std::string_view Cut(std::string_view name) {
  return name.substr(0, NameEntry::kNameCapacity);
}

// Chain index of a name's initial letter, or -1 when it is not A to Z.
int ChainOf(std::string_view name) {
  if (name.empty() || name[0] < 'A' || name[0] > 'Z') return -1;
  return name[0] - 'A';
}

struct BuiltIn {
  std::string_view name;
  UnaryFunction function;
};
// These 22 functions and PI take 23 of the 24 entries in the table's own block, which leaves one
// before another block is allocated.
constexpr BuiltIn kFunctions[] = {
    {"FRAC", Frac},     {"ENT", Ent},       {"ABS", Abs},       {"HASARD", Hasard},
    {"ARRONDI", Arrondi}, {"RAC", Rac},     {"CAR", Car},       {"SIN", Sin},
    {"COS", Cos},       {"TAN", Tan},       {"ARCSIN", ArcSin}, {"ARCCOS", ArcCos},
    {"ARCTAN", ArcTan}, {"ARGSH", ArgSh},   {"ARGCH", ArgCh},   {"ARGTH", ArgTh},
    {"EXP", Exp},       {"LN", Ln},         {"LOG", Log},       {"SH", Sh},
    {"CH", Ch},         {"TH", Th},
};

}  // namespace

NameTable* NameTable::Create() { return NewObject<NameTable>(); }

void NameTable::Destroy() {
  // Trees go before the blocks, because the entries pointing to them live there. The flag spares
  // the walk when no expression was stored.
  if (holdsTrees_)
    for (NameEntry* head : chains_)
      for (NameEntry* entry = head; entry; entry = entry->next)
        if (entry->kind == kExpressionEntry) DestroyTree(entry->value.tree);
  while (EntryBlock* block = more_) {
    more_ = block->next;
    DeleteObject(block);
  }
  DeleteObject(this);
}

NameEntry* NameTable::NewEntry() {
  // Blocks fill one at a time and entries are never given back, so only first_ or the newest
  // further block can have room.
  EntryBlock* block = first_.used < kEntriesPerBlock ? &first_ : more_;
  if (!block || block->used == kEntriesPerBlock) {
    block = NewObject<EntryBlock>();
    if (!block) return nullptr;
    block->next = more_;
    more_ = block;
  }
  return ::new (&block->entries[block->used++]) NameEntry;  // its fields are filled by Insert
}

bool NameTable::Insert(std::string_view name, uint8_t kind, const EntryValue& value) {
  if (kind == kFunctionEntry && !value.function) return false;
  name = Cut(name);
  if (name.empty()) return false;
  // The initial is folded before the chain is chosen, so a name starting with é goes to chain 4,
  // that of E.
  char initial = char(FoldChar(static_cast<unsigned char>(name[0])));
  int chain = ChainOf({&initial, 1});
  if (chain < 0) return false;
  // An entry is taken only after all checks on the name have passed, so a refused name uses up no
  // place in a block.
  NameEntry* entry = NewEntry();
  if (!entry) return false;
  entry->nameLength = uint8_t(name.size());
  for (size_t i = 0; i < name.size(); ++i)
    entry->name[i] = char(FoldChar(static_cast<unsigned char>(name[i])));
  entry->kind = kind;
  // Member by member: one wide copy of the caller's freshly built value would stall.
  entry->value.real = value.real;
  entry->value.function = value.function;
  entry->value.tree = value.tree;
  entry->next = nullptr;
  (tails_[chain] ? tails_[chain]->next : chains_[chain]) = entry;
  // The new entry becomes the tail, so the next one of this letter is linked behind it without
  // walking the chain.
  tails_[chain] = entry;
  if (kind == kExpressionEntry) holdsTrees_ = true;
  return true;
}

bool NameTable::AddConstant(std::string_view name, Real48 value) {
  return Insert(name, kConstantEntry, {.real = value});
}

bool NameTable::AddFunction(std::string_view name, UnaryFunction function) {
  return Insert(name, kFunctionEntry, {.real = kZero, .function = function});
}

NameEntry* NameTable::Lookup(std::string_view name) const {
  name = Cut(name);
  int chain = ChainOf(name);
  if (chain < 0) return nullptr;
  for (NameEntry* entry = chains_[chain]; entry; entry = entry->next)
    if (entry->Name() == name) return entry;
  return nullptr;
}

NameTable* BuildNameTable() {
  static_assert(1 + std::size(kFunctions) <= NameTable::kEntriesPerBlock,
                "the built-in names fit the table's own block");
  NameTable* table = NameTable::Create();
  if (!table) return nullptr;
  table->AddConstant("PI", kPi);
  // The results can be ignored: these entries fit the first block, so no insertion here needs
  // memory.
  for (const BuiltIn& f : kFunctions) table->AddFunction(f.name, f.function);
  return table;
}

}  // namespace eval
