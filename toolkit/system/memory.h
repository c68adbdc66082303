// The one allocation service. Running out of memory never ends the program: a request the
// heap cannot satisfy returns none, and the caller reports it. Every block goes back with
// the size it was allocated with.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>
#include <utility>

namespace tk {

void* AllocBlock(size_t size);           // nullptr on exhaustion (or past the test budget)
void FreeBlock(void* block, size_t size);  // nullptr is ignored

// The owning pointer of the toolkit's objects. Their classes (views, collections, streams,
// pictures) take their memory from this service with operator new and give it back with
// operator delete; the deleter is the one place that ends such an object, so that its
// destructor is its one way out.
struct ServiceDelete {
  template <typename T>
  void operator()(T* object) const noexcept {
    delete object;
  }
};
template <typename T>
using Owned = std::unique_ptr<T, ServiceDelete>;

// A new T, or none when the service has no room: the class's operator new then gives none
// and no constructor runs. A T that was made but is not sound is the caller's to judge.
template <typename T, typename... Args>
Owned<T> MakeOwned(Args&&... args) {
  return Owned<T>(new T(std::forward<Args>(args)...));
}

// For tests: at most `bytes` in use at once (none: the heap's own limit).
void SetMemoryBudget(std::optional<size_t> bytes);
size_t BytesInUse();

// A heap text: byte 0 is the length, then the characters (code page 437).
using HeapText = unsigned char;
HeapText* NewText(std::string_view text);     // length + 1 bytes
HeapText* NewEmptyText(uint8_t capacity);     // capacity + 1 bytes, empty
void DisposeText(HeapText* text);             // releases length + 1 bytes; nullptr ignored
inline std::string_view TextOf(const HeapText* text) {
  return text ? std::string_view(reinterpret_cast<const char*>(text + 1), text[0])
              : std::string_view();
}

// Copies count bytes; right when the areas overlap.
void MoveBlock(const void* source, void* destination, size_t count);

}  // namespace tk
