// Growable arrays of pointers, with the element policy chosen by the class:
//   cArray              the elements belong to someone else; releasing a slot only clears it;
//   cOwningArrayDelete  releasing a slot deletes the element (through its virtual destructor);
//   cOwningArrayFree    releasing a slot frees the element's memory-manager block.
//
// Invariants: the block holds exactly Length() slots (null when the length is 0); every element
// leaves the array through ReleaseElement, so shrinking, DeleteAll and destruction apply the
// policy to each element once. Growing clears the new slots. Nothing here locks.
#pragma once
#include <cstdint>
#include <type_traits>

#include "runtime/Platform/MemoryManager.h"

template <typename T>
class cArray {
  static_assert(std::is_pointer_v<T>, "cArray holds pointers");

 public:
  cArray() = default;
  virtual ~cArray() { DeleteAll(); }

  // Clears slot `index` (after the class's release of its element); false when the index is out
  // of range or there is no block.
  virtual bool ReleaseElement(int64_t index) {
    if (!HasSlot(index)) return false;
    elements_[index] = nullptr;
    return true;
  }

  // Releases every element, frees the block and sets the length to 0.
  void DeleteAll() {
    for (int64_t index = 0; index < length_; ++index) ReleaseElement(index);
    KV_FREE(elements_);
    elements_ = nullptr;
    length_ = 0;
  }

  // Sets the length to `length`: shrinking releases the elements that fall off, growing adds
  // null slots, and 0 frees the block. A negative length changes nothing.
  void Resize(int64_t length) {
    if (length == length_ || length < 0) return;
    if (elements_) {
      for (int64_t index = length; index < length_; ++index) ReleaseElement(index);
    }
    if (length == 0) {
      KV_FREE(elements_);
      elements_ = nullptr;
    } else {
      elements_ = static_cast<T*>(KV_REALLOC(elements_, sizeof(T) * static_cast<uint64_t>(length)));
      for (int64_t index = length_; index < length; ++index) elements_[index] = nullptr;
    }
    length_ = length;
  }

  int64_t Length() const { return length_; }
  // Slot access for 0 <= index < Length().
  T& operator[](int64_t index) { return elements_[index]; }
  T operator[](int64_t index) const { return elements_[index]; }
  T* Data() { return elements_; }
  const T* Data() const { return elements_; }

  cArray(const cArray&) = delete;
  cArray& operator=(const cArray&) = delete;

 protected:
  bool HasSlot(int64_t index) const { return elements_ && index >= 0 && index < length_; }

  int64_t length_ = 0;
  T* elements_ = nullptr;
};

template <typename T>
class cOwningArrayDelete : public cArray<T> {
 public:
  // Releases here, while the element policy of this class still applies.
  ~cOwningArrayDelete() override { this->DeleteAll(); }

  bool ReleaseElement(int64_t index) override {
    if (!this->HasSlot(index)) return false;
    delete this->elements_[index];
    this->elements_[index] = nullptr;
    return true;
  }
};

template <typename T>
class cOwningArrayFree : public cArray<T> {
 public:
  ~cOwningArrayFree() override { this->DeleteAll(); }

  bool ReleaseElement(int64_t index) override {
    if (!this->HasSlot(index)) return false;
    KV_FREE(const_cast<void*>(static_cast<const void*>(this->elements_[index])));
    this->elements_[index] = nullptr;
    return true;
  }
};
