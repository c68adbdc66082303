// Evaluator objects live in blocks of the toolkit's allocation service: running out of
// memory gives none, never ends the program, and each block goes back with its size.
#pragma once

#include <new>
#include <utility>

#include "toolkit/system/memory.h"

namespace eval {

// A new T in its own block, or none when memory is exhausted.
template <class T, class... Args>
T* NewObject(Args&&... args) {
  void* block = tk::AllocBlock(sizeof(T));
  return block ? ::new (block) T(std::forward<Args>(args)...) : nullptr;
}

// Ends an object made by NewObject<T> (T its exact type); none is ignored.
template <class T>
void DeleteObject(T* object) {
  if (!object) return;
  object->~T();
  tk::FreeBlock(object, sizeof(T));
}

}  // namespace eval
