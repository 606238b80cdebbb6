// A growable list of pointers (the pending instance lists, among others).
//
// Invariants: 0 <= count <= capacity; a new list has room for 32 items; the capacity doubles
// whenever an addition finds the list full (AddUnique grows before it searches, so even an item
// already present can trigger the growth); it never grows per element. Nothing here locks.
#pragma once
#include <cstdint>

// The untyped list; PointerList<T> below gives it its item type.
class PointerListBase {
 public:
  int32_t Count() const { return count_; }
  int32_t Capacity() const { return capacity_; }
  // Forgets every item; the block stays for reuse.
  void Clear() { count_ = 0; }

  PointerListBase(const PointerListBase&) = delete;
  PointerListBase& operator=(const PointerListBase&) = delete;

 protected:
  PointerListBase();
  ~PointerListBase();

  int32_t AddItem(void* item);
  int32_t AddUniqueItem(void* item);
  int32_t IndexOfItem(const void* item) const;
  bool RemoveItem(const void* item);
  void* ItemAt(int32_t index) const { return items_[index]; }

 private:
  void GrowWhenFull();

  void** items_;
  int32_t count_;
  int32_t capacity_;
};

template <typename T>
class PointerList : public PointerListBase {
 public:
  // Appends the item (even when present); returns its index.
  int32_t Add(T* item) { return AddItem(item); }
  // Returns the item's index: where it already is, or where it was appended.
  int32_t AddUnique(T* item) { return AddUniqueItem(item); }
  // Index of the first occurrence of the item, or -1.
  int32_t IndexOf(const T* item) const { return IndexOfItem(item); }
  // Removes the first occurrence, keeping the order of the rest; false when absent.
  bool Remove(const T* item) { return RemoveItem(item); }
  // The item at 0 <= index < Count().
  T* operator[](int32_t index) const { return static_cast<T*>(ItemAt(index)); }
};
