#include "fraction/evaluator/name_table.h"

#include "fraction/evaluator/allocation.h"
#include "fraction/evaluator/functions.h"
#include "fraction/evaluator/fold.h"

namespace eval {
namespace {

std::string_view Cut(std::string_view name) {
  return name.substr(0, NameEntry::kNameCapacity);
}

// Chain index of a name's initial letter, or -1 when it is not A to Z.
int ChainOf(std::string_view name) {
  if (name.empty() || name[0] < 'A' || name[0] > 'Z') return -1;
  return name[0] - 'A';
}

struct BuiltIn {
  const char* name;
  UnaryFunction function;
};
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
  for (NameEntry*& head : chains_) {
    while (NameEntry* entry = head) {
      head = entry->next;
      if (entry->kind == kExpressionEntry) DestroyTree(entry->value.tree);
      DeleteObject(entry);
    }
  }
  DeleteObject(this);
}

bool NameTable::Insert(std::string_view name, uint8_t kind, const EntryValue& value) {
  if (kind == kFunctionEntry && !value.function) return false;
  name = Cut(name);
  char folded[NameEntry::kNameCapacity];
  for (size_t i = 0; i < name.size(); ++i)
    folded[i] = char(FoldChar(static_cast<unsigned char>(name[i])));
  int chain = ChainOf({folded, name.size()});
  if (chain < 0) return false;
  NameEntry* entry = NewObject<NameEntry>();
  if (!entry) return false;
  entry->nameLength = uint8_t(name.size());
  for (size_t i = 0; i < name.size(); ++i) entry->name[i] = folded[i];
  entry->kind = kind;
  entry->value = value;
  NameEntry** link = &chains_[chain];
  while (*link) link = &(*link)->next;
  *link = entry;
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
  NameTable* table = NameTable::Create();
  if (!table) return nullptr;
  table->AddConstant("PI", kPi);
  for (const BuiltIn& f : kFunctions) table->AddFunction(f.name, f.function);
  return table;
}

}  // namespace eval
