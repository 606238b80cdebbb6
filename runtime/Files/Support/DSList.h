// The list: a growable sequence of script values addressed from 0.
//
// Invariants:
// - items holds capacity values; 0 <= count <= capacity. Slots at and above count hold plain
//   leftovers (number 0, or undefined after a clear) and never a reference.
// - Appending grows by max(16, capacity / 8) slots; insert and set grow to count + 16. New
//   storage reads number 0.
// - Items may carry the nested marks of DSNested.h.
#pragma once
#include <cstdint>

#include "runtime/Files/Code/RValueLayout.h"
#include "runtime/Files/Support/DSNested.h"

class DS_GCProxy;

class CDS_List {
 public:
  CDS_List();
  // Clears (destroying owned nested structures), frees the items, detaches the proxy.
  virtual ~CDS_List();
  CDS_List(const CDS_List&) = delete;
  CDS_List& operator=(const CDS_List&) = delete;

  void Add(const RValue* value);
  // index < 0 or index > count: nothing.
  void Insert(int32_t index, const RValue* value);
  // index out of range: nothing. The vacated last slot reads 0.
  void Delete(int32_t index);
  // Only for 0 <= index < count.
  void Replace(int32_t index, const RValue* value);
  // A negative index is reported; beyond the count the list lengthens to index + 1.
  // previous (may be null) receives the slot's old content.
  void Set(int32_t index, const RValue* value, RValue* previous);
  // The first index whose item equals the value, else -1.
  int32_t FindIndex(const RValue* value) const;
  // The item, or null out of range.
  RValue* GetItem(int32_t index) const;
  // Destroys the nested structures this list owns, releases every item (each becomes
  // undefined), count 0; the storage stays. Detaches the proxy.
  void Clear();
  // Makes this list a copy of source (every slot, marks included); null clears.
  void Assign(const CDS_List* source);
  void Shuffle();
  void Sort(bool ascending);

  // Appends a value carrying a nested mark and owns the structure it names.
  void AddNested(const RValue* id, uint32_t mark);
  // Sets the mark on item index (the other mark stays) and owns the structure it names;
  // false out of range.
  bool MarkItem(int32_t index, uint32_t mark);

  char* WriteText() const;
  // False when the text is not a list text (the list is then unchanged).
  bool ReadText(const char* text, bool legacy);

  int32_t count = 0;
  int32_t capacity = 0;
  RValue* items = nullptr;
  DSNestInfo nest;
  DS_GCProxy* proxy = nullptr;

 private:
  bool GrowTo(int64_t newCapacity);
  RValue* StoreAt(int32_t index, const RValue* value);
};

// The number of items (also of a stack or priority queue, declared with those).
int32_t DS_GetCount(const CDS_List* list);
